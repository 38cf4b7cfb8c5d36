// The window's swapchain, with its HDR metadata and low-latency mode. Hold the present mutex.
#pragma once

#include <volk.h>

#include <vector>

#include "gpu/display/vulkan/display_device.h"
#include "gpu/display/vulkan/present_state.h"
#include "gpu/display/vulkan/swapchain_choice.h"

namespace ps2gpu {

// The optional device extensions that were enabled for it.
struct SwapchainExtensions {
  bool low_latency = false;
  bool hdr_metadata = false;
};

class Swapchain {
 public:
  struct Image {
    VkImage image;
    OwnedSemaphore drawn;
  };

  Swapchain(DisplayDevice& device, PresentState& state, SwapchainExtensions extensions);
  ~Swapchain() { DestroySwapchain(); }

  // Makes it anew for the window and the settings as they are now. A window without area is no
  // failure: the swapchain is then not ready, and the size-changed flag stays set.
  bool CreateSwapchain();
  void ApplyLowLatencyMode();
  void SendHdrMetadata();

  bool ready() const { return !images_.empty() && !size_.empty(); }
  VkSwapchainKHR handle() const { return swapchain_; }
  const Image& image(u32 index) const { return images_[index]; }
  Size size() const { return size_; }
  OutputEncoding encoding() const { return format_.encoding; }
  VkPresentModeKHR present_mode() const { return present_mode_; }

 private:
  bool Build(const VkSurfaceCapabilitiesKHR& surface, VkSurfaceTransformFlagBitsKHR transform);
  void SelectFormat();
  void SelectPresentMode();
  bool FetchImages();
  void DestroySwapchain();

  DisplayDevice& device_;
  PresentState& state_;
  PFN_vkSetLatencySleepModeNV set_latency_mode_ = nullptr;
  PFN_vkSetHdrMetadataEXT set_hdr_metadata_ = nullptr;

  OwnedSwapchain swapchain_;
  std::vector<Image> images_;
  Size size_;
  SurfaceFormat format_;
  VkPresentModeKHR present_mode_ = VK_PRESENT_MODE_FIFO_KHR;
};

}  // namespace ps2gpu
