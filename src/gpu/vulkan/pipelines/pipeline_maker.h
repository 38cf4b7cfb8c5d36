// Makes shader modules, pipeline layouts and pipelines. Any thread.
//
// Everything here throws SetupError, except TryGraphics.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "gpu/vulkan/recording/render_passes.h"

namespace ps2gpu::vulkan {

using Spirv = std::span<const u32>;

inline constexpr VkColorComponentFlags kAllChannels = 0xF;

// Triangle lists without culling, into the renderer's formats; viewport and scissor are dynamic.
struct GraphicsPipeline {
  VkPipelineLayout layout = VK_NULL_HANDLE;
  VkShaderModule vertex = VK_NULL_HANDLE;
  VkShaderModule fragment = VK_NULL_HANDLE;
  std::vector<u32> fragment_constants;
  std::span<const VkVertexInputBindingDescription> streams;
  std::span<const VkVertexInputAttributeDescription> attributes;
  u32 samples = 1;

  bool depth_test = false;
  bool depth_write = false;
  VkCompareOp depth_compare = VK_COMPARE_OP_ALWAYS;
  std::optional<VkStencilOpState> stencil;

  std::optional<VkPipelineColorBlendAttachmentState> colour;  // Nothing: no colour attachment.
  std::optional<VkLogicOp> logic;
  std::vector<VkDynamicState> more_dynamic_states;
};

class PipelineMaker {
 public:
  PipelineMaker(VkDevice device, VkPipelineCache cache, const RenderPasses& passes)
      : device_(device), cache_(cache), passes_(passes) {}

  OwnedShaderModule Shader(Spirv code) const;
  OwnedPipelineLayout Layout(std::initializer_list<VkDescriptorSetLayout> sets,
                             std::initializer_list<VkPushConstantRange> constants) const;
  OwnedPipeline Compute(VkPipelineLayout layout, Spirv code, std::span<const u32> constants) const;
  // One triangle over the viewport, shaded by `fragment`.
  OwnedPipeline FullScreen(GraphicsPipeline description, Spirv fragment) const;
  // Null when the driver refuses.
  OwnedPipeline TryGraphics(const GraphicsPipeline& description) const;

 private:
  VkDevice device_;
  VkPipelineCache cache_;
  const RenderPasses& passes_;
};

}  // namespace ps2gpu::vulkan
