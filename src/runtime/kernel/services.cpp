/*
 * Carries out the guest's kernel calls for interrupt handlers, alarms, threads and semaphores.
 * KernelService finds the function for a number in a table and hands it the shared kernel state
 * with four argument words; what the function returns becomes the guest's result. Services change
 * thread states and semaphore counts directly but leave fiber switches to helpers such as
 * YieldToScheduler, which does nothing inside an interrupt handler. A thread must therefore have
 * its new state before the yield, and a service that yields goes on only once its thread is
 * selected again.
 */
#include "runtime/kernel/services.h"

#include <array>
#include <initializer_list>
#include <utility>

#include "base/clock.h"
#include "runtime/core/guest_memory.h"
#include "runtime/kernel/dma/registers.h"
#include "runtime/kernel/idle.h"
#include "runtime/kernel/interrupts.h"
#include "runtime/kernel/scheduler.h"
#include "runtime/kernel/state.h"
#include "runtime/kernel/stored_register.h"
#include "runtime/kernel/threads.h"

namespace ps2host {
namespace {

constexpr i32 kFailed = -1;

// A service's arguments.
struct Call {
  EeKernelState& kernel;
  u32 a0, a1, a2, a3;

  // What most services answer on success: the id that they were given.
  i32 Id() const { return static_cast<i32>(a0); }
  GuestThread* Thread() const { return FindGuestThread(a0); }
  // Id 0 means the current thread only in services that use this one. Thread() finds nothing for
  // 0, as thread ids start at 1. The result may be null either way.
  GuestThread* ThreadOrSelf() const { return a0 == 0 ? kernel.current : Thread(); }
};

// Interrupt handlers.

template <InterruptSource EeKernelState::* source>
i32 AddHandler(const Call& call) {
  // The INTC and the DMAC draw from one counter, so an id is unique across both. The argument a2
  // is not read: handlers run in the order of their ids.
  const u32 id = call.kernel.next_handler_id++;
  (call.kernel.*source).handlers[id] = {.cause = call.a0, .pc = call.a1, .argument = call.a3};
  return static_cast<i32>(id);
}

template <InterruptSource EeKernelState::* source>
i32 RemoveHandler(const Call& call) {
  (call.kernel.*source).handlers.erase(call.a1);
  return 0;
}

template <InterruptSource EeKernelState::* source>
i32 Disable(const Call& call) {
  (call.kernel.*source).enabled &= ~InterruptSource::Bit(call.a0);
  return 1;
}

i32 EnableIntc(const Call& call) {
  call.kernel.intc.enabled |= InterruptSource::Bit(call.a0);
  return 1;
}

// A completion that came while the channel was disabled still interrupts, unless the game has
// acknowledged it in D_STAT since.
i32 EnableDmac(const Call& call) {
  const u32 bit = InterruptSource::Bit(call.a0);
  call.kernel.dmac.enabled |= bit;
  u32& completed = call.kernel.dmac_completed_while_disabled;
  // The stored word is read directly, so that looking at D_STAT here runs no register handler.
  if ((completed & bit) != 0 && (StoredRegister(kDStatAddress) & bit) != 0) {
    RaiseDmacInterrupt(call.a0);
  }
  // Cleared whether or not the interrupt was raised, so that enabling the channel again does not
  // deliver the same completion twice.
  completed &= ~bit;
  return 1;
}

// Alarms.

i32 SetAlarm(const Call& call) {
  const i32 id = call.kernel.alarms.Set(static_cast<u16>(call.a0), call.a1, call.a2, ClockNs());
  // The thread may be in the middle of a long slice. This brings it to a preemption point soon,
  // with the new alarm already in the table.
  ArmImmediatePreemption();
  return id;
}

i32 ReleaseAlarm(const Call& call) { return call.kernel.alarms.Release(call.Id()) ? 0 : kFailed; }

// Threads.

// The guest's record of a thread. CreateThread reads its first words; ReferThreadStatus fills it.
enum ThreadField : u32 {
  kThreadStatus = 0x00,
  kThreadEntry = 0x04,
  kThreadStack = 0x08,
  kThreadStackSize = 0x0C,
  kThreadGp = 0x10,
  kThreadInitialPriority = 0x14,
  kThreadPriority = 0x18,
  kThreadAttributes = 0x1C,
  kThreadOption = 0x20,
  kThreadWaitType = 0x24,
  kThreadWaitId = 0x28,
  kThreadWakeupCount = 0x2C,
};

enum ThreadStatus : i32 {
  kStatusRunning = 0x01,
  kStatusReady = 0x02,
  kStatusWaiting = 0x04,
  kStatusSuspended = 0x08,
  kStatusDormant = 0x10,
};

enum WaitType : u32 { kWaitNone, kWaitSleep, kWaitSemaphore };

// The console's kernel keeps a thread's saved registers at the top of its stack.
constexpr u32 kSavedRegistersBytes = 0x2A0;

// Turns the host's state and the separate `suspended` flag into the guest's status bits. Sleeping
// and waiting on a semaphore look alike here; only the wait type in the record tells them apart.
i32 StatusOf(const GuestThread& thread) {
  switch (thread.state) {
    case ThreadState::kDormant: return kStatusDormant;
    case ThreadState::kReady: return thread.suspended ? kStatusSuspended : kStatusReady;
    case ThreadState::kRunning: return thread.suspended ? kStatusSuspended : kStatusRunning;
    case ThreadState::kWaiting:
    case ThreadState::kSleeping: break;
  }
  // Only a blocked thread shows two bits at once: waiting and suspended give 0x04 | 0x08 = 0x0C.
  return thread.suspended ? kStatusWaiting | kStatusSuspended : kStatusWaiting;
}

void WriteThreadStatus(const GuestThread& thread, u32 record) {
  const bool waiting = thread.state == ThreadState::kWaiting;
  const bool sleeping = thread.state == ThreadState::kSleeping;
  GuestStore(record + kThreadStatus, StatusOf(thread));
  GuestStore(record + kThreadEntry, thread.entry);
  GuestStore(record + kThreadStack, thread.stack);
  GuestStore(record + kThreadStackSize, thread.stack_size);
  GuestStore(record + kThreadGp, thread.gp);
  GuestStore(record + kThreadInitialPriority, thread.initial_priority);
  GuestStore(record + kThreadPriority, thread.priority);
  GuestStore(record + kThreadAttributes, u32{0});
  GuestStore(record + kThreadOption, u32{0});
  GuestStore(record + kThreadWaitType, waiting    ? kWaitSemaphore
                                       : sleeping ? kWaitSleep
                                                  : kWaitNone);
  // The thread keeps its last `wait_semaphore` after it has been woken, so the id is written only
  // while it really waits.
  GuestStore(record + kThreadWaitId, waiting ? thread.wait_semaphore : 0);
  GuestStore(record + kThreadWakeupCount, thread.wakeup_count);
}

// Only fills in the record: the thread stays dormant, without a fiber, until StartThread. Both
// priorities start alike, and ChangeThreadPriority later alters just the current one.
i32 CreateThread(const Call& call) {
  GuestThread& thread = CreateGuestThread();
  thread.entry = GuestLoad<u32>(call.a0 + kThreadEntry);
  thread.stack = GuestLoad<u32>(call.a0 + kThreadStack);
  thread.stack_size = GuestLoad<u32>(call.a0 + kThreadStackSize);
  thread.gp = GuestLoad<u32>(call.a0 + kThreadGp);
  thread.priority = thread.initial_priority = GuestLoad<i32>(call.a0 + kThreadInitialPriority);
  return static_cast<i32>(thread.id);
}

i32 StartThread(const Call& call) {
  GuestThread* thread = call.Thread();
  // The current thread is dormant after an ExitThread in a handler, but its fiber is still in use.
  if (!thread || thread->state != ThreadState::kDormant || thread == call.kernel.current) {
    return kFailed;
  }
  lifted::Context registers;
  registers.gpr[lifted::reg::a0] = call.a1;
  registers.gpr[lifted::reg::gp] = thread->gp;
  // The stack grows down from here. A stack at 0x100000 of 0x4000 bytes ends at 0x104000, so the
  // thread starts with sp at 0x103D60.
  registers.gpr[lifted::reg::sp] = thread->stack + thread->stack_size - kSavedRegistersBytes;
  StartGuestThread(*thread, registers);
  // If the new thread has a lower priority number than the caller, it runs now, and the caller
  // returns its answer only when it is next selected.
  PreemptIfBetter(*thread);
  return call.Id();
}

i32 ExitThread(const Call& call) {
  if (call.kernel.current) call.kernel.current->state = ThreadState::kDormant;
  // Outside a handler this does not come back: a dormant thread is not selected, and starting it
  // again replaces its fiber. In a handler it returns at once, and the handler goes on with the
  // thread already marked dormant.
  YieldToScheduler();
  return 0;
}

// Neither touches the current thread, whose fiber is in use even when an interrupt handler calls.
i32 TerminateThread(const Call& call) {
  GuestThread* thread = call.Thread();
  if (!thread || thread->state == ThreadState::kDormant || thread == call.kernel.current) {
    return kFailed;
  }
  TerminateGuestThread(*thread);
  return call.Id();
}

i32 DeleteThread(const Call& call) {
  GuestThread* thread = call.Thread();
  if (!thread || thread->state != ThreadState::kDormant || thread == call.kernel.current) {
    return kFailed;
  }
  // This erases the record from the map, so `thread` dangles afterwards; the answer is taken from
  // the argument instead.
  DeleteGuestThread(*thread);
  return call.Id();
}

i32 ChangeThreadPriority(const Call& call) {
  GuestThread* thread = call.ThreadOrSelf();
  if (!thread) return kFailed;
  const i32 old_priority = std::exchange(thread->priority, static_cast<i32>(call.a1));
  // A thread that lowers itself may have to make way: if it goes from 40 to 60 while one of
  // priority 50 is ready, that one runs first. A ready thread keeps its ready sequence, and so is
  // ranked among its new equals by how long it has been ready.
  if (thread == call.kernel.current) PreemptIfBetterReady();
  return old_priority;
}

i32 RotateThreadReadyQueue(const Call& call) {
  GuestThread* thread = call.kernel.CallingThread();
  if (thread && thread->priority == static_cast<i32>(call.a0)) {
    // The fresh ready sequence is the highest so far, which puts the caller behind its equals.
    MakeThreadReady(*thread);
    ContinueAfterRotation(*thread);
  }
  return 0;
}

i32 GetThreadId(const Call& call) {
  // In a handler this is the interrupted thread, if there is one. Without a current thread the
  // answer is 1, the first id that CreateThread gives out.
  return call.kernel.current ? static_cast<i32>(call.kernel.current->id) : 1;
}

i32 ReferThreadStatus(const Call& call) {
  const GuestThread* thread = call.ThreadOrSelf();
  if (!thread) return kFailed;
  // A null record address is allowed and asks for the status alone.
  if (call.a1 != 0) WriteThreadStatus(*thread, call.a1);
  return StatusOf(*thread);
}

i32 SleepThread(const Call& call) {
  GuestThread* thread = call.kernel.current;
  if (!thread) return 0;
  // Wakeups that came early are used up first: after two of them, the next two sleeps return at
  // once and the third blocks.
  if (thread->wakeup_count > 0) {
    --thread->wakeup_count;
  } else {
    thread->state = ThreadState::kSleeping;
    YieldToScheduler();
  }
  return 0;
}

i32 WakeupThread(const Call& call) {
  GuestThread* thread = call.Thread();
  if (!thread) return kFailed;
  if (thread->state == ThreadState::kSleeping) {
    MakeThreadReady(*thread);
    PreemptIfBetter(*thread);
  } else {
    ++thread->wakeup_count;
  }
  return 0;
}

i32 SuspendThread(const Call& call) {
  GuestThread* thread = call.Thread();
  if (!thread || thread->state == ThreadState::kDormant || thread->suspended ||
      thread == call.kernel.CallingThread()) {
    return kFailed;
  }
  // Only the flag changes, so the thread's state moves on underneath it. A suspended sleeper can
  // still be woken and become ready, but BestReadyThread passes over it until ResumeThread clears
  // the flag.
  thread->suspended = true;
  return call.Id();
}

i32 ResumeThread(const Call& call) {
  GuestThread* thread = call.Thread();
  if (!thread || !thread->suspended) return kFailed;
  thread->suspended = false;
  // The thread kept its ready sequence while suspended, and with it its place among its equals.
  // One that still sleeps or waits has nothing to run yet.
  if (thread->state == ThreadState::kReady) PreemptIfBetter(*thread);
  return call.Id();
}

// Semaphores.

enum SemaphoreField : u32 { kSemaphoreMaxCount = 0x04, kSemaphoreInitialCount = 0x08 };

Semaphore* FindSemaphore(u32 id) {
  auto& semaphores = GetEeKernelState().semaphores;
  const auto found = semaphores.find(id);
  return found == semaphores.end() ? nullptr : &found->second;
}

// Returns the thread that the signal has made ready, if one was waiting.
GuestThread* Signal(u32 id, Semaphore& semaphore) {
  // The signal goes straight to the waiter and the count stays as it is. That is why WaitSema
  // takes nothing from the count after it has been woken; raising it here as well would let a
  // second thread through.
  GuestThread* waiter = BestWaitingThread(id);
  if (waiter) {
    MakeThreadReady(*waiter);
  } else {
    ++semaphore.count;
  }
  return waiter;
}

i32 CreateSema(const Call& call) {
  const u32 id = call.kernel.next_semaphore_id++;
  call.kernel.semaphores[id] = {.count = GuestLoad<i32>(call.a0 + kSemaphoreInitialCount),
                                .max_count = GuestLoad<i32>(call.a0 + kSemaphoreMaxCount)};
  return static_cast<i32>(id);
}

i32 DeleteSema(const Call& call) {
  call.kernel.semaphores.erase(call.a0);
  return call.Id();
}

i32 SignalSema(const Call& call) {
  Semaphore* semaphore = FindSemaphore(call.a0);
  if (!semaphore) return kFailed;
  // Other threads may run during the switch and delete the semaphore, so `semaphore` must not be
  // used after this.
  if (const GuestThread* woken = Signal(call.a0, *semaphore)) PreemptIfBetter(*woken);
  return call.Id();
}

i32 WaitSema(const Call& call) {
  Semaphore* semaphore = FindSemaphore(call.a0);
  if (!semaphore) return kFailed;
  if (semaphore->count > 0) {
    --semaphore->count;
  } else if (GuestThread* thread = call.kernel.CallingThread()) {
    thread->state = ThreadState::kWaiting;
    thread->wait_semaphore = call.a0;
    // Stamps the start of the wait, as BestWaitingThread prefers the lowest sequence among equal
    // priorities. Without it, waiters would be ranked by when they last became ready.
    thread->ready_sequence = ++call.kernel.sequence;
    YieldToScheduler();
  }
  return call.Id();
}

// Takes a unit as WaitSema does, but fails where that would block, which makes it usable in a
// handler.
i32 PollSema(const Call& call) {
  Semaphore* semaphore = FindSemaphore(call.a0);
  if (!semaphore || semaphore->count <= 0) return kFailed;
  --semaphore->count;
  return call.Id();
}

// The services by number.

using Service = i32 (*)(const Call&);
constexpr i32 kHighestNumber = 255;

// Slots run from number -255 at index 0, through 0 at 255, to 255 at 510; those not filled stay
// null. Calls that may block, such as SleepThread and WaitSema, have no negative number.
constexpr auto kServices = [] {
  std::array<Service, 2 * kHighestNumber + 1> table{};
  const auto serve = [&table](std::initializer_list<i32> numbers, Service service) {
    for (const i32 number : numbers) table[static_cast<size_t>(number + kHighestNumber)] = service;
  };
  serve({16, -16}, AddHandler<&EeKernelState::intc>);
  serve({17, -17}, RemoveHandler<&EeKernelState::intc>);
  serve({18, -18}, AddHandler<&EeKernelState::dmac>);
  serve({19, -19}, RemoveHandler<&EeKernelState::dmac>);
  serve({20, -20}, EnableIntc);
  serve({21, -21}, Disable<&EeKernelState::intc>);
  serve({22, -22}, EnableDmac);
  serve({23, -23}, Disable<&EeKernelState::dmac>);
  serve({24, 252, -24, -30, -252, -254}, SetAlarm);
  serve({25, 253, -25, -31, -253, -255}, ReleaseAlarm);
  serve({32}, CreateThread);
  serve({33}, DeleteThread);
  serve({34}, StartThread);
  serve({35, 36}, ExitThread);
  serve({37, -37}, TerminateThread);
  serve({41, -41}, ChangeThreadPriority);
  serve({43, -43}, RotateThreadReadyQueue);
  serve({47, -47}, GetThreadId);
  serve({48, -49}, ReferThreadStatus);
  serve({50}, SleepThread);
  serve({51, 52, -52}, WakeupThread);
  serve({55, -56}, SuspendThread);
  serve({57, -58}, ResumeThread);
  serve({64}, CreateSema);
  serve({65}, DeleteSema);
  serve({66, 67, -66, -67}, SignalSema);
  serve({68}, WaitSema);
  serve({69, -69}, PollSema);
  return table;
}();

}  // namespace

bool KernelService(lifted::Context& ctx, i32 number, i32& result) {
  using namespace lifted::reg;
  // The range is checked before the lookup, as the number is used as an array index.
  if (number < -kHighestNumber || number > kHighestNumber) return false;
  const Service service = kServices[static_cast<size_t>(number + kHighestNumber)];
  if (!service) return false;
  EeKernelState& kernel = GetEeKernelState();
  ++kernel.service_calls;
  // The argument words are copied into the Call, so a service can still read them after other
  // threads have run.
  result = service({kernel, ctx.Word(a0), ctx.Word(a1), ctx.Word(a2), ctx.Word(a3)});
  return true;
}

void SignalGuestSemaphore(u32 id) {
  // The woken thread is only made ready, and runs when the scheduler next picks it.
  if (Semaphore* semaphore = FindSemaphore(id)) Signal(id, *semaphore);
}

}  // namespace ps2host
