/*
 * Builds the renderer's parts from the bottom up, handing each one references to what already
 * exists. The members that the header initialises in place, such as targets and textures, are
 * ready before this constructor's body runs. The order of the lines matters, because later ones
 * dereference pointers that earlier ones set.
 */
#include "gpu/vulkan/renderer_parts.h"

#include "gpu/vulkan/failure.h"

namespace ps2gpu::vulkan {

RendererParts::RendererParts(VulkanGpu& gpu, const RendererOptions& options)
    : context(gpu, options) {
  pipelines = std::make_unique<DrawPipelines>(context);
  LogStartStep("the first pipeline");
  date = std::make_unique<DateSetup>(context);
  LogStartStep("DATE's");

  memory = std::make_unique<GsMemory>(context);
  swizzler = std::make_unique<Swizzler>(context, *memory);
  decoder = std::make_unique<TextureDecoder>(context, *memory, textures);
  shuffler = Optional<Shuffler>("channel shuffles", context, targets);
  effects = Optional<EffectPasses>("post effects", context, targets);
  LogStartStep("the memory's (compute)");

  meshes = std::make_unique<MeshStore>(context, pipelines->shaders());
  draw_textures = std::make_unique<DrawTextures>(context, targets, textures, effects.get());
  batch_recorder = std::make_unique<BatchRecorder>(
      context,
      BatchRecorder::Helpers{targets, *pipelines, *draw_textures, *date, multisampling, *memory});
  batcher = std::make_unique<DrawBatcher>(context.support, targets, textures, *batch_recorder);
}

// start_time is declared after context, so the logged times leave out the making of the context.
void RendererParts::LogStartStep(const char* step) const {
  if (context.options.pipeline_log) {
    ps2host::Log("[gpu] start: %s after %.0f ms", step, start_time.Milliseconds());
  }
}

}  // namespace ps2gpu::vulkan
