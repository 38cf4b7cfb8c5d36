// Finds the images that a batch samples and the descriptor sets that show them to its shader.
#pragma once

#include <map>
#include <memory>
#include <optional>

#include "gpu/vulkan/draw/batch.h"
#include "gpu/vulkan/effects/effect_passes.h"
#include "gpu/vulkan/memory/targets.h"
#include "gpu/vulkan/textures/texture_cache.h"

namespace ps2gpu::vulkan {

struct BatchTextures {
  enum class Second { kNothing, kDestination, kDetailMap, kSceneDepth };

  SampledImage texture;  // Without an image, the batch is drawn untextured.
  VkDescriptorSet texture_set = VK_NULL_HANDLE;
  Second second = Second::kNothing;
  VkDescriptorSet second_set = VK_NULL_HANDLE;
  GpuImage* copy = nullptr;  // To be filled from the target before the batch is drawn.
};

class DrawTextures {
 public:
  // `effects` may be null.
  DrawTextures(Context& context, Targets& targets, TextureCache& textures, EffectPasses* effects);

  // Nothing when a copy image or a descriptor set cannot be had.
  std::optional<BatchTextures> Resolve(const Batch& batch, GpuImage& target);
  VkDescriptorSet NearestSet(GpuImage& image);

  // Outside a pass. Without a region, all of the target.
  void CopyTarget(GpuImage& target, GpuImage& copy, const std::optional<Rect>& region);
  // With the GPU idle.
  void DropCopies() { copies_.clear(); }

 private:
  SampledImage FindTexture(const DrawState& state);
  std::pair<BatchTextures::Second, GpuImage*> FindSecond(const Batch& batch, GpuImage* copy);
  GpuImage* CopyImageFor(const GpuImage& target);

  Context& context_;
  Targets& targets_;
  TextureCache& textures_;
  EffectPasses* effects_;
  std::unique_ptr<GpuImage> blank_;
  // Shared by all targets of one width, height and scale.
  std::map<std::array<u32, 3>, std::unique_ptr<GpuImage>> copies_;
};

}  // namespace ps2gpu::vulkan
