// Fills a swapchain image: the picture, smoothed, between its bars and converted for HDR, and then
// the centre image and the overlay. For the thread that presents.
#pragma once

#include <volk.h>

#include <array>

#include "gpu/display/layers.h"
#include "gpu/display/output_encoding.h"
#include "gpu/display/vulkan/antialiasing.h"
#include "gpu/display/vulkan/compute_pass.h"

namespace ps2gpu {

// How many presents may be on their way at once.
inline constexpr u32 kPresentSlots = 3;

struct Composition {
  VkImage target;  // In kCopyTo, before and after; of layout.window's size.
  OutputEncoding encoding;
  u32 slot;  // The GPU is done with the previous composition of this present slot.
  FrameLayout layout;
  Antialiasing antialiasing;
  HdrSettings hdr;
};

class Compositor {
 public:
  explicit Compositor(DisplayDevice& device);

  // A pass that cannot be set up is left out.
  void Compose(VkCommandBuffer commands, SourceImage source, const Composition& composition);

 private:
  // A layer's pixels in the target's encoding, converted again only when either changes.
  class StagedLayer {
   public:
    // Null when there is no memory for it.
    VkBuffer Stage(DisplayDevice& device, const Layer& layer, const Composition& composition);

   private:
    struct Key {
      u64 generation = 0;
      OutputEncoding encoding{};
      float paper_white_nits = 0;

      bool operator==(const Key&) const = default;
    };

    StagingBuffer buffer_;
    Key key_;
  };

  // Black where the picture does not go.
  void ClearBars(VkCommandBuffer commands, const Composition& composition);
  bool DrawHdrPicture(VkCommandBuffer commands, SourceImage source, const Composition& composition);
  void DrawCentreImage(VkCommandBuffer commands, const Composition& composition);
  void DrawOverlay(VkCommandBuffer commands, const Composition& composition);

  DisplayDevice& device_;
  AntialiasingPasses antialiasing_;
  ImageFilter hdr_;
  std::array<StagedLayer, kPresentSlots> centre_;
  std::array<StagedLayer, kPresentSlots> overlay_;
  std::array<StagingBuffer, kPresentSlots> zeros_;  // Of the largest bar yet.
  size_t unmade_bars_ = 0;                          // The bytes that zeros_ could not have.
};

}  // namespace ps2gpu
