// The records of the small-effect pool and the work area that the effect routines of the missions
// keep between frames.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct MiniEffectRecord : Record {
  SIZE(0x50);
  FIELD(0x00, position, Vec4);
  FIELD(0x10, tail, Vec4);   // Set by the type's update from the moved position.
  FIELD(0x20, in_use, i16);  // The record's index + 1, 0 while free.
  FIELD(0x22, frames_left, i16);
  FIELD(0x24, parameter_a, i32);
  FIELD(0x28, parameter_b, i32);
  FIELD(0x2C, update, Fn<void(Ptr<MiniEffectRecord>)>);  // null for none
  FIELD(0x39, variant, u8);                              // Chooses how it is drawn.
};

inline constexpr i32 kMiniEffectRecords = 1024;
inline constexpr i32 kMiniEffectTypes = 4;
using MiniEffectRoutine = Fn<void(Ptr<MiniEffectRecord>)>;

GLOBAL(0x1C38580, MiniEffectPool, MiniEffectRecord[kMiniEffectRecords]);
GLOBAL(0x4D9F8C, LiveMiniEffects, i32);   // Still in use after the last update.
GLOBAL(0x4D9F90, MiniEffectCursor, i32);  // One past the record taken last.
// Nothing checks a type against the tables' length.
GLOBAL(0x44C100, MiniEffectUpdateRoutines, MiniEffectRoutine[kMiniEffectTypes]);
GLOBAL(0x44C110, MiniEffectInitRoutines, MiniEffectRoutine[kMiniEffectTypes]);
GLOBAL(0x44C180, MiniEffectOptions, u8[128]);

// The blocks that the effect routines of a mission share. Each routine that runs in a mission gives
// them its own layout; only one mission runs at a time.
struct EffectStateBlock : Record {
  SIZE(128);
};
struct EffectHistoryBlock : Record {
  SIZE(64);
};
GLOBAL(0x1C38480, EffectState, EffectStateBlock);
GLOBAL(0x1C38540, EffectHistories, EffectHistoryBlock);
GLOBAL(0x2FE570, DistantPicks, u8[2]);  // Of the two groups of far objects; 0 while to pick.

}  // namespace lifted
