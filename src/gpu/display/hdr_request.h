// The HDR request as a display keeps it, and the HDR10 metadata that follows from it. Any thread.
#pragma once

#include <algorithm>
#include <mutex>
#include <utility>

#include "gpu/display/hdr_settings.h"

namespace ps2gpu {

class HdrRequest {
 public:
  enum class Change { kNone, kLevels, kSwitched };

  // Stores the settings with their levels brought into range.
  Change Set(const HdrSettings& wanted) {
    const HdrSettings next{wanted.on, kPeakNits.Clamp(wanted.peak_nits),
                           kPaperWhiteNits.Clamp(wanted.paper_white_nits)};
    std::lock_guard lock(mutex_);
    const HdrSettings previous = std::exchange(settings_, next);
    if (previous.on != next.on) return Change::kSwitched;
    return previous == next ? Change::kNone : Change::kLevels;
  }

  HdrSettings Get() const {
    std::lock_guard lock(mutex_);
    return settings_;
  }

 private:
  mutable std::mutex mutex_;
  HdrSettings settings_;
};

// What the screen is told about the pictures: BT.2020 primaries and the D65 white point.
struct HdrMetadata {
  struct Chromaticity {
    float x;
    float y;
  };

  static constexpr Chromaticity kRed{0.708f, 0.292f};
  static constexpr Chromaticity kGreen{0.170f, 0.797f};
  static constexpr Chromaticity kBlue{0.131f, 0.046f};
  static constexpr Chromaticity kWhite{0.3127f, 0.3290f};
  static constexpr float kMinNits = 0.0001f;

  explicit HdrMetadata(const HdrSettings& settings)
      : max_nits(settings.peak_nits),
        max_average_nits(std::min(settings.peak_nits, settings.paper_white_nits)) {}

  float max_nits;
  float max_average_nits;
};

}  // namespace ps2gpu
