// The registers that the host mixer and the SPU2 model both have, and what writing them does.
#pragma once

#include "audio/dsp/envelope.h"
#include "audio/dsp/register_code.h"
#include "audio/dsp/volume.h"

namespace ps2host::audio {

// A core sums everything twice: dry for its output and wet for its reverb.
enum Sum : u8 { kDry, kWet };
inline constexpr Sum kSums[] = {kDry, kWet};

// The gates between a core's three sources and its sums.
struct MixSwitches {
  enum Source : u8 { kExternal, kInput, kVoices };  // core 1's external source is core 0

  bool Passes(Source source, Sum sum, Side side) const {
    return Bit(bits, 4 * source + (sum == kDry ? 2 : 0) + (side == kLeft ? 1 : 0));
  }

  u16 bits = 0;
};

struct VoiceRegisters {
  void Write(Register name, u16 value);
  u16 Read(Register name) const;

  Stereo<Volume> volume;
  u32 pitch = 0;  // 0x1000 plays one sample in each frame; 0 freezes the voice
  u32 start_address = 0;
  Envelope envelope;
};

struct CoreRegisters {
  explicit CoreRegisters(u32 core_number);

  void Write(Register name, u16 value);
  u16 Read(Register name) const;

  // Every number from the first switch to the last address can be stored as a switch.
  void StoreSwitch(Register name, u32 mask);
  u32 Switch(Register name) const {
    const u32 index = IndexFrom(Register::kPitchModulation, name);
    return index < switches_.size() ? switches_[index] : 0;
  }

  bool Routes(u32 voice, Sum sum, Side side) const {
    constexpr Stereo<Register> kNames[] = {{Register::kDryLeft, Register::kDryRight},
                                           {Register::kWetLeft, Register::kWetRight}};
    return Bit(Switch(kNames[sum][side]), voice);
  }

  void SetEndFlag(u32 voice, bool ended);

  // Choosing a reverb sets the effect return to its depths.
  void SetEffectDepth(i16 left, i16 right) {
    effect_return = {VolumeWord{static_cast<u16>(left)}, VolumeWord{static_cast<u16>(right)}};
  }

  // The effect return cannot sweep: a sweep word stands for the full level.
  i32 EffectReturnLevel(Side side) const {
    return effect_return[side].is_sweep() ? kFullLevel : effect_return[side].fixed_level();
  }

  u32 number;
  MixSwitches mix;
  Stereo<Volume> master{Volume(kFullVolume), Volume(kFullVolume)};
  Stereo<VolumeWord> effect_return;
  Stereo<u16> external_volume{kFullLevel, kFullLevel};
  Stereo<u16> input_volume{kFullLevel, kFullLevel};

 private:
  std::array<u32, 16> switches_{};
};

// A core with its voices, which are VoiceRegisters and whatever the engine needs to play them.
template <class Voice>
struct CoreOf : CoreRegisters {
  using CoreRegisters::CoreRegisters;

  void WriteParam(RegisterCode code, u16 value) {
    if (code.name() >= Register::kMixSwitches) return Write(code.name(), value);
    voices[code.voice()].Write(code.name(), value);
  }

  u16 ReadParam(RegisterCode code) const {
    if (code.name() >= Register::kMixSwitches) return Read(code.name());
    return voices[code.voice()].Read(code.name());
  }

  // A voice that is keyed on fetches its sound from `samples`.
  void WriteSwitch(Register name, u32 mask, auto& samples) {
    StoreSwitch(name, mask);
    for (u32 voice = 0; voice < kVoicesPerCore; ++voice) {
      if (!Bit(mask, voice)) continue;
      if (name == Register::kKeyOn) {
        voices[voice].KeyOn(samples);
        SetEndFlag(voice, false);
      } else if (name == Register::kKeyOff) {
        voices[voice].envelope.KeyOff();
      }
    }
  }

  std::array<Voice, kVoicesPerCore> voices;
};

// What libsd's initialisation sets: every voice goes to all four sums.
inline constexpr Register kRoutingSwitches[] = {Register::kDryLeft, Register::kWetLeft,
                                                Register::kDryRight, Register::kWetRight};

// PS2HOST_SPU_NO_REVERB, read once.
bool ReverbIsSwitchedOff();

}  // namespace ps2host::audio
