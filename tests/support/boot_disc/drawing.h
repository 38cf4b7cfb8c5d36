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

// The machines' looks: the body of the player's machine is a plate of this colour, and that of
// the computer's (or of either player's in the split game, which loads the same files) one of
// the other; each stands this high and twice this wide, square to its heading, its foot at the
// machine's position.
inline constexpr u32 kPlayerMachineColour = 0xE02020, kComputerMachineColour = 0x2020E0;
inline constexpr float kMachineHeight = 20, kMachineHalfWidth = 4;

// A body's part file of `parts` parts, whose every shape is the plate in `colour` (0xRRGGBB).
std::vector<u8> MachineBodyFile(u32 parts, u32 colour);
// A body's animation set: a still pose of `parts` parts in which only the body's plate is drawn,
// under every number that a machine's states choose.
std::vector<u8> MachineAnimationSet(u32 parts);

// The players' camera modes and the tuning of the chase view, and the text of the AP's figure
// (drawing.cpp).
void AddDrawing(Contents& disc);

}  // namespace test::boot_disc
