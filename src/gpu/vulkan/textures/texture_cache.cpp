/*
 * Keeps at most one image of its own for a texture key, and recycles retired images instead of
 * creating new ones. An image that a rename or a drop takes from its texture waits until the GPU
 * has finished with it, then enters a pool ordered by size and level count, where the next texture
 * of that shape finds it. The pool is registered with the context's images as their spares,
 * through which it can be emptied. A texture may also name a replacement, which lookups for
 * sampling prefer to its own image.
 */
#include "gpu/vulkan/textures/texture_cache.h"

#include <algorithm>

#include "base/switches.h"
#include "gpu/vulkan/failure.h"
#include "gpu/vulkan/recording/uploads.h"

namespace ps2gpu::vulkan {
namespace {

constexpr size_t kMaxPooled = 1024;
constexpr u64 kMiB = u64{1} << 20;

}  // namespace

TextureCache::TextureCache(Context& context, Replacements& replacements)
    : context_(context), replacements_(replacements) {
  context.images.SetSpares(this);
}

TextureCache::~TextureCache() { context_.images.SetSpares(nullptr); }

GpuImage* TextureCache::Find(u64 key) const {
  const auto found = textures_.find(key);
  return found == textures_.end() ? nullptr : found->second.image.get();
}

SampledImage TextureCache::ImageToSample(u64 key) {
  const auto found = textures_.find(key);
  if (found == textures_.end()) return {};
  const auto& [image, replacement_key] = found->second;
  if (replacement_key != 0) {
    if (GpuImage* replacement = replacements_.Use(replacement_key)) return {replacement, true};
  }
  // UseReplacement can create an entry that has no image, hence the null check. Several levels
  // mark an upscaled texture.
  return {image.get(), image && image->levels > 1};
}

GpuImage* TextureCache::DetailMap(u64 key) {
  const auto found = textures_.find(key);
  if (found == textures_.end() || found->second.replacement_key == 0) return nullptr;
  return replacements_.UseLinked(found->second.replacement_key);
}

GpuImage* TextureCache::FindOrMakeTexture(u64 key, u32 width, u32 height, u32 levels) {
  Texture& texture = textures_[key];
  const SizeKey size = {width, height, levels};
  // An image of equal size is handed back as it is, so new contents overwrite the old ones. A
  // caller that must not do that calls Rename next.
  if (!texture.image || SizeOf(*texture.image) != size) {
    std::unique_ptr<GpuImage> image = TakeImage(size);
    if (!image) {
      ReportDropped("a texture", "image");
      return nullptr;
    }
    // The assignment below destroys the old image at once, while recorded commands may still use
    // it.
    if (texture.image) context_.recorder.SubmitAndWait("a texture resized");
    texture.image = std::move(image);
  }
  texture.replacement_key = 0;
  return texture.image.get();
}

GpuImage* TextureCache::Rename(u64 key) {
  Texture& texture = textures_.at(key);
  std::unique_ptr<GpuImage> image = TakeImage(SizeOf(*texture.image));
  if (!image) return nullptr;
  RetireTexture(std::exchange(texture.image, std::move(image)));
  GetGpuWorkCounters().texture_renames.Add();
  return texture.image.get();
}

std::unique_ptr<GpuImage> TextureCache::TakeImage(const SizeKey& size) {
  if (const auto spares = pool_.find(size); spares != pool_.end() && !spares->second.empty()) {
    std::unique_ptr<GpuImage> image = std::move(spares->second.back());
    spares->second.pop_back();
    --pooled_;
    return image;
  }
  const auto [width, height, levels] = size;
  VkImageUsageFlags usage = VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT |
                            VK_IMAGE_USAGE_SAMPLED_BIT;
  // Decodes write single-level images from a compute shader. Upscaled textures get their levels by
  // copies and do without storage usage.
  if (levels == 1) usage |= VK_IMAGE_USAGE_STORAGE_BIT;
  return context_.images.CreateImage(
      {.width = width, .height = height, .levels = levels, .usage = usage});
}

void TextureCache::UploadTexture(u64 key, const u32* rgba, u32 width, u32 height) {
  if (GpuImage* image = FindOrMakeTexture(key, width, height, 1)) {
    UploadImagePixels(context_, *image, rgba);
  }
}

void TextureCache::DropTexture(u64 key) {
  auto dropped = textures_.extract(key);
  if (dropped && dropped.mapped().image) RetireTexture(std::move(dropped.mapped().image));
}

void TextureCache::RetireTexture(std::unique_ptr<GpuImage> image) {
  if (pooled_ == kMaxPooled) return DestroyTexture(context_, std::move(image));
  ++pooled_;
  // The closure can be copied with a shared_ptr, which a captured unique_ptr would prevent.
  const auto held = std::make_shared<std::unique_ptr<GpuImage>>(std::move(image));
  context_.gpu.Retire([this, held] { pool_[SizeOf(**held)].push_back(std::move(*held)); });
}

size_t TextureCache::ReleaseSpares() {
  size_t released = 0;
  for (const auto& [size, images] : pool_) released += images.size();
  pool_.clear();
  // Images that still wait for the GPU are not in the pool and stay counted: of 10 counted with 6
  // pooled, 4 remain.
  pooled_ -= released;
  return released;
}

u64 TextureBudget(const VulkanGpu& gpu) {
  if (const auto megabytes = ps2host::SwitchNumber("PS2HOST_TEXTURE_BUDGET_MB")) {
    return static_cast<u64>(std::max<i64>(*megabytes, 0)) * kMiB;
  }
  VkPhysicalDeviceMemoryProperties memory;
  vkGetPhysicalDeviceMemoryProperties(gpu.physical_device(), &memory);
  u64 largest = 0;
  for (const VkMemoryHeap& heap : std::span(memory.memoryHeaps, memory.memoryHeapCount)) {
    if (heap.flags & VK_MEMORY_HEAP_DEVICE_LOCAL_BIT) largest = std::max<u64>(largest, heap.size);
  }
  // A quarter of the largest device-local heap, within bounds: 6 GiB give 1536 MiB, while 512 MiB
  // give the minimum of 256 MiB.
  return std::clamp(largest / 4, 256 * kMiB, 2048 * kMiB);
}

}  // namespace ps2gpu::vulkan
