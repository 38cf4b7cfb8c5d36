// The display's images and staging buffers, and the transfer commands between them.
#pragma once

#include <volk.h>

#include <cstddef>
#include <span>

#include "base/types.h"
#include "gpu/display/picture.h"
#include "gpu/display/vulkan/display_device.h"
#include "gpu/vulkan/device/handles.h"

namespace ps2gpu {

// What each step of making a resource is called when it fails.
struct ResourceNames {
  const char* create;
  const char* allocate;
  const char* finish;  // The image's view, or the buffer's mapping.
};

class DeviceImage {
 public:
  // It has a view if shaders may use it. The GPU must be done with the image that it replaces.
  bool Create(DisplayDevice& device, const ResourceNames& names, VkFormat format, Size size,
              VkImageUsageFlags usage);
  // The GPU must be done with it.
  void Release();

  operator VkImage() const { return image_; }
  VkImageView view() const { return view_; }
  // Empty unless Create succeeded.
  Size size() const { return size_; }

 private:
  OwnedMemory memory_;
  OwnedImage image_;
  OwnedImageView view_;
  Size size_;
};

// Mapped for its whole life.
class StagingBuffer {
 public:
  bool Create(DisplayDevice& device, const ResourceNames& names, size_t size);
  // The GPU must be done with it.
  void Release();

  operator VkBuffer() const { return buffer_; }
  // Empty unless Create succeeded.
  std::span<u8> bytes() const { return bytes_; }

 private:
  OwnedMemory memory_;
  OwnedBuffer buffer_;
  std::span<u8> bytes_;
};

// One side of a barrier.
struct ImageUse {
  VkImageLayout layout;
  VkAccessFlags access;
  VkPipelineStageFlags stages;
};

namespace image_use {

// The contents do not matter, but an earlier frame may still be at work on them.
inline constexpr ImageUse kDiscarded{
    VK_IMAGE_LAYOUT_UNDEFINED, VK_ACCESS_TRANSFER_WRITE_BIT | VK_ACCESS_SHADER_WRITE_BIT,
    VK_PIPELINE_STAGE_TRANSFER_BIT | VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT};
inline constexpr ImageUse kCopyFrom{VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                                    VK_ACCESS_TRANSFER_READ_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT};
inline constexpr ImageUse kCopyTo{VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                                  VK_ACCESS_TRANSFER_WRITE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT};
inline constexpr ImageUse kSampled{VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
                                   VK_ACCESS_SHADER_READ_BIT, VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT};
inline constexpr ImageUse kStored{VK_IMAGE_LAYOUT_GENERAL, VK_ACCESS_SHADER_WRITE_BIT,
                                  VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT};
inline constexpr ImageUse kPresented{VK_IMAGE_LAYOUT_PRESENT_SRC_KHR, 0,
                                     VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT};

}  // namespace image_use

void Transition(VkCommandBuffer commands, VkImage image, const ImageUse& from, const ImageUse& to);

// A picture on the GPU, ready to be copied from.
struct SourceImage {
  VkImage image;
  Size size;
};

// An image of the GS renderer, which is a source while this object lasts and then the renderer's.
class BorrowedImage {
 public:
  BorrowedImage(VkCommandBuffer commands, VkImage image, u32 layout);
  BorrowedImage(const BorrowedImage&) = delete;
  BorrowedImage& operator=(const BorrowedImage&) = delete;
  ~BorrowedImage();

 private:
  VkCommandBuffer commands_;
  VkImage image_;
  ImageUse owners_use_;
};

// These three write into an image that is in kCopyTo.
void ClearImage(VkCommandBuffer commands, VkImage image);
void BlitImage(VkCommandBuffer commands, SourceImage source, VkImage target, Rect rect,
               VkFilter filter);
// Between images of one format.
void CopyImage(VkCommandBuffer commands, SourceImage source, VkImage target);

// A copy region for `rect` of an image, from rows of `row_texels` that begin at `offset`.
VkBufferImageCopy BufferRegion(size_t offset, i32 row_texels, Rect rect);

// These two replace the whole image and leave it ready for `next`.
void UploadImage(VkCommandBuffer commands, VkBuffer buffer, size_t offset, const DeviceImage& image,
                 const ImageUse& next);
void CopyPicture(VkCommandBuffer commands, SourceImage source, const DeviceImage& image,
                 const ImageUse& next);

}  // namespace ps2gpu
