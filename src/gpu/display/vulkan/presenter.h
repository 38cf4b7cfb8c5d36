// The steps of every Vulkan present: wait for a slot, acquire an image, record, submit and present.
// Hold the present mutex from BeginPresent to the SubmitAndPresent or AbandonPresent that ends it.
#pragma once

#include <volk.h>

#include <array>
#include <optional>

#include "gpu/display/vulkan/compositor.h"
#include "gpu/display/vulkan/display_device.h"
#include "gpu/display/vulkan/latency_waiter.h"
#include "gpu/display/vulkan/present_state.h"
#include "gpu/display/vulkan/swapchain.h"

namespace ps2gpu {

class Presenter {
 public:
  enum class Waits {
    kPatient,
    kBounded,  // A late picture is skipped, so that the screen cannot hold up the caller.
  };
  enum class Begun {
    kRecording,
    kSkipped,  // For a passing reason, such as a minimised window or a lost device.
    kFailed,   // The window is closed, or Vulkan failed.
  };

  Presenter(DisplayDevice& device, PresentState& state, SwapchainExtensions extensions);

  bool Create();
  Swapchain& swapchain() { return swapchain_; }
  // Only the first call with a callback counts.
  void StartLatencyWaiter(const LatencyCallback& callback);

  Begun BeginPresent(Waits waits);
  VkCommandBuffer commands() const { return slots_[slot_].work.commands(); }
  // For resources that all slots share.
  bool WaitForEarlierPresents();
  // Either of these fills the acquired image.
  void Compose(SourceImage source);
  void ComposeBlack();
  bool SubmitAndPresent();
  // Returns the slot and the acquired image to use, without showing anything.
  void AbandonPresent();

 private:
  struct Slot {
    CommandSlot work;
    // Both are signalled when the acquired image is free.
    OwnedSemaphore acquired;
    OwnedFence acquired_fence;
  };

  class WaitLog;

  bool CreateAcquireSemaphore(Slot& slot);
  Begun Acquire(u32 slot, Waits waits, WaitLog& log);
  VkImage target() const { return swapchain_.image(image_index_).image; }
  void GiveBackImage();
  void CountPresent(VkResult result);
  Begun CountUnshownPicture(const char* why, VkResult result);

  DisplayDevice& device_;
  PresentState& state_;
  OwnedCommandPool command_pool_;
  std::array<Slot, kPresentSlots> slots_;
  Compositor compositor_;
  Swapchain swapchain_;
  std::optional<LatencyWaiter> latency_waiter_;

  u32 slot_ = 0;
  u32 image_index_ = 0;
  int unshown_ = 0;  // Pictures skipped one after another.
};

}  // namespace ps2gpu
