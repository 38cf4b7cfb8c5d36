// The script's ambient sounds: points and heights whose volume follows the listener.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/script/interpreter/routines.h"

namespace lifted {

// A place that a slot's sound is heard from, within its radius.
struct SoundPoint : Record {
  SIZE(32);
  FIELD(0x00, position, Vec4);  // w is never used
  FIELD(0x10, slot, i32);
  FIELD(0x14, radius, F32);
};

// A level that a slot's sound is heard at, fading over its range above and below.
struct SoundHeight : Record {
  SIZE(16);
  FIELD(0x0, height, F32);  // a y
  FIELD(0x4, slot, i32);
  FIELD(0x8, range, F32);
};

inline constexpr i32 kSoundPoints = 64, kSoundHeights = 16;
GLOBAL(0x1CBFAA0, SoundPointTable, SoundPoint[kSoundPoints]);
GLOBAL(0x1CC02A0, SoundHeightTable, SoundHeight[kSoundHeights]);
GLOBAL(0x4D9FE0, SoundPointCount, i32);
GLOBAL(0x4D9FE4, SoundHeightCount, i32);
GLOBAL(0x4D87BC, PointHeadingToDegrees, F32);  // turns a difference of headings into degrees

#include "lifted/script/sounds/routines.def"

}  // namespace lifted
