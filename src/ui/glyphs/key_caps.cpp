/*
 * Turns a key code or a short text into stroked lines and filled triangles on the canvas, keeping
 * nothing between calls. DrawKeyCapGlyph takes a colour from the style, then either draws a symbol
 * or passes a label from LabelOf to DrawStrokeText. That function fetches unit-box outlines from
 * GlyphOutline, scales the whole line of text to fit and strokes it glyph by glyph. The symbols
 * are laid out in fractions of a SymbolBox centred in the rect, so they keep their proportions at
 * any size.
 */
#include "ui/glyphs/key_caps.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ui/glyphs/stroke_font.h"

namespace gv2::ui {
namespace {

// A box of the symbol's own size around the rect's centre, in which points are fractions.
struct SymbolBox {
  float left = 0;
  float top = 0;
  float width = 0;
  float height = 0;

  SymbolBox(const GlyphRect& rect, float w, float h)
      : left((rect.left + rect.right) / 2 - w / 2),
        top((rect.top + rect.bottom) / 2 - h / 2),
        width(w),
        height(h) {}

  // Fractions are not clamped. In a 10 by 10 box centred on (8, 8), left and top are 3, so (0.85,
  // 0.1) becomes (11.5, 4).
  GlyphPoint At(float fx, float fy) const { return {left + fx * width, top + fy * height}; }
  GlyphPoint At(GlyphPoint f) const { return At(f.x, f.y); }
};

float ShortSide(const GlyphRect& rect) { return std::min(rect.Width(), rect.Height()); }

void StrokeOne(GlyphCanvas& canvas, GlyphPolyline line, float pen, GlyphRgb colour) {
  const std::array<GlyphPolyline, 1> lines{std::move(line)};
  canvas.StrokePolylines(lines, pen, colour);
}

// The corners are fractions of the box and are mapped here. Three points always form a convex
// shape, as the polygon fill needs.
void FillTriangle(GlyphCanvas& canvas, const SymbolBox& box, GlyphPoint a, GlyphPoint b,
                  GlyphPoint c, GlyphRgb colour) {
  const std::array<GlyphPoint, 3> points{box.At(a), box.At(b), box.At(c)};
  canvas.FillConvexPolygon(points, colour);
}

void DrawEnterGlyph(GlyphCanvas& canvas, const GlyphRect& rect, GlyphRgb colour, float pen) {
  const float s = 0.8f * ShortSide(rect);
  const SymbolBox box(rect, s, s);
  // The line ends at 0.3, inside the head whose base is at 0.35, so that no gap shows between
  // them.
  StrokeOne(canvas, {box.At(0.85f, 0.1f), box.At(0.85f, 0.6f), box.At(0.3f, 0.6f)}, pen, colour);
  FillTriangle(canvas, box, {0, 0.6f}, {0.35f, 0.3f}, {0.35f, 0.9f}, colour);
}

void DrawShiftGlyph(GlyphCanvas& canvas, const GlyphRect& rect, GlyphRgb colour, float pen) {
  const float s = 0.78f * ShortSide(rect);
  const SymbolBox box(rect, s, s);
  GlyphPolyline outline;
  // The last point repeats the first to close the outline; without it the left slope of the arrow
  // head would be missing.
  for (const GlyphPoint f :
       {GlyphPoint{0.5f, 0.02f}, GlyphPoint{0.98f, 0.5f}, GlyphPoint{0.72f, 0.5f},
        GlyphPoint{0.72f, 0.98f}, GlyphPoint{0.28f, 0.98f}, GlyphPoint{0.28f, 0.5f},
        GlyphPoint{0.02f, 0.5f}, GlyphPoint{0.5f, 0.02f}}) {
    outline.push_back(box.At(f));
  }
  StrokeOne(canvas, std::move(outline), pen, colour);
}

GlyphRgb StyleColour(i32 style) {
  switch (style) {
    case 4: return {250, 250, 250};
    case 3: return {180, 180, 180};
    case 2: return {68, 69, 69};
    default: return {255, 255, 255};
  }
}

// The label of a key without a symbol, and whether it sits under "NUM".
struct KeyLabel {
  std::string text;
  bool numeric_pad = false;
};

KeyLabel LabelOf(u32 key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
    return {std::string(1, static_cast<char>(key))};
  }
  // 96 to 105 become '0' to '9': 96 - 48 is 48, the code of '0'.
  if (key >= 96 && key <= 105) return {std::string(1, static_cast<char>(key - 48)), true};
  if (key >= 112 && key <= 123) return {"F" + std::to_string(key - 111)};
  switch (key) {
    case 20: return {"CAPS"};
    case 33: return {"PGUP"};
    case 34: return {"PGDN"};
    case 35: return {"END"};
    case 36: return {"HOME"};
    case 45: return {"INS"};
    case 46: return {"DEL"};
    // The numeric pad shares characters with the main row, so only the flag tells 109 from 189,
    // both "-".
    case 106: return {"*", true};
    case 107: return {"+", true};
    case 109: return {"-", true};
    case 110: return {".", true};
    case 111: return {"/", true};
    case 162:
    case 163: return {"CTRL"};
    case 164:
    case 165: return {"ALT"};
    case 186: return {";"};
    case 187: return {"="};
    case 188: return {","};
    case 189: return {"-"};
    case 190: return {"."};
    case 191: return {"/"};
    case 192: return {"`"};
    case 219: return {"["};
    case 220: return {"\\"};
    case 221: return {"]"};
    case 222: return {"'"};
    default: return {"?"};
  }
}

}  // namespace

void DrawStrokeText(GlyphCanvas& canvas, std::string_view text, float left, float top, float right,
                    float bottom, GlyphRgb colour, float size_factor, float stroke_width) {
  // Besides saving work, this keeps text.size() - 1 below from wrapping round to a huge count of
  // gaps.
  if (text.empty()) return;
  const float height = (bottom - top) * size_factor;
  const float gap = 0.22f * height;
  const float unit = 0.78f * height;

  // These are copies of the outlines, which lets the drawing loop move their points in place.
  std::vector<StrokeGlyph> glyphs;
  float advances = 0;
  for (const char c : text) {
    glyphs.push_back(GlyphOutline(static_cast<u8>(c)));
    advances += glyphs.back().advance;
  }
  // There is one gap fewer than characters. "TAB" at height 10 has advances of 2.65, so it takes
  // 7.8 x 2.65 + 2 x 2.2 = 25.07; in a box 20 wide, 18 are available and fit is about 0.72.
  const float natural = unit * advances + gap * static_cast<float>(text.size() - 1);
  const float available = (right - left) * 0.9f;
  const float fit = natural > available ? available / natural : 1.0f;
  const float fitted_height = height * fit;
  // A given width is kept until fit drops below 1 / 1.4, about 0.71, and then thins in proportion:
  // at fit 0.5 it is 70%. A chosen width is 17% of the fitted height, but at least 0.45 so that
  // tiny text stays visible.
  const float pen = stroke_width > 0 ? stroke_width * std::min(1.4f * fit, 1.0f)
                                     : std::max(0.17f * fitted_height, 0.45f);

  float x = (left + right) / 2 - natural * fit / 2;
  // Centre lines are inset by half the pen on each side, so the outer edges of the strokes, not
  // their middles, reach the fitted height.
  const float y0 = (top + bottom) / 2 - fitted_height / 2 + pen / 2;
  const float line_height = fitted_height - pen;
  for (StrokeGlyph& glyph : glyphs) {
    // This equals unit * fit * advance, so widths and gaps add up to natural * fit, on which the
    // centred start of x depends.
    const float width = 0.78f * fitted_height * glyph.advance;
    // A blank glyph draws nothing but still moves x on.
    if (!glyph.strokes.empty()) {
      for (GlyphPolyline& stroke : glyph.strokes) {
        for (GlyphPoint& p : stroke) {
          p = {x + pen / 2 + (width - pen) * p.x, y0 + line_height * p.y};
        }
      }
      canvas.StrokePolylines(glyph.strokes, pen, colour);
    }
    x += width + gap * fit;
  }
}

// The stroke width reaches only the stroked symbols: arrows are filled, and labels pass 0 to get a
// pen that suits their height.
void DrawKeyCapGlyph(GlyphCanvas& canvas, const GlyphRect& rect, u32 virtual_key, i32 style,
                     float stroke_width) {
  const GlyphRgb colour = StyleColour(style);
  switch (virtual_key) {
    case 8: return DrawBackspaceGlyph(canvas, rect, colour, stroke_width);
    case 13: return DrawEnterGlyph(canvas, rect, colour, stroke_width);
    case 32: return DrawSpaceGlyph(canvas, rect, colour, stroke_width);
    case 37: return DrawArrowGlyph(canvas, rect, 3, colour);
    case 38: return DrawArrowGlyph(canvas, rect, 0, colour);
    case 39: return DrawArrowGlyph(canvas, rect, 1, colour);
    case 40: return DrawArrowGlyph(canvas, rect, 2, colour);
    case 160:
    case 161: return DrawShiftGlyph(canvas, rect, colour, 0.8f * stroke_width);
    default: break;
  }
  const KeyLabel label = LabelOf(virtual_key);
  if (!label.numeric_pad) {
    DrawStrokeText(canvas, label.text, rect, colour, style == 3 ? 0.85f : 0.78f, 0);
    return;
  }
  // "NUM" gets the top 36% and the label the rest. In a rect 10 high that is 3.6 and 6.4, for text
  // at most 2.88 and about 5.25 tall.
  const float split = rect.top + 0.36f * rect.Height();
  DrawStrokeText(canvas, "NUM", rect.left, rect.top, rect.right, split, colour, 0.8f, 0);
  DrawStrokeText(canvas, label.text, rect.left, split, rect.right, rect.bottom, colour, 0.82f, 0);
}

void DrawArrowGlyph(GlyphCanvas& canvas, const GlyphRect& rect, i32 quarter_turns,
                    GlyphRgb colour) {
  const float s = 0.62f * ShortSide(rect);
  const SymbolBox box(rect, s, s);
  std::array<GlyphPoint, 3> points{GlyphPoint{0.5f, 0.1f}, {0.95f, 0.85f}, {0.05f, 0.85f}};
  for (i32 turn = 0; turn < quarter_turns; ++turn) {
    // With y pointing down, this is a clockwise quarter turn about the box's middle: the tip goes
    // from (0.5, 0.1) to (0.9, 0.5), then (0.5, 0.9), then (0.1, 0.5). The square box keeps the
    // shape unchanged.
    for (GlyphPoint& p : points) p = {1 - p.y, p.x};
  }
  FillTriangle(canvas, box, points[0], points[1], points[2], colour);
}

void DrawBackspaceGlyph(GlyphCanvas& canvas, const GlyphRect& rect, GlyphRgb colour,
                        float stroke_width) {
  const float s = 0.85f * ShortSide(rect);
  // The symbol is 1.4 x 0.85 = 1.19 times the short side wide, so it needs spare room at the sides
  // of a square rect.
  const SymbolBox box(rect, 1.4f * s, s);
  StrokeOne(canvas, {box.At(1, 0.5f), box.At(0.3f, 0.5f)}, stroke_width, colour);
  FillTriangle(canvas, box, {0, 0.5f}, {0.35f, 0.15f}, {0.35f, 0.85f}, colour);
}

void DrawSpaceGlyph(GlyphCanvas& canvas, const GlyphRect& rect, GlyphRgb colour,
                    float stroke_width) {
  // The width is bound by both sides of the rect: 20 by 10 gives the smaller of 11 and 17.2, and a
  // bracket 11 wide and 3.52 high.
  const float g = std::min(1.1f * rect.Height(), 0.86f * rect.Width());
  const SymbolBox box(rect, g, 0.32f * g);
  StrokeOne(canvas, {box.At(0, 0), box.At(0, 1), box.At(1, 1), box.At(1, 0)}, stroke_width, colour);
}

}  // namespace gv2::ui
