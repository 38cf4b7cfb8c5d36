// The worker threads among which the software rasteriser shares out its bands.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "base/types.h"

namespace ps2host::gs {

class JobPool {
 public:
  // It must not throw: that ends the process.
  using Task = std::function<void(u32 part)>;

  // Leaves a hardware thread to the rest of the system.
  static u32 WorkersFor(u32 hardware_threads);

  // Throws, leaving no thread behind, when a worker cannot be started.
  explicit JobPool(u32 workers);
  ~JobPool();

  // The workers and the caller, who does not stand idle.
  u32 Participants() const { return static_cast<u32>(workers_.size()) + 1; }

  // Runs the task for each part below `parts`, in any order, and returns when all have run.
  // One caller at a time.
  void Run(u32 parts, const Task& task);

 private:
  void Work();
  void RunParts(std::unique_lock<std::mutex>& lock) noexcept;
  void Stop();

  std::mutex mutex_;
  std::condition_variable work_available_;
  std::condition_variable work_done_;
  const Task* task_ = nullptr;
  u32 next_part_ = 0;
  u32 end_part_ = 0;
  u32 unfinished_parts_ = 0;
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

// The process's pool, started on first use and never stopped.
JobPool& GetJobPool();

}  // namespace ps2host::gs
