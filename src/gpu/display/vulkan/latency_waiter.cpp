/*
 * Passes fences round between two lists under one mutex. Mark submits a fence and appends it to
 * pending_; the thread waits for the oldest, hands its marker and the time to the callback, resets
 * the fence and moves it to free_ for the next Mark.
 */
#include "gpu/display/vulkan/latency_waiter.h"

#include "base/clock.h"
#include "gpu/vulkan/device/vulkan_state.h"

namespace ps2gpu {
namespace {

constexpr size_t kMostPending = 16;
constexpr u64 kStopCheckNs = 100 * ps2host::kNsPerMs;

}  // namespace

LatencyWaiter::LatencyWaiter(VkDevice device, LatencyCallback callback)
    : device_(device),
      callback_(std::move(callback)),
      thread_(&LatencyWaiter::LatencyWaiterThread, this) {}

LatencyWaiter::~LatencyWaiter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void LatencyWaiter::Mark(VkQueue queue, u64 marker) {
  std::lock_guard lock(mutex_);
  OwnedFence fence;
  if (!free_.empty()) {
    fence = std::move(free_.back());
    free_.pop_back();
  } else if (pending_.size() < kMostPending) {
    // Reached only with free_ empty, so both lists together hold at most 16 fences.
    CreateFence(device_, false, fence);
  }
  if (!fence || vkQueueSubmit(queue, 0, nullptr, fence) != VK_SUCCESS) return;
  pending_.push_back({std::move(fence), marker});
  changed_.notify_all();
}

void LatencyWaiter::LatencyWaiterThread() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [&] { return stop_ || !pending_.empty(); });
    if (pending_.empty()) return;
    // Copied because the lock is dropped for the wait. Mark only appends and this thread alone
    // pops, so the front entry keeps the fence alive.
    const VkFence fence = pending_.front().fence;
    const u64 marker = pending_.front().marker;

    lock.unlock();
    const VkResult result =
        NoteDeviceLoss(vkWaitForFences(device_, 1, &fence, VK_TRUE, kStopCheckNs));
    if (result == VK_SUCCESS) {
      callback_(marker, ps2host::MonotonicNanoseconds());
      vkResetFences(device_, 1, &fence);
    }
    lock.lock();

    if (result == VK_TIMEOUT && stop_) return;
    if (result == VK_TIMEOUT) continue;
    free_.push_back(std::move(pending_.front().fence));
    pending_.pop_front();
  }
}

}  // namespace ps2gpu
