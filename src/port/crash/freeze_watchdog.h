// Notices when the window's thread has handled no events for 10 seconds. It then logs that thread's
// stack and the renderer's, writes a report, and asks the player whether to wait or to close.
#pragma once

#include "base/types.h"
#include "port/crash/crash_handler.h"

namespace ps2host {

// The body of the watchdog's thread.
[[noreturn]] void FreezeWatchdog(const CrashHandlerState& state);

// The run is over, so nobody handles the window's events any more. Any thread.
void RetireFreezeWatchdog();

// The watchdog's decisions. Times are on the monotonic clock.
class FreezeDetector {
 public:
  struct Change {
    enum Kind { kNone, kFroze, kAnswersAgain };
    Kind kind = kNone;
    double seconds = 0;  // of silence
  };

  explicit FreezeDetector(u64 now_ns) : last_poll_ns_(now_ns) {}

  // `answered_ns` is when the window last answered, or 0 while it is not to be watched.
  Change Poll(u64 now_ns, u64 answered_ns);

 private:
  u64 last_poll_ns_;
  u64 restart_ns_ = 0;  // no silence before this counts
  u64 freeze_start_ns_ = 0;
  bool reported_ = false;
};

}  // namespace ps2host
