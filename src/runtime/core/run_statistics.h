// What a run collects for the host report. EE thread only.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "base/types.h"

namespace ps2host {

struct RunStatistics {
  struct DiscoveredCopy {
    u32 pc;
    u32 origin;
  };

  // Entries are never removed: the dispatch cache points at their counters.
  std::map<u32, u64> call_counts;
  std::map<i32, u64> syscall_counts_other;
  std::array<u64, 512> syscall_counts = {};  // service n, from -255 to 255, at n + 256
  // Where the first failure happened, outermost call first; and, when that was in an interrupt
  // handler, where the interrupted thread stood.
  std::vector<u32> saved_call_stack;
  std::vector<u32> saved_interrupted_stack;
  std::vector<DiscoveredCopy> discovered_copies;

  static constexpr i32 kSyscallBias = 256;

  // Counts a call of a kernel service and returns how many there have been.
  u64 CountSyscall(i32 number) {
    const bool in_array = number > -kSyscallBias && number < kSyscallBias;
    return ++(in_array ? syscall_counts[number + kSyscallBias] : syscall_counts_other[number]);
  }
  // Every service that was called, with its count.
  std::map<i32, u64> SyscallsUsed() const;
};

inline RunStatistics& GetRunStatistics() {
  static auto& statistics = *new RunStatistics;
  return statistics;
}

}  // namespace ps2host
