/*
 * Builds one compute pipeline for each shader over shared layouts, and uses them to turn one
 * picture into another. ComputePass::Create makes the sampler, then the descriptor sets, then the
 * pipelines, since the pipeline layout needs the set layout. Bind then points a set at images, and
 * Dispatch records the work over an output size. ImageFilter owns a pass with its input and output
 * images: Prepare must succeed first, Begin fills the input and readies the output, a dispatch
 * runs between them, and Finish hands the output on as a source to copy from.
 */
#include "gpu/display/vulkan/compute_pass.h"

namespace ps2gpu {
namespace {

// Must equal the group size that the shaders declare, or Groups() would cover too little or too
// much of the image.
constexpr u32 kGroupSize = 8;
constexpr VkDescriptorType kSampledType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
constexpr VkDescriptorType kStorageType = VK_DESCRIPTOR_TYPE_STORAGE_IMAGE;

// Rounds up so that a partly filled group still covers the edge: 1080 pixels give 1087 / 8 = 135
// groups exactly, while 1081 give 1088 / 8 = 136, the last of which has one row or column inside
// the image.
u32 Groups(i32 pixels) { return (static_cast<u32>(pixels) + kGroupSize - 1) / kGroupSize; }

VkResult CreatePipeline(VkDevice device, VkShaderModule shader, VkPipelineLayout layout,
                        OwnedPipeline& pipeline) {
  const VkComputePipelineCreateInfo info{
      .sType = VK_STRUCTURE_TYPE_COMPUTE_PIPELINE_CREATE_INFO,
      .stage = {.sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO,
                .stage = VK_SHADER_STAGE_COMPUTE_BIT,
                .module = shader,
                .pName = "main"},
      .layout = layout};
  VkPipeline handle = VK_NULL_HANDLE;
  const VkResult result = vkCreateComputePipelines(device, {}, 1, &info, nullptr, &handle);
  // The owner takes the handle before the result is looked at. After a failure the handle is null,
  // so the owner then holds nothing.
  pipeline.Reset(device, handle);
  return result;
}

}  // namespace

// The device handle is stored last and doubles as the mark of success. A failure at any step
// leaves it null, so a later call starts again from the sampler.
bool ComputePass::Create(DisplayDevice& device, const PassDescription& description) {
  if (!device_ && CreateSampler(device, description) && CreateSets(device, description) &&
      CreatePipelines(device, description)) {
    device_ = device;
  }
  return device_ != VK_NULL_HANDLE;
}

bool ComputePass::CreateSampler(DisplayDevice& device, const PassDescription& description) {
  const VkSamplerCreateInfo info{.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO,
                                 .magFilter = description.filter,
                                 .minFilter = description.filter,
                                 .addressModeU = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE,
                                 .addressModeV = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE,
                                 .addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE};
  return device.CheckVk(sampler_.Create(device, vkCreateSampler, info), description.names.sampler);
}

// Bindings 0 to sampled - 1 are the sampled images and the last one is the storage image. With two
// sampled images, bindings 0 and 1 are sampled and 2 is the output. Bind writes in this same
// order.
bool ComputePass::CreateSets(DisplayDevice& device, const PassDescription& description) {
  const u32 sampled = description.sampled_images;
  std::vector<VkDescriptorSetLayoutBinding> bindings;
  for (u32 i = 0; i <= sampled; ++i) {
    bindings.push_back(
        {i, i < sampled ? kSampledType : kStorageType, 1, VK_SHADER_STAGE_COMPUTE_BIT});
  }
  const VkDescriptorSetLayoutCreateInfo layout{
      .sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO,
      .bindingCount = sampled + 1,
      .pBindings = bindings.data()};
  // Counts cover the whole pool and not one set: two sampled images and three sets need 6 sampled
  // and 3 storage descriptors.
  const VkDescriptorPoolSize sizes[] = {{kSampledType, sampled * description.sets},
                                        {kStorageType, description.sets}};
  const VkDescriptorPoolCreateInfo pool{.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO,
                                        .maxSets = description.sets,
                                        .poolSizeCount = std::size(sizes),
                                        .pPoolSizes = sizes};
  if (!device.CheckVk(set_layout_.Create(device, vkCreateDescriptorSetLayout, layout),
                      description.names.set_layout) ||
      !device.CheckVk(pool_.Create(device, vkCreateDescriptorPool, pool), description.names.pool)) {
    return false;
  }

  // Vulkan reads one layout for each set to allocate, even when they are all the same.
  const std::vector<VkDescriptorSetLayout> layouts(description.sets, set_layout_);
  const VkDescriptorSetAllocateInfo sets{.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO,
                                         .descriptorPool = pool_,
                                         .descriptorSetCount = description.sets,
                                         .pSetLayouts = layouts.data()};
  sets_.resize(description.sets);
  return device.CheckVk(vkAllocateDescriptorSets(device, &sets, sets_.data()),
                        description.names.sets);
}

bool ComputePass::CreatePipelines(DisplayDevice& device, const PassDescription& description) {
  const PassDescription::Names& names = description.names;
  // A single range from offset 0, as Dispatch pushes its constants there. Those constants must fit
  // in push_bytes.
  const VkPushConstantRange constants{VK_SHADER_STAGE_COMPUTE_BIT, 0, description.push_bytes};
  const VkPipelineLayoutCreateInfo layout{.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO,
                                          .setLayoutCount = 1,
                                          .pSetLayouts = set_layout_.address(),
                                          .pushConstantRangeCount = 1,
                                          .pPushConstantRanges = &constants};
  if (!device.CheckVk(layout_.Create(device, vkCreatePipelineLayout, layout),
                      names.pipeline_layout)) {
    return false;
  }

  // Drops what an earlier failed attempt left, so that a pipeline's index stays the index of its
  // shader in the description.
  pipelines_.clear();
  for (const SpirV code : description.shaders) {
    const VkShaderModuleCreateInfo info{.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO,
                                        .codeSize = code.size_bytes(),
                                        .pCode = code.data()};
    // The module is needed only while its pipeline is being made, so it can go at the end of each
    // round.
    OwnedShaderModule shader;
    if (!device.CheckVk(shader.Create(device, vkCreateShaderModule, info), names.shader) ||
        !device.CheckVk(CreatePipeline(device, shader, layout_, pipelines_.emplace_back()),
                        names.pipeline)) {
      return false;
    }
  }
  return true;
}

// There must be as many inputs as the description has sampled images, because the output goes to
// the binding right after the last input. The update happens at once and is not recorded into a
// command buffer.
void ComputePass::Bind(u32 set, std::span<const VkDescriptorImageInfo> inputs,
                       const DeviceImage& output) {
  // The writes below keep pointers to this and to the inputs, so both must last until the update
  // call.
  const VkDescriptorImageInfo storage{{}, output.view(), image_use::kStored.layout};
  std::vector<VkWriteDescriptorSet> writes;
  for (u32 i = 0; i <= inputs.size(); ++i) {
    const bool input = i < inputs.size();
    writes.push_back({.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET,
                      .dstSet = sets_[set],
                      .dstBinding = i,
                      .descriptorCount = 1,
                      .descriptorType = input ? kSampledType : kStorageType,
                      .pImageInfo = input ? &inputs[i] : &storage});
  }
  vkUpdateDescriptorSets(device_, static_cast<u32>(writes.size()), writes.data(), 0, nullptr);
}

// The size is in pixels of the output. No barrier is recorded here, so whoever dispatches must
// have the images in their layouts and must separate passes that depend on each other.
void ComputePass::Dispatch(VkCommandBuffer commands, u32 pipeline, u32 set, Size size) const {
  vkCmdBindPipeline(commands, VK_PIPELINE_BIND_POINT_COMPUTE, pipelines_[pipeline]);
  vkCmdBindDescriptorSets(commands, VK_PIPELINE_BIND_POINT_COMPUTE, layout_, 0, 1, &sets_[set], 0,
                          nullptr);
  vkCmdDispatch(commands, Groups(size.width), Groups(size.height), 1);
}

bool ImageFilter::Prepare(Size source, Size output, VkFormat output_format) {
  if (failed_) return false;
  // The sizes of images that were not made are empty and the format starts as undefined, so the
  // first call with a real format goes on to build.
  if (source == input_.size() && output == output_.size() && output_format == output_format_) {
    return true;
  }
  // Earlier frames may still use the images and the descriptor set that are about to be replaced.
  WaitDeviceIdle(device_);
  const ResourceNames& names = description_.names.images;
  // Stops at the first failure. The pass itself is made only once, so a change of size or format
  // remakes just the two images.
  failed_ = !pass_.Create(device_, description_) ||
            !input_.Create(device_, names, VK_FORMAT_R8G8B8A8_UNORM, source,
                           VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT) ||
            !output_.Create(device_, names, output_format, output,
                            VK_IMAGE_USAGE_STORAGE_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT);
  if (failed_) return false;
  // The new images have new views, so the set that Run dispatches with must be written again.
  pass_.Bind(0, {{pass_.Sampled(input_)}}, output_);
  output_format_ = output_format;
  // Tells the other passes that share these images that their own sets still refer to the old
  // views.
  ++builds_;
  return true;
}

void ImageFilter::Begin(VkCommandBuffer commands, SourceImage source) {
  CopyPicture(commands, source, input_, image_use::kSampled);
  // The old contents are given up, so the shader has to write every pixel that is to be used.
  Transition(commands, output_, image_use::kDiscarded, image_use::kStored);
}

SourceImage ImageFilter::Finish(VkCommandBuffer commands) {
  // Makes the shader's writes visible to the copy that follows. The returned image belongs to the
  // filter and lasts until Prepare rebuilds it.
  Transition(commands, output_, image_use::kStored, image_use::kCopyFrom);
  return {output_, output_.size()};
}

}  // namespace ps2gpu
