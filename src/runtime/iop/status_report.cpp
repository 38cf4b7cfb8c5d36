/*
 * Builds a text snapshot of the IOP from live VM state: a ranking of counted calls, then a line
 * for each thread, with details of the semaphore that it waits on. IopStatusReport takes the VM's
 * activity lock first and keeps it until the text is complete, because the helpers walk tables
 * that change while IOP code runs.
 */
#include "runtime/iop/status_report.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "base/text.h"
#include "runtime/iop/vm.h"

namespace ps2host::iop {
namespace {

constexpr size_t kMostCallsListed = 30;

std::string FrequentCalls(const Vm& vm) {
  if (!vm.trace || vm.call_counts.empty()) return {};

  std::vector<std::pair<u64, u32>> ranking;
  for (const auto& [target, calls] : vm.call_counts) ranking.emplace_back(calls.count, target);
  // Pairs compare by count and then by address, so among equal counts the higher address comes
  // first.
  std::ranges::sort(ranking, std::greater());
  // Without the minimum, resize would pad a short ranking with zero entries, whose target the
  // lookup below might not find.
  ranking.resize(std::min(ranking.size(), kMostCallsListed));

  std::string text = "  IOP calls, most frequent:\n";
  for (const auto& [count, target] : ranking) {
    text += Format("    0x%08X x%llu (from 0x%08X)\n", target,
                   static_cast<unsigned long long>(count), vm.call_counts.at(target).last_caller);
  }
  return text;
}

double SecondsSince(u64 time) {
  // A time of 0 counts as no recorded use and shows as -1.0; a difference of 2,500,000 us gives
  // 2.5.
  return time == 0 ? -1.0 : static_cast<double>(IopClockMicros() - time) / 1e6;
}

std::string DescribeSemaphore(u32 id, const Semaphore& semaphore) {
  const Semaphore::Use &taken = semaphore.taken, &given = semaphore.given;
  return Format(
      " (semaphore %u: count %d, %zu queued; taken by thread %u at 0x%08X %.1f s ago, "
      "given by %u at 0x%08X %.1f s ago)",
      id, semaphore.count, semaphore.waiters.size(), taken.thread, taken.return_address,
      SecondsSince(taken.time), given.thread, given.return_address, SecondsSince(given.time));
}

std::string ThreadLine(const Vm& vm, const Thread& thread) {
  // In the order of WaitKind.
  static constexpr std::array kStates{"ready",
                                      "waiting on a semaphore",
                                      "waiting on an event flag",
                                      "sleeping",
                                      "delayed",
                                      "dormant",
                                      "serving RPC",
                                      "waiting on a message box"};

  // The wait kind is the index into kStates, so a new kind needs its text at the same position.
  std::string line = Format("  IOP thread %u: %s, priority %d, entry 0x%08X, at 0x%08X", thread.id,
                            kStates[static_cast<size_t>(thread.wait_kind)], thread.priority,
                            thread.entry, thread.registers.pc);
  if (thread.wait_kind == WaitKind::kSemaphore) {
    // A semaphore that is not in the table only costs the line its details.
    if (const Semaphore* semaphore = Find(vm.semaphores, thread.wait_object)) {
      line += DescribeSemaphore(thread.wait_object, *semaphore);
    }
  }
  if (thread.interrupts_off) line += ", interrupts off";
  return line + "\n";
}

// A watchdog asks because the EE thread is stuck, perhaps in here, so it cannot wait for ever.
std::unique_lock<std::recursive_mutex> AwaitRest(const Vm& vm) {
  // With 1 ms of sleep after each failed try, this gives up after roughly 0.2 s. The lock returned
  // then owns nothing, which the caller has to test.
  constexpr int kAttempts = 200;
  std::unique_lock at_rest(vm.Activity(), std::defer_lock);
  for (int attempt = 0; attempt < kAttempts && !at_rest.try_lock(); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return at_rest;
}

}  // namespace

std::string IopStatusReport(const Vm& vm) {
  const auto at_rest = AwaitRest(vm);
  if (!at_rest) return "  IOP: the EE thread is still inside it; no status taken\n";

  std::string report = FrequentCalls(vm);
  for (const auto& [id, thread] : vm.threads) report += ThreadLine(vm, thread);
  return report;
}

}  // namespace ps2host::iop
