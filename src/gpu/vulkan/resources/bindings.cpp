/*
 * Makes the shared samplers and descriptor set layouts once at the start, and builds descriptor
 * sets for images on demand. A set is made the first time an image is bound in a certain way and
 * then stored in the image itself, so later calls only return it. The index in a SamplerId picks
 * both the sampler here and the slot in the image's texture_sets.
 */
#include "gpu/vulkan/resources/bindings.h"

#include <algorithm>

#include "gpu/vulkan/failure.h"

namespace ps2gpu::vulkan {
namespace {

constexpr VkDescriptorType kSampled = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
constexpr VkDescriptorType kBuffer = VK_DESCRIPTOR_TYPE_STORAGE_BUFFER;
constexpr VkShaderStageFlags kVertex = VK_SHADER_STAGE_VERTEX_BIT;
constexpr VkShaderStageFlags kFragment = VK_SHADER_STAGE_FRAGMENT_BIT;
constexpr VkShaderStageFlags kCompute = VK_SHADER_STAGE_COMPUTE_BIT;

// maxLod stays 0, which holds these samplers on level 0 whatever levels the image has.
VkSamplerCreateInfo DescribeSampler(bool linear, bool clamp_u, bool clamp_v) {
  const auto address = [](bool clamp) {
    return clamp ? VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE : VK_SAMPLER_ADDRESS_MODE_REPEAT;
  };
  const VkFilter filter = linear ? VK_FILTER_LINEAR : VK_FILTER_NEAREST;
  return {.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO,
          .magFilter = filter,
          .minFilter = filter,
          .addressModeU = address(clamp_u),
          .addressModeV = address(clamp_v),
          .addressModeW = address(true)};
}

VkSamplerCreateInfo DescribeTrilinear(bool clamp_u, bool clamp_v, float anisotropy) {
  VkSamplerCreateInfo info = DescribeSampler(true, clamp_u, clamp_v);
  info.mipmapMode = VK_SAMPLER_MIPMAP_MODE_LINEAR;
  // Higher than the 8 levels a replacement can have, so the image's own level count sets the
  // limit.
  info.maxLod = 16;
  info.anisotropyEnable = anisotropy > 1;
  info.maxAnisotropy = anisotropy;
  return info;
}

}  // namespace

Bindings::Bindings(const VulkanGpu& gpu)
    : texture(gpu.device(), kFragment, {kSampled, kSampled}, 8192),
      clut(gpu.device(), kFragment, {kBuffer}, 1),
      mesh(gpu.device(), kVertex | kFragment, {kBuffer, VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC},
           4096),
      gs_memory(gpu.device(), kFragment | kCompute, {kBuffer, kBuffer, kBuffer, kBuffer}, 1),
      storage_image(gpu.device(), kCompute, {VK_DESCRIPTOR_TYPE_STORAGE_IMAGE}, 8192),
      depth_sampler(gpu.device(), kCompute, {kSampled}, 64) {
  const auto create = [&](SamplerId id, const VkSamplerCreateInfo& info) {
    Require(samplers_[id.index].Create(gpu.device(), vkCreateSampler, info), "vkCreateSampler");
  };
  for (const bool u : {false, true}) {
    for (const bool v : {false, true}) {
      create(SamplerId::Plain(false, u, v), DescribeSampler(false, u, v));
      create(SamplerId::Plain(true, u, v), DescribeSampler(true, u, v));
      for (u32 level = 0; level < SamplerId::kAnisotropyLevels; ++level) {
        // Level 3 asks for 8 taps, but a device whose maximum is 4 gets 4. With one tap,
        // DescribeTrilinear leaves anisotropy off.
        const float taps = std::min<float>(1 << level, gpu.capabilities().max_anisotropy);
        create(SamplerId::Trilinear(u, v, level), DescribeTrilinear(u, v, taps));
      }
    }
  }
}

VkDescriptorSet Bindings::TextureSet(GpuImage& image, SamplerId sampler, const GpuImage& blank) {
  DescriptorSet& set = image.texture_sets[sampler.index];
  if (!set) {
    constexpr VkImageLayout kLayout = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
    // The word view has an integer format, which cannot be filtered linearly, hence the nearest
    // sampler below. A set made with the blank's view goes on pointing at it, so the blank must
    // outlive the use of that set.
    const VkImageView words = image.word_view ? image.word_view : blank.word_view;
    set = texture.Allocate({Descriptor::Sampled(image.view, Sampler(sampler), kLayout),
                            Descriptor::Sampled(words, Sampler(kNearestClamped), kLayout)});
  }
  return set.get();
}

// The choice rests on depth_view, and it fixes the layout the image must be in when the shader
// runs: read-only depth, or general for storage.
VkDescriptorSet Bindings::ComputeSet(GpuImage& image) {
  if (image.compute_set) return image.compute_set.get();
  if (image.depth_view) {
    image.compute_set = depth_sampler.Allocate(
        {Descriptor::Sampled(image.depth_view, Sampler(kNearestClamped),
                             VK_IMAGE_LAYOUT_DEPTH_STENCIL_READ_ONLY_OPTIMAL)});
  } else {
    image.compute_set = storage_image.Allocate({Descriptor::Storage(image.view)});
  }
  return image.compute_set.get();
}

}  // namespace ps2gpu::vulkan
