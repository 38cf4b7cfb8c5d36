// Begins and ends render passes, by dynamic rendering or, on devices without it, with render pass
// and framebuffer objects. Every pass has a depth-stencil attachment; colour is optional.
#pragma once

#include <map>
#include <optional>
#include <utility>

#include "gpu/vulkan/resources/gpu_image.h"

namespace ps2gpu::vulkan {

struct AttachmentOps {
  VkAttachmentLoadOp colour_load = VK_ATTACHMENT_LOAD_OP_LOAD;
  VkAttachmentLoadOp depth_load = VK_ATTACHMENT_LOAD_OP_LOAD;
  VkAttachmentLoadOp stencil_load = VK_ATTACHMENT_LOAD_OP_LOAD;  // Cleared only when multisampled.
  VkAttachmentStoreOp depth_stencil_store = VK_ATTACHMENT_STORE_OP_STORE;

  auto operator<=>(const AttachmentOps&) const = default;
};

// The images are in their attachment layouts.
struct PassDescription {
  const GpuImage* colour = nullptr;
  const GpuImage* depth = nullptr;
  Rect area;
  AttachmentOps ops;
  bool multisampled = false;  // Draws into the images' companions and resolves into the images.
  bool secondary = false;     // Its contents are a secondary command buffer.
};

// The part of the asked area that every attachment has; never empty.
Rect CutPassArea(const PassDescription& pass);

class RenderPasses {
 public:
  explicit RenderPasses(VkDevice device);

  // What pipelines and secondary buffers are made for; null with dynamic rendering. Any thread.
  VkRenderPass Compatible(bool has_colour) const { return has_colour ? with_colour_ : depth_only_; }

  // The area of the pass, or nothing, after a report, when it could not be begun.
  std::optional<Rect> BeginPass(VkCommandBuffer commands, const PassDescription& pass);
  void FinishPass(VkCommandBuffer commands) const;

  // Destroys the framebuffers that have the image as an attachment. The GPU must be done with them.
  void ForgetFramebuffers(const GpuImage& image);

 private:
  using OwnedRenderPass = Owned<VkRenderPass, &vkDestroyRenderPass>;
  using OwnedFramebuffer = Owned<VkFramebuffer, &vkDestroyFramebuffer>;

  VkRenderPass GetRenderPass(bool has_colour, const AttachmentOps& ops);
  VkFramebuffer GetFramebuffer(const PassDescription& pass);
  bool BeginPassObject(VkCommandBuffer commands, const PassDescription& pass, Rect area);

  VkDevice device_;
  std::map<std::pair<bool, AttachmentOps>, OwnedRenderPass> passes_;
  std::map<std::pair<const GpuImage*, const GpuImage*>, OwnedFramebuffer> framebuffers_;
  VkRenderPass depth_only_ = VK_NULL_HANDLE;
  VkRenderPass with_colour_ = VK_NULL_HANDLE;
};

// The viewport over a whole image, and a scissor.
void SetViewport(VkCommandBuffer commands, const GpuImage& image);
void SetScissor(VkCommandBuffer commands, const Rect& scissor);

}  // namespace ps2gpu::vulkan
