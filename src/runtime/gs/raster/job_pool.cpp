/*
 * Shares the numbered parts of a task between worker threads and the caller of `Run`. They draw
 * part numbers from common counters under a mutex, and release it while a part runs. There is one
 * set of counters, so calls of `Run` must not overlap.
 */
#include "runtime/gs/raster/job_pool.h"

#include <algorithm>

namespace ps2host::gs {

u32 JobPool::WorkersFor(u32 hardware_threads) {
  constexpr u32 kMaxWorkers = 7;
  // The caller of `Run` works too: 8 hardware threads give 7 workers, and an unknown count,
  // reported as 0, gives 1.
  return std::clamp(hardware_threads, 2u, kMaxWorkers + 1) - 1;
}

JobPool::JobPool(u32 workers) {
  try {
    while (workers_.size() < workers) workers_.emplace_back([this] { Work(); });
  } catch (...) {
    // No destructor runs for a pool whose constructor throws, and destroying a thread that is
    // still joinable would end the process.
    Stop();
    throw;
  }
}

JobPool::~JobPool() { Stop(); }

void JobPool::Run(u32 parts, const Task& task) {
  std::unique_lock lock(mutex_);
  task_ = &task;
  next_part_ = 0;
  end_part_ = parts;
  unfinished_parts_ = parts;
  work_available_.notify_all();
  RunParts(lock);
  // Counting parts, not workers, spares the wait for one that woke too late to get any.
  work_done_.wait(lock, [this] { return unfinished_parts_ == 0; });
  task_ = nullptr;
}

void JobPool::Work() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    work_available_.wait(lock, [this] { return stop_ || next_part_ < end_part_; });
    RunParts(lock);
  }
}

void JobPool::RunParts(std::unique_lock<std::mutex>& lock) noexcept {
  while (next_part_ < end_part_) {
    const u32 part = next_part_++;
    const Task& task = *task_;
    lock.unlock();
    task(part);
    lock.lock();
    if (--unfinished_parts_ == 0) work_done_.notify_one();
  }
}

void JobPool::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  work_available_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

JobPool& GetJobPool() {
  static JobPool& pool = *new JobPool(JobPool::WorkersFor(std::thread::hardware_concurrency()));
  return pool;
}

}  // namespace ps2host::gs
