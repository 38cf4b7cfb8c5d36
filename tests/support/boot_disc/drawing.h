// What the made-up disc gives the mission's drawing: the HUD's glyphs, the players' camera modes
// and the machines' shapes, as the tests that look at the mission's frames need to know them.
#pragma once

#include <vector>

#include "base/types.h"
#include "support/boot_disc/contents.h"

namespace test::boot_disc {

// The HUD's font: every digit of the large styles (36 x 28, 26 x 20 and 12 x 14) is a block that
// leaves this many texels clear on each side of its cell.
inline constexpr u32 kGlyphInset = 2;

// The HUD's texture archive, which the common data pack holds three times over (the start modes
// load one or another): the font in the first atlas, and every other sheet of the HUD a block of
// the pieces' colour.
std::vector<u8> HudTextureArchive();

// The players' camera modes and the tuning of the chase view, and the text of the AP's figure
// (drawing.cpp).
void AddDrawing(Contents& disc);

}  // namespace test::boot_disc
