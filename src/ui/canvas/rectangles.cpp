#include <array>

#include "ui/canvas/blend.h"
#include "ui/canvas/canvas.h"
#include "ui/canvas/clip.h"

namespace gv2::ui {
namespace {

// Calls draw(run, index) for each visible row of a rectangle, with the index that the run's first
// pixel has within the rectangle.
template <class Draw>
void ForEachRun(UiCanvas& canvas, i32 x, i32 y, i32 w, i32 h, Draw draw) {
  const Range columns = Clip(x, w, canvas.width);
  const Range rows = Clip(y, h, canvas.height);
  if (columns.Empty()) return;
  for (i32 row = rows.begin; row < rows.end; ++row) {
    draw(RunOf(canvas, row, columns), static_cast<size_t>(row - y) * w + (columns.begin - x));
  }
}

}  // namespace

void UiCanvas::FillRect(i32 x, i32 y, i32 w, i32 h, Colour colour) {
  ForEachRun(*this, x, y, w, h, [&](std::span<Pixel> run, size_t) { BlendSolid(run, colour); });
}

void UiCanvas::FillGradientRect(i32 x, i32 y, i32 w, i32 h, Colour left, Colour right) {
  if (w < 1) return;
  // In strips, so that each column's colour is worked out once and memory is still walked by rows.
  constexpr i32 kStripWidth = 512;
  std::array<Colour, kStripWidth> ramp;
  const Range columns = Clip(x, w, width);
  const auto last = static_cast<float>(std::max(w - 1, 1));
  for (i32 start = columns.begin; start < columns.end; start += kStripWidth) {
    const i32 count = std::min(kStripWidth, columns.end - start);
    for (i32 i = 0; i < count; ++i) {
      ramp[i] = Mix(left, right, static_cast<float>(start + i - x) / last);
    }
    ForEachRun(*this, start, y, count, h,
               [&](std::span<Pixel> run, size_t) { BlendColours(run, ramp.data()); });
  }
}

void UiCanvas::BlitImage(i32 x, i32 y, const u8* rgba, i32 w, i32 h) {
  if (rgba == nullptr) return;
  ForEachRun(*this, x, y, w, h, [&](std::span<Pixel> run, size_t index) {
    BlendRgba(run, rgba + index * sizeof(Colour));
  });
}

void UiCanvas::BlitCoverage(i32 x, i32 y, const u8* coverage, i32 w, i32 h, Colour colour) {
  ForEachRun(*this, x, y, w, h, [&](std::span<Pixel> run, size_t index) {
    BlendCoverage(run, coverage + index, colour);
  });
}

}  // namespace gv2::ui
