// The walking machine's frame: what its update keeps from the start of the frame to the end,
// and the steps of its first dispatch, which the update runs by the state the frame began in.
#pragma once

#include "lifted/mission/kinds/routines.h"

namespace lifted {

struct WalkingFrame {
  Ptr<EntityRecord> entity;
  Ptr<ObjectRecord> object;
  Ptr<SpawnParameters> spawn;  // read once, at the start
  i8 state_before;
  i8 direction_before;
  F32 turn;  // this frame's turn input: -1.0, +1.0, or 0.0 when no step set one
};

inline constexpr i32 kWalkingStates = 28;
// A state the tables hold a word for; every negative state lies beyond them too.
constexpr bool InWalkingTables(i8 state) { return static_cast<u32>(i32{state}) < kWalkingStates; }

inline constexpr u64 kWalkingNow = u64{1} << 32;  // of the kind flags: moved in this frame
inline constexpr u64 kWalkedBefore = u64{1} << 33;
inline constexpr u64 kLanded = u64{1} << 56;  // of the flags: ground contact, and a hard one
inline constexpr u64 kLandedHard = u64{1} << 57;
inline constexpr u64 kGroundContact = kLanded | kLandedHard;

// The state's own step, for the word of the first table; false for a word that is no case.
bool RunWalkingStateCase(WalkingFrame& frame, u32 word);

}  // namespace lifted
