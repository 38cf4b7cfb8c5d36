// The monotonic clock, sleeps, and waits on a word of memory. Any thread.
#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

inline constexpr std::int64_t kForever = INT64_MAX;

// Nanoseconds from an origin of the system's choice.
std::int64_t MonotonicNs();

// Sleeps on the finest timer that the system has.
void SleepNs(std::int64_t duration_ns);

// Blocks while `word` holds `value`, until a wake or the time-out. It may also return for no
// reason, so callers test their condition again.
void WaitWhileEqual(const std::atomic<std::uint32_t>& word, std::uint32_t value,
                    std::int64_t timeout_ns = kForever);
void WakeOne(std::atomic<std::uint32_t>& word);
void WakeAll(std::atomic<std::uint32_t>& word);

}  // namespace platform
