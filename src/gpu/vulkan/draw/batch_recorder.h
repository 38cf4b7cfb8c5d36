// Turns a batch into GPU commands: finds its images, keeps or changes the open pass, and records
// each step of its plan with the pipeline that the step needs.
#pragma once

#include "gpu/vulkan/draw/bound_state.h"
#include "gpu/vulkan/draw/date_setup.h"
#include "gpu/vulkan/draw/draw_textures.h"
#include "gpu/vulkan/draw/multisampling.h"
#include "gpu/vulkan/memory/gs_memory.h"
#include "gpu/vulkan/pipelines/draw_pipelines.h"

namespace ps2gpu::vulkan {

class BatchRecorder {
 public:
  struct Helpers {
    Targets& targets;
    DrawPipelines& pipelines;
    DrawTextures& textures;
    DateSetup& date;
    Multisampling& multisampling;
    const GsMemory& memory;
  };

  BatchRecorder(Context& context, const Helpers& helpers);

  void Record(const Batch& batch);

 private:
  // A batch with everything found that it draws with.
  struct Job {
    const Batch& batch;
    GpuImage& target;
    GpuImage& depth;
    BatchTextures textures;
    Rect area;     // In texels: what both attachments have,
    Rect scissor;  // and the part of it that the batch may touch.
    bool multisampled = false;
    VertexStreams streams;
    u32 first_vertex = 0;
  };

  bool UploadVertices(Job& job);
  DrawPass* PassFor(const Job& job);
  std::optional<PassEnd> ReasonToEnd(const DrawPass& pass, const Job& job) const;
  void PrepareImages(const Job& job);
  PipelineStates StatesOf(const Job& job);
  void Bind(const Job& job);
  void DrawSteps(const Job& job, DrawPass& pass, PipelineStates states);
  void Issue(const Job& job, VkCommandBuffer commands) const;

  Context& context_;
  const Helpers helpers_;
  GpuBuffer no_clamp_;  // One ClampRect, for all vertices of a batch without any.
  BoundState bound_;
  bool stencil_marker_ = false;
};

}  // namespace ps2gpu::vulkan
