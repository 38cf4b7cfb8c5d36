/*
 * Copies pixels between GS memory and images, in either direction, with one compute shader for
 * colour and another for writing depth back. Reloading depth is the exception: it is drawn as a
 * full-screen pass into the depth attachment. Describe turns a buffer and a rectangle into the
 * shaders' parameters, ProgramFor chooses the program, and RunSwizzle records the dispatch between
 * full barriers. Colour swizzles of common shape use programs with format, direction and scale
 * fixed as constants; the others fall back on the general program.
 */
#include "gpu/vulkan/memory/swizzler.h"

#include "embedded/DepthFromMemoryFrag.h"
#include "embedded/DepthSwizzleComp.h"
#include "embedded/SwizzleImageComp.h"
#include "gpu/vulkan/failure.h"
#include "gpu/vulkan/recording/barriers.h"

namespace ps2gpu::vulkan {
namespace {

constexpr std::array<u32, 4> kSpecialisedFormats = {0x00, 0x01, 0x02, 0x0A};
constexpr u32 kLargestSpecialisedScale = 4;

template <class Program>
Program MakeColourProgram(const Context& context, std::span<const u32> constants = {}) {
  return {context.maker,
          embedded::SwizzleImageComp(),
          {context.bindings.gs_memory.layout(), context.bindings.storage_image.layout()},
          constants};
}

}  // namespace

// The depth test is on because Vulkan writes no depth while the test is disabled. `reload_layout`
// has to be made before `reload`, which is built from it.
Swizzler::DepthPrograms::DepthPrograms(const Context& context)
    : to_memory(context.maker, embedded::DepthSwizzleComp(),
                {context.bindings.gs_memory.layout(), context.bindings.depth_sampler.layout()}),
      reload_layout(context.maker.Layout({context.bindings.gs_memory.layout()},
                                         {{VK_SHADER_STAGE_FRAGMENT_BIT, 0, sizeof(Params)}})),
      reload(context.maker.FullScreen(
          {.layout = reload_layout, .depth_test = true, .depth_write = true},
          embedded::DepthFromMemoryFrag())) {}

Swizzler::Swizzler(Context& context, const GsMemory& memory)
    : context_(context),
      memory_(memory),
      general_(Essential("the swizzle shader (images) did not load",
                         [&] { return MakeColourProgram<Program>(context); })),
      depth_(Essential("the depth buffer shaders did not load",
                       [&] { return DepthPrograms(context); })) {
  // Specialisations are added one at a time, so those made before a failure stay in use and the
  // general program covers the rest.
  try {
    MakeSpecialisations();
  } catch (const SetupError& cause) {
    ps2host::Log("[ps2gpu] going on without some specialised swizzles: %s", cause.what());
  }
}

// Makes 32 programs: four formats, two directions and scales 1 to 4. The array is both the map's
// key and the shader's constants, so ProgramFor must list its values in the same order.
void Swizzler::MakeSpecialisations() {
  for (const u32 psm : kSpecialisedFormats) {
    for (const u32 to_memory : {0, 1}) {
      for (u32 scale = 1; scale <= kLargestSpecialisedScale; ++scale) {
        const Specialisation constants = {psm, to_memory, scale};
        specialised_.emplace(constants, MakeColourProgram<Program>(context_, constants));
      }
    }
  }
}

// `cols` is the end column, but `rows` is a count. Columns 16 to 48 and rows 8 to 24 give col0 16,
// cols 48, row0 8 and rows 16. Zero rows mark an empty cut. Direction and `keep_colour` stay 0 for
// the caller to set.
Swizzler::Params Swizzler::Describe(const GpuImage& image, const GsBuffer& buffer,
                                    const Rect& part) {
  const Rect cut = part.Intersection(image.Pixels());
  return {.bp = buffer.page * kBlocksPerPage,
          .bw = buffer.width,
          .psm = buffer.psm,
          .cols = static_cast<u32>(cut.x1),
          .rows = cut.Empty() ? 0 : cut.Height(),
          .row0 = static_cast<u32>(cut.y0),
          .scale = image.scale,
          .col0 = static_cast<u32>(cut.x0)};
}

const Swizzler::Program& Swizzler::ProgramFor(const GpuImage& image, const Params& params) const {
  // A depth image gets the write-back program whatever `to_memory` says, so a depth reload must
  // not come through RunSwizzle.
  if (image.format == kDepthFormat) return depth_.to_memory;
  const auto found = specialised_.find({params.psm, params.to_memory, params.scale});
  return found == specialised_.end() ? general_ : found->second;
}

void Swizzler::RunSwizzle(GpuImage& image, const Params& params) {
  if (params.rows == 0) return;
  const VkDescriptorSet set = context_.bindings.ComputeSet(image);
  if (!set) return ReportDropped(params.to_memory ? "a write-back" : "a reload", "descriptor set");

  const VkCommandBuffer commands = context_.recorder.Commands();
  // Taken before the transition and put back for a write-back, which leaves the image's pixels
  // unchanged. After a reload the value that the transition left stands.
  const Rect companion_current = image.companion_current;
  FullBarrier(commands);
  TransitionImage(commands, image,
                  image.format == kDepthFormat ? use::kSampledDepth : use::kStorage);
  if (params.to_memory) image.companion_current = companion_current;  // It is only read.
  // The dispatch is sized in GS pixels, not texels, so it does not grow with the image's scale.
  ProgramFor(image, params)
      .Dispatch(commands, {memory_.set(), set}, params, params.cols - params.col0, params.rows);
  context_.recorder.MarkGpuZone(GpuZone::kSwizzle);
  FullBarrier(commands);
}

void Swizzler::ToMemory(GpuImage& image, const GsBuffer& buffer, const Rect& part) {
  Params params = Describe(image, buffer, part);
  params.to_memory = 1;
  RunSwizzle(image, params);
}

void Swizzler::ReloadTarget(GpuImage& target, const GsBuffer& buffer, const Rect& part,
                            bool keep_detail) {
  Params params = Describe(target, buffer, part);
  params.keep_colour = keep_detail;
  RunSwizzle(target, params);
}

// `area` is in texels, unlike the parameters. If the pass cannot begin, nothing is drawn, though
// the transition is already recorded.
void Swizzler::ReloadDepth(GpuImage& depth, const GsBuffer& buffer, const Rect& part) {
  const Params params = Describe(depth, buffer, part);
  if (params.rows == 0) return;
  const Rect area = part.Intersection(depth.Pixels()).Scaled(depth.scale);
  const VkCommandBuffer commands = context_.recorder.Commands();
  FullBarrier(commands);
  TransitionImage(commands, depth, use::kDepthAttachment);
  if (!context_.passes.BeginPass(commands, {.depth = &depth, .area = area})) return;

  const VkDescriptorSet set = memory_.set();
  vkCmdBindPipeline(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, depth_.reload);
  vkCmdBindDescriptorSets(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, depth_.reload_layout, 0, 1,
                          &set, 0, nullptr);
  vkCmdPushConstants(commands, depth_.reload_layout, VK_SHADER_STAGE_FRAGMENT_BIT, 0, sizeof params,
                     &params);
  SetViewport(commands, depth);
  // The three vertices cover the whole viewport, so the scissor is what confines the reload to
  // `area`.
  SetScissor(commands, area);
  vkCmdDraw(commands, 3, 1, 0, 0);
  // The pass must end before the full barrier, since Vulkan restricts barriers inside one.
  context_.passes.FinishPass(commands);
  context_.recorder.MarkGpuZone(GpuZone::kSwizzle);
  FullBarrier(commands);
}

}  // namespace ps2gpu::vulkan
