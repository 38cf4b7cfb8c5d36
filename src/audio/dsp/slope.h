// How a level moves over time. Envelopes and volume sweeps run on the same generator.
#pragma once

#include <optional>

#include "audio/dsp/sample.h"

namespace ps2host::audio {

class Slope {
 public:
  Slope() = default;

  // `rate` has seven bits, and a higher one is slower: every four halve the speed, first through
  // smaller steps and then through rarer ones.
  constexpr Slope(u32 rate, bool decreasing, bool exponential) {
    const i32 shift = static_cast<i32>(rate >> 2);
    const i32 fine = static_cast<i32>(rate & 3);
    step_ = (decreasing ? fine - 8 : 7 - fine) << std::max(kNeutralShift - shift, 0);
    increment_ = kPeriod >> std::max(shift - kNeutralShift, 0);
    proportional_ = exponential && decreasing;

    // An exponential rise is a linear one that slows to a quarter at the knee.
    const i32 slowing = exponential && !decreasing ? 2 : 0;
    const i32 through_steps = std::clamp(kNeutralShift - shift, 0, slowing);
    high_step_ = step_ >> through_steps;
    high_increment_ = increment_ >> (slowing - through_steps);
  }

  // One frame. The next level, not yet clamped, in the frames in which a step is due.
  std::optional<i32> Advance(i32 level, u32& counter) const {
    const bool high = level >= kKnee;
    counter += high ? high_increment_ : increment_;
    if (counter < kPeriod) return std::nullopt;
    counter = 0;
    if (proportional_) return level + Scale(step_, level);
    return level + (high ? high_step_ : step_);
  }

 private:
  static constexpr i32 kNeutralShift = 11;  // the smallest step, in every frame
  static constexpr u32 kPeriod = 0x8000;
  static constexpr i32 kKnee = 0x6000;

  i32 step_ = 0;
  i32 high_step_ = 0;
  u32 increment_ = 0;
  u32 high_increment_ = 0;
  bool proportional_ = false;
};

}  // namespace ps2host::audio
