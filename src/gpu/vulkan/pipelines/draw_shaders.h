// The shader modules of the draw pipelines, in the forms that suit the device. Constant once made.
#pragma once

#include <array>

#include "gpu/vulkan/context.h"
#include "gpu/vulkan/pipelines/pipeline_key.h"

namespace ps2gpu::vulkan {

class DrawShaders {
 public:
  explicit DrawShaders(const Context& context);

  // Null when the device has no such module.
  VkShaderModule Vertex(VertexKind kind) const { return vertex_[static_cast<u32>(kind)]; }
  VkShaderModule Fragment(VertexKind kind, bool feedback) const;

  bool HasMeshes() const { return Vertex(VertexKind::kRoom) || Vertex(VertexKind::kGeneric); }
  bool HasEnhancedMeshes() const;

 private:
  void LoadMeshShaders(const Context& context);

  std::array<OwnedShaderModule, 8> vertex_;
  // Each without and with feedback.
  std::array<OwnedShaderModule, 2> gs_fragment_;
  std::array<OwnedShaderModule, 2> mesh_fragment_;
};

}  // namespace ps2gpu::vulkan
