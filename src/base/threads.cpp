/*
 * Keeps a list of named threads with their processor clocks and turns the clocks into percentages.
 * Register appends an entry for the calling thread. CpuUsageText walks the list under the
 * registry's mutex and stores each reading, from which the next call takes its difference.
 * GpuThreadStartHook also publishes its entry's clock through an atomic pointer, which the
 * renderer queries read without the mutex.
 */
#include "base/threads.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <utility>

#include "base/clock.h"
#include "base/profile/trace.h"
#include "base/switches.h"
#include "base/text.h"
#include "platform/cpu_time.h"
#include "platform/thread.h"

namespace ps2host {
namespace {

// Limits just the name given to the platform; the trace and the registry keep it whole.
constexpr size_t kLongestDescription = 63;

struct RegisteredThread {
  explicit RegisteredThread(std::string thread_name) : name(std::move(thread_name)) {}

  std::string name;
  platform::ThreadCpuClock clock;
  platform::CpuTime reported;  // As of the previous CPU usage text.
};

// Where the first CPU usage interval begins, as there is no earlier call to measure from.
const u64 program_start_ns = MonotonicNanoseconds();

struct Registry {
  std::mutex mutex;
  std::deque<RegisteredThread> threads;  // Never shrinks, so entries stay where they are.
  std::optional<u64> reported_ns;
};

Registry& GetRegistry() {
  // Allocated once and not freed, so threads that still run during exit can use it.
  static auto& registry = *new Registry;
  return registry;
}

std::atomic<const platform::ThreadCpuClock*> RendererThreadHandle{nullptr};

const RegisteredThread& Register(const std::string& name) {
  platform::NameThisThread(name.substr(0, kLongestDescription));
  if (!ProfilePath().empty()) ThreadTrace::Current().SetName(name);
  Registry& registry = GetRegistry();
  const std::lock_guard lock(registry.mutex);
  return registry.threads.emplace_back(name);
}

int Percent(u64 before_ns, u64 after_ns, u64 elapsed_ns) {
  // A reading below the previous one counts as no use instead of wrapping to a huge unsigned
  // number. 5 ms used out of 20 ms gives 25.
  const auto used_ns = static_cast<double>(std::max(after_ns, before_ns) - before_ns);
  return static_cast<int>(std::lround(used_ns * 100 / static_cast<double>(elapsed_ns)));
}

}  // namespace

void RegisterThread(const std::string& name) { Register(name); }

std::string CpuUsageText() {
  static const bool with_kernel = SwitchPresent("PS2HOST_CPU_KERNEL");
  Registry& registry = GetRegistry();
  const std::lock_guard lock(registry.mutex);
  const u64 now = MonotonicNanoseconds();
  const u64 elapsed_ns = now - std::exchange(registry.reported_ns, now).value_or(program_start_ns);

  std::string text;
  for (RegisteredThread& thread : registry.threads) {
    // The clock of a thread that has ended may be gone; it has used nothing since.
    const platform::CpuTime time = thread.clock.Read().value_or(thread.reported);
    const platform::CpuTime before = std::exchange(thread.reported, time);
    // With no time elapsed there is nothing to divide by, so the thread is left out of the text.
    if (elapsed_ns == 0) continue;
    text += Format("%s%s %d%%", text.empty() ? "" : ", ", thread.name.c_str(),
                   Percent(before.total_ns, time.total_ns, elapsed_ns));
    if (with_kernel) {
      text += Format(" (kernel %d%%)", Percent(before.kernel_ns, time.kernel_ns, elapsed_ns));
    }
  }
  return text;
}

void GpuThreadStartHook() {
  RendererThreadHandle = &Register("GPU renderer").clock;
  // Stored after the clock, so whoever sees the id can also reach the clock.
  RendererThreadId = platform::ThisThreadId();
}

double RendererThreadCpuMs() {
  const platform::ThreadCpuClock* clock = RendererThreadHandle;
  const std::optional<platform::CpuTime> time = clock ? clock->Read() : std::nullopt;
  return time ? static_cast<double>(time->total_ns) / 1e6 : 0;
}

u64 RendererThreadCycles() {
  const platform::ThreadCpuClock* clock = RendererThreadHandle;
  return clock ? clock->Cycles() : 0;
}

}  // namespace ps2host
