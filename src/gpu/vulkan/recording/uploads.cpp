/*
 * Writes pixels into the upload ring and records the copy from there to an image, with the layout
 * transitions before and after it.
 */
#include "gpu/vulkan/recording/uploads.h"

#include "gpu/vulkan/recording/barriers.h"

namespace ps2gpu::vulkan {

void CopyToImage(VkCommandBuffer commands, VkBuffer buffer, u64 offset, GpuImage& image, u32 level,
                 const Rect& part) {
  TransitionImage(commands, image, use::kCopyDestination);
  // Row length and image height stay zero, which tells Vulkan that the rows are packed to the
  // width of the part.
  const VkBufferImageCopy copy{.bufferOffset = offset,
                               .imageSubresource = image.Level(level),
                               .imageOffset = {part.x0, part.y0, 0},
                               .imageExtent = {part.Width(), part.Height(), 1}};
  vkCmdCopyBufferToImage(commands, buffer, image.image, use::kCopyDestination.layout, 1, &copy);
}

bool UploadImagePixels(Context& context, GpuImage& image, const u32* pixels) {
  const std::span all(pixels, image.Texels().Area());
  // The ring is asked before Commands, which would end the open pass, so a failure returns with
  // the image untouched. A 64x32 image reads 2048 values from `pixels`.
  const RingSpace space = context.ring.Upload(std::as_bytes(all), "a texture upload");
  if (!space) return false;
  const VkCommandBuffer commands = context.recorder.Commands();
  CopyToImage(commands, space.buffer, space.offset, image, 0, image.Texels());
  context.recorder.MarkGpuZone(GpuZone::kUploads);
  TransitionImage(commands, image, use::kSampled);
  return true;
}

}  // namespace ps2gpu::vulkan
