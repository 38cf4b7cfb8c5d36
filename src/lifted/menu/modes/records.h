// The words that only the mode loops keep.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// The screen block of each mode from 4 to 12.
inline constexpr i32 kFirstBlockMode = 4;
inline constexpr i32 kModeBlocks = 9;
GLOBAL(0x4CE470, MenuModeBlocks, u32[kModeBlocks]);

// The fixed chain that the menus send over VIF1 before their first frame.
GLOBAL(0x2E41E0, MenuStartupChain, u8[]);

// A rectangle to copy inside the GS's memory, as the HUD line builders fill it.
struct LocalCopyRequest : Record {
  SIZE(0x2C);
  FIELD(0x00, source_base, u32);  // in blocks
  FIELD(0x04, destination_base, u32);
  FIELD(0x08, source_format, i32);
  FIELD(0x0C, destination_format, u32);
  FIELD(0x10, source_x, i32);
  FIELD(0x14, source_y, i32);
  FIELD(0x18, destination_x, u32);
  FIELD(0x1C, destination_y, u32);
  FIELD(0x20, width, i32);
  FIELD(0x24, height, u32);
  FIELD(0x28, source_width, i8);  // in 64 pixels
  FIELD(0x29, destination_width, i8);
};

// Where the post-menu set-up goes on for each mode from 0 to 10, after the players' commits.
inline constexpr i32 kFinishCases = 11;
GLOBAL(0x4CE4A0, MenuFinishCases, u32[kFinishCases]);

// Where each table-numbered first strip line lies in the first line image.
struct StripRowEntry : Record {
  SIZE(8);
  FIELD(0x0, unk0, u32);
  FIELD(0x4, row, i32);
};
inline constexpr i32 kStripRowEntries = 8;
GLOBAL(0x4CE4D0, StripRowTable, StripRowEntry[kStripRowEntries]);
// The same for the narrow lines: where each lies in the second line image.
struct StripOrigin : Record {
  SIZE(8);
  FIELD(0x0, x, u32);
  FIELD(0x4, y, u32);
};
GLOBAL(0x4CE510, StripOriginTable, StripOrigin[kStripRowEntries]);

// Where the HUD tile of each line id from 1 to 49 lies: its column, its row in tiles and which of
// the two tile images holds it.
struct TileSource : Record {
  SIZE(3);
  FIELD(0x0, x, u8);
  FIELD(0x1, tile_row, u8);
  FIELD(0x2, image, u8);
};
inline constexpr i32 kTileSources = 49, kTileImages = 2;
GLOBAL(0x4CE550, TileSourceTable, TileSource[kTileSources]);
GLOBAL(0x4D9920, TileImageBases, u16[kTileImages]);

// The menus' own copy packet, refilled by every copy.
GLOBAL(0x1CD6700, MenuLocalCopyPacket, Quadword[5]);

GLOBAL(0x4D8BC0, MenuProjectionDepth, F32);
GLOBAL(0x4D9924, MenuFrameCounter, i32);
GLOBAL(0x4D99FC, MenuLinkCheckPending, i32);  // Not 0: the link is checked once the menus end.

}  // namespace lifted
