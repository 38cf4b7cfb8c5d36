/*
 * Makes images and mapped staging buffers, and records the barriers, clears, blits and copies that
 * move pixels between them. Both Create methods make the object, find and bind memory for it, and
 * then add the view or the mapping. The size or byte span is emptied first and set last, so a
 * failure at any step reads as empty. The recording functions only add commands, so the resources
 * must outlive their execution. UploadImage and CopyPicture wrap a transfer in two transitions,
 * while the simpler functions expect the layouts to be right already.
 */
#include "gpu/display/vulkan/images.h"

namespace ps2gpu {
namespace {

// The images made here have one mip level and one layer, so this covers them entirely.
constexpr VkImageSubresourceRange kWholeImage{VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
constexpr VkImageSubresourceLayers kFirstLevel{VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};

VkExtent3D ToExtent(Size size) {
  return {static_cast<u32>(size.width), static_cast<u32>(size.height), 1};
}

// A missing memory type is reported as lack of device memory, so callers handle it like a failed
// allocation. Each resource gets an allocation of its own and is bound at offset 0.
VkResult Allocate(DisplayDevice& device, const VkMemoryRequirements& needs,
                  VkMemoryPropertyFlags properties, OwnedMemory& memory) {
  const i32 type = FindMemoryType(device.handles().physical, needs.memoryTypeBits, properties);
  if (type < 0) return VK_ERROR_OUT_OF_DEVICE_MEMORY;
  return memory.Create(device, vkAllocateMemory,
                       VkMemoryAllocateInfo{.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO,
                                            .allocationSize = needs.size,
                                            .memoryTypeIndex = static_cast<u32>(type)});
}

}  // namespace

bool DeviceImage::Create(DisplayDevice& device, const ResourceNames& names, VkFormat format,
                         Size size, VkImageUsageFlags usage) {
  size_ = {};
  // The view refers to the image that is about to be replaced, so it goes first.
  view_.Reset();
  // Fields left out are zero, which means optimal tiling and an undefined first layout. The first
  // transition must therefore start from kDiscarded.
  const VkImageCreateInfo info{.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO,
                               .imageType = VK_IMAGE_TYPE_2D,
                               .format = format,
                               .extent = ToExtent(size),
                               .mipLevels = 1,
                               .arrayLayers = 1,
                               .samples = VK_SAMPLE_COUNT_1_BIT,
                               .usage = usage};
  if (!device.CheckVk(image_.Create(device, vkCreateImage, info), names.create)) return false;

  // Freed only after the image has been replaced, since the old image was bound to this memory.
  memory_.Reset();
  VkMemoryRequirements needs;
  vkGetImageMemoryRequirements(device, image_, &needs);
  VkResult result = Allocate(device, needs, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, memory_);
  if (result == VK_SUCCESS) result = vkBindImageMemory(device, image_, memory_, 0);
  if (!device.CheckVk(result, names.allocate)) return false;

  // Vulkan allows no view of an image that has transfer uses alone.
  if ((usage & (VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_STORAGE_BIT)) != 0) {
    const VkImageViewCreateInfo view{.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO,
                                     .image = image_,
                                     .viewType = VK_IMAGE_VIEW_TYPE_2D,
                                     .format = format,
                                     .subresourceRange = kWholeImage};
    if (!device.CheckVk(view_.Create(device, vkCreateImageView, view), names.finish)) return false;
  }
  size_ = size;
  return true;
}

// Goes from the dependent to what it depends on: the view needs the image, and the image needs its
// memory.
void DeviceImage::Release() {
  size_ = {};
  view_.Reset();
  image_.Reset();
  memory_.Reset();
}

void StagingBuffer::Release() {
  bytes_ = {};
  buffer_.Reset();
  memory_.Reset();
}

// The size must not be zero, which Vulkan does not allow for a buffer.
bool StagingBuffer::Create(DisplayDevice& device, const ResourceNames& names, size_t size) {
  bytes_ = {};
  const VkBufferCreateInfo info{.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO,
                                .size = size,
                                .usage = VK_BUFFER_USAGE_TRANSFER_SRC_BIT};
  if (!device.CheckVk(buffer_.Create(device, vkCreateBuffer, info), names.create)) return false;

  memory_.Reset();
  VkMemoryRequirements needs;
  vkGetBufferMemoryRequirements(device, buffer_, &needs);
  // Coherent memory lets the GPU see what the CPU wrote before the submission without an explicit
  // flush.
  VkResult result =
      Allocate(device, needs,
               VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, memory_);
  if (result == VK_SUCCESS) result = vkBindBufferMemory(device, buffer_, memory_, 0);
  if (!device.CheckVk(result, names.allocate)) return false;

  void* mapping = nullptr;
  if (!device.CheckVk(vkMapMemory(device, memory_, 0, size, 0, &mapping), names.finish)) {
    return false;
  }
  // The span has the size asked for, though the allocation may be larger. Nothing unmaps it
  // explicitly, as freeing the memory ends the mapping.
  bytes_ = {static_cast<u8*>(mapping), size};
  return true;
}

// Work in the stages of `from` finishes before the stages of `to` begin, and its writes become
// visible to them. The layout in `from` must be the image's real one or undefined, and undefined
// gives up the contents.
void Transition(VkCommandBuffer commands, VkImage image, const ImageUse& from, const ImageUse& to) {
  const VkImageMemoryBarrier barrier{.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER,
                                     .srcAccessMask = from.access,
                                     .dstAccessMask = to.access,
                                     .oldLayout = from.layout,
                                     .newLayout = to.layout,
                                     .srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
                                     .dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
                                     .image = image,
                                     .subresourceRange = kWholeImage};
  vkCmdPipelineBarrier(commands, from.stages, to.stages, 0, 0, nullptr, 0, nullptr, 1, &barrier);
}

// How the owner last used the image is not known here, so the barrier waits for all commands and
// all memory accesses. The layout must be the one the image is in now.
BorrowedImage::BorrowedImage(VkCommandBuffer commands, VkImage image, u32 layout)
    : commands_(commands),
      image_(image),
      owners_use_{static_cast<VkImageLayout>(layout),
                  VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT,
                  VK_PIPELINE_STAGE_ALL_COMMANDS_BIT} {
  Transition(commands_, image_, owners_use_, image_use::kCopyFrom);
}

// Records a command, so the command buffer must still be recording when this object goes out of
// scope.
BorrowedImage::~BorrowedImage() {
  Transition(commands_, image_, image_use::kCopyFrom, owners_use_);
}

void ClearImage(VkCommandBuffer commands, VkImage image) {
  // All four channels are zero, alpha included.
  const VkClearColorValue black{};
  vkCmdClearColorImage(commands, image, image_use::kCopyTo.layout, &black, 1, &kWholeImage);
}

// Scales the whole source to fill the rectangle and converts between formats where needed. The
// right and bottom corners are exclusive.
void BlitImage(VkCommandBuffer commands, SourceImage source, VkImage target, Rect rect,
               VkFilter filter) {
  const VkImageBlit region{kFirstLevel,
                           {{0, 0, 0}, {source.size.width, source.size.height, 1}},
                           kFirstLevel,
                           {{rect.left, rect.top, 0}, {rect.right(), rect.bottom(), 1}}};
  vkCmdBlitImage(commands, source.image, image_use::kCopyFrom.layout, target,
                 image_use::kCopyTo.layout, 1, &region, filter);
}

// Copies texel for texel from corner to corner, without scaling, so the target must be at least as
// large as the source.
void CopyImage(VkCommandBuffer commands, SourceImage source, VkImage target) {
  const VkImageCopy region{kFirstLevel, {}, kFirstLevel, {}, ToExtent(source.size)};
  vkCmdCopyImage(commands, source.image, image_use::kCopyFrom.layout, target,
                 image_use::kCopyTo.layout, 1, &region);
}

// The row length counts texels and not bytes, and may exceed the rectangle's width. For a
// rectangle 100 wide in rows of 640, each row starts 640 texels after the last, and the offset
// selects the first texel.
VkBufferImageCopy BufferRegion(size_t offset, i32 row_texels, Rect rect) {
  return {.bufferOffset = offset,
          .bufferRowLength = static_cast<u32>(row_texels),
          .imageSubresource = kFirstLevel,
          .imageOffset = {rect.left, rect.top, 0},
          .imageExtent = ToExtent(rect.size())};
}

// Rows in the buffer must follow each other without padding, since the row length is the image's
// width.
void UploadImage(VkCommandBuffer commands, VkBuffer buffer, size_t offset, const DeviceImage& image,
                 const ImageUse& next) {
  const Size size = image.size();
  const VkBufferImageCopy region =
      BufferRegion(offset, size.width, {0, 0, size.width, size.height});
  Transition(commands, image, image_use::kDiscarded, image_use::kCopyTo);
  vkCmdCopyBufferToImage(commands, buffer, image, image_use::kCopyTo.layout, 1, &region);
  Transition(commands, image, image_use::kCopyTo, next);
}

void CopyPicture(VkCommandBuffer commands, SourceImage source, const DeviceImage& image,
                 const ImageUse& next) {
  Transition(commands, image, image_use::kDiscarded, image_use::kCopyTo);
  // A blit and not a copy, because the formats may differ. Source and target rectangles have the
  // same size, so nearest filtering takes each texel unchanged in place. The image must be at
  // least as large as the source.
  BlitImage(commands, source, image, {0, 0, source.size.width, source.size.height},
            VK_FILTER_NEAREST);
  Transition(commands, image, image_use::kCopyTo, next);
}

}  // namespace ps2gpu
