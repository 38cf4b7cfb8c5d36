// Where the game keeps what more than one part of the port layer reads or overrides: the routines
// that several overrides wrap or recognise, and the game's records in main memory.
#pragma once

#include "base/types.h"

namespace gv2::guest {

// Routines.
inline constexpr u32 kPauseMenu = 0x00103ED8;
inline constexpr u32 kHudDrawMission = 0x00116628;
inline constexpr u32 kHudDrawVsSplit = 0x001167F8;
inline constexpr u32 kMessageBoxText = 0x001A08C0;
inline constexpr u32 kMessageBoxFrame = 0x001A0BF0;
inline constexpr u32 kMessageBoxUpdate = 0x001A16D0;
inline constexpr u32 kDrawSplashSprite = 0x001A73D0;
inline constexpr u32 kTitleScreen = 0x001A9AE8;
inline constexpr u32 kMenuGifPath3 = 0x00272730;

// Records.
inline constexpr u32 kProjectionMatrix = 0x002FBF80;  // view to screen
inline constexpr u32 kViewMatrix = 0x002FC180;        // world to camera
inline constexpr u32 kMenuMatrix = 0x0045FFB0;        // the menus' 3D view
inline constexpr u32 kGameMode = 0x002FD422;
inline constexpr u32 kMachineRecords = 0x00306F40;  // one a player
inline constexpr u32 kMachineStride = 0x3CA0;
inline constexpr u32 kHoldWordBelowGp = 0x5864;  // non-zero: the mission loop skips its logic

// The part of main memory that the game's own records lie in.
inline constexpr u32 kUserMemoryStart = 0x00100000;
inline constexpr u32 kUserMemoryEnd = 0x01F80000;

}  // namespace gv2::guest
