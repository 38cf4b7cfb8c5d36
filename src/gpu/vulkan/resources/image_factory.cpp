/*
 * Creates images in three steps: the handle, then its memory, then its views. Vulkan needs this
 * order, as the memory requirements come from the handle and a view needs an image that is already
 * bound. When a step fails, CreateImage returns null and the half-made image releases what it
 * holds. If memory runs short, AttachMemory has spare images and empty blocks freed and tries once
 * more.
 */
#include "gpu/vulkan/resources/image_factory.h"

#include <algorithm>

#include "gpu/vulkan/failure.h"

namespace ps2gpu::vulkan {
namespace {

// The same 32 bits per texel as the colour format, which lets one image have views of both.
constexpr VkFormat kWordFormat = VK_FORMAT_R32_UINT;

bool IsSampled(const ImageDescription& image, VkFormat format) {
  return image.format == format && (image.usage & VK_IMAGE_USAGE_SAMPLED_BIT);
}

}  // namespace

ImageFactory::ImageFactory(const VulkanGpu& gpu, const RendererOptions& options)
    : gpu_(gpu),
      memory_(gpu.device(), options.keep_blocks),
      short_period_(options.memory_short_period),
      none_period_(options.memory_none_period) {}

std::unique_ptr<GpuImage> ImageFactory::CreateImage(const ImageDescription& description) {
  const auto [shorter, longer] = std::minmax(description.width, description.height);
  const u32 limit = gpu_.properties().limits.maxImageDimension2D;
  // Checking the shorter side for zero covers both. The product is taken in 64 bits so that it
  // cannot wrap: 2048 at scale 8 gives 16384 texels, which passes a limit of 16384, while scale 9
  // gives 18432 and is refused.
  if (shorter == 0 || u64{longer} * description.scale > limit) return nullptr;

  auto image = std::make_unique<GpuImage>(GpuImage{description});
  if (!CreateHandle(*image) || !AttachMemory(*image) || !CreateViews(*image)) return nullptr;
  return image;
}

bool ImageFactory::CreateHandle(GpuImage& image) const {
  static constexpr std::array kViewFormats = {kColourFormat, kWordFormat};
  const VkImageFormatListCreateInfo formats{
      .sType = VK_STRUCTURE_TYPE_IMAGE_FORMAT_LIST_CREATE_INFO,
      .viewFormatCount = kViewFormats.size(),
      .pViewFormats = kViewFormats.data()};
  VkImageCreateInfo info{.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO,
                         .imageType = VK_IMAGE_TYPE_2D,
                         .format = image.format,
                         .extent = {image.Extent().width, image.Extent().height, 1},
                         .mipLevels = image.levels,
                         .arrayLayers = 1,
                         .samples = static_cast<VkSampleCountFlagBits>(image.samples),
                         .tiling = VK_IMAGE_TILING_OPTIMAL,
                         .usage = image.usage};
  if (IsSampled(image, kColourFormat)) {
    // Without this flag Vulkan does not allow the word view, whose format differs from the
    // image's.
    info.flags = VK_IMAGE_CREATE_MUTABLE_FORMAT_BIT;
    if (ImageFormatLists) info.pNext = &formats;  // Lets the driver keep its compression.
  }
  return image.image.Create(gpu_.device(), vkCreateImage, info) == VK_SUCCESS;
}

bool ImageFactory::AttachMemory(GpuImage& image) {
  VkMemoryRequirements needs;
  vkGetImageMemoryRequirements(gpu_.device(), image.image, &needs);
  const i32 type = gpu_.FindMemoryType(needs.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);

  // Counts from 1, for the two periods that simulate a shortage. With a none period of 100, images
  // 100, 200 and so on fail outright; with a short period of 100 they skip only the first attempt
  // and so take the relief path below. A period of 0 turns this off.
  ++creations_;
  const auto due = [&](u64 period) { return period != 0 && creations_ % period == 0; };
  if (due(none_period_)) return false;
  if (!due(short_period_)) {
    image.memory = memory_.AllocateImageMemory(needs, type, image.unshared_memory);
  }
  if (!image.memory) {
    RelieveMemory();
    image.memory = memory_.AllocateImageMemory(needs, type, image.unshared_memory);
  }
  if (!image.memory) {
    static LogLimit limit(5);
    if (limit.Take()) {
      ps2host::Log("[ps2gpu] no GPU memory for an image of %llu KB (%zu textures, %zu blocks)",
                   static_cast<unsigned long long>(needs.size / 1024),
                   spares_ ? spares_->TextureCount() : 0, memory_.block_count());
    }
    return false;
  }
  return vkBindImageMemory(gpu_.device(), image.image, image.memory.memory(),
                           image.memory.offset()) == VK_SUCCESS;
}

void ImageFactory::RelieveMemory() {
  // Spares go first, because the slots they give back may empty whole blocks, which the next call
  // can then free.
  const size_t released = spares_ ? spares_->ReleaseSpares() : 0;
  memory_.ReleaseEmptyBlocks();
  ps2host::Log("[ps2gpu] the GPU's memory short: %zu spare textures let go (%zu blocks left)",
               released, memory_.block_count());
}

bool ImageFactory::CreateViews(GpuImage& image) const {
  const auto create = [&](OwnedImageView& view, VkFormat format, VkImageAspectFlags aspect) {
    const VkImageViewCreateInfo info{.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO,
                                     .image = image.image,
                                     .viewType = VK_IMAGE_VIEW_TYPE_2D,
                                     .format = format,
                                     .subresourceRange = {aspect, 0, image.levels, 0, 1}};
    return view.Create(gpu_.device(), vkCreateImageView, info) == VK_SUCCESS;
  };
  if (!create(image.view, image.format, image.Aspect())) return false;
  if (IsSampled(image, kColourFormat)) return create(image.word_view, kWordFormat, image.Aspect());
  // A view that shaders sample may show only one aspect, so a sampled depth buffer gets separate
  // depth and stencil views; the main view keeps both.
  if (!IsSampled(image, kDepthFormat)) return true;
  return create(image.depth_view, kDepthFormat, VK_IMAGE_ASPECT_DEPTH_BIT) &&
         create(image.stencil_view, kDepthFormat, VK_IMAGE_ASPECT_STENCIL_BIT);
}

}  // namespace ps2gpu::vulkan
