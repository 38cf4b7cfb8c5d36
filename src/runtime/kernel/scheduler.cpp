#include "runtime/kernel/scheduler.h"

#include <algorithm>
#include <cinttypes>
#include <map>
#include <utility>

#include "base/clock.h"
#include "base/text.h"
#include "base/timing.h"
#include "runtime/core/exceptions.h"
#include "runtime/core/function_table.h"
#include "runtime/core/preemption.h"
#include "runtime/core/syscall.h"
#include "runtime/kernel/idle.h"
#include "runtime/kernel/interrupts.h"
#include "runtime/kernel/services.h"
#include "runtime/kernel/state.h"
#include "runtime/kernel/threads.h"
#include "runtime/kernel/timing/vblank_timer.h"
#include "runtime/kernel/vblank.h"

namespace ps2host {
namespace {

constexpr int kDeadlockFrames = 600;
constexpr u32 kReportedCalls = 10;

// A thread in an idle loop gets just enough checks to see whether its wait is over.
constexpr i64 kVirtualIdleBudget = 256;
constexpr i64 kRealIdleBudget = 16;

[[noreturn]] void StopGuest(u32 pc) { throw lifted::Abort{pc, lifted::Abort::kBudgetExhausted}; }

[[noreturn]] void ReportDeadlock(const EeKernelState& kernel) {
  std::string text =
      Format("every thread is waiting, and %d frames of interrupts woke none:", kDeadlockFrames);
  for (const auto& [id, thread] : kernel.threads) {
    text += Format("\n    thread %u: %s", id, ThreadStateName(thread.state));
  }
  throw Unimplemented{text};
}

void StartTime(EeKernelState& kernel, i64 slice) {
  kernel.slice = slice;
  if (VirtualClockActive()) {
    kernel.mode = TimeMode::kVirtual;
  } else if (slice == kUnlimitedSlice) {
    kernel.mode = TimeMode::kReal;
    SetupEmulationThreadTiming();
  } else {
    kernel.mode = TimeMode::kBudgetLimited;
  }
  kernel.next_virtual_blank_ns = ClockNs() + kVirtualBlankPeriodNs;
}

void RunSlice(EeKernelState& kernel, GuestThread& thread) {
  SwitchToGuestThread(thread);
  // Before anything else is delivered: a handler could fail in turn and hide this failure. It is
  // taken, so that a later run of the scheduler does not end with it again.
  if (kernel.stored_exception) {
    std::rethrow_exception(std::exchange(kernel.stored_exception, nullptr));
  }
  if (TakeVblank()) VblankInterrupt();
  if (kernel.timer_event_due.exchange(false)) RunTimerEvents();
}

i64 NextBudget(const EeKernelState& kernel, std::optional<i64> saved_budget, bool idle) {
  if (kernel.abort) return -1;
  if (kernel.mode == TimeMode::kReal && (kernel.blanks.Due() || kernel.timer_event_due)) return 0;
  if (saved_budget) return *saved_budget;
  if (!idle) return kernel.FullBudget();
  return kernel.mode == TimeMode::kVirtual ? kVirtualIdleBudget : kRealIdleBudget;
}

}  // namespace

void ScheduleGuestThreads(const lifted::Context& initial, u32 entry, i64 slice) {
  EeKernelState& kernel = GetEeKernelState();
  SetPreemptionHook(SchedulerHook);
  GetSyscallHooks().kernel_service = KernelService;
  StartTime(kernel, slice);

  kernel.scheduler_fiber = std::make_unique<platform::Fiber>();
  GuestThread& main_thread = CreateGuestThread();
  const u32 main_id = main_thread.id;
  main_thread.entry = entry;
  StartGuestThread(main_thread, initial);

  int idle_frames = 0;
  while (true) {
    if (kernel.abort) StopGuest(0);
    DeliverTransfers();
    if (GuestThread* thread = BestReadyThread()) {
      RunSlice(kernel, *thread);
      idle_frames = 0;
    } else if (const GuestThread* main = FindGuestThread(main_id);
               !main || main->state == ThreadState::kDormant) {
      // Another thread may have terminated and deleted it.
      throw GuestExit{0};
    } else if (IdleBetweenThreads()) {
      VblankInterrupt();
      if (idle_frames++ == kDeadlockFrames) ReportDeadlock(kernel);
    }
  }
}

void SchedulerHook(lifted::Context& ctx, u32 pc) {
  EeKernelState& kernel = GetEeKernelState();
  ClearPreemptionRequest(ctx);
  kernel.lone_rotation = {};  // The clock may move here, and anything be delivered.
  GuestThread* thread = kernel.CallingThread();
  if (kernel.abort || !thread || &ctx != &thread->context) StopGuest(pc);

  const bool idle = kernel.mode != TimeMode::kBudgetLimited && kernel.idle_pcs.contains(pc);
  if (kernel.mode == TimeMode::kReal && idle) WaitInIdleLoop();
  if (kernel.mode == TimeMode::kVirtual && !thread->saved_budget) ChargeVirtualSlice(idle);

  const bool blank = TakeVblank();
  const bool timer_event = kernel.timer_event_due.exchange(false);
  const std::optional<i64> saved_budget = std::exchange(thread->saved_budget, std::nullopt);
  if (kernel.mode == TimeMode::kBudgetLimited && !blank && !timer_event && !saved_budget) {
    StopGuest(pc);
  }
  SetBudget(ctx, NextBudget(kernel, saved_budget, idle));

  if (blank) VblankInterrupt();
  if (timer_event) RunTimerEvents();
  DeliverTransfers();
  PreemptIfBetterReady();
}

void AddIdlePc(u32 pc) { GetEeKernelState().idle_pcs.insert(pc); }

void RequestPreemption() {
  EeKernelState& kernel = GetEeKernelState();
  ++GetTimingControls().idle_waits;
  GuestThread* thread = kernel.CallingThread();
  if (thread && kernel.mode == TimeMode::kReal) ForcePreemption(thread->context);
}

void ArmImmediatePreemption() {
  GuestThread* thread = GetEeKernelState().CallingThread();
  if (!thread || thread->saved_budget) return;
  thread->saved_budget = BudgetOf(thread->context);
  SetBudget(thread->context, 0);
}

// Answered at once, a thread that loops on such calls runs on, and keeps a ready thread below it
// from running for ever; its count starts again at each blank and at each run of a lower thread.
// Each caller is counted on its own, so that threads that take turns at such calls are held as one
// alone would be. No loop that ends by itself is held: it ends within a frame's few calls, or on
// its way waits for a blank or lets a lower thread run.
bool UnservedCallerStarvesOthers() {
  EeKernelState& kernel = GetEeKernelState();
  const GuestThread* caller = kernel.CallingThread();
  if (!caller) return false;
  u64 lower_runs = 0;
  bool lower_ready = false;
  for (const GuestThread* thread : kernel.thread_order) {
    if (thread->priority <= caller->priority) continue;
    lower_runs += thread->run_count;
    lower_ready |= thread->state == ThreadState::kReady && !thread->suspended;
  }
  std::map<u32, UnservedCalls>& calls = kernel.unserved_calls;
  const u64 blank = VblankCount();
  std::erase_if(calls, [blank](const auto& entry) { return entry.second.blank != blank; });
  if (!lower_ready) {
    calls.erase(caller->id);
    return false;
  }
  UnservedCalls& latest = calls[caller->id];
  const u32 in_a_row =
      latest.in_a_row != 0 && latest.lower_runs == lower_runs ? latest.in_a_row + 1 : 1;
  latest = {.blank = blank, .lower_runs = lower_runs, .in_a_row = in_a_row};
  return in_a_row > kUnservedCallsInARow;
}

// Threads that are not running need no word: the scheduler looks at the flag before it runs one.
void AbortRun() {
  EeKernelState& kernel = GetEeKernelState();
  kernel.abort = true;
  ForcePreemption(kernel.interrupt_context, -1);
  if (lifted::Context* context = kernel.running_context.load()) ForcePreemption(*context, -1);
}

std::string ThreadReport() {
  std::string text;
  for (const auto& [id, thread] : GetEeKernelState().threads) {
    text += Format("  thread %u: %s%s, priority %d, entry 0x%08X, ran %" PRIu64 " times\n", id,
                   ThreadStateName(thread.state), thread.suspended ? " (suspended)" : "",
                   thread.priority, thread.entry, thread.run_count);
    const u32 depth = thread.call_stack.Size();
    for (u32 i = depth - std::min(depth, kReportedCalls); i < depth; ++i) {
      const FunctionEntry* function = FindGuestFunction(thread.call_stack[i]);
      text += Format("      0x%08X %s\n", thread.call_stack[i],
                     function && function->name ? function->name : "");
    }
  }
  return text;
}

}  // namespace ps2host
