// The player's HDR request and the limits of its two brightness levels.
#pragma once

#include <algorithm>
#include <cmath>

#include "base/types.h"

namespace ps2gpu {

// Holds the player's HDR choice and the ranges that keep its two levels usable. Numbers outside a
// range go to its nearer limit, so a peak of 50 nits becomes 200, but NaN or infinity becomes the
// usual value, because std::clamp would let NaN through.
struct NitsRange {
  i32 least;
  i32 usual;
  i32 most;

  constexpr i32 Clamp(i32 nits) const { return std::clamp(nits, least, most); }
  float Clamp(float nits) const {
    if (!std::isfinite(nits)) return static_cast<float>(usual);
    return std::clamp(nits, static_cast<float>(least), static_cast<float>(most));
  }
};

inline constexpr NitsRange kPeakNits{200, 1000, 10000};
inline constexpr NitsRange kPaperWhiteNits{80, 200, 1000};

struct HdrSettings {
  bool on = false;
  float peak_nits = kPeakNits.usual;
  float paper_white_nits = kPaperWhiteNits.usual;

  bool operator==(const HdrSettings&) const = default;
};

}  // namespace ps2gpu
