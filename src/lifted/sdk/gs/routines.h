// The graphics library: the video mode, display and draw environments, the double buffer, the waits
// for the vertical blank and for the transfer paths, and image transfers in both directions.
//
// Sizes, positions and flags count as signed 16-bit values. `block` is an address in the GS's
// memory in units of 256 bytes, and `buffer_width` counts 64 pixels. A wait for a device gives up
// after 0x1000000 polls, with a message and the result -1.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/sdk/gs/records.h"
#include "runtime/gs/registers/psm.h"

namespace lifted {

namespace gs = ps2host::gs;

// GsInitDisplayMode's arguments as the game gives them.
inline constexpr i32 kGsFullReset = 0, kGsInterlaced = 1, kGsNtsc = 2, kGsFrameMode = 1;

// sceGsSyncPath's modes. Polling gives a mask of what is busy.
inline constexpr i32 kGsWait = 0, kGsPoll = 1;

// Where GsWaitVerticalBlank polls, so that the host can sleep there.
inline constexpr u32 kBlankPollPc = 0x2BC6F0;

#include "lifted/sdk/gs/routines.def"

}  // namespace lifted
