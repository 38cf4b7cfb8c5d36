// What to ask of a surface, given what it offers and what the player wants.
#pragma once

#include <volk.h>

#include <functional>
#include <optional>
#include <span>

#include "base/types.h"
#include "gpu/display/output_encoding.h"
#include "gpu/display/picture.h"

namespace ps2gpu {

struct SurfaceFormat {
  VkSurfaceFormatKHR surface{};
  OutputEncoding encoding = OutputEncoding::kStandard;
};

// HDR10 in ten bits first: it costs half the bandwidth. `usable`: the HDR pass can write the
// format.
std::optional<SurfaceFormat> ChooseHdrFormat(std::span<const VkSurfaceFormatKHR> offered,
                                             const std::function<bool(VkFormat)>& usable);
SurfaceFormat ChooseStandardFormat(std::span<const VkSurfaceFormatKHR> offered);

VkPresentModeKHR ChoosePresentMode(std::span<const VkPresentModeKHR> offered, bool vsync, bool vrr);
const char* PresentModeName(VkPresentModeKHR mode);

u32 ChooseImageCount(const VkSurfaceCapabilitiesKHR& surface);

struct SurfaceGeometry {
  Size size;
  VkSurfaceTransformFlagBitsKHR transform;
};

// Leaves any rotation to the system where it can. The window is asked only if the surface
// has no size of its own.
SurfaceGeometry ChooseGeometry(const VkSurfaceCapabilitiesKHR& surface,
                               const std::function<Size()>& window_size);

}  // namespace ps2gpu
