// The samplers and descriptor set layouts that the renderer's parts share, and the sets through
// which shaders see an image.
#pragma once

#include <array>

#include "gpu/vulkan/device/vulkan_gpu.h"
#include "gpu/vulkan/resources/descriptors.h"
#include "gpu/vulkan/resources/gpu_image.h"

namespace ps2gpu::vulkan {

// One of the kSamplerCount samplers: eight that stay on level 0, then twenty trilinear ones.
struct SamplerId {
  static constexpr u32 kAnisotropyLevels = 5;  // 1, 2, 4, 8 and 16 taps.

  u32 index;

  static constexpr SamplerId Plain(bool linear, bool clamp_u, bool clamp_v) {
    return {4u * linear + 2u * clamp_u + clamp_v};
  }
  static constexpr SamplerId Trilinear(bool clamp_u, bool clamp_v, u32 anisotropy_level) {
    return {8 + kAnisotropyLevels * (2u * clamp_u + clamp_v) + anisotropy_level};
  }
};

inline constexpr SamplerId kNearestClamped = SamplerId::Plain(false, true, true);
inline constexpr SamplerId kLinearClamped = SamplerId::Plain(true, true, true);

class Bindings {
 public:
  explicit Bindings(const VulkanGpu& gpu);

  VkSampler Sampler(SamplerId id) const { return samplers_[id.index]; }

  // These keep the set with the image, and answer null when none can be had.

  // For draws. `blank` stands in for the words of an image that has no such view.
  VkDescriptorSet TextureSet(GpuImage& image, SamplerId sampler, const GpuImage& blank);
  // For compute shaders: a colour image as storage, a depth buffer as a sampled image.
  VkDescriptorSet ComputeSet(GpuImage& image);

  SetAllocator texture;
  SetAllocator clut;
  SetAllocator mesh;
  SetAllocator gs_memory;
  SetAllocator storage_image;
  SetAllocator depth_sampler;

 private:
  std::array<OwnedSampler, kSamplerCount> samplers_;
};

}  // namespace ps2gpu::vulkan
