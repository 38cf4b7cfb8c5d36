/*
 * Marks pixels by drawing into the stencil alone, with the colour target bound as a texture. One
 * pipeline serves two full-screen draws: the first zeroes the alpha bit over the area and the
 * second sets it where the shader keeps the pixel. Only a push constant and the stencil reference
 * differ between them.
 */
#include "gpu/vulkan/draw/date_setup.h"

#include "embedded/DateFrag.h"
#include "gpu/vulkan/recording/barriers.h"

namespace ps2gpu::vulkan {
namespace {

// DATM is a single bit, so 2 cannot be mistaken for either of its values.
constexpr u32 kEveryPixel = 2;  // In place of DATM.

}  // namespace

DateSetup::DateSetup(Context& context)
    : context_(context),
      layout_(context.maker.Layout({context.bindings.texture.layout()},
                                   {{VK_SHADER_STAGE_FRAGMENT_BIT, 0, sizeof(u32)}})),
      pipeline_(
          context.maker.FullScreen({.layout = layout_,
                                    .stencil = VkStencilOpState{.passOp = VK_STENCIL_OP_REPLACE,
                                                                .compareOp = VK_COMPARE_OP_ALWAYS,
                                                                .writeMask = kStencilAlphaBit},
                                    .more_dynamic_states = {VK_DYNAMIC_STATE_STENCIL_REFERENCE}},
                                   embedded::DateFrag())) {}

// Call this outside a pass. It leaves the target in the sampled layout, even when no pass could
// begin and nothing was marked.
void DateSetup::MarkPassingPixels(GpuImage& target, VkDescriptorSet target_set, GpuImage& depth,
                                  Rect area, u32 datm) {
  const VkCommandBuffer commands = context_.recorder.Commands();
  const DebugLabel label(commands, "DATE setup of %p", static_cast<void*>(VkImage{target.image}));
  TransitionImage(commands, target, use::kSampled);
  TransitionImage(commands, depth, use::kDepthAttachment);
  const auto pass_area = context_.passes.BeginPass(commands, {.depth = &depth, .area = area});
  if (!pass_area) return;

  vkCmdBindPipeline(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline_);
  vkCmdBindDescriptorSets(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, layout_, 0, 1, &target_set, 0,
                          nullptr);
  SetViewport(commands, target);
  SetScissor(commands, *pass_area);
  // Three vertices cover the whole viewport, and the scissor cuts them to the area.
  const auto mark = [&](u32 pixels, u32 bit) {
    vkCmdPushConstants(commands, layout_, VK_SHADER_STAGE_FRAGMENT_BIT, 0, sizeof pixels, &pixels);
    vkCmdSetStencilReference(commands, VK_STENCIL_FACE_FRONT_AND_BACK, bit);
    vkCmdDraw(commands, 3, 1, 0, 0);
  };
  // Zeroing has to come first, or it would erase the marks.
  mark(kEveryPixel, 0);  // A clear would also take the stencil's other bit.
  mark(datm, kStencilAlphaBit);
  context_.recorder.MarkGpuZone(GpuZone::kDate);
  context_.passes.FinishPass(commands);
}

}  // namespace ps2gpu::vulkan
