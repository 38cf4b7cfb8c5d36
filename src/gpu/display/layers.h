// What a window shows and where: the game's picture between its bars, then the centre image, then
// the overlay. Every display places them by the rules here. Any thread may use it.
#pragma once

#include <memory>
#include <mutex>

#include "base/types.h"
#include "gpu/display/picture.h"

namespace ps2gpu {

inline constexpr Size kLargestCentreImage{64, 64};

struct OverlayPlacement {
  bool right_aligned = false;
  bool centered = false;
  bool at_edge = false;  // In a top corner without a margin; it outranks `centered`.

  // Only menus are centred or at the edge.
  bool menu() const { return centered || at_edge; }
};

// The largest centred rectangle of this aspect, or the whole window for an aspect of 0.
Rect PlacePicture(Size window, float aspect);
Rect PlaceCentred(Size window, Size image);
// The overlay keeps its size, so the result may reach outside the window.
Rect PlaceOverlay(Size window, Size overlay, OverlayPlacement placement);

struct Layer {
  std::shared_ptr<const Picture> picture;  // Null, or complete.
  u64 generation = 1;                      // Grows whenever the picture is replaced.
};

// One frame's worth of placement. A layer that is not to be drawn has no picture.
struct FrameLayout {
  Size window;
  Rect picture;
  Layer centre;
  Rect centre_rect;
  Layer overlay;
  Rect overlay_rect;
};

class WindowLayers {
 public:
  float ExchangeAspect(float aspect);
  // A picture that is not complete removes the layer, and so does a centre image that is too large.
  void SetOverlay(Picture picture);
  void SetCentre(Picture picture);
  bool ExchangePlacement(bool OverlayPlacement::* flag, bool value);
  OverlayPlacement placement() const;

  // Places everything in a window of this size, and remembers where the picture went.
  FrameLayout LayOut(Size window);
  // Never empty.
  Rect picture_rect() const;

 private:
  void Replace(Layer& layer, Picture picture);

  mutable std::mutex mutex_;
  float aspect_ = 4.0f / 3.0f;
  Rect picture_rect_{0, 0, 1, 1};
  Layer centre_;
  Layer overlay_;
  OverlayPlacement placement_;
};

}  // namespace ps2gpu
