// Builds textures from the GPU's copy of GS local memory and its CLUT.
//
// A GS texture's mip levels, read from memory or generated, lie one below the other in one image
// level, where the draw shader finds them with the GS's own wrap rules. Upscaled textures have real
// levels instead.
#pragma once

#include <memory>
#include <vector>

#include "gpu/vulkan/memory/gs_memory.h"
#include "gpu/vulkan/textures/texture_cache.h"
#include "gpu/vulkan/textures/upscaler.h"

namespace ps2gpu::vulkan {

class TextureDecoder {
 public:
  TextureDecoder(Context& context, GsMemory& memory, TextureCache& textures);

  bool HasGpuMipmaps() const { return mip_level_ != nullptr; }
  bool HasGpuUpscaler() const { return upscaler_ != nullptr; }

  void DecodeTexture(u64 key, const TextureDecode& decode);

 private:
  struct MipParams {
    u32 w, h, src_row, dst_row, src_w, src_h;
  };

  struct Destination {
    GpuImage* image = nullptr;
    VkCommandBuffer commands = VK_NULL_HANDLE;
  };

  bool DecodeUpscaled(u64 key, const TextureDecode& decode);
  void DecodePlain(u64 key, const TextureDecode& decode);
  Destination Prepare(u64 key, u32 width, u32 height, u32 levels);
  void DecodeIntoImage(VkCommandBuffer commands, GpuImage& image, const DecodeParams& level);
  void DecodeByLinearBuffer(VkCommandBuffer commands, GpuImage& image, const DecodeParams& level);
  void GenerateLevel(VkCommandBuffer commands, GpuImage& image, const DecodeParams& above,
                     const DecodeParams& level);
  void Finish(const Destination& destination);

  Context& context_;
  GsMemory& memory_;
  TextureCache& textures_;
  std::unique_ptr<ComputeProgram<DecodeParams>> to_image_;
  std::unique_ptr<ComputeProgram<MipParams>> mip_level_;
  std::unique_ptr<Upscaler> upscaler_;
};

}  // namespace ps2gpu::vulkan
