// What all parts of the Vulkan GS renderer work with. It is made first and goes last.
//
// Like those parts, it belongs to the thread that drives the renderer, except where one says more.
#pragma once

#include <memory>
#include <utility>

#include "gpu/vulkan/device/vulkan_gpu.h"
#include "gpu/vulkan/draw/draw_rules.h"
#include "gpu/vulkan/pipelines/pipeline_cache.h"
#include "gpu/vulkan/pipelines/pipeline_maker.h"
#include "gpu/vulkan/recording/recorder.h"
#include "gpu/vulkan/recording/render_passes.h"
#include "gpu/vulkan/recording/vertex_ring.h"
#include "gpu/vulkan/renderer_options.h"
#include "gpu/vulkan/resources/bindings.h"
#include "gpu/vulkan/resources/image_factory.h"

namespace ps2gpu::vulkan {

struct Context {
  Context(VulkanGpu& gpu, const RendererOptions& options)
      : gpu(gpu),
        options(options),
        support{.dual_source = gpu.capabilities().dual_source_blend,
                .logic_ops = gpu.capabilities().logic_op && !options.no_logic_op},
        cache(gpu, GetGpuSettings().cache_dir, options.cache_save_interval_ns),
        passes(gpu.device()),
        maker(gpu.device(), cache.handle(), passes),
        bindings(gpu),
        images(gpu, options),
        ring(gpu),
        recorder(gpu, passes, options.defer_passes) {}

  // Keeps the object until the GPU has finished everything recorded so far.
  template <class Object>
  void Retire(Object object) {
    gpu.Retire([kept = std::make_shared<Object>(std::move(object))] {});
  }

  VulkanGpu& gpu;
  const RendererOptions options;
  const DrawSupport support;
  PipelineCache cache;
  RenderPasses passes;
  const PipelineMaker maker;
  Bindings bindings;
  ImageFactory images;
  VertexRing ring;
  Recorder recorder;
};

}  // namespace ps2gpu::vulkan
