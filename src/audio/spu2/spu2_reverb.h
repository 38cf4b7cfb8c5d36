// The reverb of an SPU2 core, whose work area is a part of sound memory. EE thread.
#pragma once

#include "audio/dsp/reverb_network.h"
#include "audio/dsp/reverb_resampler.h"
#include "audio/dsp/sound_memory.h"

namespace ps2host::iop {

// The last byte of each core's work area while its EEA is 0.
inline constexpr u32 kDefaultEffectEnd[] = {0x1DFFFF, 0x1FFFFF};

class Spu2Reverb {
 public:
  explicit Spu2Reverb(u32 core) : default_end_(kDefaultEffectEnd[core]) {}

  // Moves the start of the work area to where the preset needs it.
  void Select(const audio::ReverbPreset& preset, audio::SoundMemory& memory);
  const EffectAttributes& attributes() const { return attributes_; }

  audio::Stereo<i32> Process(u64 frame, audio::Stereo<i32> wet, audio::SoundMemory& memory);

  u32 start_address = 0;  // ESA
  u32 end_address = 0;    // EEA, the last byte

 private:
  u32 End() const { return end_address != 0 ? end_address : default_end_; }
  void Step(audio::Stereo<i32> input, audio::SoundMemory& memory);

  u32 default_end_;
  EffectAttributes attributes_;
  audio::ReverbRegisters registers_{};
  audio::ReverbNetwork network_;
  audio::ReverbResampler resampler_;
  audio::Stereo<i32> output_{};
};

}  // namespace ps2host::iop
