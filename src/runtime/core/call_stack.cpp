/*
 * Selects the guest call stack in use and copies call chains out of it. SelectGuestCallStack
 * publishes two pointers, the current thread's stack and the selected one; the two query functions
 * compare or test them to tell which situation they are in.
 */
#include "runtime/core/call_stack.h"

#include <atomic>

namespace ps2host {
namespace {

constinit GuestCallStack interrupt_call_stack;
constinit std::atomic<const GuestCallStack*> thread_call_stack = nullptr;

}  // namespace

constinit GuestCallStack* detail::selected_call_stack = &interrupt_call_stack;

int GuestCallStack::CopyInnermostFirst(u32* out, int limit) const {
  int count = 0;
  // Size() stops at kCapacity, so at a depth of 1030 the copy starts at index 1023, the deepest
  // call that was recorded.
  for (u32 left = Size(); left > 0 && count < limit; --left) out[count++] = (*this)[left - 1];
  return count;
}

void SelectGuestCallStack(GuestCallStack* current_thread, bool in_interrupt) {
  thread_call_stack.store(current_thread, std::memory_order_relaxed);
  GuestCallStack* stack = current_thread && !in_interrupt ? current_thread : &interrupt_call_stack;
  __atomic_store_n(&detail::selected_call_stack, stack, __ATOMIC_RELEASE);
}

const GuestCallStack* InterruptedThreadCallStack() {
  // This is also true while no thread is current, but then the stored pointer is null and so is
  // the result.
  const bool on_interrupt_stack = &CurrentGuestCallStack() == &interrupt_call_stack;
  return on_interrupt_stack ? thread_call_stack.load(std::memory_order_relaxed) : nullptr;
}

int GuestCallChain(u32* out, int limit) {
  if (!thread_call_stack.load(std::memory_order_relaxed)) return 0;
  return CurrentGuestCallStack().CopyInnermostFirst(out, limit);
}

}  // namespace ps2host
