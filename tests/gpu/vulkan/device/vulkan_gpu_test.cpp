/*
 * Checks how a Vulkan device is chosen and made, how its ring of frames lets go of resources, and
 * what happens when the driver fails. The choice is tested on invented traits and properties,
 * while most of the other device tests run a real device inside a validating fixture. They record,
 * hand callbacks to Retire, submit, and then look at which callbacks have run. Failures are staged
 * by replacing global Vulkan function pointers, which must be put back before real work goes on.
 * Environment variables have to be set before the call that reads them. The last tests feed
 * timings to the report code by hand.
 */
#include "gpu/vulkan/device/vulkan_gpu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "gpu/vulkan/device/device_choice.h"
#include "platform/environment.h"
#include "support/vulkan/validated_gpu.h"

namespace ps2gpu {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

TEST(DeviceChoice, FindsThePathThatADeviceAllows) {
  // The verdict is the path's name for an accepted device and the reason for a refused one, as in
  // the last two rows. Version 1.3 is enough without either flag, while on 1.1 dynamic rendering
  // is not used even when the flag is set. A legacy value of 1 or 2 holds a capable device to a
  // lower path.
  const struct {
    u32 version;
    bool dynamic_rendering, dynamic_state, layered;
    const char* legacy;
    const char* verdict;
  } cases[] = {
      {VK_API_VERSION_1_3, false, false, false, "", "Vulkan 1.3"},
      {VK_API_VERSION_1_3, true, true, false, "1", "Vulkan 1.2 + dynamic rendering"},
      {VK_API_VERSION_1_3, true, true, false, "2", "Vulkan 1.1+, render passes"},
      {VK_API_VERSION_1_2, true, false, false, "",
       "Vulkan 1.2 + dynamic rendering, states in pipelines"},
      {VK_API_VERSION_1_2, false, true, false, "", "Vulkan 1.1+, render passes"},
      {VK_API_VERSION_1_1, true, false, false, "",
       "Vulkan 1.1+, render passes, states in pipelines"},
      {VK_MAKE_API_VERSION(0, 1, 0, 61), true, true, false, "", "Vulkan 1.0.61, 1.1 needed"},
      {VK_API_VERSION_1_3, true, true, true, "", "a Vulkan layered over another API"},
  };
  for (const auto& c : cases) {
    platform::SetEnv("PS2HOST_VK_LEGACY", c.legacy);
    const DeviceTraits device{
        {.apiVersion = c.version}, c.layered, c.dynamic_rendering, c.dynamic_state};
    VulkanRenderPath path{};
    bool baked = false;
    std::string reason;
    const bool accepted = CheckVulkanDevice(device, path, baked, reason);
    EXPECT_EQ(accepted ? VulkanRenderPathName(path, baked) : reason, c.verdict);
  }
}

TEST(DeviceChoice, TheNamedDeviceBeatsADiscreteOne) {
  const VkPhysicalDeviceProperties discrete{.deviceType = VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU};
  VkPhysicalDeviceProperties integrated{.deviceType = VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU};
  std::strcpy(integrated.deviceName, "Little Graphics 500");

  platform::SetEnv("PS2HOST_GPU", "");
  EXPECT_GT(ScoreVulkanDevice(discrete), ScoreVulkanDevice(integrated));
  // Part of a name is enough and case does not matter: this matches "Little Graphics 500". A match
  // outweighs the lead that a discrete device has without one.
  platform::SetEnv("PS2HOST_GPU", "gRAPHICS 5");
  EXPECT_LT(ScoreVulkanDevice(discrete), ScoreVulkanDevice(integrated));
}

TEST(VulkanGpu, MakesAValidDeviceOnEveryPath) {
  const struct {
    const char *legacy, *baked, *name;
    bool dynamic_state, dynamic_rendering;
  } cases[] = {
      {"0", "0", "(Vulkan 1.3)", true, true},
      {"1", "0", "(Vulkan 1.2 + dynamic rendering)", true, true},
      {"2", "1", "(Vulkan 1.1+, render passes, states in pipelines)", false, false},
  };
  for (const auto& c : cases) {
    platform::SetEnv("PS2HOST_VK_LEGACY", c.legacy);
    platform::SetEnv("PS2HOST_VK_BAKED", c.baked);
    test::ValidatedGpu gpu;
    EXPECT_THAT(gpu->Name(), EndsWith(c.name));
    EXPECT_EQ(vkCmdBeginRendering != nullptr, c.dynamic_rendering);
    // An ASSERT, because the next line calls through this pointer and would crash if it were null.
    ASSERT_EQ(vkCmdSetDepthTestEnable != nullptr, c.dynamic_state);
    if (c.dynamic_state) vkCmdSetDepthTestEnable(gpu->BeginRecording(), VK_TRUE);
    EXPECT_TRUE(gpu->SubmitAndWait("other"));
  }
}

TEST(VulkanGpu, TheFixtureNoticesInvalidUse) {
  test::ValidatedGpu gpu;
  vkCmdSetLineWidth(gpu->BeginRecording(), 5.0f);  // Wide lines are not enabled.
  // Gives the silence of the fixture in other tests its meaning: an invalid call does get counted.
  EXPECT_GT(gpu.validation().TakeErrors(), 0u);
}

TEST(VulkanGpu, SaysWhyThereIsNoDevice) {
  platform::SetEnv("VK_ICD_FILENAMES", "/no/such/driver.json");
  std::string error;
  EXPECT_EQ(CreateVulkanGpu(&error), nullptr);
  // Result -9 is VK_ERROR_INCOMPATIBLE_DRIVER, which the loader returns when it finds no driver to
  // use.
  EXPECT_EQ(error, "vkCreateInstance failed (VkResult -9)");
}

TEST(VulkanGpu, RetiresAFrameWhenItsSlotComesRoundAgain) {
  platform::SetEnv("PS2HOST_GPU_PROFILE", "1");
  test::ValidatedGpu gpu;
  EXPECT_TRUE(gpu->SubmitFrame());
  // A frame with nothing recorded does not use up a slot.
  EXPECT_EQ(gpu->slot(), 0u) << "nothing was recorded";

  int passes_ended = 0;
  gpu->SetPassEndHook([&](VkCommandBuffer) { ++passes_ended; });
  std::vector<int> retired;
  for (int frame = 0; frame < 4; ++frame) {
    gpu->BeginRecording();
    gpu->ProfileMark(GpuZone::kClears);
    gpu->Retire([&, frame] { retired.push_back(frame); });
    EXPECT_TRUE(gpu->SubmitFrame());
  }
  // The callbacks of a frame run when its slot is needed again. With four frames gone by, frames 2
  // and 3 have displaced 0 and 1 and are themselves still held.
  EXPECT_THAT(retired, ElementsAre(0, 1));
  gpu->Retire([&] { retired.push_back(4); });
  EXPECT_TRUE(gpu->SubmitAndWait("a target read-back"));
  // Waiting for the GPU empties every slot, oldest first, and then runs the callback added since
  // the last submission.
  EXPECT_THAT(retired, ElementsAre(0, 1, 2, 3, 4));
  // The hook ran once for each of the four recorded frames, and not for the final wait, which had
  // nothing to submit.
  EXPECT_EQ(passes_ended, 4);
  EXPECT_THAT(
      GpuSubmissionReport(),
      testing::ContainsRegex("^4 submissions.*; a full ring 2, .*; a target read-back 2, "));
}

TEST(VulkanGpu, ADeviceOnTheProcessorIsGivenLongerToAnswerThanAGpu) {
  for (const VkPhysicalDeviceType gpu :
       {VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU, VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU,
        VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU, VK_PHYSICAL_DEVICE_TYPE_OTHER}) {
    EXPECT_EQ(FenceTimeoutSeconds(gpu), 15) << gpu;
  }
  EXPECT_EQ(FenceTimeoutSeconds(VK_PHYSICAL_DEVICE_TYPE_CPU), 120);
}

TEST(VulkanGpu, ATimeOutLosesTheDeviceAndNothingIsSubmittedAfterIt) {
  test::ValidatedGpu gpu;
  const auto real_wait = vkWaitForFences;
  // Reports a time-out at once, so the test need not sit through the real limit.
  vkWaitForFences = [](VkDevice, u32, const VkFence*, VkBool32, u64) { return VK_TIMEOUT; };
  testing::internal::CaptureStderr();
  EXPECT_EQ(VulkanGpu::WaitIdle(gpu->device(), {}, "a test"), VK_ERROR_DEVICE_LOST);
  // The loss is remembered and announced once: the message below names the first wait and says
  // nothing of this one.
  EXPECT_EQ(VulkanGpu::WaitIdle(gpu->device(), {}, "another"), VK_ERROR_DEVICE_LOST);
  const int seconds = FenceTimeoutSeconds(gpu->properties().deviceType);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[ps2gpu] the GPU answered nothing for " + std::to_string(seconds) +
                " s (a test): its device counted as lost\n");
  // Put back before the device is used again and torn down.
  vkWaitForFences = real_wait;

  bool retired = false;
  // Recording still yields a command buffer after the loss, so callers need no special case. The
  // submission is what gets refused, and the callbacks run regardless, so that what they free is
  // not kept for good.
  EXPECT_NE(gpu->BeginRecording(), VK_NULL_HANDLE);
  gpu->Retire([&] { retired = true; });
  EXPECT_FALSE(gpu->SubmitFrame());
  EXPECT_TRUE(retired);
  EXPECT_THAT(GpuSubmissionReport(), testing::StartsWith("0 submissions"));
}

TEST(VulkanGpu, AFailedSubmissionRetiresAtOnceAndLeavesTheRingUsable) {
  test::ValidatedGpu gpu;
  const auto real_submit = vkQueueSubmit;
  vkQueueSubmit = [](VkQueue, u32, const VkSubmitInfo*, VkFence) {
    return VK_ERROR_OUT_OF_HOST_MEMORY;
  };
  bool retired = false;
  gpu->BeginRecording();
  gpu->Retire([&] { retired = true; });
  EXPECT_FALSE(gpu->SubmitFrame());
  EXPECT_TRUE(retired);

  vkQueueSubmit = real_submit;
  // Goes once round the ring, so the slot of the failed submission is used again. Had it been left
  // waiting for a fence that nothing will signal, this would get stuck.
  for (u32 frame = 0; frame < kRingSlots; ++frame) {
    gpu->BeginRecording();
    EXPECT_TRUE(gpu->SubmitFrame());
  }
}

TEST(GpuTimes, ReportsZonesAndDrawsOnce) {
  GpuTimes times;
  times.AddZoneTime(GpuZone::kUploads, {}, 2'000'000);
  times.AddZoneTime(GpuZone::kDraws, {.shader_blend = 1, .psm = 0x30, .fbp = 0xA0}, 1'000'000);
  times.AddZoneTime(GpuZone::kDraws, {.texture = 0x1A0, .from_target = 1}, 5'000'000);
  // Times go in as nanoseconds: 2 + 1 + 5 = 8 ms, of which the draws have 6, or 75%. The draws are
  // then listed by their share of the whole, the longest first: 5 / 8 and 1 / 8.
  EXPECT_EQ(times.TakeTimeReport(),
            "GPU 8 ms: draws 75.0% uploads 25.0%\n"
            "[gpu]     draws into 0/00, from target 1A0: 62.5%\n"
            "[gpu]     draws into A0/30, untextured, shader blend: 12.5%");
  EXPECT_THAT(times.TakeTimeReport(), IsEmpty());
}

TEST(GpuTimes, ListsSixteenWaitReasons) {
  const std::string letters = "abcdefghijklmnopq";
  GpuTimes times;
  // Each step passes a shorter tail of the string, which makes 17 different reasons from "abc...q"
  // down to "q".
  for (size_t i = 0; i < letters.size(); ++i) times.NoteWait(letters.c_str() + i, 1.0);
  // The same text at another address must count as the same reason, so "pq", the sixteenth, ends
  // with two waits.
  times.NoteWait("pq", 1.0);
  EXPECT_THAT(times.SubmissionReport(), HasSubstr("18.0 s waiting"));
  // The seventeenth reason, "q", finds no place in the list, but its second is still in the total
  // of 18.
  EXPECT_THAT(times.SubmissionReport(), EndsWith("; opq 1, 1.0 s; pq 2, 2.0 s"));
}

}  // namespace
}  // namespace ps2gpu
