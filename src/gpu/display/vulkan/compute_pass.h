// The display's compute shaders all have one shape: groups of 8 x 8, some sampled images, one
// storage image after them, and push constants. For the thread that presents.
#pragma once

#include <volk.h>

#include <span>
#include <vector>

#include "base/types.h"
#include "gpu/display/vulkan/images.h"

namespace ps2gpu {

using SpirV = std::span<const u32>;

struct PassDescription {
  // What each step is called when it fails.
  struct Names {
    ResourceNames images;
    const char* sampler;
    const char* set_layout;
    const char* pool;
    const char* sets;
    const char* pipeline_layout;
    const char* shader;
    const char* pipeline;
  } names;
  std::vector<SpirV> shaders;  // One pipeline for each.
  u32 sampled_images;
  u32 push_bytes;
  u32 sets = 1;
  VkFilter filter = VK_FILTER_LINEAR;
};

class ComputePass {
 public:
  // Does nothing when it has succeeded before.
  bool Create(DisplayDevice& device, const PassDescription& description);

  // The view with this pass's sampler, which clamps at the edges.
  VkDescriptorImageInfo Sampled(const DeviceImage& image) const {
    return {sampler_, image.view(), image_use::kSampled.layout};
  }
  // The GPU must be done with the set.
  void Bind(u32 set, std::span<const VkDescriptorImageInfo> inputs, const DeviceImage& output);

  template <typename Constants>
  void Dispatch(VkCommandBuffer commands, u32 pipeline, u32 set, const Constants& constants,
                Size size) const {
    vkCmdPushConstants(commands, layout_, VK_SHADER_STAGE_COMPUTE_BIT, 0, sizeof constants,
                       &constants);
    Dispatch(commands, pipeline, set, size);
  }

 private:
  bool CreateSampler(DisplayDevice& device, const PassDescription& description);
  bool CreateSets(DisplayDevice& device, const PassDescription& description);
  bool CreatePipelines(DisplayDevice& device, const PassDescription& description);
  void Dispatch(VkCommandBuffer commands, u32 pipeline, u32 set, Size size) const;

  VkDevice device_ = VK_NULL_HANDLE;  // Null until everything is made.
  OwnedSampler sampler_;
  OwnedSetLayout set_layout_;
  OwnedDescriptorPool pool_;
  std::vector<VkDescriptorSet> sets_;
  OwnedPipelineLayout layout_;
  std::vector<OwnedPipeline> pipelines_;
};

// A pass from one picture to another. Sources have any format and cannot be sampled, so each is
// first copied into an RGBA image of the filter's own.
class ImageFilter {
 public:
  ImageFilter(DisplayDevice& device, PassDescription description)
      : device_(device), description_(std::move(description)) {}

  // Makes or keeps the images. After one failure it answers false for good.
  bool Prepare(Size source, Size output, VkFormat output_format);

  template <typename Constants>
  SourceImage Run(VkCommandBuffer commands, SourceImage source, u32 pipeline,
                  const Constants& constants) {
    Begin(commands, source);
    pass_.Dispatch(commands, pipeline, 0, constants, output_.size());
    return Finish(commands);
  }

  // For other passes between the same two images. They bind them anew whenever builds() has grown.
  void Begin(VkCommandBuffer commands, SourceImage source);
  SourceImage Finish(VkCommandBuffer commands);
  const ComputePass& pass() const { return pass_; }
  const DeviceImage& input() const { return input_; }
  const DeviceImage& output() const { return output_; }
  u32 builds() const { return builds_; }

 private:
  DisplayDevice& device_;
  const PassDescription description_;
  ComputePass pass_;
  DeviceImage input_;
  DeviceImage output_;
  VkFormat output_format_ = VK_FORMAT_UNDEFINED;
  u32 builds_ = 0;
  bool failed_ = false;
};

}  // namespace ps2gpu
