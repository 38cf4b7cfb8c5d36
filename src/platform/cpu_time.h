// The processor time that this process and its threads have used. Any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace platform {

struct CpuTime {
  std::uint64_t total_ns = 0;
  std::uint64_t kernel_ns = 0;  // The part of it that was spent in the system.
};

// 0 when the system does not say.
std::uint64_t ProcessCpuNs();

// Lets any thread read the times of the thread that made it.
class ThreadCpuClock {
 public:
  ThreadCpuClock();
  ~ThreadCpuClock();

  // Nothing when the system does not say, which may be so once the thread has ended.
  std::optional<CpuTime> Read() const;

  // Processor cycles, or nanoseconds where the system counts no cycles; 0 when it does not say.
  std::uint64_t Cycles() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The processor's time-stamp counter: steady, of unknown rate, and cheaper than any clock.
inline std::uint64_t TimeStampCounter() { return __builtin_ia32_rdtsc(); }

}  // namespace platform
