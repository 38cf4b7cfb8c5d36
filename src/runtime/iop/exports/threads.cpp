// thbase: threads. An export and its interrupt-context twin share one function.

#include "runtime/iop/exports/library.h"
#include "runtime/iop/exports/result_codes.h"

namespace ps2host::iop {
namespace {

// Thread calls for IOP modules: they edit the thread records in Vm and leave the switching to the
// scheduler through the returned Outcome. Only a dormant thread can be started or deleted, and
// exiting or terminating makes it dormant again. Ending a wait from outside takes the thread out
// of the queue of the object it waits on. Wake-ups for a thread that is not asleep are counted and
// used up by its later sleeps. Changing a priority and cancelling wake-ups accept id 0 for the
// calling thread.
Thread* ThreadOrSelf(Vm& vm, u32 id) { return id == 0 ? vm.CurrentThread() : Find(vm.threads, id); }

// Every way out of a wait passes here or through the object itself, so a queue holds only
// threads that do wait on it.
void LeaveWaitQueue(Vm& vm, const Thread& thread) {
  // Deleting a semaphore or box wakes its waiters, so the object of a wait still exists and at()
  // finds it. Other kinds of wait have no queue to leave here.
  if (thread.wait_kind == WaitKind::kSemaphore) {
    std::erase(vm.semaphores.at(thread.wait_object).waiters, thread.id);
  } else if (thread.wait_kind == WaitKind::kMessageBox) {
    std::erase_if(vm.message_boxes.at(thread.wait_object).receivers,
                  [&](const auto& receiver) { return receiver.thread == thread.id; });
  }
}

i32 CreateThread(Vm& vm, u32 parameters) {
  Thread thread;
  thread.id = vm.NewObjectId();
  thread.entry = vm.Read<u32>(parameters + 8);
  const u32 stack_size = vm.Read<u32>(parameters + 12);
  thread.priority = vm.Read<i32>(parameters + 16);

  thread.stack_address = vm.AllocMemory(stack_size);
  // The record enters the map only after this check, so a failed allocation leaves no thread
  // behind, just an unused id.
  if (thread.stack_address == 0) return kNoMemory;
  thread.stack_size = static_cast<u32>(Allocator::RoundUp(stack_size));
  vm.threads[thread.id] = thread;
  return static_cast<i32>(thread.id);
}

i32 DeleteThread(Vm& vm, u32 id) {
  const Thread* thread = Find(vm.threads, id);
  if (thread == nullptr) return kUnknownThread;
  if (!thread->IsDormant() || id == vm.current_thread) return kNotDormant;
  // The stack goes first, because its address is in the record that the next line destroys.
  vm.FreeMemory(thread->stack_address);
  vm.threads.erase(id);
  return kOk;
}

i32 StartThread(Vm& vm, Context& caller, u32 id, u32 argument) {
  Thread* thread = Find(vm.threads, id);
  if (thread == nullptr) return kUnknownThread;
  if (!thread->IsDormant()) return kNotDormant;
  // The thread gets the caller's global pointer, so it can reach the global data of the module
  // that starts it.
  thread->PrepareStart(caller.r[kGp]);
  thread->registers.r[kA0] = argument;
  vm.MakeReady(*thread);
  return kOk;
}

i32 StartThreadArgs(Vm& vm, Context& caller, u32 id, u32 /*count*/, u32 arguments) {
  return StartThread(vm, caller, id, arguments);
}

Outcome ExitThread(Vm& vm, Context& context) {
  // On success nothing is returned to the module, since the thread does not run on after this
  // call.
  return vm.BlockCurrentThread(WaitKind::kDormant) ? Outcome::kWaits
                                                   : Return(context, kWrongContext);
}

i32 TerminateThread(Vm& vm, u32 id) {
  Thread* thread = Find(vm.threads, id);
  if (thread == nullptr) return kUnknownThread;
  // Must come before the kind changes: it reads wait_kind to find the queue, and a dormant thread
  // left there would receive a later signal or message.
  LeaveWaitQueue(vm, *thread);
  // The record and the stack stay, so the thread can be started again or deleted.
  thread->wait_kind = WaitKind::kDormant;
  return kOk;
}

// The scheduler puts a thread that yields behind the others of its priority.
Outcome RotateThreadReadyQueue(Vm& vm, Context& context) {
  // Stored before the yield, as the thread later continues in the module and not here.
  context.r[kV0] = kOk;
  // An interrupt handler is no thread that could yield, so there the call simply returns.
  return vm.in_handler ? Outcome::kReturned : Outcome::kYields;
}

Outcome ChangeThreadPriority(Vm& vm, Context& context, u32 id, i32 priority) {
  Thread* thread = ThreadOrSelf(vm, id);
  if (thread == nullptr) return Return(context, kUnknownThread);
  thread->priority = priority;
  // Yielding makes the scheduler choose again with the new priority in place.
  return RotateThreadReadyQueue(vm, context);
}

i32 ReleaseWaitThread(Vm& vm, u32 id) {
  Thread* thread = Find(vm.threads, id);
  if (thread == nullptr) return kUnknownThread;
  if (thread->IsReady() || thread->IsDormant()) return kNotWaiting;
  // The queue is left while wait_kind and wait_object still describe the wait.
  LeaveWaitQueue(vm, *thread);
  vm.Wake(*thread, kWaitReleased);
  return kOk;
}

i32 GetThreadId(Vm& vm) {
  return vm.in_handler ? kWrongContext : static_cast<i32>(vm.current_thread);
}

i32 GetThreadCurrentPriority(Vm& vm) {
  const Thread* thread = vm.CurrentThread();
  return thread != nullptr ? thread->priority : kWrongContext;
}

Outcome SleepThread(Vm& vm, Context& context) {
  Thread* thread = vm.CurrentThread();
  if (thread == nullptr) return Return(context, kCannotWait);
  context.r[kV0] = kOk;
  // A counted wake-up replaces a sleep: after two early ones, two sleeps return at once and the
  // third blocks.
  if (thread->wakeup_count > 0) {
    --thread->wakeup_count;
    return Outcome::kReturned;
  }
  vm.BlockCurrentThread(WaitKind::kSleeping);
  return Outcome::kWaits;
}

i32 WakeupThread(Vm& vm, u32 id) {
  Thread* thread = Find(vm.threads, id);
  if (thread == nullptr) return kUnknownThread;
  // Only SleepThread's wait is ended here. A thread in a delay or on a semaphore stays there and
  // has the wake-up counted.
  if (thread->wait_kind == WaitKind::kSleeping) {
    vm.Wake(*thread, kOk);
  } else {
    ++thread->wakeup_count;
  }
  return kOk;
}

i32 CancelWakeupThread(Vm& vm, u32 id) {
  Thread* thread = ThreadOrSelf(vm, id);
  // Answers the count it clears, so 0 means that no wake-up was outstanding.
  return thread != nullptr ? std::exchange(thread->wakeup_count, 0) : kUnknownThread;
}

}  // namespace

void AddThreadExports(IopExportTable& table) {
  AddLibrary(table, "thbase",
             {
                 {4, CreateThread},
                 {5, DeleteThread},
                 {6, StartThread},
                 {7, StartThreadArgs},
                 {8, ExitThread},
                 {10, TerminateThread},
                 {11, TerminateThread},
                 {14, ChangeThreadPriority},
                 {15, ChangeThreadPriority},
                 {16, RotateThreadReadyQueue},
                 {18, ReleaseWaitThread},
                 {19, ReleaseWaitThread},
                 {20, GetThreadId},
                 {24, SleepThread},
                 {25, WakeupThread},
                 {26, WakeupThread},
                 {27, CancelWakeupThread},
                 {28, CancelWakeupThread},
                 {42, GetThreadCurrentPriority},
             });
}

}  // namespace ps2host::iop
