// The renderer's one kind of image: targets, depth buffers, textures and scratch images alike.
// It goes at once, so whoever may have recorded work with it retires it instead.
#pragma once

#include <array>
#include <memory>

#include "gpu/vulkan/rect.h"
#include "gpu/vulkan/resources/descriptors.h"
#include "gpu/vulkan/resources/image_memory.h"

namespace ps2gpu::vulkan {

inline constexpr VkFormat kColourFormat = VK_FORMAT_R8G8B8A8_UNORM;
inline constexpr VkFormat kDepthFormat = VK_FORMAT_D32_SFLOAT_S8_UINT;
inline constexpr size_t kSamplerCount = 28;

// One way of using an image. barriers.h names them all.
struct ImageUse {
  VkImageLayout layout = VK_IMAGE_LAYOUT_UNDEFINED;
  VkPipelineStageFlags stages = VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT;
  VkAccessFlags reads = 0;
  VkAccessFlags writes = 0;
};

struct ImageDescription {
  u32 width = 1;  // In GS pixels, each `scale` by `scale` texels.
  u32 height = 1;
  u32 scale = 1;
  u32 levels = 1;
  VkFormat format = kColourFormat;
  VkImageUsageFlags usage = 0;
  u32 samples = 1;
  bool unshared_memory = false;  // For odd sizes, which would each open a block.

  VkExtent2D Extent() const { return {width * scale, height * scale}; }
  Rect Pixels() const { return Rect::OfSize(width, height); }
  Rect Texels() const { return Pixels().Scaled(scale); }
  VkImageAspectFlags Aspect() const {
    return format == kDepthFormat ? VK_IMAGE_ASPECT_DEPTH_BIT | VK_IMAGE_ASPECT_STENCIL_BIT
                                  : VK_IMAGE_ASPECT_COLOR_BIT;
  }
  VkImageSubresourceRange AllLevels() const { return {Aspect(), 0, levels, 0, 1}; }
  // What a copy moves: the colour, or the depth without the stencil.
  VkImageSubresourceLayers Level(u32 level) const {
    return {Aspect() & ~VkImageAspectFlags{VK_IMAGE_ASPECT_STENCIL_BIT}, level, 0, 1};
  }
};

struct GpuImage : ImageDescription {
  ImageMemory::Allocation memory;
  OwnedImage image;
  OwnedImageView view;
  OwnedImageView word_view;  // A sampled RGBA8 image as 32-bit words.
  OwnedImageView depth_view;
  OwnedImageView stencil_view;
  ImageUse last_use;

  // Made on first use by Bindings.
  std::array<DescriptorSet, kSamplerCount> texture_sets;
  DescriptorSet compute_set;

  // The multisampled image that draws go to while MSAA is on, and its part that is up to date.
  std::unique_ptr<GpuImage> companion;
  Rect companion_current;
  bool companion_failed = false;
};

}  // namespace ps2gpu::vulkan
