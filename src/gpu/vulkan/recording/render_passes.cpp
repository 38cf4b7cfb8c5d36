/*
 * Turns a PassDescription into a begun render pass on one of two paths, chosen by a single setting
 * that beginning and finishing both consult. The dynamic path describes the attachments afresh
 * each time, while the object path looks up a render pass by its operations and a framebuffer by
 * its images, creating them on first use. Both begin with the area that CutPassArea allows.
 * Neither changes an image's layout, so callers must have put the attachments in their attachment
 * layouts beforehand.
 */
#include "gpu/vulkan/recording/render_passes.h"

#include <vector>

#include "gpu/vulkan/failure.h"
#include "gpu/vulkan/recording/barriers.h"
#include "gpu/work_counters.h"

namespace ps2gpu::vulkan {
namespace {

bool UsesPassObjects() { return ActiveRenderPath == VulkanRenderPath::kRenderPasses; }

// Depth must not be null. A 640x512 colour image with a 640x448 depth image gives 640x448.
Rect SmallestAttachment(const PassDescription& pass) {
  const Rect depth = pass.depth->Texels();
  return pass.colour ? depth.Intersection(pass.colour->Texels()) : depth;
}

VkRenderingAttachmentInfo DescribeAttachment(const GpuImage& image, bool multisampled,
                                             VkAttachmentLoadOp load, VkAttachmentStoreOp store) {
  const bool depth = image.format == kDepthFormat;
  const VkImageLayout layout = (depth ? use::kDepthAttachment : use::kColourAttachment).layout;
  VkRenderingAttachmentInfo info{.sType = VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO,
                                 .imageView = image.view,
                                 .imageLayout = layout,
                                 .loadOp = load,
                                 .storeOp = store};
  // Drawing goes to the companion, and the image itself becomes the resolve target at the end of
  // the pass. The store op then applies to the companion. Depth takes sample zero because the
  // stencil attachment copies this description, and stencil values cannot be averaged.
  if (multisampled) {
    info.imageView = image.companion->view;
    info.resolveMode = depth ? VK_RESOLVE_MODE_SAMPLE_ZERO_BIT : VK_RESOLVE_MODE_AVERAGE_BIT;
    info.resolveImageView = image.view;
    info.resolveImageLayout = layout;
  }
  return info;
}

void BeginRendering(VkCommandBuffer commands, const PassDescription& pass, Rect area) {
  const AttachmentOps& ops = pass.ops;
  const VkRenderingAttachmentInfo depth =
      DescribeAttachment(*pass.depth, pass.multisampled, ops.depth_load, ops.depth_stencil_store);
  // Vulkan wants depth and stencil to name the same view when both are given, so only the load op
  // differs.
  VkRenderingAttachmentInfo stencil = depth;
  stencil.loadOp = ops.stencil_load;
  VkRenderingAttachmentInfo colour{};
  if (pass.colour) {
    colour = DescribeAttachment(*pass.colour, pass.multisampled, ops.colour_load,
                                VK_ATTACHMENT_STORE_OP_STORE);
  }
  VkRenderingInfo info{.sType = VK_STRUCTURE_TYPE_RENDERING_INFO,
                       .renderArea = area.ToVulkan(),
                       .layerCount = 1,
                       .colorAttachmentCount = pass.colour ? 1u : 0u,
                       .pColorAttachments = &colour,
                       .pDepthAttachment = &depth,
                       .pStencilAttachment = &stencil};
  // With this flag the pass may contain nothing but executed secondary buffers; without it, draws
  // are recorded inline.
  if (pass.secondary) info.flags = VK_RENDERING_CONTENTS_SECONDARY_COMMAND_BUFFERS_BIT;
  vkCmdBeginRendering(commands, &info);
}

}  // namespace

// Vulkan requires the render area to lie inside the attachments. Against a smallest attachment of
// 640x448, columns 600 to 700 become 600 to 640.
Rect CutPassArea(const PassDescription& pass) {
  const Rect smallest = SmallestAttachment(pass);
  const Rect cut = pass.area.Intersection(smallest);
  if (cut != pass.area) {
    GetGpuWorkCounters().passes_cut.Add();
    static LogLimit limit(8);
    if (limit.Take()) {
      ps2host::Log(
          "[ps2gpu] a pass's area cut to its attachments': %ux%u at %d,%d asked, the smallest "
          "attachment %ux%u (%u colour, depth %s)",
          pass.area.Width(), pass.area.Height(), pass.area.x0, pass.area.y0, smallest.Width(),
          smallest.Height(), pass.colour ? 1u : 0u, "yes");
    }
  }
  // An area wholly outside, such as columns 700 to 800 of a 640 wide attachment, leaves nothing.
  // One pixel at the origin stands in for it, since a render area may not be empty.
  return cut.Empty() ? Rect::OfSize(1, 1) : cut;
}

// With dynamic rendering both handles stay null, which Recorder::BeginSecondary takes as the sign
// to inherit formats instead. Otherwise they are made here once and not changed again, and passes_
// owns them.
RenderPasses::RenderPasses(VkDevice device) : device_(device) {
  if (!UsesPassObjects()) return;
  depth_only_ = GetRenderPass(false, {});
  with_colour_ = GetRenderPass(true, {});
  ps2host::Log("[ps2gpu] drawing with render passes (Vulkan 1.2 without dynamic rendering)");
  if (!depth_only_ || !with_colour_) throw SetupError("vkCreateRenderPass failed");
}

std::optional<Rect> RenderPasses::BeginPass(VkCommandBuffer commands, const PassDescription& pass) {
  const Rect area = CutPassArea(pass);
  if (!UsesPassObjects()) {
    BeginRendering(commands, pass, area);
  } else if (!BeginPassObject(commands, pass, area)) {
    ReportDropped("a pass", "framebuffer");
    return std::nullopt;
  }
  return area;
}

void RenderPasses::FinishPass(VkCommandBuffer commands) const {
  (UsesPassObjects() ? vkCmdEndRenderPass : vkCmdEndRendering)(commands);
}

bool RenderPasses::BeginPassObject(VkCommandBuffer commands, const PassDescription& pass,
                                   Rect area) {
  const VkRenderPassBeginInfo info{.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO,
                                   .renderPass = GetRenderPass(pass.colour != nullptr, pass.ops),
                                   .framebuffer = GetFramebuffer(pass),
                                   .renderArea = area.ToVulkan()};
  // Checked before anything is recorded, so a failure leaves the command buffer outside a pass and
  // FinishPass must not follow.
  if (!info.renderPass || !info.framebuffer) return false;
  vkCmdBeginRenderPass(
      commands, &info,
      pass.secondary ? VK_SUBPASS_CONTENTS_SECONDARY_COMMAND_BUFFERS : VK_SUBPASS_CONTENTS_INLINE);
  return true;
}

VkRenderPass RenderPasses::GetRenderPass(bool has_colour, const AttachmentOps& ops) {
  // The lookup inserts an empty entry when there is none. An entry that is still null counts as
  // missing, so a failed creation is tried again on the next request.
  OwnedRenderPass& pass = passes_[{has_colour, ops}];
  if (pass) return pass;

  const VkAttachmentReference colour{0, use::kColourAttachment.layout};
  // Depth is attachment 1 after colour, or 0 on its own. The order of the descriptions below and
  // of the views in GetFramebuffer must agree with this.
  const VkAttachmentReference depth{has_colour ? 1u : 0u, use::kDepthAttachment.layout};
  std::vector<VkAttachmentDescription> attachments;
  if (has_colour) {
    // The initial and final layouts equal the one used in the subpass, so the pass itself makes no
    // transition.
    attachments.push_back({0, kColourFormat, VK_SAMPLE_COUNT_1_BIT, ops.colour_load,
                           VK_ATTACHMENT_STORE_OP_STORE, VK_ATTACHMENT_LOAD_OP_DONT_CARE,
                           VK_ATTACHMENT_STORE_OP_DONT_CARE, colour.layout, colour.layout});
  }
  attachments.push_back({0, kDepthFormat, VK_SAMPLE_COUNT_1_BIT, ops.depth_load,
                         ops.depth_stencil_store, ops.stencil_load, ops.depth_stencil_store,
                         depth.layout, depth.layout});
  const VkSubpassDescription subpass{.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS,
                                     .colorAttachmentCount = has_colour ? 1u : 0u,
                                     .pColorAttachments = &colour,
                                     .pDepthStencilAttachment = &depth};
  const VkRenderPassCreateInfo info{.sType = VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO,
                                    .attachmentCount = static_cast<u32>(attachments.size()),
                                    .pAttachments = attachments.data(),
                                    .subpassCount = 1,
                                    .pSubpasses = &subpass};
  pass.Create(device_, vkCreateRenderPass, info);
  return pass;
}

// The cache is keyed by address. If entries outlived their image, a new image at the same address
// would find a framebuffer holding the old view.
void RenderPasses::ForgetFramebuffers(const GpuImage& image) {
  std::erase_if(framebuffers_, [&](const auto& entry) {
    return entry.first.first == &image || entry.first.second == &image;
  });
}

// One framebuffer per pair of images serves every set of load and store ops, because Vulkan
// ignores those when it decides whether render passes are compatible.
VkFramebuffer RenderPasses::GetFramebuffer(const PassDescription& pass) {
  OwnedFramebuffer& framebuffer = framebuffers_[{pass.colour, pass.depth}];
  if (framebuffer) return framebuffer;

  std::vector<VkImageView> views;
  if (pass.colour) views.push_back(pass.colour->view);
  views.push_back(pass.depth->view);
  // A framebuffer may not exceed any of its attachments. This is the same size that CutPassArea
  // cuts to, so the render area fits in it.
  const Rect size = SmallestAttachment(pass);
  const VkFramebufferCreateInfo info{.sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO,
                                     .renderPass = Compatible(pass.colour != nullptr),
                                     .attachmentCount = static_cast<u32>(views.size()),
                                     .pAttachments = views.data(),
                                     .width = size.Width(),
                                     .height = size.Height(),
                                     .layers = 1};
  framebuffer.Create(device_, vkCreateFramebuffer, info);
  return framebuffer;
}

void SetViewport(VkCommandBuffer commands, const GpuImage& image) {
  const auto [width, height] = image.Extent();
  const VkViewport viewport{0, 0, static_cast<float>(width), static_cast<float>(height), 0, 1};
  vkCmdSetViewport(commands, 0, 1, &viewport);
}

// Vulkan rejects negative scissor offsets, and nothing is cut here, so the caller must pass a
// rectangle already clipped at zero.
void SetScissor(VkCommandBuffer commands, const Rect& scissor) {
  const VkRect2D rect = scissor.ToVulkan();
  vkCmdSetScissor(commands, 0, 1, &rect);
}

}  // namespace ps2gpu::vulkan
