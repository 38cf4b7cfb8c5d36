// The menus' text: the decoders that turn a text into the glyph codes of the menu fonts, the text
// and number widgets that draw them, and the string helpers of the menu tables.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/menu.h"

namespace lifted {

// A glyph code list ends with this word.
inline constexpr i32 kGlyphListEnd = -1;
// No glyph: the cell is left blank.
inline constexpr i32 kBlankGlyph = 0xFFFF;
// A space, where a decoder tells it from a blank.
inline constexpr i32 kSpaceGlyph = 0xFFFE;

// Two menu words that a screen keeps across its visits: the entry and record it last showed.
GLOBAL(0x4969C0, SavedMenuPair, i32[2]);

#include "lifted/menu/text/routines.def"

}  // namespace lifted
