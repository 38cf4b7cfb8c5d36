// Times the replay tool's passes on the calling thread and on the renderer's.
#pragma once

#include <functional>
#include <vector>

#include "base/types.h"
#include "platform/cpu_time.h"

namespace ps2host::gs {

// The measurement begins when this is made.
class PassTimer {
 public:
  PassTimer() : start_(Read()) {}

  void Time(const std::function<void()>& pass);

  // Logs the figures for each pass, counting all up to now. At least one must have been timed.
  void Report(int pictures);

 private:
  struct Reading {
    double wall_ms;
    double cpu_ms;
    double renderer_cpu_ms;
    u64 renderer_cycles;
  };

  Reading Read() const;

  platform::ThreadCpuClock clock_;
  Reading start_;
  std::vector<u64> pass_cycles_;
};

}  // namespace ps2host::gs
