// Fire control, targets and the lock-on reticles.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/lock_on.h"

namespace lifted {

struct CameraRecord;
struct MachineRecord;
struct ObjectRecord;
struct ReticleSpriteDef;
struct WeaponItem;

// PickBestEntry's question: does the second record rank before the first? Above 0 when it does.
using EntryComparator = Fn<i32(Ptr<void> best, Ptr<void> challenger, u32 value1, u32 value0)>;

#include "lifted/camera/fire_control/routines.def"

// A score routine: lower is better.
using TargetScoreRoutine = Fn<F32(Ptr<TargetCandidateEntry> entry, u32 preferred)>;
// The lock-on routines of the fire-control kinds.
using LockOnRoutine =
    Fn<i32(Ptr<LockOnBlock> block, Ptr<Vec4> origin, Ptr<F32> aim, Ptr<WeaponItem> weapon)>;

// The sounds of one row of lock sounds.
struct LockSoundRow : Record {
  SIZE(20);
  FIELD(0x08, progress, i32);
  FIELD(0x0C, locked, i32);       // while locks are left
  FIELD(0x10, locked_full, i32);  // when the capacity is reached
};

GLOBAL(0x44B160, LockOnRoutineTable, LockOnRoutine[5]);
GLOBAL(0x44B178, TargetScoreRoutineTable, TargetScoreRoutine[]);  // rows of two
GLOBAL(0x4C9FA0, LockOnSoundTable, LockSoundRow[]);

// The angle constants of the fire-control module.
GLOBAL(0x4D7494, OppositeAngleDown, F32);  // half a turn, taken off a positive angle
GLOBAL(0x4D7498, OppositeAngleUp, F32);    // half a turn, added to any other
struct AngleWrapRange : Record {
  SIZE(16);
  FIELD(0x0, upper, F32);
  FIELD(0x4, down_step, F32);
  FIELD(0x8, lower, F32);
  FIELD(0xC, up_step, F32);
};
GLOBAL(0x4D749C, AngleSumWrap, AngleWrapRange);
GLOBAL(0x4D74AC, AngleDifferenceWrap, AngleWrapRange);
// How TurnAngleToward reduces and turns: a full turn, half a turn (a step this large reaches the
// goal at once, and a goal further ahead is reached backwards) and minus half a turn.
struct AngleTurn : Record {
  SIZE(12);
  FIELD(0x0, full, F32);
  FIELD(0x4, half, F32);
  FIELD(0x8, minus_half, F32);
};
GLOBAL(0x4D74BC, FcsAngleTurn, AngleTurn);

// The steps of TurnAngleToward with another set of constants, which the camera's own turns use.
F32 TurnAngleWithin(F32 angle, F32 target, F32 step, Ptr<AngleTurn> constants);
// The pitch of a straight down and a straight up direction.
GLOBAL(0x4D74C8, VerticalPitchDown, F32);
GLOBAL(0x4D74CC, VerticalPitchUp, F32);
GLOBAL(0x4D74D0, SpreadVerticalPitchDown, F32);
GLOBAL(0x4D74D4, SpreadVerticalPitchUp, F32);

// The camera's turn of its view offsets toward the lock-on target: its own turns for pitch and
// yaw, the limit of the stored offsets and the full turns taken off above it.
GLOBAL(0x4D74DC, CameraPitchTurn, AngleTurn);
GLOBAL(0x4D74E8, CameraYawTurn, AngleTurn);
GLOBAL(0x4D74F4, CameraOffsetLimit, F32);
GLOBAL(0x4D74F8, CameraPitchOffsetStep, F32);
GLOBAL(0x4D74FC, CameraYawOffsetStep, F32);

// The weights of the target scores.
GLOBAL(0x4D7500, ScoreAngleScale, F32);
GLOBAL(0x4D7504, ScoreDistanceScale, F32);
GLOBAL(0x4D7508, PreferredFactorAngleFirst, F32);
GLOBAL(0x4D750C, PreferredFactorDistanceFirst, F32);
GLOBAL(0x4D7510, PreferredFactorLockedAngleFirst, F32);
GLOBAL(0x4D7514, PreferredFactorLockedDistanceFirst, F32);

// The distance a shot covers from one frame to the next, per unit of its speed.
GLOBAL(0x4C9FE0, ShotSpeedScale, F64);

// The multi-target lock sight.
GLOBAL(0x4D7518, LockSightSpeedScale, F32);
GLOBAL(0x4D751C, LockSightYawLimit, F32);
GLOBAL(0x4D7520, LockSightYawStep, F32);
GLOBAL(0x4D7524, LockWindowPitchAbove, F32);
GLOBAL(0x4D7528, LockWindowPitchBelow, F32);
GLOBAL(0x4D752C, LockWindowYawAbove, F32);
GLOBAL(0x4D7530, LockWindowYawBelow, F32);

}  // namespace lifted
