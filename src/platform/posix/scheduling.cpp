#include "platform/scheduling.h"

#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <thread>

namespace platform {

void SetThisThreadPriority(ThreadPriority priority) {
  constexpr int kNiceness[] = {5, 0, -2, -5, -10};
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNiceness[static_cast<int>(priority)]);
}

void UnthrottleThisThread() {
  constexpr unsigned long kLeastSlackNs = 1;
  prctl(PR_SET_TIMERSLACK, kLeastSlackNs);
}

// Timers are exact here without asking, and no process is slowed for being in the background.
void UnthrottleProcess() {}

unsigned UsableProcessorCount() {
  cpu_set_t usable;
  if (sched_getaffinity(getpid(), sizeof usable, &usable) == 0) {
    return static_cast<unsigned>(CPU_COUNT(&usable));
  }
  return std::thread::hardware_concurrency();
}

void YieldThisThread() { sched_yield(); }

}  // namespace platform
