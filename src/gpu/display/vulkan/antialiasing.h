// Smooths the picture before it is shown. For the thread that presents.
#pragma once

#include <volk.h>

#include "gpu/display/display.h"
#include "gpu/display/vulkan/compute_pass.h"

namespace ps2gpu {

class AntialiasingPasses {
 public:
  explicit AntialiasingPasses(DisplayDevice& device);

  // Answers the picture to show in the source's place: the source itself when there is nothing to
  // do or the pass could not be set up. Supersampling resolves it down to `shown`.
  SourceImage Apply(VkCommandBuffer commands, Antialiasing mode, SourceImage source, Size shown);

 private:
  bool PrepareAntialiasing(Size source, Size output);
  SourceImage RunAntialiasing(VkCommandBuffer commands, SourceImage source, u32 pipeline);

  bool PrepareSmaa(VkCommandBuffer commands);
  bool LoadSmaaTables(VkCommandBuffer commands);
  SourceImage RunSmaa(VkCommandBuffer commands, SourceImage source);

  DisplayDevice& device_;
  ImageFilter filter_;  // FXAA and the resolve; SMAA works between its two images.

  ComputePass smaa_;
  StagingBuffer smaa_tables_;
  DeviceImage area_table_;
  DeviceImage search_table_;
  DeviceImage edges_;
  DeviceImage weights_;
  u32 smaa_bound_to_build_ = 0;
  bool smaa_failed_ = false;
};

}  // namespace ps2gpu
