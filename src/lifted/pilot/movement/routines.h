// How a pilot moves its machine: looking for room, moving toward a heading or a point with the
// movement buttons, and getting out of the way of what flies at it.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/steps/records.h"

namespace lifted {

// The range into which a sum of angles is wrapped, as often as it takes.
GLOBAL(0x4D6E6C, WrapRangeTop, F32);
GLOBAL(0x4D6E70, WrapRangeTopTurn, F32);
GLOBAL(0x4D6E74, WrapRangeBottom, F32);
GLOBAL(0x4D6E78, WrapRangeBottomTurn, F32);

// The probe of free room: a vector turned to the heading, from half the machine's height.
GLOBAL(0x43F880, ProbeVector, Vec4);
GLOBAL(0x4D6E9C, ProbeClearDistance, F32);  // reported when the probe meets nothing

// The sectors of the heading relative to the machine, each with its movement buttons.
GLOBAL(0x4D6EA0, MoveSectorBounds, F32[8]);

// The range of a predicted heading.
GLOBAL(0x4D6EC0, HeadingRangeTop, F32);
GLOBAL(0x4D6EC4, HeadingRangeTopTurn, F32);
GLOBAL(0x4D6EC8, HeadingRangeBottom, F32);
GLOBAL(0x4D6ECC, HeadingRangeBottomTurn, F32);

// The bearings, seen from the target, within which the movement choice keeps more energy back.
GLOBAL(0x4D6ED0, ReserveBearingLimit, F32);
GLOBAL(0x4D6ED4, ReserveBearingLimitNegative, F32);

// Dodging: the aim within which a threat counts as coming at the machine, and the escape heading
// beside its line.
GLOBAL(0x4C9C40, DodgeAimLimit, F64);
GLOBAL(0x4D6EEC, DodgeSideOffset, F32);  // added to the line's heading when passing on one side
GLOBAL(0x4D6EF0, DodgeHeadingTop, F32);
GLOBAL(0x4D6EF4, DodgeHeadingTopTurn, F32);
GLOBAL(0x4D6EF8, DodgeOtherSideOffset, F32);  // taken off it when passing on the other
GLOBAL(0x4D6EFC, DodgeHeadingBottom, F32);
GLOBAL(0x4D6F00, DodgeHeadingBottomTurn, F32);
GLOBAL(0x4D6F04, DodgeBoostEnergy, F32);  // above this share of energy, the dodge boosts

// Pressing on into the room ahead while the machines face each other.
GLOBAL(0x4C9C78, FacingLimit, F64);      // of both bearings
GLOBAL(0x4D6F1C, RoomProbeOffset, F32);  // of the probe's heading from the machine's

// The flank behaviour's parameters: the side it passes the target on, and for how long.
struct FlankParameters : Record {
  FIELD(0x0, side, F32);  // -1 or 1, once decided
  FIELD(0x4, countdown, i32);
};
GLOBAL(0x4D6F2C, FlankTurn, F32);  // off the target's facing, for each unit of side

// Heading half a reach ahead of the target, stepping aside in front of its nose.
GLOBAL(0x4D6FBC, AheadTurnOffset, F32);
GLOBAL(0x4D6FC0, NoseWindow, F32);
GLOBAL(0x4D6FC4, NoseWindowNegative, F32);
GLOBAL(0x4D6FC8, AimWindow, F32);
GLOBAL(0x4D6FCC, AimWindowNegative, F32);
GLOBAL(0x4C9CC0, TargetPointTemplate, Vec4);  // its w goes with the target's position

// Heading for the point ahead of the target: its cone of fire, within which the machine steps
// aside, and the falloff of the third movement weight with the side it stands on.
GLOBAL(0x4D6F38, InterceptSideLimit, F32);
GLOBAL(0x4D6F3C, InterceptSideLimitNegative, F32);
GLOBAL(0x4D6F40, InterceptElevationLimit, F32);
GLOBAL(0x4D6F44, InterceptElevationLimitNegative, F32);
GLOBAL(0x4D6F48, InterceptThirdWeightCentre, F32);
GLOBAL(0x4D6F4C, InterceptThirdWeightWidth, F32);

// The orbit behaviour's parameters: the frames that its button stays held, and a side.
struct OrbitWork : Record {
  FIELD(0x0, press_frames, i32);
  FIELD(0x8, side, F32);  // decided when the behaviour starts; nothing reads it
};

// Closing in to strike: the bearings beyond which the machine backs off, within which it steps
// aside to either side, and within which it strikes.
GLOBAL(0x4D6F78, BackOffBearing, F32);
GLOBAL(0x4D6F7C, BackOffBearingNegative, F32);
GLOBAL(0x4D6F80, SidestepWindow, F32);
GLOBAL(0x4D6F84, SidestepWindowNegative, F32);
GLOBAL(0x4D6F88, SidestepLeftBeyond, F32);
GLOBAL(0x4D6F8C, SidestepRightBelow, F32);
GLOBAL(0x4D6F90, StrikeWindow, F32);
GLOBAL(0x4D6F94, StrikeWindowNegative, F32);

// Stepping out of the target's line of fire, and facing it to strike.
GLOBAL(0x4C9CA8, NoseLineLimit, F64);
GLOBAL(0x4C9CB0, StrikeFacingLimit, F64);

// Circling the object offered to the pilot: the offset of the heading from the line to it, the
// offsets aside while approaching and after, and the range at which the side changes once.
GLOBAL(0x4D6FA8, CircleHeadingOffset, F32);
GLOBAL(0x4D6FAC, CircleSideOffset, F32);
GLOBAL(0x4D6FB0, CircleApproachSideOffset, F32);
GLOBAL(0x4998A8, CircleRange, F32);

struct CircleWork : Record {
  FIELD(0x0, object, Ptr<TaskRecord>);
  FIELD(0x4, side, u32);  // 1: the offset is added to the heading, 0: taken off it
};

#include "lifted/pilot/movement/routines.def"

}  // namespace lifted
