/*
 * Measures, shortens, centres, wraps and draws text, with a TextPen doing the placing in each
 * case. Because measuring and drawing step through the same pen, a width that was measured is the
 * one that is drawn. The functions build on one another: wrapped and centred text end in DrawText,
 * which shortens what is too wide before it draws.
 */
#include "ui/text/text.h"

#include "base/text.h"
#include "ui/text/glyph_cache.h"
#include "ui/text/pen.h"

namespace gv2::ui {
namespace {

constexpr std::string_view kEllipsis = "...";
constexpr float kWrappedTracking = 0.2f;
constexpr float kColumnOverhang = 2;  // How far a last line may reach below its column.

}  // namespace

float MeasureText(UiFont font, i32 size, float tracking, std::string_view text) {
  TextPen pen(font, size, tracking, 0);
  float width = 0;
  while (!text.empty()) width = pen.Place(text).End();
  return width;
}

std::string EllipsizeText(UiFont font, i32 size, float tracking, std::string_view text,
                          float max_width) {
  // A limit of 0 or less means no limit.
  if (max_width <= 0 || MeasureText(font, size, tracking, text) <= max_width) {
    return std::string(text);
  }
  const float ellipsis_width = MeasureText(font, size, tracking, kEllipsis);
  TextPen pen(font, size, tracking, 0);
  size_t kept = 0;
  // `kept` moves on only after a character that fitted, so the cut falls between whole characters.
  // If not even the first fits, the ellipsis is returned alone, however narrow the limit.
  for (std::string_view rest = text; !rest.empty(); kept = text.size() - rest.size()) {
    if (ellipsis_width + pen.Place(rest).End() > max_width) break;
  }
  return std::string(text.substr(0, kept)).append(kEllipsis);
}

FontMetrics GetFontMetrics(UiFont font, i32 size) {
  return GetUiTextState().FontOf(font).Metrics(ClampFontSize(size));
}

float CentredBaseline(UiFont font, i32 size, float top, float height) {
  const FontMetrics metrics = GetFontMetrics(font, size);
  // Centres the span from the ascent to half the descent: with a height of 30, an ascent of 16 and
  // a descent of -4, the baseline lies 22 below the top.
  return top + (height + metrics.ascent + 0.5f * metrics.descent) * 0.5f;
}

void DrawText(UiCanvas& canvas, UiFont font, i32 size, float tracking, std::string_view text,
              float x, float baseline, Colour colour, float max_width) {
  std::string shortened;
  // `text` now views `shortened`, which therefore has to live until the loop ends.
  if (max_width > 0) text = shortened = EllipsizeText(font, size, tracking, text, max_width);

  // Rounded once for the line, so that its glyphs share a baseline. Across, the pen keeps its
  // fractions and each glyph is rounded by itself, so the errors do not add up.
  const i32 row = Nearest(baseline);
  TextPen pen(font, size, tracking, x);
  while (!text.empty()) {
    const PlacedGlyph placed = pen.Place(text);
    const CachedGlyph& glyph = *placed.glyph;
    canvas.BlitCoverage(Nearest(placed.x) + glyph.xoff, row + glyph.yoff, glyph.coverage.data(),
                        glyph.width, glyph.height, colour);
  }
}

void DrawTextCentered(UiCanvas& canvas, UiFont font, i32 size, float tracking,
                      std::string_view text, const UiRect& box, Colour colour) {
  const std::string shown = EllipsizeText(font, size, tracking, text, box.w);
  const float x = box.x + (box.w - MeasureText(font, size, tracking, shown)) * 0.5f;
  DrawText(canvas, font, size, tracking, shown, x, CentredBaseline(font, size, box.y, box.h),
           colour);
}

float DrawWrappedText(UiCanvas& canvas, UiFont font, i32 size, float line_height,
                      std::string_view text, const UiRect& column, Colour colour) {
  const float ascent = GetFontMetrics(font, size).ascent;
  float y = column.y;
  const auto draw = [&](std::string_view line) {
    // A dropped line leaves `y` where it was, so the lines after it are dropped as well. In a
    // column from 0 to 40 with lines of 14, the third ends at 42 and is still drawn.
    if (line.empty() || y + line_height > column.Bottom() + kColumnOverhang) return;
    DrawText(canvas, font, size, kWrappedTracking, line, column.x, y + ascent, colour, column.w);
    y += line_height;
  };

  std::string line;
  for (const std::string_view word : ps2host::SplitAtAny(text, " ")) {
    std::string longer = (line + ' ').append(word);
    // An empty line takes the next word without measuring it, so a word wider than the column gets
    // a line to itself, and DrawText shortens it.
    if (!line.empty() && MeasureText(font, size, kWrappedTracking, longer) <= column.w) {
      line = std::move(longer);
    } else {
      draw(line);
      line = word;
    }
  }
  // The loop draws a line only when the next word begins another, which leaves the last one over.
  draw(line);
  return y;
}

}  // namespace gv2::ui
