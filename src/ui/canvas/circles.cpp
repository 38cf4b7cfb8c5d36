/*
 * Draws anti-aliased discs and rings by measuring how far pixel centres lie from the circle's
 * centre. A shared walker clips the shape's box to the canvas and hands over a row at a time with
 * a function for squared distances. Comparing squares first leaves the square root to pixels on
 * the rim or in the ring's band.
 */
#include <cmath>

#include "ui/canvas/blend.h"
#include "ui/canvas/canvas.h"
#include "ui/canvas/clip.h"

namespace gv2::ui {
namespace {

float Squared(float value) { return value * value; }

// Calls draw(run, distance2) for each row of the box around a circle, where distance2(i) is the
// squared distance of the run's pixel i from the centre.
template <class Draw>
void ForEachRowAround(UiCanvas& canvas, UiPoint centre, float reach, Draw draw) {
  const Range columns = Cover(centre.x - reach, centre.x + reach, canvas.width);
  const Range rows = Cover(centre.y - reach, centre.y + reach, canvas.height);
  if (columns.Empty()) return;
  for (i32 row = rows.begin; row < rows.end; ++row) {
    const float dy2 = Squared(CentreOf(row) - centre.y);
    draw(RunOf(canvas, row, columns), [&](size_t i) {
      return Squared(CentreOf(columns.begin + static_cast<i32>(i)) - centre.x) + dy2;
    });
  }
}

}  // namespace

void UiCanvas::FillCircle(float cx, float cy, float radius, Colour colour) {
  const float outer = radius + 0.5f;
  // Without the floor at 0, a radius of 0.2 would square -0.3 to 0.09 and count pixels near the
  // centre as covered whole.
  const float inner2 = Squared(std::max(radius - 0.5f, 0.0f));
  ForEachRowAround(*this, {cx, cy}, radius + 1, [&](std::span<Pixel> run, auto distance2) {
    // From both ends inwards over the rim; what remains is covered whole.
    const auto blend_if_on_rim = [&](size_t i) {
      const float d2 = distance2(i);
      if (d2 >= Squared(outer)) return true;
      if (!(d2 > inner2)) return false;
      BlendPixel(run[i], Covering(colour, std::clamp(outer - std::sqrt(d2), 0.0f, 1.0f)));
      return true;
    };
    // A row that misses the inner circle is used up by the first scan, and `begin < end` keeps the
    // second from blending a pixel twice.
    size_t begin = 0;
    size_t end = run.size();
    while (begin < end && blend_if_on_rim(begin)) ++begin;
    while (begin < end && blend_if_on_rim(end - 1)) --end;
    BlendSolid(run.subspan(begin, end - begin), colour);
  });
}

void UiCanvas::DrawRing(float cx, float cy, float radius, Colour colour, float thickness) {
  const float half = thickness / 2;
  const float outer = radius + half + 0.5f;
  const float inner = std::max(0.0f, radius - half - 0.5f);
  // The colour's own alpha is dropped, so coverage alone decides how translucent a ring pixel is.
  const Colour opaque = WithAlpha(colour, 255);
  ForEachRowAround(*this, {cx, cy}, outer + 1, [&](std::span<Pixel> run, auto distance2) {
    for (size_t i = 0; i < run.size(); ++i) {
      const float d2 = distance2(i);
      if (!(d2 < Squared(outer) && d2 > Squared(inner))) continue;
      // With radius 10 and thickness 2, a pixel 11.2 from the centre gets 1.5 - 1.2 = 0.3.
      const float coverage = half + 0.5f - std::abs(std::sqrt(d2) - radius);
      BlendPixel(run[i], Covering(opaque, std::clamp(coverage, 0.0f, 1.0f)));
    }
  });
}

}  // namespace gv2::ui
