// The two clocks of the runtime and its ways of waiting. Any thread may call anything here.
//
// The monotonic clock serves deadlines and statistics. The emulation clock is the time that the
// guest sees: the monotonic clock, or a virtual one that only the scheduler moves, which makes a
// run repeatable.
#pragma once

#include <atomic>

#include "base/types.h"

namespace ps2host {

inline constexpr u64 kNsPerUs = 1'000;
inline constexpr u64 kNsPerMs = 1'000'000;
inline constexpr u64 kNsPerSecond = 1'000'000'000;

// Nanoseconds from an arbitrary origin that all threads share.
u64 MonotonicNanoseconds();

class EmulationClock {
 public:
  static constexpr u64 kVirtualStartNs = kNsPerSecond;

  // Chooses the kind of time for a run.
  void Start(bool virtual_time);

  u64 Now() const;
  bool IsVirtual() const { return virtual_.load(); }

  // Moves the virtual clock. The scheduler's alone.
  void Advance(u64 ns) { virtual_ns_.fetch_add(ns); }

  // Leaves virtual time for good; Now() goes on from the virtual value without a jump.
  void SwitchToRealTime();

 private:
  std::atomic<bool> virtual_{false};
  std::atomic<u64> virtual_ns_{0};
  std::atomic<u64> epoch_ns_{0};  // Subtracted from the monotonic clock, modulo 2^64.
};

EmulationClock& GetEmulationClock();

inline u64 ClockNs() { return GetEmulationClock().Now(); }
inline bool VirtualClockActive() { return GetEmulationClock().IsVirtual(); }

// Sleeps at least this long.
void PreciseSleepMs(i64 milliseconds);

// Sleeps on a high-resolution timer until the monotonic clock reaches `deadline_ns`.
void HighResolutionWaitUntil(i64 deadline_ns);

// Whether this machine has processors to spare for threads that spin instead of sleeping.
// PS2HOST_SPIN decides when it is present. Cheap enough for wait loops.
bool ShouldSpin();

}  // namespace ps2host
