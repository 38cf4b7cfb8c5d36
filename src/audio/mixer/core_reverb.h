// The reverb of a host mixer core. Its work area is its own, so it can never overwrite the game's
// samples as the chip's does. EE thread.
#pragma once

#include <vector>

#include "audio/dsp/reverb_network.h"
#include "audio/dsp/reverb_resampler.h"

namespace gv2::sound::mixer {

using namespace ps2host::audio;

class CoreReverb {
 public:
  // Between presets of one size the old tail rings on, unless the preset asks for a clear start.
  void Select(const ReverbPreset& preset);
  const ps2host::iop::EffectAttributes& attributes() const { return attributes_; }

  bool HasPreset() const { return !ring_.samples.empty(); }

  Stereo<i32> Process(u64 frame, Stereo<i32> wet);

 private:
  struct Ring {
    i16 Load(u32 place) const { return samples[place]; }
    void Store(u32 place, i32 value) { samples[place] = static_cast<i16>(Clamp16(value)); }

    std::vector<i16> samples;
  };

  ps2host::iop::EffectAttributes attributes_;
  Ring ring_;
  ReverbNetwork network_;
  ReverbResampler resampler_;
};

}  // namespace gv2::sound::mixer
