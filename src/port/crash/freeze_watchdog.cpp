/*
 * Every half second the watchdog's thread hands the time of the window's last answer to a
 * FreezeDetector, which keeps the history and reports only a change of state. A freeze is dealt
 * with on the same thread: stacks into the log, then the report, then the question to the player.
 * If the player waits, the loop goes on; if not, the process ends from here. Retiring does not end
 * the loop, it only leaves it nothing to watch.
 */
#include "port/crash/freeze_watchdog.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "base/clock.h"
#include "base/log.h"
#include "base/threads.h"
#include "gpu/display/window/window.h"
#include "platform/process.h"
#include "port/crash/crash_dialog.h"
#include "port/crash/report_archive.h"
#include "port/exit_codes.h"
#include "runtime/core/diagnostics/thread_stack.h"
#include "runtime/kernel/timing/vblank_timer.h"

namespace ps2host {
namespace {

constexpr i64 kPollMs = 500;
constexpr u64 kFrozenAfterNs = 10 * kNsPerSecond;
// Polls further apart than this mean that the whole machine slept, not that the game froze.
constexpr u64 kLongestPollGapNs = 5 * kNsPerSecond;

constinit std::atomic<bool> retired = false;

// When the window's thread last handled its events; 0 while there is nothing to watch.
u64 WindowAnsweredNs() {
  return retired || platform::DebuggerAttached() ? 0 : GetWindowState().lastAnswerNs.load();
}

double Seconds(u64 ns) { return static_cast<double>(ns) / kNsPerSecond; }

void ReportFreeze(const CrashHandlerState& state, double seconds) {
  Log("[freeze] the game has not answered for %.1f s", seconds);
  const std::string window = DescribeThreadStack(GetWindowState().windowThreadId);
  Log("[freeze]   the window's thread: %s", window.empty() ? "?" : window.c_str());
  if (const std::string renderer = DescribeThreadStack(RendererThreadId); !renderer.empty()) {
    Log("[freeze]   the renderer's thread: %s", renderer.c_str());
  }

  // This must follow the log lines above, because the report packs the log and its text refers to
  // them.
  const std::string archive =
      WriteCrashReport(state.data_dir, state.log_path, state.app,
                       "it stopped responding (no answer for 10 s: the [freeze] lines in the log)");
  if (ShowFreezeDialog(archive, state.app, seconds, RunLogOf(state))) {
    Log("[freeze] the player closed the game");
    std::fflush(nullptr);
    // The window's thread does not answer and cannot be joined; the worker's and the timer's
    // can, unless they are stuck with it.
    LeaveEmulationThreads(std::chrono::seconds(1));
    platform::ExitNow(kExitHung);
  }
}

}  // namespace

void FreezeWatchdog(const CrashHandlerState& state) {
  FreezeDetector detector(MonotonicNanoseconds());
  for (;;) {
    PreciseSleepMs(kPollMs);
    const u64 answered_ns = WindowAnsweredNs();
    const auto [change, seconds] = detector.Poll(MonotonicNanoseconds(), answered_ns);
    if (change == FreezeDetector::Change::kFroze) {
      ReportFreeze(state, seconds);
    } else if (change == FreezeDetector::Change::kAnswersAgain) {
      Log("[freeze] the game answers again, after %.1f s", seconds);
    }
  }
}

void RetireFreezeWatchdog() { retired = true; }

FreezeDetector::Change FreezeDetector::Poll(u64 now_ns, u64 answered_ns) {
  // The constructor sets the last poll, so the first call sees no false gap. Polls at 100 s and
  // 160 s move the restart to 160 s, and a freeze can then be reported from 170 s at the earliest.
  if (now_ns - last_poll_ns_ > kLongestPollGapNs) restart_ns_ = now_ns;
  last_poll_ns_ = now_ns;
  // Without this return, 0 would pass for a very old answer and count as a freeze.
  if (answered_ns == 0) return {};

  const u64 silent_since_ns = std::max(answered_ns, restart_ns_);
  const bool frozen = now_ns >= silent_since_ns + kFrozenAfterNs;
  if (frozen == reported_) return {};
  reported_ = frozen;
  // Kept until the window answers, so both messages measure from one moment. With the last answer
  // at 20 s, a poll at 30.2 s gives 10.2 s; after an answer at 45 s, a poll at 45.3 s gives 25.3
  // s.
  if (frozen) freeze_start_ns_ = silent_since_ns;
  return {frozen ? Change::kFroze : Change::kAnswersAgain, Seconds(now_ns - freeze_start_ns_)};
}

}  // namespace ps2host
