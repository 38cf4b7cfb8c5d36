/*
 * Builds pipelines on worker threads and hands them back through results_. A key goes from queue_
 * to a worker, which marks its shader group busy, builds without the lock and stores the result
 * until TakeResults. MakePipelineNow obeys the same busy marks, and changed_ serves every kind of
 * waiter.
 */
#include "gpu/vulkan/pipelines/pipeline_workers.h"

#include <algorithm>

#include "base/log.h"
#include "gpu/vulkan/stopwatch.h"

namespace ps2gpu::vulkan {

// Builds under way are finished first; keys still queued are dropped.
PipelineWorkers::~PipelineWorkers() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void PipelineWorkers::QueuePipeline(BakedPipelineKey key, bool front) {
  // threads_ is not guarded by mutex_, so calls must not overlap.
  while (threads_.size() < options_.pipeline_workers) {
    threads_.emplace_back(&PipelineWorkers::PipelineWorker, this);
  }
  const std::lock_guard lock(mutex_);
  queue_.insert(front ? queue_.begin() : queue_.end(), key);
  changed_.notify_one();
}

OwnedPipeline PipelineWorkers::MakePipelineNow(BakedPipelineKey key) {
  std::unique_lock lock(mutex_);
  // Waits out a build of the same group, then marks it busy so that workers pass over its keys.
  changed_.wait(lock, [&] { return !IsBusy(key); });
  busy_groups_.insert(KeyOf(key).ShaderGroup());
  lock.unlock();
  OwnedPipeline pipeline = factory_.CreatePipeline(key);
  lock.lock();
  busy_groups_.erase(KeyOf(key).ShaderGroup());
  changed_.notify_all();
  return pipeline;
}

std::vector<PipelineWorkers::Result> PipelineWorkers::TakeResults() {
  const std::lock_guard lock(mutex_);
  // Cleared under the lock, so a result stored later raises it again.
  results_ready_ = false;
  return std::exchange(results_, {});
}

void PipelineWorkers::CancelMultisampled() {
  const auto multisampled = [](BakedPipelineKey key) { return KeyOf(key).multisampled != 0; };
  std::unique_lock lock(mutex_);
  std::erase_if(queue_, multisampled);
  // A group works as a key here, since ShaderGroup keeps the multisampled bit. The queue is
  // emptied first, as the wait releases the lock, and the results last, as a finishing build adds
  // one.
  changed_.wait(lock, [&] { return std::ranges::none_of(busy_groups_, multisampled); });
  std::erase_if(results_, [&](const Result& result) { return multisampled(result.key); });
}

void PipelineWorkers::PipelineWorker() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    // Keys of busy groups are stepped over and keep their place.
    const auto next = std::ranges::find_if(queue_, [&](auto key) { return !IsBusy(key); });
    if (next == queue_.end()) {
      changed_.wait(lock);
      continue;
    }
    const BakedPipelineKey key = *next;
    queue_.erase(next);
    busy_groups_.insert(KeyOf(key).ShaderGroup());
    lock.unlock();
    OwnedPipeline pipeline = BuildInBackground(key);
    lock.lock();
    busy_groups_.erase(KeyOf(key).ShaderGroup());
    // A failed build is stored too, with a null pipeline.
    results_.push_back({key, std::move(pipeline)});
    results_ready_ = true;
    ++GetPipelineCounts().made;
    changed_.notify_all();
  }
}

OwnedPipeline PipelineWorkers::BuildInBackground(BakedPipelineKey key) const {
  // Slept before the stopwatch starts, so the logged time leaves it out.
  if (options_.pipeline_slow_ms > 0) ps2host::PreciseSleepMs(options_.pipeline_slow_ms);
  const Stopwatch stopwatch;
  OwnedPipeline pipeline = factory_.CreatePipeline(key);
  if (options_.pipeline_log) {
    ps2host::Log("[gpu] worker: pipeline %016llX made in %.0f ms",
                 static_cast<unsigned long long>(key), stopwatch.Milliseconds());
  }
  return pipeline;
}

}  // namespace ps2gpu::vulkan
