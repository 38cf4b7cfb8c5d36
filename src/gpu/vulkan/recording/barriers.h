// The barriers between pieces of GPU work. None may be recorded inside a render pass.
#pragma once

#include "gpu/vulkan/resources/gpu_image.h"

namespace ps2gpu::vulkan {

namespace use {

inline constexpr VkPipelineStageFlags kShaders =
    VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT | VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT;

inline constexpr ImageUse kCopySource = {VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                                         VK_PIPELINE_STAGE_TRANSFER_BIT,
                                         VK_ACCESS_TRANSFER_READ_BIT};
inline constexpr ImageUse kCopyDestination = {VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                                              VK_PIPELINE_STAGE_TRANSFER_BIT, 0,
                                              VK_ACCESS_TRANSFER_WRITE_BIT};
inline constexpr ImageUse kSampled = {VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, kShaders,
                                      VK_ACCESS_SHADER_READ_BIT};
inline constexpr ImageUse kSampledDepth = {VK_IMAGE_LAYOUT_DEPTH_STENCIL_READ_ONLY_OPTIMAL,
                                           kShaders, VK_ACCESS_SHADER_READ_BIT};
inline constexpr ImageUse kStorage = {VK_IMAGE_LAYOUT_GENERAL, VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT,
                                      VK_ACCESS_SHADER_READ_BIT, VK_ACCESS_SHADER_WRITE_BIT};
inline constexpr ImageUse kColourAttachment = {
    VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT,
    VK_ACCESS_COLOR_ATTACHMENT_READ_BIT, VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT};
// Resolving multisampled depth counts as colour output.
inline constexpr ImageUse kDepthAttachment = {
    VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL,
    VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT | VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT |
        kColourAttachment.stages,
    VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_READ_BIT | kColourAttachment.reads,
    VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT | kColourAttachment.writes};

}  // namespace use

// Orders the image's next use after its last one. Reading it again in the same way costs nothing.
void TransitionImage(VkCommandBuffer commands, GpuImage& image, const ImageUse& next);

// Everything after waits for everything before.
void FullBarrier(VkCommandBuffer commands);
// Between two dispatches.
void ComputeBarrier(VkCommandBuffer commands);
// After a copy whose result the CPU reads.
void HostBarrier(VkCommandBuffer commands);

// Clears every level to zero.
void ClearImage(VkCommandBuffer commands, GpuImage& image);

}  // namespace ps2gpu::vulkan
