/*
 * Picks a swapchain's format, present mode, image count and geometry from what a surface reports.
 * The functions keep no state and create nothing: each weighs the offers by a fixed preference and
 * returns a plain value. Facts about the device or the window come in through callbacks, which are
 * called when the answer is needed.
 */
#include "gpu/display/vulkan/swapchain_choice.h"

#include <algorithm>
#include <utility>

namespace ps2gpu {
namespace {

// The order is the preference: ChooseHdrFormat takes the first entry that passes.
constexpr SurfaceFormat kHdrFormats[] = {
    {{VK_FORMAT_A2B10G10R10_UNORM_PACK32, VK_COLOR_SPACE_HDR10_ST2084_EXT},
     OutputEncoding::kHdr10Packed},
    {{VK_FORMAT_R16G16B16A16_SFLOAT, VK_COLOR_SPACE_EXTENDED_SRGB_LINEAR_EXT},
     OutputEncoding::kScRgb},
    {{VK_FORMAT_R16G16B16A16_SFLOAT, VK_COLOR_SPACE_HDR10_ST2084_EXT}, OutputEncoding::kHdr10Half},
};

// The surface takes its size from the swapchain.
constexpr u32 kExtentUndecided = 0xFFFFFFFF;

// Format and colour space must match as a pair, since a surface can offer one format under several
// colour spaces.
bool Offers(std::span<const VkSurfaceFormatKHR> offered, VkSurfaceFormatKHR wanted) {
  return std::ranges::any_of(offered, [&](const VkSurfaceFormatKHR& offer) {
    return offer.format == wanted.format && offer.colorSpace == wanted.colorSpace;
  });
}

}  // namespace

std::optional<SurfaceFormat> ChooseHdrFormat(std::span<const VkSurfaceFormatKHR> offered,
                                             const std::function<bool(VkFormat)>& usable) {
  for (const SurfaceFormat& candidate : kHdrFormats) {
    // `usable` is asked after the offer has matched, so a format the surface lacks costs no query.
    if (Offers(offered, candidate.surface) && usable(candidate.surface.format)) return candidate;
  }
  return std::nullopt;
}

SurfaceFormat ChooseStandardFormat(std::span<const VkSurfaceFormatKHR> offered) {
  constexpr VkSurfaceFormatKHR kUsual{VK_FORMAT_B8G8R8A8_UNORM, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR};
  if (Offers(offered, kUsual)) return {kUsual};
  const auto last = std::find_if(offered.rbegin(), offered.rend(),
                                 [&](const auto& offer) { return offer.format == kUsual.format; });
  if (last != offered.rend()) return {*last};
  return offered.empty() ? SurfaceFormat{} : SurfaceFormat{offered.front()};
}

// A variable-refresh screen follows immediate presents without tearing.
VkPresentModeKHR ChoosePresentMode(std::span<const VkPresentModeKHR> offered, bool vsync,
                                   bool vrr) {
  // Vulkan requires surfaces to support FIFO, so here and at the end it is returned without a look
  // into `offered`.
  if (vsync) return VK_PRESENT_MODE_FIFO_KHR;
  VkPresentModeKHR preferred = VK_PRESENT_MODE_MAILBOX_KHR;
  VkPresentModeKHR fallback = VK_PRESENT_MODE_IMMEDIATE_KHR;
  if (vrr) std::swap(preferred, fallback);
  for (const VkPresentModeKHR mode : {preferred, fallback}) {
    if (std::ranges::count(offered, mode) != 0) return mode;
  }
  return VK_PRESENT_MODE_FIFO_KHR;
}

const char* PresentModeName(VkPresentModeKHR mode) {
  return mode == VK_PRESENT_MODE_MAILBOX_KHR     ? "MAILBOX"
         : mode == VK_PRESENT_MODE_IMMEDIATE_KHR ? "IMMEDIATE"
                                                 : "FIFO";
}

u32 ChooseImageCount(const VkSurfaceCapabilitiesKHR& surface) {
  const u32 least = std::max(surface.minImageCount, 2u);
  // A maxImageCount of 0 means no upper limit, so it must not reach std::min. A minimum of 2 with
  // a maximum of 8 gives 3; 3 with 3 stays at 3.
  return surface.maxImageCount == 0 ? least : std::min(least + 1, surface.maxImageCount);
}

SurfaceGeometry ChooseGeometry(const VkSurfaceCapabilitiesKHR& surface,
                               const std::function<Size()>& window_size) {
  const VkExtent2D extent = surface.currentExtent;
  Size size =
      extent.width == kExtentUndecided ? window_size() : Size::Of(extent.width, extent.height);
  if ((surface.supportedTransforms & VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR) == 0) {
    return {size, surface.currentTransform};
  }
  if (surface.currentTransform == VK_SURFACE_TRANSFORM_ROTATE_90_BIT_KHR ||
      surface.currentTransform == VK_SURFACE_TRANSFORM_ROTATE_270_BIT_KHR) {
    // A 1080 by 1920 surface turned by 90 degrees becomes 1920 by 1080 with the identity
    // transform.
    std::swap(size.width, size.height);
  }
  return {size, VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR};
}

}  // namespace ps2gpu
