// A compute shader of 8 x 8 invocations a group, with its pipeline layout. `Params` is its block of
// push constants.
#pragma once

#include "gpu/vulkan/pipelines/pipeline_maker.h"
#include "gpu/work_counters.h"

namespace ps2gpu::vulkan {

template <class Params>
class ComputeProgram {
 public:
  static constexpr u32 kGroupSide = 8;

  ComputeProgram(const PipelineMaker& maker, Spirv code,
                 std::initializer_list<VkDescriptorSetLayout> sets,
                 std::span<const u32> constants = {})
      : layout_(maker.Layout(sets, {{VK_SHADER_STAGE_COMPUTE_BIT, 0, sizeof(Params)}})),
        pipeline_(maker.Compute(layout_, code, constants)) {}

  // At least width x height invocations. Barriers are the caller's.
  void Dispatch(VkCommandBuffer commands, std::initializer_list<VkDescriptorSet> sets,
                const Params& params, u32 width, u32 height) const {
    vkCmdBindPipeline(commands, VK_PIPELINE_BIND_POINT_COMPUTE, pipeline_);
    vkCmdBindDescriptorSets(commands, VK_PIPELINE_BIND_POINT_COMPUTE, layout_, 0,
                            static_cast<u32>(sets.size()), sets.begin(), 0, nullptr);
    vkCmdPushConstants(commands, layout_, VK_SHADER_STAGE_COMPUTE_BIT, 0, sizeof params, &params);
    vkCmdDispatch(commands, Groups(width), Groups(height), 1);
    GetGpuWorkCounters().dispatches.Add();
  }

 private:
  static u32 Groups(u32 invocations) { return (invocations + kGroupSide - 1) / kGroupSide; }

  OwnedPipelineLayout layout_;
  OwnedPipeline pipeline_;
};

}  // namespace ps2gpu::vulkan
