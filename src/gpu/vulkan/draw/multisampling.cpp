/*
 * Keeps multisampled companions for a target and its depth buffer, and refills them with a
 * full-screen draw where they lag behind the single-sampled images. The loader holds the pipelines
 * and descriptor sets of that draw and exists only while more than one sample is in use. MsaaReady
 * has to succeed before PrepareAttachments, which uses both companions unchecked. Each image's
 * companion_current is the rectangle in which its companion is up to date, and it decides what is
 * loaded.
 */
#include "gpu/vulkan/draw/multisampling.h"

#include <bit>

#include "embedded/MultisampleLoadFrag.h"
#include "gpu/vulkan/failure.h"
#include "gpu/vulkan/recording/barriers.h"

namespace ps2gpu::vulkan {
namespace {

// Smaller targets are scratch textures, whose edges nobody sees.
constexpr u32 kSmallestWidth = 256;
constexpr u32 kSmallestHeight = 192;

// A partial overlap counts as behind, and the whole area is then loaded again.
bool IsBehind(const GpuImage& image, const Rect& area) {
  return !image.companion_current.Contains(area);
}

}  // namespace

Multisampling::Loader::Loader(Context& context, u32 samples)
    : samples(samples), layout(context.maker.Layout({context.bindings.texture.layout()}, {})) {
  // The depth test is on in all three pipelines because Vulkan writes no depth without it. They
  // differ only in what they write, so a companion that is current is left alone.
  const auto make = [&](VkColorComponentFlags channels, bool depth_write) {
    return context.maker.FullScreen(
        {.layout = layout,
         .samples = samples,
         .depth_test = true,
         .depth_write = depth_write,
         .colour = VkPipelineColorBlendAttachmentState{.colorWriteMask = channels}},
        embedded::MultisampleLoadFrag());
  };
  both = make(kAllChannels, true);
  colour_only = make(kAllChannels, false);
  depth_only = make(0, true);
}

std::optional<u32> Multisampling::TakeRequestedSamples() {
  u32 count = GetGpuSettings().msaa_samples;
  // The setting is remembered even when nothing is returned, so a count that has to be lowered is
  // worked out once and not on every call.
  if (std::exchange(requested_, count) == count) return std::nullopt;
  if (context_.options.defer_passes || ActiveRenderPath == VulkanRenderPath::kRenderPasses) {
    return std::nullopt;
  }
  const VkPhysicalDeviceLimits& limits = context_.gpu.properties().limits;
  // All three kinds of attachment must support the count. It is halved until it is a supported
  // power of two: 8 becomes 4 where 4 is the highest, and 6 goes through 3 to 1.
  const u32 supported = limits.framebufferColorSampleCounts & limits.framebufferDepthSampleCounts &
                        limits.framebufferStencilSampleCounts;
  while (count > 1 && !(std::has_single_bit(count) && (supported & count))) count /= 2;
  return count == samples() ? std::nullopt : std::optional(count);
}

void Multisampling::SetSamples(u32 count) {
  // If the new loader fails, this one is already gone, so samples() reports 1 and MsaaReady
  // refuses.
  loader_.reset();
  try {
    if (count > 1) loader_ = std::make_unique<Loader>(context_, count);
  } catch (const SetupError&) {
    ps2host::Log("[ps2gpu] MSAA: its expansion did not load - off");
  }
  ps2host::Log("[ps2gpu] MSAA: %ux", samples());
}

void Multisampling::ForgetImage(const GpuImage& image) {
  if (!loader_) return;
  // Sets are keyed by address. One left behind would be found again by a new image at the same
  // address.
  std::erase_if(loader_->sets, [&](const auto& entry) {
    return entry.first.first == &image || entry.first.second == &image;
  });
}

bool Multisampling::MsaaReady(GpuImage& target, GpuImage& depth) {
  // One short side is enough to refuse: 640x128 fails on its height.
  if (!loader_ || target.width < kSmallestWidth || target.height < kSmallestHeight) return false;
  if (target.companion_failed || depth.companion_failed) return false;
  return EnsureMsaaImage(target, VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT) &&
         EnsureMsaaImage(depth, VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT);
}

bool Multisampling::EnsureMsaaImage(GpuImage& image, VkImageUsageFlags usage) {
  if (image.companion) return true;
  // The companion copies the image's own description and differs only in usage and sample count.
  ImageDescription description = image;
  description.usage = usage;
  description.samples = samples();
  image.companion = context_.images.CreateImage(description);
  image.companion_current = {};
  // The failure is remembered on the image, so MsaaReady does not try to create it again for every
  // draw.
  image.companion_failed = !image.companion;

  static LogLimit limit(3);
  if (image.companion_failed && limit.Take()) {
    ps2host::Log("[ps2gpu] MSAA: no %ux%u multisampled image", image.Extent().width,
                 image.Extent().height);
  }
  return !image.companion_failed;
}

void Multisampling::PrepareAttachments(GpuImage& target, GpuImage& depth, const Rect& area) {
  if (IsBehind(target, area) || IsBehind(depth, area)) {
    // An undefined layout means the depth companion was never used, so its stencil holds nothing
    // yet. This is read before Load moves the companion to another layout.
    Load(target, depth, area, depth.companion->last_use.layout == VK_IMAGE_LAYOUT_UNDEFINED);
  }
  const VkCommandBuffer commands = context_.recorder.Commands();
  for (GpuImage* image : {&target, &depth}) {
    const ImageUse& use = image == &target ? use::kColourAttachment : use::kDepthAttachment;
    // An image that was behind is now current in this area only, while one that was not keeps its
    // larger rectangle. The value is taken before the transitions and stored after them.
    const Rect current = IsBehind(*image, area) ? area : image->companion_current;
    TransitionImage(commands, *image->companion, use);
    TransitionImage(commands, *image, use);
    image->companion_current = current;  // The pass writes both alike.
  }
}

VkDescriptorSet Multisampling::LoadSet(const GpuImage& target, const GpuImage& depth) {
  DescriptorSet& set = loader_->sets[{&target, &depth}];
  // A failed allocation leaves an empty entry, which the next call tries to fill again.
  if (!set) {
    const VkSampler sampler = context_.bindings.Sampler(kNearestClamped);
    set = context_.bindings.texture.Allocate(
        {Descriptor::Sampled(target.view, sampler, use::kSampled.layout),
         Descriptor::Sampled(depth.depth_view, sampler, use::kSampledDepth.layout)});
  }
  return set.get();
}

void Multisampling::Load(GpuImage& target, GpuImage& depth, const Rect& area, bool stencil_is_new) {
  const VkDescriptorSet set = LoadSet(target, depth);
  if (!set) return ReportDropped("a multisample load", "descriptor set");
  const bool load_colour = IsBehind(target, area);
  const bool load_depth = IsBehind(depth, area);

  const VkCommandBuffer commands = context_.recorder.Commands();
  TransitionImage(commands, target, use::kSampled);
  TransitionImage(commands, depth, use::kSampledDepth);
  TransitionImage(commands, *target.companion, use::kColourAttachment);
  TransitionImage(commands, *depth.companion, use::kDepthAttachment);
  PassDescription pass{target.companion.get(), depth.companion.get(), area};
  // The draw overwrites every pixel of the area, so the old colour need not be read.
  if (load_colour) pass.ops.colour_load = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
  if (stencil_is_new) pass.ops.stencil_load = VK_ATTACHMENT_LOAD_OP_CLEAR;
  if (!context_.passes.BeginPass(commands, pass)) return;

  // The caller has found at least one of the two behind, so if depth is current, colour is what
  // needs loading.
  const OwnedPipeline& pipeline = !load_depth    ? loader_->colour_only
                                  : !load_colour ? loader_->depth_only
                                                 : loader_->both;
  vkCmdBindPipeline(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline);
  vkCmdBindDescriptorSets(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, loader_->layout, 0, 1, &set, 0,
                          nullptr);
  SetViewport(commands, target);
  // The triangle covers the whole target, and the scissor keeps it to the area being loaded.
  SetScissor(commands, area);
  vkCmdDraw(commands, 3, 1, 0, 0);
  context_.passes.FinishPass(commands);
  GetGpuWorkCounters().multisample_loads.Add();
}

}  // namespace ps2gpu::vulkan
