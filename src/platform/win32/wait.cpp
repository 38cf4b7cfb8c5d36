/*
 * Provides the monotonic clock, sleeping, and waiting on a 32-bit word until another thread wakes
 * it. A sleep uses a waitable timer that its thread keeps for later sleeps, with Sleep as the
 * fallback; the word waits pair WaitOnAddress with wakes on the same address.
 */
#include "platform/wait.h"

#include <algorithm>

#include "platform/thread.h"
#include "platform/win32/timeout.h"
#include "platform/win32/win32.h"

namespace platform {
namespace {

constexpr std::int64_t kNsPerSecond = 1'000'000'000;
constexpr DWORD kHighResolutionTimer = 0x2;  // Windows 10 1803 and later.

HANDLE ThisThreadsTimer() {
  thread_local HANDLE timer = nullptr;
  if (!timer) {
    timer = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
    if (!timer) timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    if (timer) AtThreadExit([handle = timer] { CloseHandle(handle); });
  }
  return timer;
}

}  // namespace

std::int64_t MonotonicNs() {
  static const std::int64_t frequency = [] {
    LARGE_INTEGER value;
    QueryPerformanceFrequency(&value);
    return value.QuadPart;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  // Whole seconds and the remainder are scaled apart to avoid overflow: at 10 MHz, multiplying the
  // full count by 1e9 would pass 64 bits after about 15 minutes. For 25,000,003 ticks this gives
  // 2,000,000,000 + 500,000,300 ns.
  return now.QuadPart / frequency * kNsPerSecond +
         now.QuadPart % frequency * kNsPerSecond / frequency;
}

void SleepNs(std::int64_t duration_ns) {
  // Durations are cut to whole 100 ns units, so 250 ns becomes 2 units; the floor of 1 keeps 50 ns
  // from becoming a due time of 0, which is not relative.
  if (duration_ns <= 0) return;
  // A negative due time is relative, in units of 100 ns.
  const LARGE_INTEGER due{.QuadPart = -std::max<std::int64_t>(duration_ns / 100, 1)};
  const HANDLE timer = ThisThreadsTimer();
  if (timer && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
    WaitForSingleObject(timer, INFINITE);
  } else {
    Sleep(TimeoutMs(duration_ns));
  }
}

void WaitWhileEqual(const std::atomic<std::uint32_t>& word, std::uint32_t value,
                    std::int64_t timeout_ns) {
  // Can return without a wake or a time-out and does not say why it returned, so the caller must
  // check the word again.
  WaitOnAddress(const_cast<std::atomic<std::uint32_t>*>(&word), &value, sizeof value,
                TimeoutMs(timeout_ns));
}

void WakeOne(std::atomic<std::uint32_t>& word) { WakeByAddressSingle(&word); }

void WakeAll(std::atomic<std::uint32_t>& word) { WakeByAddressAll(&word); }

}  // namespace platform
