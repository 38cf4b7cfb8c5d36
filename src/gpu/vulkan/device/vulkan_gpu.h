// The Vulkan device under the GS renderer, and the ring of three command buffers through which all
// its work is submitted: the CPU records one while the GPU runs the other two.
//
// One thread at a time uses it, the one that runs the renderer. It outlives the renderer.
#pragma once

#include <volk.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/types.h"
#include "gpu/gpu.h"
#include "gpu/gpu_times.h"
#include "gpu/vulkan/device/frame_timer.h"
#include "gpu/vulkan/device/handles.h"
#include "gpu/vulkan/device/instance.h"
#include "gpu/vulkan/device/vulkan_state.h"

namespace ps2gpu {

struct VulkanDeviceHandles {
  VkInstance instance = VK_NULL_HANDLE;
  VkPhysicalDevice physical = VK_NULL_HANDLE;
  VkDevice device = VK_NULL_HANDLE;
  u32 queue_family = 0;
  VkQueue queue = VK_NULL_HANDLE;
};

// The optional features, which a device has enabled wherever it supports them.
struct VulkanCapabilities {
  bool dual_source_blend = false;
  bool logic_op = false;
  bool block_compression = false;
  bool cull_distance = false;
  bool clip_distance = false;
  float max_anisotropy = 1.0f;
};

class VulkanGpu final : public Gpu {
 public:
  VulkanGpu() = default;
  ~VulkanGpu() override { DestroyDevice(); }

  // Either of these, once: a device of its own, or one that a display owns and keeps alive.
  bool Init(std::string* error);
  bool AdoptDevice(const VulkanDeviceHandles& handles, std::string description, std::string* error);

  std::string Name() const override { return description_; }
  GpuKind Kind() const override { return GpuKind::kVulkan; }

  VkInstance instance() const { return handles_.instance; }
  VkPhysicalDevice physical_device() const { return handles_.physical; }
  VkDevice device() const { return handles_.device; }
  u32 queue_family() const { return handles_.queue_family; }
  VkQueue queue() const { return handles_.queue; }
  const VkPhysicalDeviceProperties& properties() const { return properties_; }
  const VulkanCapabilities& capabilities() const { return capabilities_; }

  // -1 when there is none.
  i32 FindMemoryType(u32 type_bits, VkMemoryPropertyFlags required) const {
    return ps2gpu::FindMemoryType(handles_.physical, type_bits, required);
  }

  // Waits for a fence. A device that does not answer in its FenceTimeoutSeconds counts as lost.
  // Any thread.
  static VkResult WaitIdle(VkDevice device, VkFence fence, const char* reason);

  // The open command buffer, begun first if there is none. While the device is lost it is a spare
  // one that is never submitted, so callers need not care.
  VkCommandBuffer BeginRecording() { return recording_ ? recording_ : BeginNextBuffer(); }
  bool recording() const { return recording_ != VK_NULL_HANDLE; }
  // Grows with every buffer begun: state bound in a buffer is known to last while this stays.
  u64 frames_begun() const { return frames_begun_; }
  // The ring slot being recorded. The GPU is done with whatever was last submitted from it.
  u32 slot() const { return slot_; }

  // The renderer's way to end its open render pass. It runs before a buffer is ended, and whoever
  // else records into the buffer calls EndPass first.
  void SetPassEndHook(std::function<void(VkCommandBuffer)> hook) { pass_end_ = std::move(hook); }
  void EndPass() {
    if (recording_ && pass_end_) pass_end_(recording_);
  }

  // Runs `action` once the GPU has finished everything recorded so far. Actions that are still
  // waiting when this object goes are dropped, so their owner calls SubmitAndWait first.
  void Retire(std::function<void()> action) { pending_retire_.push_back(std::move(action)); }

  // With PS2HOST_GPU_PROFILE, charges the work recorded since the previous mark to `zone`.
  // The mark goes into `secondary` when that is where the work went.
  void ProfileMark(GpuZone zone, DrawKey key = {}, VkCommandBuffer secondary = VK_NULL_HANDLE) {
    if (timer_.profiling() && RecordingForSubmission()) {
      timer_.Mark(secondary ? secondary : recording_, slot_, zone, key);
    }
  }

  // The three below answer whether the GPU took, or finished, the work. A reason is a literal that
  // names the wait in the statistics.

  // Submits the open buffer, if any, and moves on to the next slot.
  bool SubmitFrame();
  // Waits for a slot's submission and runs its retire actions.
  bool WaitSlot(u32 slot, const char* reason);
  // Submits, waits for everything and runs every retire action.
  bool SubmitAndWait(const char* reason);

 private:
  using RetireList = std::vector<std::function<void()>>;

  struct Slot {
    VkCommandBuffer commands = VK_NULL_HANDLE;
    OwnedFence fence;
    bool submitted = false;
    RetireList retire;
  };

  void ReadCapabilities();
  bool CreateRing(std::string* error);
  void DestroyDevice();
  VkCommandBuffer BeginNextBuffer();
  bool RecordingForSubmission() const { return recording_ && recording_ != spare_commands_; }
  bool Submit(Slot& slot);

  VulkanInstance own_instance_;  // Null over an adopted device.
  VulkanDeviceHandles handles_;
  std::string description_;
  VkPhysicalDeviceProperties properties_{};
  VulkanCapabilities capabilities_;

  OwnedCommandPool command_pool_;
  std::array<Slot, kRingSlots> slots_;
  VkCommandBuffer spare_commands_ = VK_NULL_HANDLE;
  VkCommandBuffer recording_ = VK_NULL_HANDLE;
  u32 slot_ = 0;
  u64 frames_begun_ = 0;
  RetireList pending_retire_;
  std::function<void(VkCommandBuffer)> pass_end_;
  FrameTimer timer_;
};

// Null, with the reason in `error` (which may be null), when no device will do.
// How long a fence may take before its device counts as lost: 15 s for a GPU, 120 s for a device
// that runs on the processor.
int FenceTimeoutSeconds(VkPhysicalDeviceType type);

std::unique_ptr<VulkanGpu> CreateVulkanGpu(std::string* error);

}  // namespace ps2gpu
