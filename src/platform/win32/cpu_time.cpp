#include "platform/cpu_time.h"

#include "platform/win32/win32.h"

namespace platform {
namespace {

std::uint64_t ToNs(FILETIME time) {
  return (std::uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime) * 100;
}

// `query` is GetThreadTimes or GetProcessTimes.
std::optional<CpuTime> QueryTimes(decltype(&GetThreadTimes) query, HANDLE handle) {
  FILETIME created, ended, kernel, user;
  if (!query(handle, &created, &ended, &kernel, &user)) return std::nullopt;
  return CpuTime{ToNs(kernel) + ToNs(user), ToNs(kernel)};
}

}  // namespace

std::uint64_t ProcessCpuNs() {
  return QueryTimes(GetProcessTimes, GetCurrentProcess()).value_or(CpuTime{}).total_ns;
}

struct ThreadCpuClock::State {
  UniqueHandle thread{OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, GetCurrentThreadId())};
};

ThreadCpuClock::ThreadCpuClock() : state_(std::make_unique<State>()) {}

ThreadCpuClock::~ThreadCpuClock() = default;

std::optional<CpuTime> ThreadCpuClock::Read() const {
  return QueryTimes(GetThreadTimes, state_->thread.get());
}

std::uint64_t ThreadCpuClock::Cycles() const {
  ULONG64 cycles = 0;
  return QueryThreadCycleTime(state_->thread.get(), &cycles) ? cycles : 0;
}

}  // namespace platform
