/*
 * Builds the swapchain to fit the window and the current settings, and rebuilds it whenever a
 * present finds size_changed set. CreateSwapchain settles the size, then Build picks format and
 * present mode, creates the new swapchain with the old one as its predecessor, and applies latency
 * mode and HDR metadata before fetching the images. The settings are read from PresentState, and
 * what came of them is written back there as hdr_available, hdr_active and boost_active.
 * Rebuilding waits for the device to be idle, so it is costly.
 */
#include "gpu/display/vulkan/swapchain.h"

#include <optional>
#include <utility>

#include "base/log.h"
#include "base/switches.h"

namespace ps2gpu {
namespace {

using ps2host::Log;

enum class HdrOutcome { kNotRequested, kHdr10, kScRgb, kUnavailable };

// The log tells of changes only, not of every resize. Guarded by the present mutex.
struct {
  // Empty until the first swapchain, so that the first value always counts as a change.
  std::optional<HdrOutcome> hdr;
  std::optional<VkPresentModeKHR> present_mode;
  std::optional<bool> boost;
} last_logged;

const char* OnOff(bool on) { return on ? "on" : "off"; }

template <typename Entry>
Entry DeviceEntry(VkDevice device, bool enabled, const char* name) {
  // A null pointer doubles as the sign that the extension is off; the code below tests the
  // pointers and keeps no separate flags.
  return enabled ? reinterpret_cast<Entry>(vkGetDeviceProcAddr(device, name)) : nullptr;
}

void LogHdrOutcome(const HdrSettings& hdr, OutputEncoding encoding) {
  const HdrOutcome outcome = !hdr.on                                 ? HdrOutcome::kNotRequested
                             : encoding == OutputEncoding::kStandard ? HdrOutcome::kUnavailable
                             : encoding == OutputEncoding::kScRgb    ? HdrOutcome::kScRgb
                                                                     : HdrOutcome::kHdr10;
  // The outcome is stored even when nothing is logged. Going from HDR10 to off and back therefore
  // logs HDR10 again, while a new peak brightness alone logs nothing.
  if (std::exchange(last_logged.hdr, outcome) == outcome || !hdr.on) return;
  if (outcome == HdrOutcome::kUnavailable) {
    Log("[display] HDR requested, but the display offers no HDR surface format; staying in SDR");
    return;
  }
  Log("[display] HDR active: %s (%s, peak %.0f nits, paper white %.0f nits)",
      outcome == HdrOutcome::kScRgb ? "scRGB linear" : "HDR10 PQ",
      encoding == OutputEncoding::kHdr10Packed ? "A2B10G10R10" : "RGBA16F", hdr.peak_nits,
      hdr.paper_white_nits);
}

}  // namespace

Swapchain::Swapchain(DisplayDevice& device, PresentState& state, SwapchainExtensions extensions)
    : device_(device),
      state_(state),
      set_latency_mode_(DeviceEntry<PFN_vkSetLatencySleepModeNV>(device, extensions.low_latency,
                                                                 "vkSetLatencySleepModeNV")),
      set_hdr_metadata_(DeviceEntry<PFN_vkSetHdrMetadataEXT>(device, extensions.hdr_metadata,
                                                             "vkSetHdrMetadataEXT")) {}

// False means that Vulkan failed. A window without a size, such as a minimised one, answers true
// without building anything, but like a failure it sets size_changed again, so that the next
// present makes another attempt.
bool Swapchain::CreateSwapchain() {
  // Cleared first, so that a change made while this runs asks for yet another swapchain.
  state_.size_changed = false;
  VkSurfaceCapabilitiesKHR surface{};
  vkGetPhysicalDeviceSurfaceCapabilitiesKHR(device_.handles().physical, state_.surface, &surface);
  const SurfaceGeometry geometry = ChooseGeometry(surface, state_.window_size);
  size_ = geometry.size;

  const bool made = !size_.empty() && Build(surface, geometry.transform);
  if (!made) state_.size_changed = true;
  return made || size_.empty();
}

bool Swapchain::Build(const VkSurfaceCapabilitiesKHR& surface,
                      VkSurfaceTransformFlagBitsKHR transform) {
  if ((surface.supportedUsageFlags & VK_IMAGE_USAGE_TRANSFER_DST_BIT) == 0) {
    device_.SetError("the swapchain cannot be a transfer destination");
    return false;
  }
  // A resize hands the old swapchain over. Another mode or format replaces it, which more drivers
  // get right.
  static const bool always_hand_on = ps2host::SwitchPresent("PS2HOST_SWAPCHAIN_HAND_ON");
  // The exchange has to come first: it clears the request even if the switch then keeps the old
  // swapchain. It also precedes the reading of the settings, so that a change made from here on
  // raises the flag anew. Once destroyed, the old swapchain is passed on as null.
  if (state_.mode_changed.exchange(false) && !always_hand_on) DestroySwapchain();
  SelectFormat();
  SelectPresentMode();

  const VkSwapchainLatencyCreateInfoNV latency{
      .sType = VK_STRUCTURE_TYPE_SWAPCHAIN_LATENCY_CREATE_INFO_NV, .latencyModeEnable = VK_TRUE};
  const VkSwapchainCreateInfoKHR info{
      .sType = VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR,
      .pNext = set_latency_mode_ ? &latency : nullptr,
      .surface = state_.surface,
      .minImageCount = ChooseImageCount(surface),
      .imageFormat = format_.surface.format,
      .imageColorSpace = format_.surface.colorSpace,
      .imageExtent = {static_cast<u32>(size_.width), static_cast<u32>(size_.height)},
      .imageArrayLayers = 1,
      .imageUsage = VK_IMAGE_USAGE_TRANSFER_DST_BIT,
      .preTransform = transform,
      .compositeAlpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR,
      .presentMode = present_mode_,
      .clipped = VK_TRUE,
      .oldSwapchain = swapchain_};
  // Kept apart from swapchain_, because the old handle must stay alive during the call that names
  // it as oldSwapchain.
  OwnedSwapchain next;
  const VkResult result = next.Create(device_, vkCreateSwapchainKHR, info);
  DestroySwapchain();  // It is retired even if the call failed.
  if (!device_.CheckVk(result, "vkCreateSwapchainKHR")) return false;

  swapchain_ = std::move(next);
  ApplyLowLatencyMode();
  SendHdrMetadata();
  return FetchImages();
}

void Swapchain::SelectFormat() {
  const VkPhysicalDevice physical = device_.handles().physical;
  const auto offered =
      Enumerate<VkSurfaceFormatKHR>(vkGetPhysicalDeviceSurfaceFormatsKHR, physical, state_.surface);
  const auto hdr_format = ChooseHdrFormat(offered, [&](VkFormat format) {
    constexpr VkFormatFeatureFlags kNeeded =
        VK_FORMAT_FEATURE_STORAGE_IMAGE_BIT | VK_FORMAT_FEATURE_TRANSFER_DST_BIT;
    VkFormatProperties properties;
    vkGetPhysicalDeviceFormatProperties(physical, format, &properties);
    // Both features are needed; a format with only one of them is refused. Without the colour
    // space extension every format is refused, which leaves the standard ones.
    return state_.colour_space_extension && (properties.optimalTilingFeatures & kNeeded) == kNeeded;
  });

  const HdrSettings hdr = state_.hdr.Get();
  // Set whether or not HDR is switched on, so that it tells what the display offers. hdr_active
  // also needs the setting, and only then is hdr_format dereferenced.
  state_.hdr_available = hdr_format.has_value();
  state_.hdr_active = hdr_format && hdr.on;
  format_ = state_.hdr_active ? *hdr_format : ChooseStandardFormat(offered);
  LogHdrOutcome(hdr, format_.encoding);
}

void Swapchain::SelectPresentMode() {
  // Read once into locals, as other threads may change the settings at any time. The choice and
  // the log line then agree.
  const bool vsync = state_.vsync;
  const bool vrr = state_.vrr;
  const auto offered = Enumerate<VkPresentModeKHR>(vkGetPhysicalDeviceSurfacePresentModesKHR,
                                                   device_.handles().physical, state_.surface);
  present_mode_ = ChoosePresentMode(offered, vsync, vrr);
  if (std::exchange(last_logged.present_mode, present_mode_) == present_mode_) return;
  Log("[display] presenting %s (vsync %s, vrr %s)", PresentModeName(present_mode_), OnOff(vsync),
      OnOff(vrr));
}

bool Swapchain::FetchImages() {
  const VkSemaphoreCreateInfo info{.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO};
  // Filled on the side and moved over when complete. If a semaphore fails, those already made are
  // freed with the vector, and images_ stays empty as DestroySwapchain left it.
  std::vector<Image> images;
  for (const VkImage image :
       Enumerate<VkImage>(vkGetSwapchainImagesKHR, VkDevice{device_}, handle())) {
    images.push_back({image});
    if (!device_.CheckVk(images.back().drawn.Create(device_, vkCreateSemaphore, info),
                         "vkCreateSemaphore")) {
      return false;
    }
  }
  images_ = std::move(images);
  return true;
}

void Swapchain::DestroySwapchain() {
  if (!swapchain_) return;
  // The GPU may still be drawing to the images or waiting on their semaphores. The images
  // themselves belong to the swapchain and go with it; images_ owns only the semaphores.
  WaitDeviceIdle(device_);
  images_.clear();
  swapchain_.Reset();
}

void Swapchain::ApplyLowLatencyMode() {
  if (!set_latency_mode_ || !swapchain_) return;
  // Switching the boost off also goes through the driver call, with both fields false.
  // boost_active becomes true only if the boost was asked for and accepted.
  const bool boost = state_.boost;
  const VkLatencySleepModeInfoNV mode{.sType = VK_STRUCTURE_TYPE_LATENCY_SLEEP_MODE_INFO_NV,
                                      .lowLatencyMode = boost,
                                      .lowLatencyBoost = boost};
  const bool accepted = set_latency_mode_(device_, swapchain_, &mode) == VK_SUCCESS;
  state_.boost_active = accepted && boost;
  // Compares the wish and not the driver's answer, so a refusal is logged once and not again at
  // every resize.
  if (std::exchange(last_logged.boost, boost) == boost) return;
  Log("[display] the GPU's low-latency boost %s%s", OnOff(boost),
      accepted ? "" : " (the driver refused)");
}

void Swapchain::SendHdrMetadata() {
  // Relies on SelectFormat having settled hdr_active earlier in the same build. The metadata is
  // attached to a swapchain, so each new one has to be told again.
  if (!set_hdr_metadata_ || !swapchain_ || !state_.hdr_active) return;
  const HdrMetadata levels(state_.hdr.Get());
  const auto xy = [](HdrMetadata::Chromaticity c) { return VkXYColorEXT{c.x, c.y}; };
  const VkHdrMetadataEXT metadata{.sType = VK_STRUCTURE_TYPE_HDR_METADATA_EXT,
                                  .displayPrimaryRed = xy(HdrMetadata::kRed),
                                  .displayPrimaryGreen = xy(HdrMetadata::kGreen),
                                  .displayPrimaryBlue = xy(HdrMetadata::kBlue),
                                  .whitePoint = xy(HdrMetadata::kWhite),
                                  .maxLuminance = levels.max_nits,
                                  .minLuminance = HdrMetadata::kMinNits,
                                  .maxContentLightLevel = levels.max_nits,
                                  .maxFrameAverageLightLevel = levels.max_average_nits};
  set_hdr_metadata_(device_, 1, swapchain_.address(), &metadata);
}

}  // namespace ps2gpu
