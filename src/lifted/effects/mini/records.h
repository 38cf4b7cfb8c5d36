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

// The blocks below the pool that the effect routines of a mission share. Each mission's routines
// give them their own layout; only one mission runs at a time.

// The fog of the fog transition, in the order of ComputeFogCoefficients' arguments.
struct FogTransitionState : Record {
  SIZE(32);
  FIELD(0x00, current, F32[4]);  // near amount, far amount, near distance, far distance
  FIELD(0x10, steps, F32[4]);    // added to each in every frame of a blend
};

// The near fog distance that drifts between turning points.
struct FogDriftState : Record {
  SIZE(16);
  FIELD(0x00, target, F32);  // Where the drift turns.
  FIELD(0x04, distance, F32);
  FIELD(0x08, direction, F32);  // 0 falling, otherwise rising
  FIELD(0x0C, step, F32);       // in each frame
};

struct EffectStateBlock : Record {
  SIZE(128);
  FIELD(0x00, fog, FogTransitionState);
  FIELD(0x00, drift, FogDriftState);
  FIELD(0x00, distances, F32[2][6]);    // Of the two groups of far objects from player 0.
  FIELD(0x00, paired_timers, i32[24]);  // Frames left in each paired mover's phase.
};

struct EffectScratchBlock : Record {
  SIZE(64);
  FIELD(0x00, bytes, u8[64]);
  FIELD(0x00, start_delays, i8[64]);      // Calls left before each object of a group animates.
  FIELD(0x00, crossing_states, i8[25]);   // 0 idle, else the direction of the crossing
  FIELD(0x1E, crossing_counted, i8[25]);  // 1 once counted as destroyed in this crossing
  // Of each group of far objects, the last six picks, the latest last.
  FIELD(0x00, pick_histories, i8[2][6]);
  FIELD(0x00, paired_states, i8[24]);
  FIELD(0x20, paired_retired, i8[24]);  // Not 0: skipped until the set-up runs again.
};

GLOBAL(0x1C38480, EffectState, EffectStateBlock);
// Two words after the state block, with the layout of the routines that run.
struct EffectStateWords : Record {
  SIZE(8);
  FIELD(0x0, fog_level, i32);    // The level that the fog blend under way leads to.
  FIELD(0x4, fog_steps, i32);    // Of that blend, taken so far.
  FIELD(0x0, reset_hp, i32[2]);  // Of crossing objects in either direction.
};
GLOBAL(0x1C38500, EffectWords, EffectStateWords);
GLOBAL(0x1C38540, EffectScratch, EffectScratchBlock);
GLOBAL(0x2FE4F0, CrossingDestroyedCount, u8);
GLOBAL(0x2FE570, DistantPicks, u8[2]);  // Of the two groups of far objects; 0 while to pick.
GLOBAL(0x2FE630, PairedMoverEnable, u8);
GLOBAL(0x2FE8F0, FogPresetNumber, u8);

}  // namespace lifted
