// Tells when the GPU has finished a marked present. A thread of its own waits for fences that are
// submitted, with no work, right behind such presents.
#pragma once

#include <volk.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "gpu/display/display.h"
#include "gpu/vulkan/device/handles.h"

namespace ps2gpu {

class LatencyWaiter {
 public:
  LatencyWaiter(VkDevice device, LatencyCallback callback);
  // The device must be idle or lost.
  ~LatencyWaiter();

  // Hold QueueMutex. The marker is dropped when too many are waiting already.
  void Mark(VkQueue queue, u64 marker);

 private:
  struct Pending {
    OwnedFence fence;
    u64 marker;
  };

  void LatencyWaiterThread();

  const VkDevice device_;
  const LatencyCallback callback_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Pending> pending_;
  std::vector<OwnedFence> free_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace ps2gpu
