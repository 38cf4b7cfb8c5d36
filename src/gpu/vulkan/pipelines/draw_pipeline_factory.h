// Turns a key into a draw pipeline. Any thread may call CreatePipeline.
#pragma once

#include <atomic>

#include "gpu/vulkan/pipelines/draw_shaders.h"

namespace ps2gpu::vulkan {

// The descriptor sets of the draw pipelines.
inline constexpr u32 kTextureSet = 0;
inline constexpr u32 kClutSet = 1;
inline constexpr u32 kSecondImageSet = 2;  // The destination, a detail map or the scene's depth.
inline constexpr u32 kMeshSet = 3;

VkCompareOp DepthCompareOp(PipelineStates states);
VkStencilOpState StencilOps(PipelineStates states);

class DrawPipelineFactory {
 public:
  explicit DrawPipelineFactory(const Context& context);

  const DrawShaders& shaders() const { return shaders_; }
  VkPipelineLayout layout() const { return layout_; }

  // The sample count of multisampled keys; below 2 they make no pipeline.
  void SetSamples(u32 samples) { samples_ = samples; }

  // Null when the device cannot do what the key asks, which may come from a file.
  OwnedPipeline CreatePipeline(BakedPipelineKey baked) const;

 private:
  const PipelineMaker& maker_;
  const DrawSupport support_;
  const DrawShaders shaders_;
  const OwnedPipelineLayout layout_;
  std::atomic<u32> samples_{1};
};

}  // namespace ps2gpu::vulkan
