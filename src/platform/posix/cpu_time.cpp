/*
 * Measures processor time for the process and for single threads, in nanoseconds. A ThreadCpuClock
 * records the identity of the thread that constructs it, so that its later readings are of that
 * thread, whichever thread asks. The total comes from a POSIX clock, the kernel's share from
 * /proc.
 */
#include "platform/cpu_time.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace platform {
namespace {

constexpr std::uint64_t kNsPerSecond = 1'000'000'000;

std::optional<std::uint64_t> ReadClock(clockid_t clock) {
  timespec time;
  if (clock_gettime(clock, &time) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(time.tv_sec) * kNsPerSecond +
         static_cast<std::uint64_t>(time.tv_nsec);
}

// Only proc(5) tells another thread's system time: the 13th field after its name, in clock ticks.
std::uint64_t KernelNs(pid_t thread) {
  std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/stat");
  std::string line;
  std::getline(file, line);
  // The thread's name stands in parentheses and may itself hold spaces or ")", so fields are
  // counted from the last ")".
  std::istringstream fields(line.substr(line.rfind(')') + 1));
  std::string skipped;
  for (int i = 0; i < 12; ++i) fields >> skipped;
  std::uint64_t ticks = 0;
  fields >> ticks;
  // With 100 ticks a second, each tick is 10,000,000 ns.
  return ticks * (kNsPerSecond / static_cast<std::uint64_t>(sysconf(_SC_CLK_TCK)));
}

}  // namespace

std::uint64_t ProcessCpuNs() { return ReadClock(CLOCK_PROCESS_CPUTIME_ID).value_or(0); }

struct ThreadCpuClock::State {
  pid_t thread = gettid();
  clockid_t clock{};
};

ThreadCpuClock::ThreadCpuClock() : state_(std::make_unique<State>()) {
  pthread_getcpuclockid(pthread_self(), &state_->clock);
}

ThreadCpuClock::~ThreadCpuClock() = default;

std::optional<CpuTime> ThreadCpuClock::Read() const {
  const std::optional<std::uint64_t> total_ns = ReadClock(state_->clock);
  if (!total_ns) return std::nullopt;
  // The two figures come from separate sources, and ticks are coarse; the cap keeps the kernel's
  // share within the total.
  return CpuTime{*total_ns, std::min(*total_ns, KernelNs(state_->thread))};
}

std::uint64_t ThreadCpuClock::Cycles() const { return ReadClock(state_->clock).value_or(0); }

}  // namespace platform
