// The surface on which the launcher and the menus are drawn in software. A canvas belongs to the
// thread that draws the frame.
//
// Pixel (X, Y) covers [X, X + 1) x [Y, Y + 1), with y downwards. Every operation clips itself and
// draws nothing for a degenerate shape. Colours and blending: colour.h, blend.h.
#pragma once

#include <optional>
#include <span>

#include "ui/canvas/colour.h"
#include "ui/canvas/geometry.h"

namespace gv2::ui {

// A horizontal ramp from a shape's own colour at x0 to `end` at x1.
struct Gradient {
  Colour end = 0;
  float x0 = 0;
  float x1 = 1;
};

// A view of the caller's pixels: UiCanvas canvas{width, height, pixels}.
struct UiCanvas {
  i32 width = 0;
  i32 height = 0;
  std::span<Pixel> pixels;  // At least width x height, top row first.

  // On whole pixels.
  void FillRect(i32 x, i32 y, i32 w, i32 h, Colour colour);
  void FillGradientRect(i32 x, i32 y, i32 w, i32 h, Colour left, Colour right);
  // w x h pixels of R, G, B, A, each blended by its own alpha.
  void BlitImage(i32 x, i32 y, const u8* rgba, i32 w, i32 h);
  // w x h bytes, each saying how much of the colour its pixel gets.
  void BlitCoverage(i32 x, i32 y, const u8* coverage, i32 w, i32 h, Colour colour);

  // Anti-aliased over one pixel.
  void FillCircle(float cx, float cy, float radius, Colour colour);
  // Opaque, whatever the colour's alpha.
  void DrawRing(float cx, float cy, float radius, Colour colour, float thickness);
  // With round caps.
  void DrawLine(float x0, float y0, float x1, float y1, Colour colour, float line_width);
  // A line from each point to the next, and from the last back to the first.
  void OutlinePolygon(std::span<const UiPoint> points, Colour colour, float line_width);

  // By the even-odd rule, anti-aliased only at the left and right end of each span.
  void FillPolygon(std::span<const UiPoint> points, Colour colour,
                   std::optional<Gradient> gradient = std::nullopt);

  // The top-left and bottom-right corners are cut off; the accent is a bracket over the first.
  void DrawCutCornerPanel(float x, float y, float w, float h, float cut, Colour fill,
                          Colour outline, bool accent, float line_width);
  // The right edge leans in by `slant` at the bottom.
  void DrawSlantedPanel(float x, float y, float w, float h, float slant, Colour left, Colour right,
                        Colour outline, float line_width);
  // Both sides lean like "/", within the box.
  void DrawParallelogram(float x, float y, float w, float h, float slant, Colour fill,
                         Colour outline, float line_width,
                         std::optional<Colour> fill_right = std::nullopt);
};

}  // namespace gv2::ui
