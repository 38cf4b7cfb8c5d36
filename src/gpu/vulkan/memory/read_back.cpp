/*
 * Copies GPU data into a new host-readable buffer and stalls the CPU until it has arrived. The
 * caller's callback records the copy; ReadBack then adds the host barrier, submits and waits, and
 * ReadImage builds on it to thin an image out.
 */
#include "gpu/vulkan/memory/read_back.h"

#include "base/bits.h"
#include "gpu/vulkan/failure.h"
#include "gpu/vulkan/recording/barriers.h"

namespace ps2gpu::vulkan {

std::optional<GpuBuffer> ReadBack(Context& context, u64 bytes, const char* reason,
                                  const std::function<void(VkCommandBuffer, VkBuffer)>& copy) {
  std::optional<GpuBuffer> buffer = CreateReadBackBuffer(context.gpu, bytes);
  if (!buffer) {
    ReportDropped(reason, "memory for it");
    return std::nullopt;
  }
  const VkCommandBuffer commands = context.recorder.Commands();
  copy(commands, buffer->buffer);
  context.recorder.MarkGpuZone(GpuZone::kReadBacks);
  HostBarrier(commands);
  // The buffer is let go here, so the caller never sees bytes from an unfinished copy.
  if (!context.recorder.SubmitAndWait(reason)) return std::nullopt;
  return buffer;
}

// The format must have four bytes to a texel. On failure `texels` keeps its old contents.
bool ReadImage(Context& context, GpuImage& image, u32 step, const char* reason,
               std::vector<u32>& texels) {
  const VkExtent2D size = image.Extent();
  const auto read =
      ReadBack(context, image.Texels().Area() * 4, reason, [&](auto commands, auto to) {
        TransitionImage(commands, image, use::kCopySource);
        const VkBufferImageCopy copy{.imageSubresource = image.Level(0),
                                     .imageExtent = {size.width, size.height, 1}};
        vkCmdCopyImageToBuffer(commands, image.image, use::kCopySource.layout, to, 1, &copy);
      });
  if (!read) return false;

  texels.resize(image.Texels().Area() / step / step);
  auto out = texels.begin();
  // With a step of 4, an 8 by 8 image gives rows and columns 2 and 6: four texels, which is 64 / 4
  // / 4.
  for (size_t y = step / 2; y < size.height; y += step) {
    for (size_t x = step / 2; x < size.width; x += step) {
      *out++ = ps2host::LoadUnaligned<u32>(read->mapped + (y * size.width + x) * 4);
    }
  }
  return true;
}

}  // namespace ps2gpu::vulkan
