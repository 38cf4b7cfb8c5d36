/*
 * Maps register names to the state of a voice or a core, for writing and reading. Names that do
 * not belong to the group are ignored when written and read as 0. The switches, which hold a bit
 * for each voice, are kept apart in an array indexed by name.
 */
#include "audio/dsp/registers.h"

#include "base/switches.h"

namespace ps2host::audio {

using enum Register;

void VoiceRegisters::Write(Register name, u16 value) {
  switch (name) {
    case kVolumeLeft: volume[kLeft].Write(value); break;
    case kVolumeRight: volume[kRight].Write(value); break;
    // Keeps 14 bits, so the highest pitch is 0x3FFF, just under four samples a frame.
    case kPitch: pitch = value & 0x3FFF; break;
    // Also takes effect on a sounding voice, because the envelope works out its slope again.
    case kAdsr1: envelope.SetWord(0, value); break;
    case kAdsr2: envelope.SetWord(1, value); break;
    default: break;
  }
}

u16 VoiceRegisters::Read(Register name) const {
  switch (name) {
    case kVolumeLeft: return volume[kLeft].word().bits;
    case kVolumeRight: return volume[kRight].word().bits;
    case kPitch: return static_cast<u16>(pitch);
    case kAdsr1: return envelope.adsr().words[0];
    case kAdsr2: return envelope.adsr().words[1];
    case kEnvelopeLevel: return static_cast<u16>(envelope.level());
    case kLevelLeft: return static_cast<u16>(volume[kLeft].level());
    case kLevelRight: return static_cast<u16>(volume[kRight].level());
    default: return 0;
  }
}

CoreRegisters::CoreRegisters(u32 core_number) : number(core_number) {
  constexpr u16 kAllButExternalWet = 0xFFC;
  // Goes through Write so that the core's own mask applies: core 0 ends up with 0xFF0 and core 1
  // with 0xFFC. `number` must be set by then.
  Write(kMixSwitches, kAllButExternalWet);
}

void CoreRegisters::Write(Register name, u16 value) {
  switch (name) {
    // Core 0 has no external source.
    case kMixSwitches: mix.bits = value & (number == 0 ? 0xFF0 : 0xFFF); break;
    case kMasterLeft: master[kLeft].Write(value); break;
    case kMasterRight: master[kRight].Write(value); break;
    case kEffectReturnLeft: effect_return[kLeft] = {value}; break;
    case kEffectReturnRight: effect_return[kRight] = {value}; break;
    case kExternalLeft: external_volume[kLeft] = value; break;
    case kExternalRight: external_volume[kRight] = value; break;
    case kInputLeft: input_volume[kLeft] = value; break;
    case kInputRight: input_volume[kRight] = value; break;
    default: break;
  }
}

u16 CoreRegisters::Read(Register name) const {
  switch (name) {
    case kMixSwitches: return mix.bits;
    case kMasterLeft: return master[kLeft].word().bits;
    case kMasterRight: return master[kRight].word().bits;
    case kEffectReturnLeft: return effect_return[kLeft].bits;
    case kEffectReturnRight: return effect_return[kRight].bits;
    case kExternalLeft: return external_volume[kLeft];
    case kExternalRight: return external_volume[kRight];
    case kInputLeft: return input_volume[kLeft];
    case kInputRight: return input_volume[kRight];
    default: return 0;
  }
}

void CoreRegisters::StoreSwitch(Register name, u32 mask) {
  // kKeyOn gives index 2. A name before the first switch wraps round to a huge index, which the
  // check below rejects.
  const u32 index = IndexFrom(kPitchModulation, name);
  if (index < switches_.size()) switches_[index] = mask & kAllVoices;
}

void CoreRegisters::SetEndFlag(u32 voice, bool ended) {
  // Clears the voice's bit before setting it, so the flags of the other voices survive.
  StoreSwitch(kEndFlags, (Switch(kEndFlags) & ~(1u << voice)) | u32{ended} << voice);
}

bool ReverbIsSwitchedOff() {
  // The first call decides for the rest of the run.
  static const bool off = SwitchPresent("PS2HOST_SPU_NO_REVERB");
  return off;
}

}  // namespace ps2host::audio
