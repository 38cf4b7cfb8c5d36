// The built-in texture upscaler. It passes a texture back and forth between two scratch images,
// doubling it once or twice and then halving it for each mip level.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "gpu/memory_records.h"
#include "gpu/vulkan/context.h"
#include "gpu/vulkan/pipelines/compute_program.h"

namespace ps2gpu::vulkan {

struct UpscaledSize {
  u32 factor, width, height, levels;
};

// Nothing when the texture is not to be upscaled, or is too small or too large for it.
std::optional<UpscaledSize> UpscaledSizeOf(const TextureDecode& decode);

class Upscaler {
 public:
  // Throws SetupError.
  explicit Upscaler(Context& context);

  // The image that takes the texture at its own size. Null when there is no memory for it.
  GpuImage* Prepare(const UpscaledSize& size);
  // From that image into every level of `texture`.
  void Upscale(VkCommandBuffer commands, const TextureDecode& decode, GpuImage& texture);

 private:
  struct Params {
    u32 src_w, src_h, dst_w, dst_h, wrap_x, wrap_y;
    float gain;
  };

  struct Scratch {
    std::array<std::unique_ptr<GpuImage>, 2> images;
    std::array<DescriptorSet, 2> sets;  // Each reads the image of its index and writes the other.
  };

  std::optional<Scratch> MakeScratch(u32 width, u32 height);

  Context& context_;
  SetAllocator sets_;
  ComputeProgram<Params> enlarge_;
  ComputeProgram<Params> halve_;
  std::optional<Scratch> scratch_;
};

// Its pipelines, pool and sets; null, after a line in the log, when one of them cannot be made.
std::unique_ptr<Upscaler> CreateUpscalerPipelines(Context& context);

}  // namespace ps2gpu::vulkan
