#include "runtime/kernel/threads.h"

#include <tuple>
#include <vector>

#include "runtime/core/dispatch.h"
#include "runtime/core/preemption.h"
#include "runtime/kernel/state.h"

namespace ps2host {
namespace {

constexpr size_t kFiberStackBytes = 1 << 20;

template <typename Eligible>
GuestThread* MostUrgent(Eligible eligible) {
  GuestThread* best = nullptr;
  for (GuestThread* thread : GetEeKernelState().thread_order) {
    if (!eligible(*thread)) continue;
    if (!best || std::tie(thread->priority, thread->ready_sequence) <
                     std::tie(best->priority, best->ready_sequence)) {
      best = thread;
    }
  }
  return best;
}

// An exception must not unwind out of a fiber, so the scheduler gets it to rethrow. The thread then
// stays "running", which is how the host report shows who failed.
void GuestFiberStart(GuestThread& thread) {
  EeKernelState& kernel = GetEeKernelState();
  try {
    CallGuestFunction(thread.context, thread.entry);
    thread.state = ThreadState::kDormant;
  } catch (...) {
    kernel.stored_exception = std::current_exception();
  }
  // For good: a thread that starts again gets a new fiber.
  thread.fiber->SwitchTo(*kernel.scheduler_fiber);
}

// What the scheduler does before it switches to a thread. After a hand-over, a blank or timer event
// that another thread marked due while the previous context was still the running one is not lost.
void SelectGuestThread(EeKernelState& kernel, GuestThread& thread, bool handed_over) {
  thread.state = ThreadState::kRunning;
  ++thread.run_count;
  kernel.current = &thread;
  kernel.SelectCallStack();
  kernel.running_context = &thread.context;
  // An AbortRun on another thread just before that store has found no context to stop.
  if (kernel.abort) ForcePreemption(thread.context);
  if (handed_over && (kernel.blanks.Due() || kernel.timer_event_due)) {
    ForcePreemption(thread.context);
  }
}

}  // namespace

GuestThread& CreateGuestThread() {
  EeKernelState& kernel = GetEeKernelState();
  const u32 id = kernel.next_thread_id++;
  GuestThread& thread = kernel.threads[id];
  thread.id = id;
  kernel.thread_order.push_back(&thread);
  return thread;
}

GuestThread* FindGuestThread(u32 id) {
  auto& threads = GetEeKernelState().threads;
  const auto found = threads.find(id);
  return found == threads.end() ? nullptr : &found->second;
}

void StartGuestThread(GuestThread& thread, const lifted::Context& registers) {
  thread.context = registers;
  SetBudget(thread.context, GetEeKernelState().FullBudget());
  thread.saved_budget.reset();
  thread.call_stack.Clear();
  thread.fiber =
      std::make_unique<platform::Fiber>(kFiberStackBytes, [&thread] { GuestFiberStart(thread); });
  MakeThreadReady(thread);
}

void TerminateGuestThread(GuestThread& thread) {
  thread.state = ThreadState::kDormant;
  thread.suspended = false;
  thread.wait_semaphore = 0;
  thread.wakeup_count = 0;
  thread.saved_budget.reset();
  thread.call_stack.Clear();
  thread.fiber.reset();
}

void DeleteGuestThread(GuestThread& thread) {
  EeKernelState& kernel = GetEeKernelState();
  std::erase(kernel.thread_order, &thread);
  kernel.threads.erase(thread.id);
}

void MakeThreadReady(GuestThread& thread) {
  thread.state = ThreadState::kReady;
  thread.ready_sequence = ++GetEeKernelState().sequence;
}

GuestThread* BestReadyThread() {
  return MostUrgent([](const GuestThread& thread) {
    return thread.state == ThreadState::kReady && !thread.suspended;
  });
}

GuestThread* BestWaitingThread(u32 semaphore) {
  return MostUrgent([semaphore](const GuestThread& thread) {
    return thread.state == ThreadState::kWaiting && thread.wait_semaphore == semaphore;
  });
}

void SwitchToGuestThread(GuestThread& thread) {
  EeKernelState& kernel = GetEeKernelState();
  SelectGuestThread(kernel, thread, false);
  kernel.scheduler_fiber->SwitchTo(*thread.fiber);

  kernel.running_context = nullptr;
  kernel.current = nullptr;
  kernel.SelectCallStack();
}

void SwitchBetweenGuestThreads(GuestThread& from, GuestThread& next) {
  EeKernelState& kernel = GetEeKernelState();
  SelectGuestThread(kernel, next, true);
  from.fiber->SwitchTo(*next.fiber);
}

void YieldToScheduler() {
  EeKernelState& kernel = GetEeKernelState();
  if (GuestThread* thread = kernel.CallingThread())
    thread->fiber->SwitchTo(*kernel.scheduler_fiber);
}

void PreemptIfBetter(const GuestThread& thread) {
  GuestThread* current = GetEeKernelState().CallingThread();
  if (!current || thread.priority >= current->priority) return;
  MakeThreadReady(*current);
  YieldToScheduler();
}

void PreemptIfBetterReady() {
  if (const GuestThread* best = BestReadyThread()) PreemptIfBetter(*best);
}

const char* ThreadStateName(ThreadState state) {
  constexpr const char* kNames[] = {"dormant", "ready", "running", "waiting on a semaphore",
                                    "sleeping"};
  return kNames[static_cast<u32>(state)];
}

}  // namespace ps2host
