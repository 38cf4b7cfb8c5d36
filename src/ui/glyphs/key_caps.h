// What goes on the prompt atlas's button bodies and key caps: short stroke-font labels, the faces
// of keyboard keys by virtual-key code, and the symbols that some of them show. For one thread at a
// time, as the canvas.
#pragma once

#include <string_view>

#include "ui/glyphs/glyph_canvas.h"

namespace gv2::ui {

// Centred in the box, `size_factor` of its height tall, shrunk as a whole to 90% of its width when
// wider. A stroke width of 0 chooses one from the text's height.
void DrawStrokeText(GlyphCanvas& canvas, std::string_view text, float left, float top, float right,
                    float bottom, GlyphRgb colour, float size_factor, float stroke_width);
inline void DrawStrokeText(GlyphCanvas& canvas, std::string_view text, const GlyphRect& box,
                           GlyphRgb colour, float size_factor, float stroke_width) {
  DrawStrokeText(canvas, text, box.left, box.top, box.right, box.bottom, colour, size_factor,
                 stroke_width);
}

// The face of a Windows virtual key: a symbol or a label. Style 4 is the atlas's near-white, 3 a
// grey with larger labels, 2 a dark grey, others white.
void DrawKeyCapGlyph(GlyphCanvas& canvas, const GlyphRect& rect, u32 virtual_key, i32 style,
                     float stroke_width);

// Quarter turns clockwise from pointing up.
void DrawArrowGlyph(GlyphCanvas& canvas, const GlyphRect& rect, i32 quarter_turns, GlyphRgb colour);
void DrawBackspaceGlyph(GlyphCanvas& canvas, const GlyphRect& rect, GlyphRgb colour,
                        float stroke_width);
void DrawSpaceGlyph(GlyphCanvas& canvas, const GlyphRect& rect, GlyphRgb colour,
                    float stroke_width);

}  // namespace gv2::ui
