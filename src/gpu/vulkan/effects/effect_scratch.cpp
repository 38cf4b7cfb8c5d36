/*
 * Makes the scratch images that the effects work in: one at full size, two reduced ones and the
 * bloom levels. Each image is cleared and left in the storage layout by recorded commands. Make
 * gives either the complete set or nothing.
 */
#include "gpu/vulkan/effects/effect_scratch.h"

#include "gpu/vulkan/recording/barriers.h"

namespace ps2gpu::vulkan {
namespace {

constexpr u32 kThirdSizeFromWidth = 2560;
constexpr size_t kMaxBloomLevels = 6;
constexpr u32 kSmallestHalvedSide = 8;

// Rounds up, so 135 halved is 68 and no side shrinks to 0.
u32 Reduced(u32 size, u32 divisor) { return (size + divisor - 1) / divisor; }

}  // namespace

ScratchImage MakeScratchImage(Context& context, u32 width, u32 height, VkFormat format) {
  VkImageUsageFlags usage = VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
  // Other formats, such as that of the stencil dummy, are only cleared and sampled.
  if (format == VK_FORMAT_R16G16B16A16_SFLOAT) usage |= VK_IMAGE_USAGE_STORAGE_BIT;
  ScratchImage image = context.images.CreateImage({.width = width,
                                                   .height = height,
                                                   .format = format,
                                                   .usage = usage,
                                                   .unshared_memory = true});
  if (image) {
    const VkCommandBuffer commands = context.recorder.Commands();
    ClearImage(commands, *image);
    TransitionImage(commands, *image, use::kStorage);
  }
  return image;
}

std::optional<EffectScratch> EffectScratch::Make(Context& context, u32 width, u32 height) {
  bool complete = true;
  const auto make = [&](u32 w, u32 h) {
    // After one failure the remaining images are skipped and stay null.
    ScratchImage image = complete ? MakeScratchImage(context, w, h) : nullptr;
    complete = image != nullptr;
    return image;
  };

  // A width of 2560 is reduced to 854, one of 1920 to 960.
  const u32 divisor = width >= kThirdSizeFromWidth ? 3 : 2;
  EffectScratch scratch{.full = make(width, height),
                        .divisor = divisor,
                        .reduced1 = make(Reduced(width, divisor), Reduced(height, divisor)),
                        .reduced2 = make(Reduced(width, divisor), Reduced(height, divisor))};
  // For 1920x1080 the down levels run from 960x540 to 30x17, six in all, and the five up levels
  // from 960x540 to 60x34.
  while (scratch.down.size() < kMaxBloomLevels && std::min(width, height) >= kSmallestHalvedSide) {
    if (!scratch.down.empty()) scratch.up.push_back(make(width, height));
    width = Reduced(width, 2);
    height = Reduced(height, 2);
    scratch.down.push_back(make(width, height));
  }
  if (complete) return scratch;
  context.Retire(std::move(scratch));  // Its clears are recorded.
  return std::nullopt;
}

}  // namespace ps2gpu::vulkan
