// The state of the emulated EE kernel, shared by the scheduler, the kernel services and interrupt
// delivery. It belongs to the EE thread, except for the members that say otherwise.
#pragma once

#include <atomic>
#include <exception>
#include <map>
#include <unordered_set>
#include <vector>

#include "runtime/kernel/alarms.h"
#include "runtime/kernel/guest_thread.h"
#include "runtime/kernel/timers.h"
#include "runtime/kernel/timing/blank_queue.h"

namespace ps2host {

enum class TimeMode {
  kBudgetLimited,  // --budget alone: no clock drives the run, and a slice that runs out ends it.
  kVirtual,        // The scheduler moves the clock and makes the blanks.
  kReal,           // Slices are unlimited and the vertical blank timer preempts.
};

// In virtual time, this many preemption checks stand for one millisecond.
inline constexpr i64 kVirtualSlice = 20'000;

struct Semaphore {
  i32 count;
  i32 max_count;  // Kept, but no service enforces it.
};

struct InterruptHandler {
  u32 cause;
  u32 pc;
  u32 argument;
};

// By registration id, which is the order in which they run.
using InterruptHandlers = std::map<u32, InterruptHandler>;

// The INTC's causes or the DMAC's channels.
struct InterruptSource {
  InterruptHandlers handlers;
  u32 enabled = 0;

  static constexpr u32 Bit(u32 cause) { return 1u << cause % 32; }
  bool Enabled(u32 cause) const { return (enabled & Bit(cause)) != 0; }
};

// A thread that rotates the ready queue alone, making no other kernel call, leaving the processor
// to no one and passing no preemption point in between: its budget and its run count at its latest
// rotation, the checks spent since the one before, and how many rotations in a row were that many
// checks apart.
struct LoneRotation {
  u32 thread = 0;  // None.
  i64 budget = 0;
  u64 run_count = 0;
  u64 service_calls = 0;
  i64 checks = 0;
  u32 steady = 0;
};

// A thread's latest call to a server that nothing serves, made while a thread below it was ready:
// the blank, the runs of the threads below it, and how many such calls it has made in a row with
// neither a blank nor a run of one of those threads between.
struct UnservedCalls {
  u64 blank = 0;
  u64 lower_runs = 0;
  u32 in_a_row = 0;
};

struct EeKernelState {
  EeKernelState();

  // Threads. Only DeleteThread removes one, and no id of any kind is used twice.
  std::map<u32, GuestThread> threads;
  // The records of `threads` in id order, which the scheduler's searches walk: a map's nodes stay
  // where they are, and ids only grow, so a new thread goes at the end.
  std::vector<GuestThread*> thread_order;
  u32 next_thread_id = 1;
  GuestThread* current = nullptr;  // None while the scheduler's own fiber runs.
  std::unique_ptr<platform::Fiber> scheduler_fiber;
  u64 sequence = 0;                     // The source of ready sequences.
  std::exception_ptr stored_exception;  // On its way from a guest fiber to the scheduler's.
  std::unordered_set<u32> idle_pcs;
  LoneRotation lone_rotation;
  std::map<u32, UnservedCalls> unserved_calls;  // by thread id
  u64 service_calls = 0;  // Kernel calls served, so that a rotation can tell what came between.
  bool rotate_in_place;   // PS2HOST_ROTATE_IN_PLACE: `1` (the default) or `0`.

  std::map<u32, Semaphore> semaphores;
  u32 next_semaphore_id = 1;

  // Interrupts.
  InterruptSource intc;
  InterruptSource dmac;
  u32 next_handler_id = 1;
  std::atomic<u32> intc_status{0};  // What INTC_STAT reads.
  u32 dmac_pending = 0;
  u32 dmac_completed_while_disabled = 0;
  bool in_interrupt = false;
  lifted::Context interrupt_context;

  // Time.
  TimeMode mode = TimeMode::kBudgetLimited;
  i64 slice = 0;
  u64 next_virtual_blank_ns = 0;
  u64 real_time_from = 0;  // --real-time-from: the frame that ends virtual time; 0 for none.
  bool paced = false;      // --paced: virtual blanks are held to the real rate.
  u64 pacing_ns = 0;       // When the latest paced blank was let go.

  // Shared with the vertical blank timer; `abort` also with the watchdogs.
  AlarmTable alarms;
  EeTimers timers;
  BlankQueue blanks;
  std::atomic<bool> timer_event_due{false};  // An EE timer or an alarm may be due.
  std::atomic<lifted::Context*> running_context{nullptr};
  std::atomic<bool> abort{false};
  const bool report_hitches;            // PS2HOST_HITCH.
  std::atomic<u64> blank_marked_ns{0};  // For that report: when the due blank was marked.

  // To the next timer interrupt or alarm, or kNever. Any thread.
  u64 TimeToNextEvent() const;
  // Sends the running guest thread, if any, to its next preemption point. Any thread.
  void PreemptRunningThread();
  // The current thread, unless an interrupt handler is running: the one that may block or yield.
  GuestThread* CallingThread() const { return in_interrupt ? nullptr : current; }
  // To be called after every change of `current` or `in_interrupt`.
  void SelectCallStack() const;
  // The budget of a whole slice in the present mode.
  i64 FullBudget() const;
};

// Made on first use and never destroyed: other threads use it until the process ends. Inline, as
// every kernel call and preemption point asks for it.
inline EeKernelState& GetEeKernelState() {
  static auto& kernel = *new EeKernelState;
  return kernel;
}

}  // namespace ps2host
