// Vulkan for tests, under the validation layer. Set switches such as PS2HOST_VK_LEGACY first.
#pragma once

#include <memory>

#include "base/types.h"
#include "gpu/vulkan/device/vulkan_gpu.h"

namespace test {

enum class Hazards { kChecked, kUnchecked };

// Validates every instance that is made during its life, and fails the test at its end if an error
// was reported. Under Wine the layer is not there, and nothing is checked.
class VulkanValidation {
 public:
  // With Hazards::kChecked, missing barriers are errors too.
  explicit VulkanValidation(Hazards hazards = Hazards::kChecked);
  ~VulkanValidation();

  // The errors so far, which then no longer fail the test.
  u32 TakeErrors();

 private:
  u32 errors_seen_;
};

// A headless device. Objects that outlive it count as errors. Throws when there is no device.
class ValidatedGpu {
 public:
  explicit ValidatedGpu(Hazards hazards = Hazards::kChecked);

  ps2gpu::VulkanGpu& operator*() const { return *gpu_; }
  ps2gpu::VulkanGpu* operator->() const { return gpu_.get(); }
  VulkanValidation& validation() { return validation_; }

 private:
  VulkanValidation validation_;
  std::unique_ptr<ps2gpu::VulkanGpu> gpu_;
};

}  // namespace test
