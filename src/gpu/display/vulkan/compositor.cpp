/*
 * Records the commands that fill one window image: the smoothed picture with its bars, then the
 * centre image, then the overlay. The order is what stacks them, since each layer overwrites what
 * lies below it. The picture goes through a compute pass for HDR output and is blitted otherwise,
 * or when that pass cannot be prepared. Bars and layers are copied from mapped buffers that belong
 * to the composition's slot, so a slot may be used again only after the GPU has finished with it.
 */
#include "gpu/display/vulkan/compositor.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "embedded/HdrHalfShader.h"
#include "embedded/HdrPackedShader.h"

namespace ps2gpu {
namespace {

enum : u32 { kPackedPipeline, kHalfPipeline };

struct HdrConstants {
  static constexpr u32 kWriteScRgb = 1 << 0;
  static constexpr u32 kDither = 1 << 1;

  Size out_size;
  Rect picture;
  float peak_nits;
  float paper_white;
  u32 flags;
};
// The shaders read these bytes as pushed: 8 for the size, 16 for the rectangle and 4 for each of
// the last three.
static_assert(sizeof(HdrConstants) == 36);

PassDescription HdrDescription() {
  return {.names = {{"vkCreateImage (HDR)", "vkAllocateMemory (HDR)", "vkCreateImageView (HDR)"},
                    "vkCreateSampler (HDR)",
                    "HDR set layout",
                    "HDR descriptor pool",
                    "HDR descriptor set",
                    "HDR pipeline layout",
                    "HDR shader",
                    "HDR pipeline"},
          .shaders = {embedded::HdrPackedShader(), embedded::HdrHalfShader()},
          .sampled_images = 1,
          .push_bytes = sizeof(HdrConstants)};
}

// Each write to the target must wait for the one before it.
void OrderWrites(VkCommandBuffer commands, VkImage target) {
  Transition(commands, target, image_use::kCopyTo, image_use::kCopyTo);
}

// No swapchain format of colour has wider texels than four 32-bit floats.
constexpr size_t kWidestTexel = 16;

// What the picture leaves of the window: above and below it, then beside it.
std::array<Rect, 4> BarsAround(Size window, Rect picture) {
  // The side bars are as high as the picture, so they do not overlap the other two. In a window of
  // 1920 by 1080, a picture of 1440 by 1080 at left 240 gives two empty bars, then two of 240 by
  // 1080 at x 0 and 1680.
  return {{{0, 0, window.width, picture.top},
           {0, picture.bottom(), window.width, window.height - picture.bottom()},
           {0, picture.top, picture.left, picture.height},
           {picture.right(), picture.top, window.width - picture.right(), picture.height}}};
}

void CopyRegions(VkCommandBuffer commands, VkBuffer buffer, VkImage target,
                 std::span<const VkBufferImageCopy> regions) {
  // A null buffer means that staging failed, and the layer is left out. Vulkan does not accept a
  // copy without regions.
  if (!buffer || regions.empty()) return;
  OrderWrites(commands, target);
  vkCmdCopyBufferToImage(commands, buffer, target, image_use::kCopyTo.layout,
                         static_cast<u32>(regions.size()), regions.data());
}

}  // namespace

Compositor::Compositor(DisplayDevice& device)
    : device_(device), antialiasing_(device), hdr_(device, HdrDescription()) {}

void Compositor::Compose(VkCommandBuffer commands, SourceImage source,
                         const Composition& composition) {
  const FrameLayout& layout = composition.layout;
  source = antialiasing_.Apply(commands, composition.antialiasing, source, layout.picture.size());
  // The HDR pass writes an image of the window's size, which replaces the whole target, so the
  // bars need no clearing on that path.
  if (!DrawHdrPicture(commands, source, composition)) {
    ClearBars(commands, composition);
    OrderWrites(commands, composition.target);
    BlitImage(commands, source, composition.target, layout.picture, VK_FILTER_LINEAR);
  }
  if (layout.centre.picture) DrawCentreImage(commands, composition);
  if (layout.overlay.picture) DrawOverlay(commands, composition);
}

bool Compositor::DrawHdrPicture(VkCommandBuffer commands, SourceImage source,
                                const Composition& composition) {
  if (composition.encoding == OutputEncoding::kStandard) return false;
  const bool packed = composition.encoding == OutputEncoding::kHdr10Packed;
  const VkFormat format =
      packed ? VK_FORMAT_A2B10G10R10_UNORM_PACK32 : VK_FORMAT_R16G16B16A16_SFLOAT;
  if (!hdr_.Prepare(source.size, composition.layout.window, format)) return false;

  // The flags are left out here and so start at zero. kHdr10Packed then sends 2 and kScRgb sends
  // 1.
  HdrConstants constants{composition.layout.window, composition.layout.picture,
                         composition.hdr.peak_nits, composition.hdr.paper_white_nits};
  if (packed) constants.flags |= HdrConstants::kDither;
  if (composition.encoding == OutputEncoding::kScRgb) constants.flags |= HdrConstants::kWriteScRgb;
  CopyImage(commands,
            hdr_.Run(commands, source, packed ? kPackedPipeline : kHalfPipeline, constants),
            composition.target);
  return true;
}

// The bars are copied from zeros, which are black in every format. Without memory for them the
// whole image is cleared, as the picture covers the rest either way; memory of the same size is not
// asked for again.
void Compositor::ClearBars(VkCommandBuffer commands, const Composition& composition) {
  std::vector<VkBufferImageCopy> bars;
  size_t largest = 0;
  for (const Rect& bar : BarsAround(composition.layout.window, composition.layout.picture)) {
    // Vulkan does not accept a region without extent.
    if (bar.width <= 0 || bar.height <= 0) continue;
    // The bars share the zeros from offset 0, so the buffer has to hold the largest bar, not their
    // sum. A bar of 240 by 1080 needs 240 * 1080 * 16 = 4147200 bytes.
    bars.push_back(BufferRegion(0, bar.width, bar));
    largest = std::max(largest, bar.size().area() * kWidestTexel);
  }
  StagingBuffer& zeros = zeros_[composition.slot];
  if (largest > zeros.bytes().size()) {
    constexpr ResourceNames kNames{"vkCreateBuffer (bars)", "vkAllocateMemory (bars)",
                                   "vkMapMemory (bars)"};
    if (largest == unmade_bars_ || !zeros.Create(device_, kNames, largest)) {
      unmade_bars_ = largest;
      return ClearImage(commands, composition.target);
    }
    // New memory has undefined contents. One fill is enough, as the buffer is only copied from
    // afterwards.
    std::ranges::fill(zeros.bytes(), u8{0});
  }
  CopyRegions(commands, zeros, composition.target, bars);
}

// A copy cannot blend, so each run of visible pixels is a region of its own.
void Compositor::DrawCentreImage(VkCommandBuffer commands, const Composition& composition) {
  const Layer& layer = composition.layout.centre;
  const Rect rect = composition.layout.centre_rect;
  const size_t pixel_bytes = BytesPerPixel(composition.encoding);
  std::vector<VkBufferImageCopy> runs;
  // The rectangle must have the picture's own size: its width is also the row length of the staged
  // pixels.
  for (i32 y = 0; y < rect.height; ++y) {
    for (i32 x = 0; x < rect.width; ++x) {
      // With alphas 0, 255, 255, 0 the first pixel gives no run, and the second starts one that
      // stops at x = 3, so first is 1 and the width 2. The outer loop then steps over pixel 3,
      // already known to be invisible.
      const i32 first = x;
      while (x < rect.width && layer.picture->At(x, y) >> 24 != 0) ++x;
      if (x == first) continue;
      runs.push_back(BufferRegion(static_cast<size_t>(y * rect.width + first) * pixel_bytes,
                                  rect.width, {rect.left + first, rect.top + y, x - first, 1}));
    }
  }
  CopyRegions(commands, centre_[composition.slot].Stage(device_, layer, composition),
              composition.target, runs);
}

void Compositor::DrawOverlay(VkCommandBuffer commands, const Composition& composition) {
  const FrameLayout& layout = composition.layout;
  // The row length stays that of the unclipped rectangle, so a row cut off at the right still
  // leads to the start of the next one.
  CopyRegions(
      commands, overlay_[composition.slot].Stage(device_, layout.overlay, composition),
      composition.target,
      {{BufferRegion(0, layout.overlay_rect.width, Clip(layout.overlay_rect, layout.window))}});
}

VkBuffer Compositor::StagedLayer::Stage(DisplayDevice& device, const Layer& layer,
                                        const Composition& composition) {
  const std::span pixels(layer.picture->pixels.data(), layer.picture->size.area());
  const size_t bytes = pixels.size() * BytesPerPixel(composition.encoding);
  const Key key{layer.generation, composition.encoding, composition.hdr.paper_white_nits};
  // Pixels are encoded again only when the layer, the encoding or the paper white has changed. The
  // new key is stored before the buffer is made, so a failed creation is not tried again until the
  // key changes.
  if (std::exchange(key_, key) != key) {
    constexpr ResourceNames kNames{"vkCreateBuffer (overlay)", "vkAllocateMemory (overlay)",
                                   "vkMapMemory (overlay)"};
    if (bytes <= buffer_.bytes().size() || buffer_.Create(device, kNames, bytes)) {
      EncodePixels(pixels, key.encoding, key.paper_white_nits, buffer_.bytes().data());
    }
  }
  return buffer_.bytes().empty() ? VK_NULL_HANDLE : VkBuffer{buffer_};
}

}  // namespace ps2gpu
