/*
 * Measures time on the monotonic clock, which setting the date does not move, and lets threads
 * sleep on a futex word until another thread changes it and wakes them.
 */
#include "platform/wait.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>

namespace platform {
namespace {

constexpr std::int64_t kNsPerSecond = 1'000'000'000;

// 1,500,000,000 ns becomes 1 s and 500,000,000 ns.
timespec ToTimespec(std::int64_t ns) { return {ns / kNsPerSecond, ns % kNsPerSecond}; }

}  // namespace

std::int64_t MonotonicNs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * kNsPerSecond + now.tv_nsec;
}

void SleepNs(std::int64_t duration_ns) {
  if (duration_ns <= 0) return;
  timespec left = ToTimespec(duration_ns);
  // An interrupted sleep writes the remaining time back into `left`, so the next round sleeps only
  // for the rest.
  while (clock_nanosleep(CLOCK_MONOTONIC, 0, &left, &left) == EINTR) {
  }
}

void WaitWhileEqual(const std::atomic<std::uint32_t>& word, std::uint32_t value,
                    std::int64_t timeout_ns) {
  if (timeout_ns <= 0) return;
  const timespec timeout = ToTimespec(timeout_ns);
  // The kernel compares the word with `value` as it queues the thread, so a change made just
  // before is not missed. It may return early, so callers must check the word again.
  syscall(SYS_futex, &word, FUTEX_WAIT_PRIVATE, value, timeout_ns == kForever ? nullptr : &timeout);
}

void WakeOne(std::atomic<std::uint32_t>& word) { syscall(SYS_futex, &word, FUTEX_WAKE_PRIVATE, 1); }

void WakeAll(std::atomic<std::uint32_t>& word) {
  syscall(SYS_futex, &word, FUTEX_WAKE_PRIVATE, INT_MAX);
}

}  // namespace platform
