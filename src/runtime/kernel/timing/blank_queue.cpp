#include "runtime/kernel/timing/blank_queue.h"

namespace ps2host {

bool BlankQueue::Add(u64 due_ns) {
  const std::lock_guard lock(mutex_);
  const bool room = count_ < kCapacity;
  if (room) ++count_;
  // A lost blank leaves its time to the newest, so that the EE is up to date when it has caught up.
  times_[(oldest_ + count_ - 1) % kCapacity] = due_ns;
  return room;
}

void BlankQueue::MakeDue(u64 due_ns) {
  const std::lock_guard lock(mutex_);
  times_[oldest_] = due_ns;
  if (count_ == 0) count_ = 1;
}

std::optional<u64> BlankQueue::Take() {
  if (!Due()) return std::nullopt;
  const std::lock_guard lock(mutex_);
  const u64 due_ns = times_[oldest_];
  oldest_ = (oldest_ + 1) % kCapacity;
  --count_;
  return due_ns;
}

void BlankQueue::Clear() {
  const std::lock_guard lock(mutex_);
  count_ = 0;
}

}  // namespace ps2host
