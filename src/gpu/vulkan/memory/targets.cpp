/*
 * Owns the colour targets and depth buffers, each found by its key and made on first use. A new
 * image gets its scale from the current rule and is cleared before it is handed out; one that
 * cannot be made is reported and returned as null. CPU writes go through the ring, with each value
 * repeated over its pixel's texels. When the rule changes, DropAll empties both maps, so that
 * later lookups make images at the new scale.
 */
#include "gpu/vulkan/memory/targets.h"

#include <functional>

#include "base/bits.h"
#include "gpu/vulkan/failure.h"
#include "gpu/vulkan/memory/depth_mapping.h"
#include "gpu/vulkan/recording/barriers.h"
#include "gpu/vulkan/recording/uploads.h"

namespace ps2gpu::vulkan {

GpuImage* Targets::FindTarget(const TargetKey& key) const {
  const auto found = targets_.find(key);
  return found == targets_.end() ? nullptr : found->second.get();
}

GpuImage* Targets::FindDepth(const DepthKey& key) const {
  const auto found = depths_.find(key);
  return found == depths_.end() ? nullptr : found->second.get();
}

// The size counts only when the image is made: an existing target comes back as it is, even if
// smaller than asked for.
GpuImage* Targets::FindOrMakeTarget(const TargetKey& key, u32 width, u32 height) {
  if (GpuImage* found = FindTarget(key)) return found;
  auto image = MakeCleared(key.fbp, width, height, kColourFormat,
                           VK_IMAGE_USAGE_STORAGE_BIT | VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT);
  // Only a finished image enters the map, so a failure is tried again at the next call.
  if (image) return (targets_[key] = std::move(image)).get();

  static LogLimit limit(5);
  if (limit.Take()) {
    ps2host::Log("[ps2gpu] no target of %ux%u made (FBP %X): what draws into it dropped", width,
                 height, key.fbp);
  }
  return nullptr;
}

GpuImage* Targets::FindOrMakeDepth(const DepthKey& key) {
  if (GpuImage* found = FindDepth(key)) return found;
  // The remainder takes kNoDepthTest back out of `zbp`, so the scale depends on the plain base.
  // The key itself is left whole, and so the two forms keep separate buffers.
  auto image = MakeCleared(key.zbp % DepthKey::kNoDepthTest, key.width, key.height, kDepthFormat,
                           VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT);
  if (image) return (depths_[key] = std::move(image)).get();

  static LogLimit limit(5);
  if (limit.Take()) {
    ps2host::Log("[ps2gpu] no depth buffer of %ux%u made: what draws with it dropped", key.width,
                 key.height);
  }
  return nullptr;
}

// `width` and `height` are in GS pixels. The clear is recorded at once, because a new image has
// undefined contents.
std::unique_ptr<GpuImage> Targets::MakeCleared(u32 base, u32 width, u32 height, VkFormat format,
                                               VkImageUsageFlags usage) {
  auto image = context_.images.CreateImage({.width = width,
                                            .height = height,
                                            .scale = rule_.ScaleFor(base, width),
                                            .format = format,
                                            .usage = usage | VK_IMAGE_USAGE_TRANSFER_SRC_BIT |
                                                     VK_IMAGE_USAGE_TRANSFER_DST_BIT |
                                                     VK_IMAGE_USAGE_SAMPLED_BIT});
  if (image) {
    ClearImage(context_.recorder.Commands(), *image);
    context_.recorder.MarkGpuZone(GpuZone::kClears);
  }
  return image;
}

// What fits of width x height values, each into all texels of its pixel.
template <class Convert>
void Targets::Write(GpuImage& image, const u32* values, u32 width, u32 height, Convert convert) {
  // The cut is made in GS pixels and then scaled, so from here on `part` counts texels.
  const Rect part = Rect::OfSize(width, height).Intersection(image.Pixels()).Scaled(image.scale);
  if (part.Empty()) return;
  const RingSpace space = context_.ring.RingAlloc(part.Area() * 4, "a write into a target");
  if (!space) return;

  u8* out = space.data;
  for (u32 y = 0; y < part.Height(); ++y) {
    // Rows are `width` values apart in the source even where the image is narrower. At scale 2,
    // texel (5, 3) takes the value at column 2 of row 1.
    const u32* row = values + size_t{y / image.scale} * width;
    for (u32 x = 0; x < part.Width(); ++x, out += 4) {
      ps2host::StoreUnaligned(out, convert(row[x / image.scale]));
    }
  }
  CopyToImage(context_.recorder.Commands(), space.buffer, space.offset, image, 0, part);
  context_.recorder.MarkGpuZone(GpuZone::kUploads);
}

void Targets::WriteTarget(const TargetKey& key, const u32* rgba, u32 width, u32 height) {
  if (GpuImage* target = FindOrMakeTarget(key, width, height)) {
    Write(*target, rgba, width, height, std::identity{});
  }
}

// Each Z becomes a float on the way: 0x80000000 is stored as 0.25.
void Targets::WriteDepth(const DepthKey& key, const u32* z) {
  if (GpuImage* depth = FindOrMakeDepth(key)) Write(*depth, z, key.width, key.height, DepthOfZ);
}

// Ownership passes to the caller, because Vulkan forbids destroying an image that unfinished
// commands still use. The moves leave null pointers behind, so the maps must be cleared before the
// next lookup.
std::vector<std::unique_ptr<GpuImage>> Targets::DropAll(const ScaleRule& new_rule) {
  std::vector<std::unique_ptr<GpuImage>> dropped;
  for (auto& [key, image] : targets_) dropped.push_back(std::move(image));
  for (auto& [key, image] : depths_) dropped.push_back(std::move(image));
  targets_.clear();
  depths_.clear();
  rule_ = new_rule;
  return dropped;
}

// Releases the companions on the spot and hands none back, unlike DropAll; the images themselves
// stay in the maps.
void Targets::DropCompanions() {
  for (auto& [key, image] : targets_) image->companion.reset();
  for (auto& [key, image] : depths_) image->companion.reset();
}

}  // namespace ps2gpu::vulkan
