/*
 * Tunes how Windows schedules this process and its threads, and counts the processors it may use.
 * Both unthrottling calls fill the same structure: a bit set in the control mask takes a decision
 * from the system, and the same bit left clear in the state mask turns that throttling off.
 */
#include "platform/scheduling.h"

#include <bit>
#include <thread>

#include "platform/win32/win32.h"
// After windows.h.
#include <timeapi.h>

namespace platform {
namespace {

// MinGW's headers have only part of the power throttling interface.
struct PowerThrottlingState {
  ULONG version = 1;
  ULONG control_mask = 0;  // What we decide rather than the system.
  ULONG state_mask = 0;    // Of that, what is throttled.
};
constexpr ULONG kExecutionSpeed = 0x1;
constexpr ULONG kIgnoreTimerResolution = 0x4;
constexpr auto kThreadPowerThrottling = static_cast<THREAD_INFORMATION_CLASS>(3);
constexpr auto kProcessPowerThrottling = static_cast<PROCESS_INFORMATION_CLASS>(4);

}  // namespace

void SetThisThreadPriority(ThreadPriority priority) {
  // Indexed by the value of the priority, so the enumerators must run from 0 to 4 in this order,
  // lowest first.
  constexpr int kLevels[] = {THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
                             THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                             THREAD_PRIORITY_TIME_CRITICAL};
  SetThreadPriority(GetCurrentThread(), kLevels[static_cast<int>(priority)]);
}

void UnthrottleThisThread() {
  PowerThrottlingState state{.control_mask = kExecutionSpeed};
  SetThreadInformation(GetCurrentThread(), kThreadPowerThrottling, &state, sizeof state);
}

void UnthrottleProcess() {
  timeBeginPeriod(1);
  PowerThrottlingState state{.control_mask = kExecutionSpeed | kIgnoreTimerResolution};
  SetProcessInformation(GetCurrentProcess(), kProcessPowerThrottling, &state, sizeof state);
}

unsigned UsableProcessorCount() {
  DWORD_PTR usable = 0;
  DWORD_PTR present = 0;
  // Each set bit is one processor: a mask of 1011 in binary gives 3. A zero mask, which a process
  // with threads in several processor groups gets, falls through to the library's count.
  if (GetProcessAffinityMask(GetCurrentProcess(), &usable, &present) && usable != 0) {
    return static_cast<unsigned>(std::popcount(usable));
  }
  return std::thread::hardware_concurrency();
}

void YieldThisThread() { SwitchToThread(); }

}  // namespace platform
