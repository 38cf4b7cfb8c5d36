// Pixels from the CPU into images, by way of the upload ring.
#pragma once

#include "gpu/vulkan/context.h"

namespace ps2gpu::vulkan {

// Tightly packed rows from a buffer into `part` of one level. The image stays a copy's destination.
void CopyToImage(VkCommandBuffer commands, VkBuffer buffer, u64 offset, GpuImage& image, u32 level,
                 const Rect& part);

// Fills level 0 of an RGBA8 image and makes it ready to be sampled. False, after a report, when the
// ring has no room.
bool UploadImagePixels(Context& context, GpuImage& image, const u32* pixels);

}  // namespace ps2gpu::vulkan
