// What the Vulkan display shares with the objects of its current device. It outlives a device loss.
#pragma once

#include <volk.h>

#include <atomic>
#include <functional>
#include <mutex>

#include "gpu/display/display.h"
#include "gpu/display/hdr_request.h"
#include "gpu/display/layers.h"
#include "gpu/display/present_statistics.h"

namespace ps2gpu {

struct PresentState {
  // The window's.
  std::function<bool()> window_open;
  std::function<Size()> window_size;
  std::atomic<bool>& size_changed;
  WindowLayers& layers;
  PresentStatistics& statistics;

  VkSurfaceKHR surface = VK_NULL_HANDLE;
  bool colour_space_extension = false;

  // One present at a time. Taken before QueueMutex and the pacing mutex, never after them.
  std::mutex present_mutex;

  // The settings, which any thread changes and the next present or swapchain follows.
  std::atomic<bool> vsync{false};
  std::atomic<bool> vrr{false};
  std::atomic<bool> boost{true};
  std::atomic<Antialiasing> antialiasing{Antialiasing::kOff};
  HdrRequest hdr;
  std::atomic<bool> mode_changed{false};  // A setting asks for another kind of swapchain.
  std::atomic<u64> latency_marker{0};

  // What came of them.
  std::atomic<bool> hdr_active{false};
  std::atomic<bool> hdr_available{false};
  std::atomic<bool> boost_active{false};
};

}  // namespace ps2gpu
