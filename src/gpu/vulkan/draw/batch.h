// Draws that are recorded together: GS triangles, or one native mesh.
#pragma once

#include <optional>
#include <span>

#include "gpu/vulkan/draw/draw_rules.h"
#include "gpu/vulkan/rect.h"

namespace ps2gpu::vulkan {

struct MeshDraw {
  VertexKind kind;
  VkDescriptorSet set;
  u32 parameters_offset;
  VkBuffer index_buffer;
  u64 index_offset;
  u32 index_count;
};

struct Batch {
  const DrawState& state;
  const DrawPlan& plan;
  std::span<const GpuVertex> vertices;
  std::span<const ClampRect> clamps;  // One for each vertex, or none.
  std::optional<Rect> copy_region;    // What it reads of its own target; nothing for all of it.
  const MeshDraw* mesh = nullptr;
};

}  // namespace ps2gpu::vulkan
