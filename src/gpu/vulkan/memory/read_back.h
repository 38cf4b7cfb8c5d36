// Brings what the GPU holds to the CPU. Every function waits until the GPU has finished all work,
// and fails when it has not: a buffer that the GPU never filled is not handed out.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "gpu/vulkan/context.h"

namespace ps2gpu::vulkan {

// `copy` records the commands that fill a buffer of `bytes`. `reason` names the wait.
std::optional<GpuBuffer> ReadBack(Context& context, u64 bytes, const char* reason,
                                  const std::function<void(VkCommandBuffer, VkBuffer)>& copy);

// The middle texel of each block of `step` by `step` texels of level 0.
bool ReadImage(Context& context, GpuImage& image, u32 step, const char* reason,
               std::vector<u32>& texels);

}  // namespace ps2gpu::vulkan
