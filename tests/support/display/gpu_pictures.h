// Pictures to and from a Vulkan device, for tests of what a display records.
#pragma once

#include <vector>

#include "base/types.h"
#include "gpu/display/vulkan/images.h"
#include "gpu/vulkan/device/vulkan_gpu.h"

namespace test {

ps2gpu::VulkanDeviceHandles HandlesOf(const ps2gpu::VulkanGpu& gpu);

// Submits what has been recorded and answers the texels of an image that is in kCopyFrom.
std::vector<u8> ReadImage(ps2gpu::VulkanGpu& gpu, ps2gpu::SourceImage image, size_t texel_bytes);

}  // namespace test
