// Hands out the command buffer to record into, and keeps the pass that draws go to open for as long
// as nothing else is recorded.
//
// A deferred pass is recorded into a secondary command buffer and begun only when it ends. By then
// it is known how little of the attachments it touches, and uploads that came in the meantime have
// gone before it without breaking it in two.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "gpu/vulkan/device/vulkan_gpu.h"
#include "gpu/vulkan/recording/render_passes.h"
#include "gpu/work_counters.h"
#include "platform/printf.h"

namespace ps2gpu::vulkan {

struct DrawPass {
  PassDescription description;
  VkCommandBuffer commands = VK_NULL_HANDLE;

  // What the draws did, for a deferred pass.
  Rect touched;
  bool depth_read = false;
  bool depth_written = false;
  std::vector<const GpuImage*> sampled;
};

class Recorder {
 public:
  Recorder(VulkanGpu& gpu, RenderPasses& passes, bool defer_passes);
  ~Recorder();

  // The frame's command buffer, outside any pass.
  VkCommandBuffer Commands();
  // The same for work that no draw of the open pass depends on, which leaves a deferred pass open.
  VkCommandBuffer CommandsBesidePass();
  bool DeferredPassSamples(const GpuImage& image) const;

  DrawPass* open_pass() { return pass_ ? &*pass_ : nullptr; }
  // Null, after a report, when it cannot be begun. No pass may be open.
  DrawPass* OpenPass(const PassDescription& description);
  void EndPass(PassEnd reason);

  void MarkGpuZone(GpuZone zone) { gpu_.ProfileMark(zone); }

  // Work that the GPU did not take or finish leaves every image in doubt. So after a failure of
  // these two the device counts as lost, and the front end starts over with a new one.
  void Submit();
  bool SubmitAndWait(const char* reason);
  // Also waits for the display, which may be reading a target.
  void WaitUntilIdle();

 private:
  void EndPassHook() { EndPass(PassEnd::kOtherWork); }
  VkCommandBuffer BeginSecondary();
  VkCommandBuffer NextSecondary();
  void ExecuteDeferred(DrawPass& pass);

  VulkanGpu& gpu_;
  RenderPasses& passes_;
  const bool defer_passes_;
  std::optional<DrawPass> pass_;

  OwnedCommandPool secondary_pool_;
  std::array<std::vector<VkCommandBuffer>, kRingSlots> secondaries_;
  u64 secondaries_frame_ = 0;
  size_t secondaries_used_ = 0;
};

// Names the commands recorded during its life in a debugger, with PS2HOST_VK_LABELS.
class DebugLabel {
 public:
  DebugLabel(VkCommandBuffer commands, const char* format, ...) GV2_PRINTF(3, 4);
  ~DebugLabel();
  DebugLabel(const DebugLabel&) = delete;

 private:
  VkCommandBuffer commands_;
};

}  // namespace ps2gpu::vulkan
