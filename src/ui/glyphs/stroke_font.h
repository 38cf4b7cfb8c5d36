// A small single-stroke font for the lettering of key caps and pad buttons, which must stay sharp
// at any size. A glyph is a set of centre lines in a unit box: (0, 0) top left, (1, 1) bottom
// right. Pure functions, for any thread.
#pragma once

#include <vector>

#include "ui/glyphs/glyph_canvas.h"

namespace gv2::ui {

struct StrokeGlyph {
  std::vector<GlyphPolyline> strokes;  // A stroke of one point is a dot.
  float advance = 0.5f;                // In the text drawer's width unit.
};

// Only the low 8 bits of the code count. Upper-case letters, digits and the punctuation of keyboard
// keys; anything else is a blank of half a unit.
StrokeGlyph GlyphOutline(u32 code);

// segments + 1 points of an elliptical arc; degrees run either way, 90 pointing down.
GlyphPolyline ArcPoints(float cx, float cy, float rx, float ry, float start_degrees,
                        float end_degrees, i32 segments);

}  // namespace gv2::ui
