/*
 * Switches validation on through environment variables and turns the running total of reported
 * errors into a count for one object's life. The variables must be set before an instance is made,
 * so ValidatedGpu constructs its validation member first and its device after it. Destruction runs
 * the other way round, so errors from tearing the device down still reach the final check.
 */
#include "support/vulkan/validated_gpu.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/environment.h"
#include "support/vulkan/keep_loaded.h"

namespace test {

VulkanValidation::VulkanValidation(Hazards hazards) : errors_seen_(ps2gpu::VulkanErrorsReported()) {
  KeepVulkanLibrariesLoaded();
  platform::SetEnv("PS2HOST_VK_LABELS", "1");  // For the debug messenger.
  platform::SetEnv("VK_INSTANCE_LAYERS", "VK_LAYER_KHRONOS_validation");
  // Cleared first, so that kUnchecked does not inherit the setting of an earlier kChecked object.
  platform::UnsetEnv("VK_LAYER_ENABLES");
  if (hazards == Hazards::kChecked) {
    platform::SetEnv("VK_LAYER_ENABLES",
                     "VK_VALIDATION_FEATURE_ENABLE_SYNCHRONIZATION_VALIDATION_EXT");
  }
}

VulkanValidation::~VulkanValidation() {
  EXPECT_EQ(TakeErrors(), 0u) << "see the [vulkan] lines of the log";
}

u32 VulkanValidation::TakeErrors() {
  const u32 reported = ps2gpu::VulkanErrorsReported();
  // The exchange stores the new total and yields the old one: with 5 reported and 3 seen this
  // returns 2, and 0 when called again without new errors.
  return reported - std::exchange(errors_seen_, reported);
}

ValidatedGpu::ValidatedGpu(Hazards hazards) : validation_(hazards) {
  std::string error;
  gpu_ = ps2gpu::CreateVulkanGpu(&error);
  if (!gpu_) throw std::runtime_error(error);
}

}  // namespace test
