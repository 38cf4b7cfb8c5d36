#include "runtime/core/run_statistics.h"

namespace ps2host {
namespace {

constexpr i32 kSyscallBias = 256;

}  // namespace

u64 RunStatistics::CountSyscall(i32 number) {
  const bool in_array = number > -kSyscallBias && number < kSyscallBias;
  return ++(in_array ? syscall_counts[number + kSyscallBias] : syscall_counts_other[number]);
}

std::map<i32, u64> RunStatistics::SyscallsUsed() const {
  std::map<i32, u64> used = syscall_counts_other;
  for (i32 number = 1 - kSyscallBias; number < kSyscallBias; ++number) {
    if (const u64 count = syscall_counts[number + kSyscallBias]) used[number] = count;
  }
  return used;
}

RunStatistics& GetRunStatistics() {
  static auto& statistics = *new RunStatistics;
  return statistics;
}

}  // namespace ps2host
