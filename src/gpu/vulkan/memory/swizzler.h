// Moves pixels between the GPU's copy of GS local memory and the targets and depth buffers.
#pragma once

#include <map>
#include <memory>

#include "gpu/vulkan/memory/gs_memory.h"

namespace ps2gpu::vulkan {

// A frame or Z buffer in GS memory.
struct GsBuffer {
  u32 page, width, psm;
};

// Each `part` is in GS pixels and is cut to the image.
class Swizzler {
 public:
  Swizzler(Context& context, const GsMemory& memory);

  // A target or a depth buffer. Each pixel is the middle texel of its block.
  void ToMemory(GpuImage& image, const GsBuffer& buffer, const Rect& part);
  // With `keep_detail`, a block whose middle texel has memory's colour takes only the alpha.
  void ReloadTarget(GpuImage& target, const GsBuffer& buffer, const Rect& part, bool keep_detail);
  void ReloadDepth(GpuImage& depth, const GsBuffer& buffer, const Rect& part);

 private:
  struct Params {
    u32 bp, bw, psm, cols, rows, to_memory, row0, scale, keep_colour, col0;
  };
  using Program = ComputeProgram<Params>;
  using Specialisation = std::array<u32, 3>;  // Format, direction and scale.

  struct DepthPrograms {
    explicit DepthPrograms(const Context& context);

    Program to_memory;
    OwnedPipelineLayout reload_layout;
    OwnedPipeline reload;
  };

  static Params Describe(const GpuImage& image, const GsBuffer& buffer, const Rect& part);
  void MakeSpecialisations();
  const Program& ProgramFor(const GpuImage& image, const Params& params) const;
  void RunSwizzle(GpuImage& image, const Params& params);

  Context& context_;
  const GsMemory& memory_;
  Program general_;
  DepthPrograms depth_;
  std::map<Specialisation, Program> specialised_;
};

}  // namespace ps2gpu::vulkan
