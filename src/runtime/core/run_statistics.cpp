/*
 * Merges the array's nonzero counts into a copy of the map; the loop starts at -255 because
 * CountSyscall puts -256 in the map.
 */
#include "runtime/core/run_statistics.h"

namespace ps2host {

std::map<i32, u64> RunStatistics::SyscallsUsed() const {
  std::map<i32, u64> used = syscall_counts_other;
  for (i32 number = 1 - kSyscallBias; number < kSyscallBias; ++number) {
    if (const u64 count = syscall_counts[number + kSyscallBias]) used[number] = count;
  }
  return used;
}

}  // namespace ps2host
