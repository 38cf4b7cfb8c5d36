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

GLOBAL(0x4D8BC0, MenuProjectionDepth, F32);
GLOBAL(0x4D9924, MenuFrameCounter, i32);
GLOBAL(0x4D99FC, MenuLinkCheckPending, i32);  // Not 0: the link is checked once the menus end.

}  // namespace lifted
