/*
 * Draws lines with round ends and soft edges from the distance between pixel centres and the
 * segment, four pixels at a time with SSE4.1. For each row the line is narrowed to the columns it
 * can touch, their alphas are computed into a small buffer in chunks, and the buffer is blended as
 * coverage. Polygon outlines are built from the same lines.
 */
#include <smmintrin.h>

#include <array>
#include <cmath>
#include <cstring>

#include "ui/canvas/blend.h"
#include "ui/canvas/canvas.h"
#include "ui/canvas/clip.h"

namespace gv2::ui {
namespace {

// Compared with a squared length, so lines shorter than about 0.01 pixels are dropped before
// anything divides by it.
constexpr float kLeastLength2 = 0.0001f;
constexpr float kLeastRise = 0.01f;  // A flatter line counts as horizontal.
constexpr i32 kLanes = 4;
// A multiple of the lane count, so that groups of four fill the buffer exactly and never write
// past it.
constexpr i32 kChunk = 64 * kLanes;

struct Segment {
  UiPoint start;
  float dx;
  float dy;
  float length2;
  float reach;  // The distance from the segment at which its coverage ends.

  // The alphas of four pixels of a row, a byte each.
  u32 Alphas(i32 column, float py, float opacity) const {
    const auto all = [](float value) { return _mm_set1_ps(value); };
    const auto saturate = [&](__m128 v) { return _mm_min_ps(_mm_max_ps(v, all(0)), all(1)); };
    const __m128 px = all(CentreOf(column)) + _mm_setr_ps(0, 1, 2, 3);
    // The nearest point of the segment, as a fraction of its length. Clamping it to 0..1 measures
    // pixels beyond an end from the end point, which makes the ends round.
    const __m128 t = saturate(((px - start.x) * dx + (py - start.y) * dy) / length2);
    const __m128 ex = px - (start.x + t * dx);
    const __m128 ey = py - (start.y + t * dy);
    const __m128 coverage = saturate(reach - _mm_sqrt_ps(ex * ex + ey * ey));
    // Adding 0.5 before truncation rounds to nearest. The values stay within 0..255, so the
    // saturating packs below only narrow them, and the lowest byte belongs to the leftmost pixel.
    const __m128i words = _mm_cvttps_epi32(coverage * opacity + 0.5f);
    const __m128i halves = _mm_packus_epi32(words, words);
    return static_cast<u32>(_mm_cvtsi128_si32(_mm_packus_epi16(halves, halves)));
  }
};

void DrawRow(UiCanvas& canvas, const Segment& segment, i32 row, Range columns, Colour colour) {
  const auto opacity = static_cast<float>(AlphaOf(colour));
  std::array<u8, kChunk> alphas;
  for (i32 start = columns.begin; start < columns.end; start += kChunk) {
    const Range chunk = columns.Within({start, start + kChunk});
    i32 count = 0;
    for (; start + count < chunk.end; count += kLanes) {
      const u32 four = segment.Alphas(start + count, CentreOf(row), opacity);
      std::memcpy(&alphas[count], &four, sizeof four);
    }
    // The pixels that fill up the last four have their true alpha too, which is 0.
    const Range drawn{start, std::min(start + count, canvas.width)};
    // The colour's alpha is already multiplied into the coverage bytes, so passing it again would
    // apply it twice.
    BlendCoverage(RunOf(canvas, row, drawn), alphas.data(), WithAlpha(colour, 255));
  }
}

}  // namespace

void UiCanvas::DrawLine(float x0, float y0, float x1, float y1, Colour colour, float line_width) {
  const float dx = x1 - x0;
  const float dy = y1 - y0;
  const Segment segment{{x0, y0}, dx, dy, dx * dx + dy * dy, 0.5f * line_width + 0.5f};
  // Written as a negated comparison so that a length that is not a number is rejected as well.
  if (AlphaOf(colour) == 0 || !(segment.length2 >= kLeastLength2)) return;

  const float reach = segment.reach;
  const Range box = Cover(std::min(x0, x1) - reach, std::max(x0, x1) + reach, width);
  const Range rows = Cover(std::min(y0, y1) - reach, std::max(y0, y1) + reach, height);
  const bool horizontal = std::abs(dy) <= kLeastRise;
  // Half the width of the band that the line cuts out of a row.
  const float band = horizontal ? 0 : reach * std::sqrt(segment.length2) / std::abs(dy);
  for (i32 row = rows.begin; row < rows.end; ++row) {
    Range columns = box;
    if (!horizontal) {
      // Where the line's axis crosses the middle of this row. From (0, 0) to (3, 4) with a reach
      // of 1, the band is 1 * 5 / 4 = 1.25 columns to either side; the box still cuts it off at
      // the line's ends.
      const float axis = x0 + (CentreOf(row) - y0) * dx / dy;
      columns = box.Within(Cover(axis - band, axis + band, width));
    }
    DrawRow(*this, segment, row, columns, colour);
  }
}

void UiCanvas::OutlinePolygon(std::span<const UiPoint> points, Colour colour, float line_width) {
  for (size_t i = 0; i < points.size(); ++i) {
    const UiPoint from = points[i];
    // The remainder joins the last point to the first. A single point gives a line without length,
    // which DrawLine drops.
    const UiPoint to = points[(i + 1) % points.size()];
    DrawLine(from.x, from.y, to.x, to.y, colour, line_width);
  }
}

}  // namespace gv2::ui
