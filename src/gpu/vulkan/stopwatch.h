// The time since it was made, for the log. Any thread.
#pragma once

#include "base/clock.h"

namespace ps2gpu::vulkan {

class Stopwatch {
 public:
  double Milliseconds() const {
    return static_cast<double>(ps2host::MonotonicNanoseconds() - start_ns_) / ps2host::kNsPerMs;
  }

 private:
  u64 start_ns_ = ps2host::MonotonicNanoseconds();
};

}  // namespace ps2gpu::vulkan
