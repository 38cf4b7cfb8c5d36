// Threads that build draw pipelines in the background. They start with the first request.
//
// At most one pipeline of a shader group is built at a time: the first compiles the shaders, and
// the others then find them in the driver's cache.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

#include "gpu/vulkan/pipelines/draw_pipeline_factory.h"

namespace ps2gpu::vulkan {

class PipelineWorkers {
 public:
  struct Result {
    BakedPipelineKey key;
    OwnedPipeline pipeline;  // Null when it could not be made.
  };

  PipelineWorkers(const DrawPipelineFactory& factory, const RendererOptions& options)
      : factory_(factory), options_(options) {}
  ~PipelineWorkers();

  void QueuePipeline(BakedPipelineKey key, bool front);
  // On the calling thread.
  OwnedPipeline MakePipelineNow(BakedPipelineKey key);

  bool HasResults() const { return results_ready_; }
  std::vector<Result> TakeResults();

  // Afterwards no multisampled pipeline is queued, being built or waiting to be taken.
  void CancelMultisampled();

 private:
  void PipelineWorker();
  OwnedPipeline BuildInBackground(BakedPipelineKey key) const;
  bool IsBusy(BakedPipelineKey key) const {
    return busy_groups_.contains(KeyOf(key).ShaderGroup());
  }

  const DrawPipelineFactory& factory_;
  const RendererOptions& options_;
  std::vector<std::thread> threads_;
  std::atomic<bool> results_ready_{false};

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<BakedPipelineKey> queue_;
  std::unordered_set<u32> busy_groups_;
  std::vector<Result> results_;
  bool stop_ = false;
};

}  // namespace ps2gpu::vulkan
