/*
 * Rasterises strokes, convex polygons and rounded rectangles from signed distances. Each shape
 * works out its bounds in drawing units and passes them to one shared loop together with a
 * function that gives the distance from a point to its edge, negative inside. The loop turns
 * distance into coverage and blends over premultiplied floating-point pixels, so shapes cover one
 * another in the order of the calls. Conversion to bytes comes last and undoes the
 * premultiplication.
 */
#include "ui/glyphs/glyph_canvas.h"

#include <algorithm>
#include <cmath>

namespace gv2::ui {
namespace {

// Starts the searches for a least or greatest value, so coordinates and distances have to stay
// well below it.
constexpr float kFar = 1e9f;

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// From a point to the piece from a to b.
float PieceDistance(GlyphPoint p, GlyphPoint a, GlyphPoint b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length_squared = dx * dx + dy * dy;
  // Stays 0 when both ends coincide, which measures the distance to `a` and avoids dividing by
  // zero.
  float u = 0;
  if (length_squared != 0) {
    u = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length_squared, 0.0f, 1.0f);
  }
  return Length(p.x - (a.x + u * dx), p.y - (a.y + u * dy));
}

u32 RoundByte(float value) { return static_cast<u32>(std::lround(value)); }

}  // namespace

// Members are initialised in the order of their declaration, so `pixels` must stay declared after
// `width` and `height`, whose clamped values give its size. A negative size leaves an empty
// canvas.
GlyphCanvas::GlyphCanvas(i32 pixels_per_unit, i32 width_pixels, i32 height_pixels)
    : scale(pixels_per_unit),
      width(std::max(width_pixels, 0)),
      height(std::max(height_pixels, 0)),
      pixels(static_cast<size_t>(width) * height) {}

template <class Distance>
void GlyphCanvas::Cover(float min_x, float min_y, float max_x, float max_y, float margin,
                        GlyphRgb colour, Distance distance) {
  const auto s = static_cast<float>(scale);
  // The bounds are widened by a pixel on both sides, because the soft edge reaches half a pixel
  // beyond the shape, and are then cut to the canvas.
  const auto low = [&](float v) { return std::max(static_cast<i32>(std::floor(s * v)) - 1, 0); };
  const auto high = [&](float v, i32 bound) {
    return std::min(static_cast<i32>(std::ceil(s * v)) + 1, bound);
  };
  // A shape without points keeps an inverted box, whose range is empty.
  if (min_x > max_x || min_y > max_y) return;
  const i32 row_begin = low(min_y - margin), row_end = high(max_y + margin, height);
  const i32 column_begin = low(min_x - margin), column_end = high(max_x + margin, width);
  for (i32 row = row_begin; row < row_end; ++row) {
    for (i32 column = column_begin; column < column_end; ++column) {
      const GlyphPoint p{(static_cast<float>(column) + 0.5f) / s,
                         (static_cast<float>(row) + 0.5f) / s};
      // Distances become pixels here. On the edge the coverage is 0.5, half a pixel inside it is
      // 1, and 0.05 units outside at a scale of 4 it is 0.5 - 0.2 = 0.3.
      const float k = std::clamp(0.5f - distance(p) * s, 0.0f, 1.0f);
      if (k <= 0) continue;
      GlyphPixel& pixel = At(column, row);
      // The stored colour is already multiplied by its alpha, so it only fades by 1 - k while the
      // new colour enters multiplied by k.
      pixel.r = k * colour.r + (1 - k) * pixel.r;
      pixel.g = k * colour.g + (1 - k) * pixel.g;
      pixel.b = k * colour.b + (1 - k) * pixel.b;
      pixel.a = k + (1 - k) * pixel.a;
    }
  }
}

void GlyphCanvas::StrokePolylines(std::span<const GlyphPolyline> polylines, float pen_width,
                                  GlyphRgb colour) {
  float min_x = kFar, min_y = kFar, max_x = -kFar, max_y = -kFar;
  for (const GlyphPolyline& line : polylines) {
    for (const GlyphPoint& point : line) {
      min_x = std::min(min_x, point.x);
      min_y = std::min(min_y, point.y);
      max_x = std::max(max_x, point.x);
      max_y = std::max(max_y, point.y);
    }
  }
  // All polylines are measured as one shape by the nearest piece. Drawn one by one, their soft
  // edges would be blended twice where strokes meet or cross.
  Cover(min_x, min_y, max_x, max_y, pen_width / 2, colour, [&](GlyphPoint p) {
    float nearest = kFar;
    for (const GlyphPolyline& line : polylines) {
      if (line.size() == 1) nearest = std::min(nearest, Length(p.x - line[0].x, p.y - line[0].y));
      for (size_t i = 1; i < line.size(); ++i) {
        nearest = std::min(nearest, PieceDistance(p, line[i - 1], line[i]));
      }
    }
    return nearest - pen_width / 2;
  });
}

void GlyphCanvas::FillConvexPolygon(std::span<const GlyphPoint> points, GlyphRgb colour) {
  float min_x = kFar, min_y = kFar, max_x = -kFar, max_y = -kFar;
  float twice_area = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const GlyphPoint a = points[i], b = points[(i + 1) % points.size()];
    twice_area += a.x * b.y - a.y * b.x;
    min_x = std::min(min_x, a.x);
    min_y = std::min(min_y, a.y);
    max_x = std::max(max_x, a.x);
    max_y = std::max(max_y, a.y);
  }
  // The sign of the area tells which way round the points run, and multiplying by it makes the
  // inside negative for both directions.
  const float orientation = twice_area > 0 ? 1.0f : -1.0f;
  Cover(min_x, min_y, max_x, max_y, 0, colour, [&](GlyphPoint p) {
    float largest = -kFar;
    for (size_t i = 0; i < points.size(); ++i) {
      const GlyphPoint a = points[i], b = points[(i + 1) % points.size()];
      const float length = Length(b.x - a.x, b.y - a.y);
      if (length == 0) continue;
      const float edge = ((p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x)) / length;
      // Inside a convex polygon all edge distances are negative, and the largest belongs to the
      // nearest edge. A single positive one puts the point outside.
      largest = std::max(largest, orientation * edge);
    }
    return largest;
  });
}

void GlyphCanvas::FillRoundedRect(float left, float top, float right, float bottom, float radius,
                                  GlyphRgb colour) {
  const float cx = (left + right) / 2, cy = (top + bottom) / 2;
  // Half the size of the inner box on which the corner circles are centred, so the radius should
  // not exceed half the shorter side.
  const float half_w = (right - left) / 2 - radius, half_h = (bottom - top) / 2 - radius;
  Cover(left, top, right, bottom, 0, colour, [&](GlyphPoint p) {
    // For a square from 0 to 10 with radius 2, the point (10, 5) has qx = 2 and qy = -3, which
    // gives 2 + 0 - 2 = 0, on the edge. The centre has -3 for both and gives -5.
    const float qx = std::abs(p.x - cx) - half_w, qy = std::abs(p.y - cy) - half_h;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           radius;
  });
}

std::vector<u32> GlyphCanvas::ToRgba8() const {
  std::vector<u32> out(pixels.size(), 0);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const GlyphPixel& p = pixels[i];
    // Untouched pixels stay zero, and the division below never meets a zero alpha.
    if (p.a <= 0) continue;
    const auto channel = [&](float value) { return RoundByte(std::min(value / p.a, 255.0f)); };
    // A pixel half covered by pure red holds r = 127.5 and a = 0.5, and leaves as red 255 with
    // alpha 64.
    out[i] = channel(p.r) | channel(p.g) << 8 | channel(p.b) << 16 | RoundByte(p.a * 128) << 24;
  }
  return out;
}

}  // namespace gv2::ui
