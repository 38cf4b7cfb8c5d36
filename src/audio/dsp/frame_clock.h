// Turns IOP time, in microseconds, into the frames that an engine owes.
#pragma once

#include "audio/dsp/sample.h"

namespace ps2host::audio {

class FrameClock {
 public:
  // The first time other than 0 starts the clock. Of a longer backlog only one second is owed; the
  // rest counts as produced.
  u32 FramesOwed(u64 until) {
    if (base_ == 0) base_ = until;
    const u64 target = (std::max(until, base_) - base_) * kSampleRate / kMicrosPerSecond;
    if (target <= frames_) return 0;
    if (target - frames_ > kSampleRate) frames_ = target - kSampleRate;
    return static_cast<u32>(target - frames_);
  }

  void Produced(u32 count) { frames_ += count; }

  u64 frames() const { return frames_; }
  u64 Now() const { return base_ + frames_ * kMicrosPerSecond / kSampleRate; }

 private:
  static constexpr u64 kMicrosPerSecond = 1'000'000;

  u64 base_ = 0;
  u64 frames_ = 0;
};

}  // namespace ps2host::audio
