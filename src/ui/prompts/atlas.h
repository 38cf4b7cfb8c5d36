// The picture that replaces the game's texture of PlayStation button icons: Xbox buttons, Nintendo
// Switch buttons or the key caps of the bound keys, in a 4 x 4 grid of cells. Drawn from vector
// shapes, so it needs no image files. For one thread at a time.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "ui/glyphs/glyph_canvas.h"
#include "ui/prompts/family.h"

namespace gv2::ui {

inline constexpr i32 kPromptAtlasSize = 512;

// Virtual-key codes by pad bit, 0 for none.
using PromptKeyTable = std::array<u32, 16>;

// 512 x 512 words of the bytes R, G, B, A; full coverage has alpha 128. A family other than
// Nintendo and Keyboard gets the Xbox picture; the keys count only for Keyboard.
std::vector<u32> DrawButtonPromptAtlas(PromptFamily family, const PromptKeyTable& keys);

// A round button: a rim, and a face 0.85 units inside it.
void DrawAtlasDisc(GlyphCanvas& canvas, const GlyphRect& box, GlyphRgb rim, GlyphRgb face);
// A flat bumper plate, or a taller trigger plate, with its label.
void DrawAtlasShoulderButton(GlyphCanvas& canvas, const GlyphRect& box, std::string_view label,
                             bool trigger);

}  // namespace gv2::ui
