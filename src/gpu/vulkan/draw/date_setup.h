// The destination alpha test. A pass before the batch marks in the stencil the pixels whose stored
// alpha passes, and the batch is then drawn only there.
#pragma once

#include "gpu/vulkan/context.h"

namespace ps2gpu::vulkan {

class DateSetup {
 public:
  explicit DateSetup(Context& context);

  // `area` is in texels, and `target_set` samples the target.
  void MarkPassingPixels(GpuImage& target, VkDescriptorSet target_set, GpuImage& depth, Rect area,
                         u32 datm);

 private:
  Context& context_;
  OwnedPipelineLayout layout_;
  OwnedPipeline pipeline_;
};

}  // namespace ps2gpu::vulkan
