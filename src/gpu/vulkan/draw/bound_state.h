// The graphics state of one draw pass. Each setter records a command only if its value changed.
#pragma once

#include <array>
#include <optional>

#include "gpu/vulkan/draw/batch.h"

namespace ps2gpu::vulkan {

// Binding 0 holds the vertices, binding 1 their clamp rectangles.
struct VertexStreams {
  std::array<VkBuffer, 2> buffers{};
  std::array<VkDeviceSize, 2> offsets{};
  std::array<VkDeviceSize, 2> strides{};

  bool operator==(const VertexStreams&) const = default;
};

class BoundState {
 public:
  BoundState() = default;
  BoundState(VkCommandBuffer commands, VkPipelineLayout layout)
      : commands_(commands), layout_(layout) {}

  void BindPipeline(VkPipeline pipeline);
  void BindSet(u32 index, VkDescriptorSet set);
  void BindStreams(const VertexStreams& streams);
  void BindMesh(const MeshDraw& mesh);
  void SetScissorRect(const Rect& scissor);
  // Does nothing on devices that bake these states into their pipelines.
  void SetDepthAndStencil(PipelineStates states);
  void Push(const VertexParams& params);
  void Push(const FragmentParams& params);

 private:
  void SetStencil(PipelineStates states);

  VkCommandBuffer commands_ = VK_NULL_HANDLE;
  VkPipelineLayout layout_ = VK_NULL_HANDLE;

  std::optional<VkPipeline> pipeline_;
  std::array<std::optional<VkDescriptorSet>, 3> sets_;
  std::optional<VertexStreams> streams_;
  std::optional<Rect> scissor_;
  std::optional<u32> depth_test_, depth_write_, depth_compare_, stencil_;
  std::optional<VertexParams> vertex_params_;
};

}  // namespace ps2gpu::vulkan
