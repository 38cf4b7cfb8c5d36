// Every part of the Vulkan GS renderer, in the order in which they are made. Each knows only parts
// above it.
#pragma once

#include <memory>

#include "gpu/vulkan/draw/draw_batcher.h"
#include "gpu/vulkan/memory/shuffler.h"
#include "gpu/vulkan/memory/swizzler.h"
#include "gpu/vulkan/meshes/mesh_store.h"
#include "gpu/vulkan/textures/texture_decoder.h"

namespace ps2gpu::vulkan {

struct RendererParts {
  // Throws SetupError.
  RendererParts(VulkanGpu& gpu, const RendererOptions& options);

  Context context;
  Stopwatch start_time;
  std::unique_ptr<DrawPipelines> pipelines;
  std::unique_ptr<DateSetup> date;
  std::unique_ptr<GsMemory> memory;
  std::unique_ptr<Swizzler> swizzler;
  Targets targets{context};
  Multisampling multisampling{context};
  Replacements replacements{context};
  TextureCache textures{context, replacements};
  std::unique_ptr<TextureDecoder> decoder;
  std::unique_ptr<Shuffler> shuffler;     // May be null.
  std::unique_ptr<EffectPasses> effects;  // May be null.
  std::unique_ptr<MeshStore> meshes;
  std::unique_ptr<DrawTextures> draw_textures;
  std::unique_ptr<BatchRecorder> batch_recorder;
  std::unique_ptr<DrawBatcher> batcher;

 private:
  // No part may go while the GPU uses it, also when a later one could not be made.
  struct FinishFirst {
    Recorder& recorder;
    ~FinishFirst() { recorder.WaitUntilIdle(); }
  };

  void LogStartStep(const char* step) const;

  FinishFirst finish_first_{context.recorder};
};

}  // namespace ps2gpu::vulkan
