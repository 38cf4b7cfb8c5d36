/*
 * Measures passes in two ways. Differences between a reading at construction and one in Report
 * give averages over the whole interval, while Time keeps the calling thread's cycles for every
 * single pass, from which the least and the median come. Report divides by the number of passes.
 */
#include "runtime/gs/replay/pass_timer.h"

#include <algorithm>

#include "base/clock.h"
#include "base/log.h"
#include "base/threads.h"

namespace ps2host::gs {
namespace {

// Turns nanoseconds into milliseconds as well as cycles into millions: 2,500,000 ns make 2.5 ms.
double Millions(u64 count) { return static_cast<double>(count) / 1e6; }

}  // namespace

PassTimer::Reading PassTimer::Read() const {
  return {.wall_ms = Millions(MonotonicNanoseconds()),
          .cpu_ms = Millions(clock_.Read().value_or(platform::CpuTime{}).total_ns),
          .renderer_cpu_ms = RendererThreadCpuMs(),
          .renderer_cycles = RendererThreadCycles()};
}

void PassTimer::Time(const std::function<void()>& pass) {
  const u64 before = clock_.Cycles();
  pass();
  pass_cycles_.push_back(clock_.Cycles() - before);
}

void PassTimer::Report(int pictures) {
  // Read before anything is logged, so that the logging is not measured.
  const Reading end = Read();
  const int passes = static_cast<int>(pass_cycles_.size());
  Log("gs-replay: %d passes, %.2f ms a pass (%d pictures each), this thread's CPU %.2f ms a pass, "
      "the renderer's %.2f",
      passes, (end.wall_ms - start_.wall_ms) / passes, pictures,
      (end.cpu_ms - start_.cpu_ms) / passes,
      (end.renderer_cpu_ms - start_.renderer_cpu_ms) / passes);

  // Sorting in place loses the order of the passes. With four of them the median is element 2, the
  // upper of the middle two.
  std::ranges::sort(pass_cycles_);
  Log("gs-replay: this thread's cycles a pass: least %.2f M, median %.2f M; the renderer's %.2f M",
      Millions(pass_cycles_.front()), Millions(pass_cycles_[passes / 2]),
      Millions(end.renderer_cycles - start_.renderer_cycles) / passes);
}

}  // namespace ps2host::gs
