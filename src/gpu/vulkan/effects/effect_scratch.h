// The images in which the post effects keep their intermediate results.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "gpu/vulkan/context.h"

namespace ps2gpu::vulkan {

using ScratchImage = std::unique_ptr<GpuImage>;

// Cleared, and in the layout in which compute shaders both sample and write it. Null without
// memory.
ScratchImage MakeScratchImage(Context& context, u32 width, u32 height,
                              VkFormat format = VK_FORMAT_R16G16B16A16_SFLOAT);

// For effects on one size of rectangle.
struct EffectScratch {
  static std::optional<EffectScratch> Make(Context& context, u32 width, u32 height);

  ScratchImage full;
  u32 divisor;  // Pixels to a cell of the two reduced images.
  ScratchImage reduced1, reduced2;
  // The bloom's levels, from half the size downwards. The smallest has no image on the way up.
  std::vector<ScratchImage> down, up;
};

}  // namespace ps2gpu::vulkan
