#include "base/timing.h"
#include "harness/figure.h"
#include "platform/cpu_time.h"
#include "platform/environment.h"
#include "support/kernel/guest_program.h"

namespace ps2host {
namespace {

constexpr int kRounds = 12;
constexpr int kFramesPerRound = 30;

// The whole process's share of one processor while `wait_for_blank` is all that the guest does. It
// is the best of several rounds, since other load only makes each wake-up dearer.
double CpuPercent(const std::function<void()>& wait_for_blank) {
  double best = 100;
  for (int round = 0; round < kRounds; ++round) {
    const u64 start_ns = MonotonicNanoseconds();
    const u64 start_cpu_ns = platform::ProcessCpuNs();
    for (int frame = 0; frame < kFramesPerRound; ++frame) wait_for_blank();
    const auto cpu_ns = static_cast<double>(platform::ProcessCpuNs() - start_cpu_ns);
    best = std::min(best, 100 * cpu_ns / static_cast<double>(MonotonicNanoseconds() - start_ns));
  }
  return best;
}

// The dearer of the two ways to wait: asleep in the kernel, or in an idle loop as the game does.
const bench::Figure kIdleCpu("kernel.idle_cpu_percent", bench::AtMost(10), [] {
  platform::SetEnv("PS2HOST_SPIN", "0");
  AddIdlePc(test::kLoopPc);
  double percent = 0;
  test::RunGuest(test::Time::kReal, [&](lifted::Context& ctx) {
    test::OnIntc(ctx, 2, [](lifted::Context& handler) {
      test::Call(handler, test::kInterruptWakeupThread, test::kMainThread);
    });
    const double asleep = CpuPercent([&] { test::Call(ctx, test::kSleepThread); });
    const double looping = CpuPercent([&] {
      RequestPreemption();
      test::SpinUntil(ctx, [frame = VblankCount()] { return VblankCount() != frame; });
      --GetTimingControls().idle_waits;
    });
    percent = std::max(asleep, looping);
  });
  return percent;
});

}  // namespace
}  // namespace ps2host
