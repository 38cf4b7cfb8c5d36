/*
 * One extra thread waits twice on the same condition variable, first for the limit and then for
 * the grace period. The destructor sets stop_ under the mutex, wakes that thread and joins it, so
 * a wait that returns true means that there is nothing left to enforce. When both waits run out,
 * the process ends from the watchdog's own thread.
 */
#include "port/stuck_watchdog.h"

#include <algorithm>
#include <cstdio>

#include "base/log.h"
#include "base/switches.h"
#include "base/text.h"
#include "platform/process.h"
#include "port/exit_codes.h"
#include "port/host_report.h"
#include "runtime/core/call_stack.h"
#include "runtime/iop/status_report.h"
#include "runtime/iop/vm.h"
#include "runtime/kernel/scheduler.h"
#include "runtime/kernel/timing/vblank_timer.h"

namespace ps2host {
namespace {

[[noreturn]] void ReportAndExit(int grace_seconds) {
  u32 chain[32];
  const int depth = GuestCallChain(chain, std::ssize(chain));
  std::string pcs;
  for (int i = 0; i < depth; ++i) pcs += Format(" 0x%08X", chain[i]);
  Log("\n=== host report ===\nstuck: the run did not stop %d s after its time limit - the host is "
      "in a loop of its own\nguest call stack (innermost first):%s",
      grace_seconds, pcs.c_str());
  // The call stack is written out before the RAM dump and the IOP report, so it is kept even if
  // one of those does not return.
  std::fflush(nullptr);

  if (const auto path = SwitchText("PS2HOST_STUCK_RAM")) {
    std::string error;
    if (DumpEeRam(*path, error)) {
      Log("EE RAM written to %s", path->c_str());
    } else {
      Log("EE RAM not written: %s", error.c_str());
    }
  }
  std::fputs(iop::IopStatusReport(iop::GetVm()).c_str(), stderr);
  std::fflush(stderr);
  // The looping thread cannot be joined, but the worker's and the timer's can, unless they are
  // stuck as well.
  LeaveEmulationThreads(std::chrono::seconds(1));
  platform::ExitNow(kExitHung);
}

}  // namespace

// thread_ is the last member declared, so the mutex, the condition variable and both flags exist
// before Watch uses them.
StuckWatchdog::StuckWatchdog(std::chrono::seconds limit, std::chrono::seconds grace)
    : thread_(&StuckWatchdog::Watch, this, limit, grace) {}

StuckWatchdog::~StuckWatchdog() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  stop_requested_.notify_one();
  thread_.join();
}

void StuckWatchdog::Watch(std::chrono::seconds limit, std::chrono::seconds grace) {
  if (StoppedWithin(limit)) return;
  // Set before the abort, so that whoever sees the run end because of it already reads TimedOut()
  // as true.
  timed_out_ = true;
  AbortRun();
  if (!StoppedWithin(grace)) ReportAndExit(static_cast<int>(grace.count()));
}

// Waits in pieces: a year of milliseconds overflows the time-outs of Windows.
bool StuckWatchdog::StoppedWithin(std::chrono::seconds time) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + time;
  std::unique_lock lock(mutex_);
  // A spurious wake or the end of a piece only leads to another test: 90 minutes are waited as 60
  // and then 30.
  while (!stop_ && Clock::now() < deadline) {
    stop_requested_.wait_until(lock, std::min(deadline, Clock::now() + std::chrono::hours(1)));
  }
  return stop_;
}

}  // namespace ps2host
