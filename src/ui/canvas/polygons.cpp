/*
 * Fills polygons row by row and builds the slanted and cut-corner panels from that fill. For each
 * row the crossings of the outline with the row's centre are found and sorted, and the spans
 * between pairs of them are painted. Colours along the columns are prepared once per polygon and
 * shared by its rows. Only the left and right ends of a span are softened, so the panels draw
 * their outlines afterwards, over the edges of the fill.
 */
#include <algorithm>
#include <vector>

#include "ui/canvas/blend.h"
#include "ui/canvas/canvas.h"
#include "ui/canvas/clip.h"
#include "ui/canvas/palette.h"

namespace gv2::ui {
namespace {

// The colour of each column under a polygon.
class Paint {
 public:
  Paint(Colour colour, const std::optional<Gradient>& gradient, Range columns)
      : colour_(colour), first_column_(columns.begin) {
    // An empty ramp stands for a plain colour, which is why a gradient needs at least one column
    // here.
    if (!gradient) return;
    // At least 1, so that a gradient without width, or with its ends reversed, becomes a step one
    // pixel wide and not a division by zero.
    const float length = std::max(gradient->x1 - gradient->x0, 1.0f);
    ramp_.reserve(columns.Size());
    for (i32 x = columns.begin; x < columns.end; ++x) {
      const float t = (static_cast<float>(x) - gradient->x0) / length;
      // A gradient from 100 to 300 gives column 150 a t of 0.25. The form of the test also turns a
      // t that is not a number into 0, since Mix must not convert such a value to an integer.
      ramp_.push_back(Mix(colour, gradient->end, t > 0 ? std::min(t, 1.0f) : 0));
    }
  }

  Colour At(i32 column) const { return ramp_.empty() ? colour_ : ramp_[column - first_column_]; }

  void Fill(std::span<Pixel> run, i32 column) const {
    if (ramp_.empty()) {
      BlendSolid(run, colour_);
    } else {
      BlendColours(run, &ramp_[column - first_column_]);
    }
  }

 private:
  Colour colour_;
  i32 first_column_;
  std::vector<Colour> ramp_;
};

Range Extent(std::span<const UiPoint> points, float UiPoint::* axis, i32 limit) {
  // Taking the least and the most needs at least one point, which FillPolygon's check of the count
  // ensures.
  const auto [least, most] = std::ranges::minmax(points, {}, axis);
  return Cover(least.*axis, most.*axis, limit);
}

// An edge owns its upper end but not its lower one, so a vertex on the line counts once where the
// outline passes through.
void FindCrossings(std::span<const UiPoint> points, float y, std::vector<float>& crossings) {
  crossings.clear();
  for (size_t i = 0; i < points.size(); ++i) {
    const UiPoint a = points[i];
    const UiPoint b = points[(i + 1) % points.size()];
    // A horizontal edge meets neither condition and is skipped; its neighbours supply the
    // crossings.
    if (!((a.y <= y && y < b.y) || (b.y <= y && y < a.y))) continue;
    const float x = a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
    // Values that are not numbers have no order, and sorting them would be undefined.
    if (!std::isnan(x)) crossings.push_back(x);
  }
  std::ranges::sort(crossings);
}

// A span from 2.25 to 5.5 blends column 2 by 0.75 and column 5 by 0.5, and fills 3 and 4 whole.
// Each end is removed from the range as it is blended, so a span within one pixel is blended once,
// by its width.
void FillSpan(UiCanvas& canvas, i32 row, Range box, float left, float right, const Paint& paint) {
  Range columns = box.Within({Floor(left), Ceil(right)});
  const auto blend_end = [&](i32 column) {
    const auto x = static_cast<float>(column);
    const float coverage = std::clamp(std::min(x + 1, right) - std::max(x, left), 0.0f, 1.0f);
    BlendPixel(RunOf(canvas, row, {column, column + 1})[0], Covering(paint.At(column), coverage));
  };
  if (!columns.Empty()) blend_end(columns.begin++);
  if (!columns.Empty()) blend_end(--columns.end);
  if (!columns.Empty()) paint.Fill(RunOf(canvas, row, columns), columns.begin);
}

}  // namespace

void UiCanvas::FillPolygon(std::span<const UiPoint> points, Colour colour,
                           std::optional<Gradient> gradient) {
  if (points.size() < 3) return;
  const Range columns = Extent(points, &UiPoint::x, width);
  const Range rows = Extent(points, &UiPoint::y, height);
  if (columns.Empty() || rows.Empty()) return;

  const Paint paint(colour, gradient, columns);
  std::vector<float> crossings;
  crossings.reserve(points.size());
  for (i32 row = rows.begin; row < rows.end; ++row) {
    FindCrossings(points, CentreOf(row), crossings);
    // Taking crossings in pairs is the even-odd rule: with four of them, the stretch between the
    // second and the third stays unpainted.
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      FillSpan(*this, row, columns, crossings[i], crossings[i + 1], paint);
    }
  }
}

void UiCanvas::DrawCutCornerPanel(float x, float y, float w, float h, float cut, Colour fill,
                                  Colour outline, bool accent, float line_width) {
  // The top left and bottom right corners are cut. With a cut of 0 the doubled points form edges
  // without length, which both the fill and the outline skip.
  const UiPoint points[] = {{x + cut, y},         {x + w, y}, {x + w, y + h - cut},
                            {x + w - cut, y + h}, {x, y + h}, {x, y + cut}};
  FillPolygon(points, fill);
  OutlinePolygon(points, outline, std::max(line_width * 1.15f, 1.0f));
  if (!accent) return;

  const float accent_width = std::max(line_width * 2, 1.5f);
  const float arm = cut * 1.15f;
  // Three strokes over the finished outline: along the top, across the cut corner and down the
  // left side.
  DrawLine(x + cut, y, x + cut + arm, y, palette::kAccent, accent_width);
  DrawLine(x, y + cut, x + cut, y, palette::kAccent, accent_width);
  DrawLine(x, y + cut, x, y + cut + arm, palette::kAccent, accent_width);
}

void UiCanvas::DrawSlantedPanel(float x, float y, float w, float h, float slant, Colour left,
                                Colour right, Colour outline, float line_width) {
  // Only the right side leans, which makes the bottom edge shorter by `slant`.
  const UiPoint points[] = {{x, y}, {x + w, y}, {x + w - slant, y + h}, {x, y + h}};
  FillPolygon(points, left, Gradient{right, x, x + w});
  OutlinePolygon(points, outline, line_width);
}

void UiCanvas::DrawParallelogram(float x, float y, float w, float h, float slant, Colour fill,
                                 Colour outline, float line_width,
                                 std::optional<Colour> fill_right) {
  const UiPoint points[] = {{x + slant, y}, {x + w, y}, {x + w - slant, y + h}, {x, y + h}};
  std::optional<Gradient> gradient;
  // The gradient spans the whole box, not the slanted edge. With w = 100 and a slant of 20, the
  // top left corner is already a fifth of the way to the right colour.
  if (fill_right) gradient = Gradient{*fill_right, x, x + w};
  FillPolygon(points, fill, gradient);
  OutlinePolygon(points, outline, line_width);
}

}  // namespace gv2::ui
