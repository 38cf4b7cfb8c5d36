/*
 * Runs a Vulkan device through a ring of command buffers, on a device made by Init or handed to
 * AdoptDevice. BeginNextBuffer opens the current slot's buffer; SubmitFrame submits it, steps to
 * the next slot and waits until that one is free. Actions waiting in pending_retire_ move to the
 * slot at submission and run once its wait is over, so that objects outlive the commands that use
 * them. Once the device counts as lost, recording goes to a spare buffer that is not submitted.
 */
#include "gpu/vulkan/device/vulkan_gpu.h"

#include <atomic>

#include "base/clock.h"
#include "base/log.h"
#include "gpu/vulkan/device/device_choice.h"

namespace ps2gpu {
namespace {

// A device that runs on the processor shares it with the game and with everything else on the
// machine, so under load it may take far longer than a GPU before it answers without being lost.
std::atomic<int> fence_timeout_seconds{FenceTimeoutSeconds(VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU)};
// WaitIdle returns at once for a lost device, so WaitSlot first gives the fence these five seconds
// of its own.
constexpr u64 kLostGraceNs = 5 * ps2host::kNsPerSecond;
constexpr int kFailedSubmissionsReported = 3;

// An action may retire another; that one waits for the next round.
void RunAndClear(std::vector<std::function<void()>>& actions) {
  // The list is emptied before the first action runs, so an action that appends to it cannot
  // disturb the iteration.
  for (const auto& action : std::exchange(actions, {})) action();
}

}  // namespace

int FenceTimeoutSeconds(VkPhysicalDeviceType type) {
  return type == VK_PHYSICAL_DEVICE_TYPE_CPU ? 120 : 15;
}

std::unique_ptr<VulkanGpu> CreateVulkanGpu(std::string* error) {
  auto gpu = std::make_unique<VulkanGpu>();
  return gpu->Init(error) ? std::move(gpu) : nullptr;
}

bool VulkanGpu::Init(std::string* error) {
  if (!LoadVulkan(error) || !own_instance_.Create("ps2gpu", {}, error)) return false;

  std::string passed_over;
  // With a null surface, the device need not be able to present.
  const auto choice = ChooseVulkanDevice(own_instance_, VK_NULL_HANDLE, passed_over);
  if (!choice) {
    if (error) *error = "no Vulkan 1.1 device with a graphics queue";
    if (error && !passed_over.empty()) *error += "; passed over: " + passed_over;
    return false;
  }
  description_ = std::string(choice->properties.deviceName) + " (" +
                 VulkanRenderPathName(choice->path, choice->baked) + ")";
  handles_ = {.instance = own_instance_,
              .physical = choice->physical,
              .queue_family = choice->queue_family};

  DeviceFeatures features;
  FillDeviceFeatures(features, *choice);
  const VkResult result = CreateVulkanDevice(*choice, features, handles_.device, handles_.queue);
  if (!VkSucceeded(result, "vkCreateDevice", error)) return false;
  ReadCapabilities();
  return VkSucceeded(CreateCommandPool(device(), queue_family(), command_pool_),
                     "vkCreateCommandPool", error) &&
         CreateRing(error);
}

bool VulkanGpu::AdoptDevice(const VulkanDeviceHandles& handles, std::string description,
                            std::string* error) {
  const auto fail = [&](const char* reason) {
    if (error) *error = reason;
    return false;
  };
  handles_ = handles;
  description_ = std::move(description);
  ReadCapabilities();
  if (CreateCommandPool(device(), queue_family(), command_pool_) != VK_SUCCESS) {
    return fail("vkCreateCommandPool failed");
  }
  // CreateRing gets no error string because one fixed reason replaces its messages.
  return CreateRing(nullptr) || fail("no command buffer or fence");
}

void VulkanGpu::ReadCapabilities() {
  VkPhysicalDeviceFeatures features;
  vkGetPhysicalDeviceFeatures(physical_device(), &features);
  vkGetPhysicalDeviceProperties(physical_device(), &properties_);
  // The limit is shared by the whole process: the device read last sets it for every later
  // WaitIdle.
  fence_timeout_seconds = FenceTimeoutSeconds(properties_.deviceType);
  // Without anisotropic filtering the maximum is 1.0, which means none, so it can still serve as
  // an upper bound.
  capabilities_ = {
      .dual_source_blend = features.dualSrcBlend == VK_TRUE,
      .logic_op = features.logicOp == VK_TRUE,
      .block_compression = features.textureCompressionBC == VK_TRUE,
      .cull_distance = features.shaderCullDistance == VK_TRUE,
      .clip_distance = features.shaderClipDistance == VK_TRUE,
      .max_anisotropy = features.samplerAnisotropy ? properties_.limits.maxSamplerAnisotropy : 1.0f,
  };
}

bool VulkanGpu::CreateRing(std::string* error) {
  const auto allocate = [&](VkCommandBuffer& buffer) {
    return VkSucceeded(AllocateCommandBuffer(device(), command_pool_, buffer),
                       "vkAllocateCommandBuffers", error);
  };
  // The fences start unsignalled. A slot's `submitted` flag, not its fence, tells whether there is
  // anything to wait for.
  for (Slot& slot : slots_) {
    if (!allocate(slot.commands)) return false;
    if (!VkSucceeded(CreateFence(device(), false, slot.fence), "vkCreateFence", error))
      return false;
  }
  timer_.Init(physical_device(), device(), queue_family());
  return allocate(spare_commands_);
}

void VulkanGpu::DestroyDevice() {
  if (!device()) return;
  // Fences, query pools and the command pool may be destroyed only when no commands use them, and
  // before the device itself.
  WaitDeviceIdle(device());
  slots_ = {};
  pending_retire_.clear();
  timer_ = {};
  command_pool_.Reset();
  // An adopted device is left to its owner; having an own instance is what tells the two cases
  // apart.
  if (own_instance_) vkDestroyDevice(device(), nullptr);
}

VkResult VulkanGpu::WaitIdle(VkDevice device, VkFence fence, const char* reason) {
  if (IsDeviceLost()) return VK_ERROR_DEVICE_LOST;
  const int timeout_seconds = fence_timeout_seconds;
  const VkResult result =
      vkWaitForFences(device, 1, &fence, VK_TRUE, timeout_seconds * ps2host::kNsPerSecond);
  if (result != VK_TIMEOUT) return NoteDeviceLoss(result);
  // The exchange lets only the first timeout write to the log. From then on waits return at once
  // instead of each running to the limit.
  if (!DeviceLost.exchange(true)) {
    ps2host::Log("[ps2gpu] the GPU answered nothing for %d s (%s): its device counted as lost",
                 timeout_seconds, reason);
  }
  return VK_ERROR_DEVICE_LOST;
}

VkCommandBuffer VulkanGpu::BeginNextBuffer() {
  // The slot's buffer is free here because SubmitFrame has waited for it. On a lost device callers
  // still get a valid buffer to record into.
  recording_ = IsDeviceLost() ? spare_commands_ : slots_[slot_].commands;
  ++frames_begun_;
  BeginCommands(recording_);
  if (RecordingForSubmission()) timer_.Begin(recording_, slot_);
  return recording_;
}

bool VulkanGpu::SubmitFrame() {
  if (!recording_) return true;
  EndPass();
  // The device may have been lost since the buffer was begun, so this is asked again.
  const bool wanted = RecordingForSubmission() && !IsDeviceLost();
  if (wanted) timer_.End(recording_, slot_);
  vkEndCommandBuffer(std::exchange(recording_, VK_NULL_HANDLE));
  if (!wanted) {
    // The frame is dropped, but earlier submissions may still use what it retired, so all slots
    // are waited for before those actions run.
    for (u32 slot = 0; slot < kRingSlots; ++slot) WaitSlot(slot, "other");
    RunAndClear(pending_retire_);
    return false;
  }

  const bool submitted = Submit(slots_[slot_]);
  // With three slots, submitting slot 2 leads to a wait for slot 0, the oldest. At most two
  // submissions are then still running.
  slot_ = (slot_ + 1) % kRingSlots;
  return WaitSlot(slot_, "a full ring") && submitted;
}

bool VulkanGpu::Submit(Slot& slot) {
  vkResetFences(device(), 1, slot.fence.address());
  const VkResult result = NoteDeviceLoss(SubmitCommands(queue(), slot.commands, slot.fence));
  GetGpuTimes().CountSubmission();
  slot.submitted = result == VK_SUCCESS;
  if (slot.submitted) {
    // From here the actions wait for this slot's fence.
    slot.retire = std::exchange(pending_retire_, {});
    return true;
  }

  static std::atomic<int> failures{0};
  if (failures++ < kFailedSubmissionsReported) {
    ps2host::Log("[ps2gpu] vkQueueSubmit failed: %d (the device lost?)", static_cast<int>(result));
  }
  // What this frame retired may still be in use by the two before it.
  WaitDeviceIdle(device());
  RunAndClear(pending_retire_);
  return false;
}

bool VulkanGpu::WaitSlot(u32 index, const char* reason) {
  Slot& slot = slots_[index];
  if (!slot.submitted) return true;
  const u64 begin_ns = ps2host::MonotonicNanoseconds();
  // A device that is only taken as lost goes on running, with what is about to be destroyed.
  if (IsDeviceLost()) vkWaitForFences(device(), 1, slot.fence.address(), VK_TRUE, kLostGraceNs);
  const bool finished = WaitIdle(device(), slot.fence, reason) == VK_SUCCESS;
  RecordGpuWait(reason, begin_ns, ps2host::MonotonicNanoseconds());
  // Cleared even after a failed wait, so the slot is not waited for twice and its actions still
  // run.
  slot.submitted = false;
  // Collect waits for its queries without a time limit, so it may run only when the fence has
  // really signalled.
  if (finished) timer_.Collect(index);
  RunAndClear(slot.retire);
  return finished;
}

bool VulkanGpu::SubmitAndWait(const char* reason) {
  bool finished = SubmitFrame();
  for (u32 age = 1; age <= kRingSlots; ++age) {
    // Goes from the oldest slot to the newest: with slot_ at 1 the order is 2, 0, 1. WaitSlot
    // stands before the && so that an earlier failure cannot skip a wait.
    finished = WaitSlot((slot_ + age) % kRingSlots, reason) && finished;
  }
  // Covers actions added when no frame was open, and those that the slots' own actions have just
  // added.
  RunAndClear(pending_retire_);
  return finished;
}

}  // namespace ps2gpu
