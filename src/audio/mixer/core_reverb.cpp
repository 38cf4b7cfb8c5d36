/*
 * Joins the resampler and the reverb network over a ring of samples owned by the core.
 */
#include "audio/mixer/core_reverb.h"

namespace gv2::sound::mixer {

void CoreReverb::Select(const ReverbPreset& preset) {
  const u32 samples = preset.work_area_bytes / sizeof(i16);
  attributes_ = preset.reported;
  // A new size forces silence even without `clear`, because the network's places must match the
  // ring. One place holds one sample, hence the stride of 1.
  if (preset.clear || ring_.samples.size() != samples) ring_.samples.assign(samples, 0);
  if (preset.clear) resampler_ = {};
  network_.Configure(preset.registers, samples, 1);
  network_.Rewind();
}

Stereo<i32> CoreReverb::Process(u64 frame, Stereo<i32> wet) {
  return resampler_.Process(frame, wet,
                            [this](Stereo<i32> in) { return network_.StepReverb(in, ring_); });
}

}  // namespace gv2::sound::mixer
