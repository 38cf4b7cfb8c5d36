// The four-point interpolation through which every voice is resampled.
#pragma once

#include "audio/dsp/sample.h"

namespace ps2host::audio {

// Positions and pitches count 1/4096 of a sample.
inline constexpr u32 kPitchFractionBits = 12;

// How many samples before the current one the interpolation looks at.
inline constexpr u32 kInterpolationHistory = 3;

using GaussianWeights = std::array<std::array<i16, 4>, 256>;
extern const GaussianWeights kGaussianWeights;

// `samples` begins with the history of position 0.
inline i32 Interpolate(const i16* samples, u64 position) {
  const i16* window = samples + (position >> kPitchFractionBits);
  const auto& weights = kGaussianWeights[(position >> 4) & 0xFF];
  return Scale(window[0], weights[0]) + Scale(window[1], weights[1]) +
         Scale(window[2], weights[2]) + Scale(window[3], weights[3]);
}

}  // namespace ps2host::audio
