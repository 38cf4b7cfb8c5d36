// All draw pipelines that exist, and the policy that keeps a frame from waiting for one: those of
// earlier runs are built at the start, and a draw whose specialised pipeline is missing uses the
// general form until a worker has built it.
#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "gpu/vulkan/pipelines/pipeline_workers.h"
#include "gpu/vulkan/stopwatch.h"

namespace ps2gpu::vulkan {

class DrawPipelines {
 public:
  // Queues the pipelines known from the start and makes the general one.
  explicit DrawPipelines(Context& context);

  const DrawShaders& shaders() const { return factory_.shaders(); }
  VkPipelineLayout layout() const { return factory_.layout(); }

  // Null when it cannot be made. The first is for devices that set depth and stencil state in the
  // command buffer, the second for those that bake it into pipelines.
  VkPipeline GetPipeline(PipelineKey key);
  VkPipeline GetBakedPipeline(PipelineKey key, PipelineStates states);

  // With the GPU idle: replaces the multisampled pipelines with those for this count.
  void SetSamples(u32 samples);

 private:
  static BakedPipelineKey KeyOnThisDevice(PipelineKey key, PipelineStates states);

  // Both forms share one map: a dynamic pipeline's key is its 32-bit key, with a high word of 0.
  VkPipeline Lookup(BakedPipelineKey wanted);

  void QueueStartList();
  void QueueByGroups(const std::vector<BakedPipelineKey>& keys);
  void TestMeshPipeline() const;
  VkPipeline Find(BakedPipelineKey key);
  VkPipeline MakeNow(BakedPipelineKey key);
  VkPipeline StorePipeline(PipelineKey key, OwnedPipeline pipeline);
  VkPipeline StoreBakedPipeline(BakedPipelineKey key, OwnedPipeline pipeline);
  VkPipeline Store(BakedPipelineKey key, OwnedPipeline pipeline);
  void AdoptWorkerPipelines();

  Context& context_;
  const bool lists_active_;
  DrawPipelineFactory factory_;
  std::unordered_map<BakedPipelineKey, OwnedPipeline> pipelines_;
  std::unordered_set<BakedPipelineKey> pending_pipelines_;
  BakedPipelineKey last_key_ = 0;
  VkPipeline last_pipeline_ = VK_NULL_HANDLE;
  size_t start_countdown_ = 0;
  Stopwatch start_time_;
  PipelineWorkers workers_;
};

}  // namespace ps2gpu::vulkan
