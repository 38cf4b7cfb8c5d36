// Guest call stacks: the entry PCs of the guest calls in progress, kept for reports and profiles.
//
// The EE thread pushes, pops and selects. Any thread may read: a stack never moves its storage, so
// a watchdog sees at worst a mixture of two moments.
#pragma once

#include "base/types.h"

namespace ps2host {

class GuestCallStack {
 public:
  // Far deeper than the game calls. Calls beyond it still run; they are only not recorded.
  static constexpr u32 kCapacity = 1024;

  void Push(u32 pc) {
    const u32 depth = Load(depth_);
    if (depth < kCapacity) [[likely]] {
      Store(pcs_[depth], pc);
    }
    Store(depth_, depth + 1);
  }
  void Pop() { Store(depth_, Load(depth_) - 1); }
  void Clear() { Store(depth_, 0); }

  u32 Size() const {
    const u32 depth = Load(depth_);
    return depth < kCapacity ? depth : kCapacity;
  }
  // Index 0 is the outermost call.
  u32 operator[](u32 index) const { return Load(pcs_[index]); }
  // The function that is running, or 0.
  u32 Top() const {
    const u32 size = Size();
    return size == 0 ? 0 : (*this)[size - 1];
  }
  // Copies up to `limit` PCs and returns how many.
  int CopyInnermostFirst(u32* out, int limit) const;

 private:
  static u32 Load(const u32& word) { return __atomic_load_n(&word, __ATOMIC_RELAXED); }
  static void Store(u32& word, u32 value) { __atomic_store_n(&word, value, __ATOMIC_RELAXED); }

  u32 depth_ = 0;
  u32 pcs_[kCapacity] = {};
};

// The kernel calls this whenever its current thread (null for none) or its in-interrupt flag
// changes. Interrupt handlers, and calls made with no current thread, use a stack of their own.
void SelectGuestCallStack(GuestCallStack* current_thread, bool in_interrupt);

namespace detail {
extern GuestCallStack* selected_call_stack;
}

// The stack that the dispatcher pushes on.
inline GuestCallStack& CurrentGuestCallStack() {
  return *__atomic_load_n(&detail::selected_call_stack, __ATOMIC_ACQUIRE);
}

// The stack of the thread that the running interrupt handler interrupted, or null. EE thread only.
const GuestCallStack* InterruptedThreadCallStack();

// Up to `limit` PCs of the stack in use, innermost first; none while no guest thread is current.
// Takes no lock and allocates nothing, so it may be called while the EE thread is suspended.
int GuestCallChain(u32* out, int limit);

}  // namespace ps2host
