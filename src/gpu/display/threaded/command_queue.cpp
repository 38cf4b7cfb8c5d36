/*
 * Passes command buffers from a producer to the thread inside Run, and hands emptied ones back
 * through free_ so their capacity is reused. One mutex guards it all.
 */
#include "gpu/display/threaded/command_queue.h"

namespace ps2gpu {

bool CommandQueue::Push(CommandBuffer& buffer) {
  std::unique_lock lock(mutex_);
  // Noted before the wait, so the result tells the caller whether the queue was full on arrival.
  const bool full = pending_.size() >= kMaxPending;
  work_done_.wait(lock, [&] { return pending_.size() < kMaxPending; });
  pending_.push_back(std::exchange(buffer, {}));
  if (!free_.empty()) {
    buffer = std::move(free_.back());
    free_.pop_back();
  }
  lock.unlock();
  work_available_.notify_one();
  return full;
}

void CommandQueue::WaitUntilIdle() {
  std::unique_lock lock(mutex_);
  work_done_.wait(lock, [&] { return pending_.empty() && !busy_; });
}

void CommandQueue::Stop() {
  std::lock_guard lock(mutex_);
  stop_ = true;
  work_available_.notify_all();
}

void CommandQueue::Run(const std::function<void(const CommandBuffer&)>& execute) {
  std::unique_lock lock(mutex_);
  while (true) {
    work_available_.wait(lock, [&] { return stop_ || !pending_.empty(); });
    // Pending work wins over a stop: Run returns only once the queue is drained.
    if (pending_.empty()) return;
    CommandBuffer buffer = std::move(pending_.front());
    pending_.pop_front();
    // Set under the same lock as the pop, so WaitUntilIdle cannot take an empty queue for finished
    // work.
    busy_ = true;

    lock.unlock();
    execute(buffer);
    buffer.Clear();
    lock.lock();

    free_.push_back(std::move(buffer));
    busy_ = false;
    work_done_.notify_all();
  }
}

}  // namespace ps2gpu
