// The screen: its buffers, and where it lies in the GS's coordinates.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/sdk/gs/records.h"

namespace lifted {

// A frame has 448 rows, but the game draws one field of 224 lines at a time.
inline constexpr i32 kScreenWidth = 640;
inline constexpr i32 kFieldLines = 224;

// The field's first pixel, in a space whose centre is (2048, 2048).
inline constexpr i32 kScreenLeft = 1728;
inline constexpr i32 kScreenTop = 1936;

// A pixel and a line of the field as the GS's 12.4 words.
constexpr i32 ScreenX(i32 x) { return 16 * (kScreenLeft + x); }
constexpr i32 ScreenY(i32 line) { return 16 * (kScreenTop + line); }

GLOBAL(0x302030, DisplayBuffers, DoubleBuffer[2]);
GLOBAL(0x4D929C, ShownBuffer, i32[2]);  // Of each double buffer: the one the next flip shows.

// 1 while the odd field is drawn: the draw environments and offsets move down half a line.
GLOBAL(0x4D9400, OddField, i32);

}  // namespace lifted
