/*
 * Works out where the picture, the centre image and the overlay go in a window, and holds them
 * between the threads that set them and the one that draws. The setters and LayOut share one
 * mutex, so a layout is taken from a single state. The layout carries shared pointers, which keep
 * its pixels alive after the lock is released, even if a layer is replaced meanwhile.
 */
#include "gpu/display/layers.h"

#include <algorithm>
#include <utility>

namespace ps2gpu {
namespace {

constexpr i32 kOverlayMargin = 16;

i32 Round(float value) { return static_cast<i32>(value + 0.5f); }

Rect PlaceWithMargin(Size window, Size overlay, OverlayPlacement placement) {
  // An overlay as wide or as high as the window is not centred; it falls through to the margin
  // rule, which keeps its top left corner visible.
  if (placement.centered && overlay.width < window.width && overlay.height < window.height) {
    return PlaceCentred(window, overlay);
  }
  // Right alignment needs room for both margins: an overlay of 300 pixels goes right only in a
  // window wider than 332, and starts at the left margin otherwise.
  const bool right = placement.right_aligned && overlay.width + 2 * kOverlayMargin < window.width;
  return {right ? window.width - overlay.width - kOverlayMargin : kOverlayMargin, kOverlayMargin,
          overlay.width, overlay.height};
}

}  // namespace

Rect PlaceCentred(Size window, Size image) {
  return {(window.width - image.width) / 2, (window.height - image.height) / 2, image.width,
          image.height};
}

Rect PlacePicture(Size window, float aspect) {
  const auto width = static_cast<float>(window.width);
  const auto height = static_cast<float>(window.height);
  Size size = window;
  // A window wider than the aspect gets bars at the sides, any other gets them above and below. At
  // 4:3 in 1920x1080 the width becomes 1440 and the left edge 240.
  if (aspect > 0 && width > height * aspect) {
    size.width = Round(height * aspect);
  } else if (aspect > 0) {
    size.height = Round(width / aspect);
  }
  const Rect rect = PlaceCentred(window, size);
  // In a very small or narrow window a side can round to 0, so both are held at 1 or more.
  return {rect.left, rect.top, std::max(rect.width, 1), std::max(rect.height, 1)};
}

Rect PlaceOverlay(Size window, Size overlay, OverlayPlacement placement) {
  const i32 edge = placement.right_aligned ? std::max(0, window.width - overlay.width) : 0;
  Rect rect = placement.at_edge ? Rect{edge, 0, overlay.width, overlay.height}
                                : PlaceWithMargin(window, overlay, placement);
  if (rect.left + kOverlayMargin >= window.width) rect.left = kOverlayMargin;
  if (rect.top + kOverlayMargin >= window.height) rect.top = kOverlayMargin;
  return rect;
}

float WindowLayers::ExchangeAspect(float aspect) {
  std::lock_guard lock(mutex_);
  return std::exchange(aspect_, aspect);
}

void WindowLayers::SetOverlay(Picture picture) { Replace(overlay_, std::move(picture)); }

void WindowLayers::SetCentre(Picture picture) {
  Replace(centre_, picture.size.FitsIn(kLargestCentreImage) ? std::move(picture) : Picture{});
}

void WindowLayers::Replace(Layer& layer, Picture picture) {
  // The new picture is allocated before the lock is taken. After the swap `shared` holds the old
  // one, and as it is declared before the lock it is destroyed after the unlock, so no thread
  // waits while pixels are freed.
  auto shared = picture.complete() ? std::make_shared<const Picture>(std::move(picture)) : nullptr;
  std::lock_guard lock(mutex_);
  layer.picture.swap(shared);
  ++layer.generation;
}

bool WindowLayers::ExchangePlacement(bool OverlayPlacement::* flag, bool value) {
  std::lock_guard lock(mutex_);
  return std::exchange(placement_.*flag, value);
}

OverlayPlacement WindowLayers::placement() const {
  std::lock_guard lock(mutex_);
  return placement_;
}

FrameLayout WindowLayers::LayOut(Size window) {
  std::lock_guard lock(mutex_);
  picture_rect_ = PlacePicture(window, aspect_);
  FrameLayout layout{.window = window, .picture = picture_rect_};
  // A centre image that does not fit is left out of this frame rather than cropped, but stays
  // stored for when the window grows.
  if (centre_.picture && centre_.picture->size.FitsIn(window)) {
    layout.centre = centre_;
    layout.centre_rect = PlaceCentred(window, centre_.picture->size);
  }
  if (overlay_.picture) {
    layout.overlay_rect = PlaceOverlay(window, overlay_.picture->size, placement_);
    if (!Clip(layout.overlay_rect, window).size().empty()) layout.overlay = overlay_;
  }
  return layout;
}

Rect WindowLayers::picture_rect() const {
  std::lock_guard lock(mutex_);
  return picture_rect_;
}

}  // namespace ps2gpu
