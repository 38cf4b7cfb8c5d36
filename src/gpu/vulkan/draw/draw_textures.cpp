/*
 * Picks up to two images for a batch, the texture and one extra input, and pairs each with a
 * sampler in a descriptor set. A white image fills a slot that has nothing to show, so both sets
 * can be bound regardless. Resolve only chooses the image for a copy of the target; its pixels
 * come from CopyTarget, which has to be recorded before the batch is drawn. Targets of equal size
 * share that image, so it holds the pixels of the latest copy only.
 */
#include "gpu/vulkan/draw/draw_textures.h"

#include "gpu/vulkan/failure.h"
#include "gpu/vulkan/recording/barriers.h"
#include "gpu/vulkan/recording/uploads.h"

namespace ps2gpu::vulkan {
namespace {

constexpr VkImageUsageFlags kFilledAndSampled =
    VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT;

// Replacements are filtered by the sampler where it knows the wrap modes, everything else by the
// shader.
SamplerId SamplerFor(const DrawState& state, const SampledImage& texture) {
  if (!texture.image || state.from_target) return kNearestClamped;
  if (texture.replaced && state.wms <= WrapMode::kClamp && state.wmt <= WrapMode::kClamp) {
    constexpr u32 kHighest = SamplerId::kAnisotropyLevels - 1;
    // The filtering field has two bits, so its values 0 to 3 stay within this table. The
    // anisotropy field has three bits and can hold up to 7, hence the cap.
    const std::array by_filtering = {kHighest, 0u, 0u, std::min(AnisotropyOf(state), kHighest)};
    return SamplerId::Trilinear(state.wms == WrapMode::kClamp, state.wmt == WrapMode::kClamp,
                                by_filtering[FilteringOf(state)]);
  }
  return state.flags & draw_flags::kModernSampling ? kLinearClamped : kNearestClamped;
}

}  // namespace

DrawTextures::DrawTextures(Context& context, Targets& targets, TextureCache& textures,
                           EffectPasses* effects)
    : context_(context),
      targets_(targets),
      textures_(textures),
      effects_(effects),
      blank_(context.images.CreateImage({.usage = kFilledAndSampled})) {
  constexpr u32 kWhite = 0xFFFFFFFF;
  // Failure has to end the setup here, because the other methods dereference the blank image
  // unchecked.
  if (!blank_ || !UploadImagePixels(context, *blank_, &kWhite)) {
    throw SetupError("no image for the blank texture");
  }
}

std::optional<BatchTextures> DrawTextures::Resolve(const Batch& batch, GpuImage& target) {
  BatchTextures found{.texture = FindTexture(batch.state)};
  // A target cannot simply be sampled while it is drawn to, so a batch that reads it, as texture
  // or for blending, gets the copy instead.
  if (found.texture.image == &target || batch.plan.shader_blend()) {
    found.copy = CopyImageFor(target);
    if (!found.copy) return std::nullopt;
    if (found.texture.image == &target) found.texture.image = found.copy;
  }
  // Only the binding falls back to the blank image. The result's own image stays null, which tells
  // the caller that the batch is untextured.
  GpuImage& texture = found.texture.image ? *found.texture.image : *blank_;
  found.texture_set =
      context_.bindings.TextureSet(texture, SamplerFor(batch.state, found.texture), *blank_);

  const auto [second, image] = FindSecond(batch, found.copy);
  // Passing the detail map as a replacement gives it the batch's wrap modes and trilinear
  // filtering where SamplerFor allows them.
  const SamplerId sampler = second == BatchTextures::Second::kDetailMap
                                ? SamplerFor(batch.state, {image, true})
                                : kNearestClamped;
  found.second = second;
  found.second_set = context_.bindings.TextureSet(*image, sampler, *blank_);
  if (!found.texture_set || !found.second_set) return std::nullopt;
  return found;
}

VkDescriptorSet DrawTextures::NearestSet(GpuImage& image) {
  return context_.bindings.TextureSet(image, kNearestClamped, *blank_);
}

SampledImage DrawTextures::FindTexture(const DrawState& state) {
  if (!state.textured) return {};
  if (!state.from_target) return textures_.ImageToSample(state.texture_key);
  return {targets_.FindTarget({state.src_fbp, state.src_fbw, state.src_psm})};
}

// There is one extra slot, so the first match wins: a mesh that blends in the shader goes without
// its detail map. The copy is not null in that case, since Resolve has already given up without
// one.
std::pair<BatchTextures::Second, GpuImage*> DrawTextures::FindSecond(const Batch& batch,
                                                                     GpuImage* copy) {
  using enum BatchTextures::Second;
  const DrawState& state = batch.state;
  if (batch.plan.shader_blend()) return {kDestination, copy};
  if (batch.mesh && state.textured && !state.from_target) {
    if (GpuImage* detail = textures_.DetailMap(state.texture_key)) return {kDetailMap, detail};
  }
  if (state.flags & draw_flags::kSoftDepth && effects_ && effects_->scene_depth()) {
    return {kSceneDepth, effects_->scene_depth()};
  }
  return {kNothing, blank_.get()};
}

GpuImage* DrawTextures::CopyImageFor(const GpuImage& target) {
  // A failed creation leaves a null entry, so the next call tries again.
  std::unique_ptr<GpuImage>& copy = copies_[{target.width, target.height, target.scale}];
  if (!copy) {
    copy = context_.images.CreateImage({.width = target.width,
                                        .height = target.height,
                                        .scale = target.scale,
                                        .usage = kFilledAndSampled});
  }
  return copy.get();
}

void DrawTextures::CopyTarget(GpuImage& target, GpuImage& copy, const std::optional<Rect>& region) {
  // At a higher resolution a primitive reaches half a pixel beyond its box.
  const Rect pixels = region ? region->Grown(1).Intersection(target.Pixels()) : target.Pixels();
  // The region is in unscaled pixels: 10 to 20 grows to 9 to 21, and at a scale of 2 becomes
  // texels 18 to 42.
  const Rect texels = pixels.Scaled(target.scale);
  const VkCommandBuffer commands = context_.recorder.Commands();
  // Vulkan does not allow a copy of zero extent. The copy image is still made ready for sampling
  // below, as the batch's set refers to it.
  if (!texels.Empty()) {
    TransitionImage(commands, target, use::kCopySource);
    TransitionImage(commands, copy, use::kCopyDestination);
    // Both images use the same corner, so a pixel has the same position in the copy as in the
    // target.
    const VkOffset3D corner{texels.x0, texels.y0, 0};
    const VkImageCopy part{
        target.Level(0), corner, copy.Level(0), corner, {texels.Width(), texels.Height(), 1}};
    vkCmdCopyImage(commands, target.image, use::kCopySource.layout, copy.image,
                   use::kCopyDestination.layout, 1, &part);
  }
  context_.recorder.MarkGpuZone(GpuZone::kFeedbackCopies);
  TransitionImage(commands, copy, use::kSampled);
}

}  // namespace ps2gpu::vulkan
