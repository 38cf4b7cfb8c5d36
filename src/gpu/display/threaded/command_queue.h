// The queue of command buffers between one producer and the GPU command thread. Buffers come back
// for reuse, so a steady run allocates nothing.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "gpu/display/threaded/gpu_command.h"

namespace ps2gpu {

class CommandQueue {
 public:
  static constexpr size_t kMaxPending = 32;

  // Queues the buffer and leaves an empty one in its place. True when it had to wait for room.
  bool Push(CommandBuffer& buffer);
  // Returns when every buffer pushed so far has been executed.
  void WaitUntilIdle();
  void Stop();

  // The consumer's loop. Returns after Stop, once nothing is pending.
  void Run(const std::function<void(const CommandBuffer&)>& execute);

 private:
  std::mutex mutex_;
  std::condition_variable work_available_;
  std::condition_variable work_done_;
  std::deque<CommandBuffer> pending_;
  std::vector<CommandBuffer> free_;
  bool busy_ = false;
  bool stop_ = false;
};

}  // namespace ps2gpu
