// A floating-point canvas for the vector glyphs of the button prompts, measured in drawing units
// rather than pixels. Shapes are anti-aliased from the signed distance between a pixel's centre and
// their edge. For one thread at a time.
#pragma once

#include <span>
#include <vector>

#include "base/types.h"

namespace gv2::ui {

// On a scale of 0 to 255.
struct GlyphRgb {
  float r = 0;
  float g = 0;
  float b = 0;
};

// In drawing units, y downwards.
struct GlyphRect {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;

  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
  GlyphRect Shrunk(float by) const { return {left + by, top + by, right - by, bottom - by}; }
};

struct GlyphPoint {
  float x = 0;
  float y = 0;

  bool operator==(const GlyphPoint&) const = default;
};

using GlyphPolyline = std::vector<GlyphPoint>;

// R, G and B premultiplied by A; R, G and B on 0..255, A on 0..1.
struct GlyphPixel {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;
};

struct GlyphCanvas {
  i32 scale = 1;  // Pixels per drawing unit.
  i32 width = 0;
  i32 height = 0;
  std::vector<GlyphPixel> pixels;  // Top row first; a new canvas is transparent.

  GlyphCanvas(i32 pixels_per_unit, i32 width_pixels, i32 height_pixels);

  GlyphPixel& At(i32 column, i32 row) { return pixels[static_cast<size_t>(row) * width + column]; }
  const GlyphPixel& At(i32 column, i32 row) const {
    return pixels[static_cast<size_t>(row) * width + column];
  }

  // With round ends and joints; one point is a dot as wide as the pen.
  void StrokePolylines(std::span<const GlyphPolyline> polylines, float pen_width, GlyphRgb colour);
  // Either orientation; the polygon must be convex.
  void FillConvexPolygon(std::span<const GlyphPoint> points, GlyphRgb colour);
  void FillRoundedRect(float left, float top, float right, float bottom, float radius,
                       GlyphRgb colour);
  void FillRoundedRect(const GlyphRect& box, float radius, GlyphRgb colour) {
    FillRoundedRect(box.left, box.top, box.right, box.bottom, radius, colour);
  }

  // Each word holds the bytes R, G, B, A in memory; full coverage has alpha 128.
  std::vector<u32> ToRgba8() const;

 private:
  // Blends `colour` over every pixel within the unit box whose signed distance (units, negative
  // inside) `distance` gives.
  template <class Distance>
  void Cover(float min_x, float min_y, float max_x, float max_y, float margin, GlyphRgb colour,
             Distance distance);
};

}  // namespace gv2::ui
