// Measuring and drawing UTF-8 text. For one thread at a time.
//
// A size is the font's height in pixels, kept within 8 to 320. Tracking is the pixels added between
// characters.
#pragma once

#include <string>
#include <string_view>

#include "ui/canvas/canvas.h"
#include "ui/text/font.h"

namespace gv2::ui {

// So is any other width that is not above 0.
inline constexpr float kNoWidthLimit = -1;

float MeasureText(UiFont font, i32 size, float tracking, std::string_view text);

// The text if it fits, or else as much of it as fits together with "...".
std::string EllipsizeText(UiFont font, i32 size, float tracking, std::string_view text,
                          float max_width);

FontMetrics GetFontMetrics(UiFont font, i32 size);

// The baseline on which a line looks centred in a band of this height.
float CentredBaseline(UiFont font, i32 size, float top, float height);

void DrawText(UiCanvas& canvas, UiFont font, i32 size, float tracking, std::string_view text,
              float x, float baseline, Colour colour, float max_width = kNoWidthLimit);

// Cut to the box's width.
void DrawTextCentered(UiCanvas& canvas, UiFont font, i32 size, float tracking,
                      std::string_view text, const UiRect& box, Colour colour);

// Breaks at spaces, cuts a word that is wider than the column, and drops the lines that do not fit
// its height. Returns the y just below the last line drawn.
float DrawWrappedText(UiCanvas& canvas, UiFont font, i32 size, float line_height,
                      std::string_view text, const UiRect& column, Colour colour);

// The style of page titles: dark Orbitron Black in a light outline and a glow, both of which widen
// with a `strength` above 1.
void DrawTitleText(UiCanvas& canvas, i32 size, float tracking, std::string_view text, float x,
                   float baseline, float strength);

}  // namespace gv2::ui
