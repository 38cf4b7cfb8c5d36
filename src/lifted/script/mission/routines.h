// The script's commands on the mission itself: its settings, messages, its end, and its sound.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/script/interpreter/routines.h"

namespace lifted {

GLOBAL(0x4D87C0, RampEndMargin, F32);      // how near its end a ramp is held there
GLOBAL(0x4D87C4, StreamVolumeScale, F32);  // the stream's volume at full

inline constexpr i32 kItemGroups = 15;
// Where the item groups lead: one of two like calls, or straight on.
enum ItemGroupCase : u32 {
  kMarkItem = 0x1BD448,
  kMarkItemAgain = 0x1BD46C,
  kCountOnly = 0x1BD488,
};
GLOBAL(0x4CB8A0, ItemGroupTable, u32[kItemGroups]);

#include "lifted/script/mission/routines.def"

}  // namespace lifted
