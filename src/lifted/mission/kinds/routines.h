// The mission entities kind by kind: their constructors, their states and frames, how they choose
// targets, actions and weapons, how they steer, and how they end.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/entities/routines.h"

namespace lifted {

struct EffectRecord;
struct EntitySituation;
struct ModelRecord;
struct SoundSpec;

// The part that SpinModelPart16 turns, its rate, and the range its angle is kept in.
inline constexpr i32 kSpunPart = 16;
GLOBAL(0x4D7E3C, SpinRate, F32);
GLOBAL(0x4D7E40, SpinUpper, F32);
GLOBAL(0x4D7E44, SpinUpperWrap, F32);
GLOBAL(0x4D7E48, SpinLower, F32);
GLOBAL(0x4D7E4C, SpinLowerWrap, F32);

// The spring turn: when the angle and its rate count as settled, either side of zero, and the
// range the angle is kept in.
GLOBAL(0x4D7E54, SpringSettleAngle, F32);
GLOBAL(0x4D7E58, SpringSettleAngleBelow, F32);
GLOBAL(0x4D7E5C, SpringSettleRate, F32);
GLOBAL(0x4D7E60, SpringSettleRateBelow, F32);
GLOBAL(0x4D7E64, SpringAngleUpper, F32);
GLOBAL(0x4D7E68, SpringAngleUpperWrap, F32);
GLOBAL(0x4D7E6C, SpringAngleLower, F32);
GLOBAL(0x4D7E70, SpringAngleLowerWrap, F32);
// One full turn, for the 4096 steps of the sine table.
GLOBAL(0x4D7E74, DirectionTurn, F32);
// The range of an object's yaw, and the offset from it to the entity's yaw.
GLOBAL(0x4D7E78, ObjectYawUpper, F32);
GLOBAL(0x4D7E7C, ObjectYawUpperWrap, F32);
GLOBAL(0x4D7E80, ObjectYawLower, F32);
GLOBAL(0x4D7E84, ObjectYawLowerWrap, F32);
GLOBAL(0x4D7E88, EntityYawOffset, F32);
GLOBAL(0x4D7E8C, EntityYawWrap, F32);

// Reset with the assist level, and read by nothing here.
GLOBAL(0x4D9618, AssistCompanion, i32);

// The actions that the decision routines of two and of four actions choose among.
inline constexpr i32 kPairActions = 2;
inline constexpr i32 kQuadActions = 4;
GLOBAL(0x44EE30, ActionPairTable, u8[kPairActions * 32]);
GLOBAL(0x44EE90, ActionQuadTable, u8[kQuadActions * 32]);

// The straight drive: the dividend of its first frame's count, the range of its heading, the
// offset from the heading to the yaw, and the radius of the circle it leaves.
GLOBAL(0x4D7B44, StraightStartEffectCount, F32);
GLOBAL(0x4D7B48, StraightHeadingUpper, F32);
GLOBAL(0x4D7B4C, StraightHeadingUpperWrap, F32);
GLOBAL(0x4D7B50, StraightHeadingLower, F32);
GLOBAL(0x4D7B54, StraightHeadingLowerWrap, F32);
GLOBAL(0x4D7B58, StraightYawOffset, F32);
GLOBAL(0x4D7B5C, StraightYawWrap, F32);
GLOBAL(0x4D7B64, StraightLeaveRadius, F32);

// What a change of state runs: three arguments for a routine of the object, 0 for none.
struct StateEntry : Record {
  SIZE(0x10);
  FIELD(0x0, first, u32);
  FIELD(0x4, second, u32);
  FIELD(0x8, third, u32);
  FIELD(0xC, routine, u32);

  // The animation rows of a weapon mode pass the row as well.
  using ModeRoutine = Fn<void(Ptr<ObjectRecord>, u32, u32, u32, Ptr<StateEntry>)>;
};

// The entries of a change of state: six tables by move direction, nine entries each, one after
// the other; sixteen single entries; and ten chosen by the turn, the side or the state.
GLOBAL(0x4CA6F0, DirectionStateEntries, StateEntry[6 * 9]);
GLOBAL(0x4CAA50, SingleStateEntries, StateEntry[16]);
GLOBAL(0x44E9B0, TurnStateEntries, StateEntry[10]);
// Where the runner of a change of state goes on for each state.
GLOBAL(0x4CAE30, StateChangeCases, u32[28]);

// The animations of the weapon modes 0, 20 and 22, the last two for either side.
GLOBAL(0x44EC00, WeaponModeAnimations, StateEntry[5]);
// The two actions of the two-entry flight think.
GLOBAL(0x44EC50, FlightTwoActions, u8[2 * 32]);

// The sequenced flight: its bank spring (divisor, gain, keep and range), the divisor from bank
// to heading rate, the range of the heading, the offset to the yaw, the steps and limits of the
// body's tilt, and a full turn for the sine table.
GLOBAL(0x4D7B70, BankDivisor, F32);
GLOBAL(0x4D7B74, BankGain, F32);
GLOBAL(0x4D7B78, BankKeep, F32);
GLOBAL(0x4D7B7C, BankUpper, F32);
GLOBAL(0x4D7B80, BankUpperWrap, F32);
GLOBAL(0x4D7B84, BankLower, F32);
GLOBAL(0x4D7B88, BankLowerWrap, F32);
GLOBAL(0x4D7B8C, BankTurnDivisor, F32);
GLOBAL(0x4D7B90, SequencedHeadingUpper, F32);
GLOBAL(0x4D7B94, SequencedHeadingUpperWrap, F32);
GLOBAL(0x4D7B98, SequencedHeadingLower, F32);
GLOBAL(0x4D7B9C, SequencedHeadingLowerWrap, F32);
GLOBAL(0x4D7BA0, SequencedYawOffset, F32);
GLOBAL(0x4D7BA4, SequencedYawWrap, F32);
GLOBAL(0x4D7BA8, TiltStepUp, F32);
GLOBAL(0x4D7BAC, TiltUpper, F32);
GLOBAL(0x4D7BB0, TiltStepDown, F32);
GLOBAL(0x4D7BB4, TiltLower, F32);
GLOBAL(0x4D7BB8, TiltReturn, F32);
GLOBAL(0x4D7BBC, TiltReturnBelow, F32);
GLOBAL(0x4D7BC0, SequencedSineTurn, F32);

// The spinning dive: its pitch step and limit, the factor of its fall limit, and its roll's step
// and range.
GLOBAL(0x4D7BC8, SpinDivePitchStep, F32);
GLOBAL(0x4D7BCC, SpinDivePitchLimit, F32);
GLOBAL(0x4D7BD0, SpinDiveFallFactor, F32);
GLOBAL(0x4D7BD4, SpinDiveRollStep, F32);
GLOBAL(0x4D7BD8, SpinDiveRollUpper, F32);
GLOBAL(0x4D7BDC, SpinDiveRollUpperWrap, F32);
GLOBAL(0x4D7BE0, SpinDiveRollLower, F32);
GLOBAL(0x4D7BE4, SpinDiveRollLowerWrap, F32);

// The three sizes of a deferred entry.
GLOBAL(0x4CAC28, EntrySizeFactors, F32[3]);

// The move mode's animations: one for each move direction in mode 0, and one for each way of
// turning in the mode that turns on the spot.
inline constexpr i8 kTurnOnTheSpot = 6;
GLOBAL(0x4CAC50, MoveModeAnimations, StateEntry[9]);
GLOBAL(0x44ED90, TurnMoveAnimations, StateEntry[2]);

// The action entries of range and bearing: the bearings beyond which they turn, the scale of
// the bearing's score, and the offset of the bearing held to one side.
GLOBAL(0x4D7BE8, RangedBearingUpper, F32);
GLOBAL(0x4D7BEC, RangedBearingLower, F32);
GLOBAL(0x4D7BF0, BearingScoreScale, F32);
GLOBAL(0x4D7BF4, AnchoredBearingOffset, F32);
GLOBAL(0x4D7BF8, AnchoredBearingOffsetBelow, F32);
GLOBAL(0x4D7BFC, AnchoredBearingUpper, F32);
GLOBAL(0x4D7C00, AnchoredBearingLower, F32);

// The two action lists of the two-list kind: the full one, and the short one for when fewer
// than two entities are left.
GLOBAL(0x44EC90, TwoListFullActions, u8[5 * 32]);
GLOBAL(0x44ED30, TwoListShortActions, u8[3 * 32]);

// The two-list kind's actions: the heading limits of its scores either side, the window in
// which it strafes, and how it dodges a task: the threshold of its approach, the wraps of the
// angles, the sectors of the bearing on either side it passes, and their requests.
GLOBAL(0x4D7C04, NearHeadingLimit, F32);
GLOBAL(0x4D7C08, NearHeadingLimitBelow, F32);
GLOBAL(0x4D7C0C, DodgeApproachThreshold, F32);
GLOBAL(0x4D7C10, DodgeTurnUpper, F32);
GLOBAL(0x4D7C14, DodgeTurnUpperWrap, F32);
GLOBAL(0x4D7C18, DodgeTurnLower, F32);
GLOBAL(0x4D7C1C, DodgeTurnLowerWrap, F32);
GLOBAL(0x4D7C20, DodgeReverseOffset, F32);
GLOBAL(0x4D7C24, DodgeReverseWrap, F32);
GLOBAL(0x4D7C28, DodgeBearingUpperWrap, F32);
GLOBAL(0x4D7C2C, DodgeBearingLower, F32);
GLOBAL(0x4D7C30, DodgeBearingLowerWrap, F32);
GLOBAL(0x4D7C34, DodgeSectorsRight, F32[7]);
GLOBAL(0x4D7C50, DodgeSectorsLeft, F32[7]);
GLOBAL(0x4D7C6C, AlignedHeadingLimit, F32);
GLOBAL(0x4D7C70, AlignedBearingLimit, F32);
GLOBAL(0x4D7C74, StrafeHeadingLimit, F32);
GLOBAL(0x4D7C78, StrafeHeadingLimitBelow, F32);
GLOBAL(0x4D7C7C, StrafeWindow, F32);
GLOBAL(0x4D7C80, StrafeWindowBelow, F32);
GLOBAL(0x4CAC38, DodgeSectorRequests, u16[8]);

// The four actions of the think routine with a fading choice.
GLOBAL(0x44EDB0, FadingActions, u8[4 * 32]);
// The bearing-band actions: the factors of their scores, their bearing limits, and the six
// limits of the held bearing (two of the height choice, two each side of the turn).
GLOBAL(0x4D7CAC, GapHeadingFactor, F32);
GLOBAL(0x4D7CB0, BandBearingUpper, F32);
GLOBAL(0x4D7CB4, BandBearingLower, F32);
GLOBAL(0x4D7CB8, MatchHeadingFactor, F32);
GLOBAL(0x4D7CBC, HeldBearingLimits, F32[6]);
GLOBAL(0x4D7CD4, MagnitudeFactor, F32);
GLOBAL(0x4D7CD8, MagnitudeFactorBelow, F32);
GLOBAL(0x4D7CDC, LimitsBearingUpper, F32);
GLOBAL(0x4D7CE0, LimitsBearingLower, F32);
// The same six limits for the held bearing's twin.
GLOBAL(0x4D7D08, HeldBearingLimitsB, F32[6]);

// The feeler and range actions: the limits of the angle seen from the target either side, the
// scales of the pitch and heading offsets, and those of the height-and-range score.
GLOBAL(0x4D7CE4, ObstacleSeenLimit, F32);
GLOBAL(0x4D7CE8, ObstacleSeenLimitBelow, F32);
GLOBAL(0x4D7CEC, MidRangePitchScale, F32);
GLOBAL(0x4D7CF0, MidRangePitchScaleBelow, F32);
GLOBAL(0x4D7CF4, MidRangeYawScale, F32);
GLOBAL(0x4D7CF8, MidRangeYawScaleBelow, F32);
GLOBAL(0x4D7CFC, HeightRangeSeenScale, F32);
GLOBAL(0x4D7D00, HeightRangeYawScale, F32);
GLOBAL(0x4D7D04, HeightRangeYawScaleBelow, F32);

// The walking machine's message: the wraps of the yaw and pitch toward a task, and the scales of
// its windows.
GLOBAL(0x4D7E10, MessageYawUpper, F32);
GLOBAL(0x4D7E14, MessageYawUpperWrap, F32);
GLOBAL(0x4D7E18, MessageYawLower, F32);
GLOBAL(0x4D7E1C, MessageYawLowerWrap, F32);
GLOBAL(0x4D7E20, MessageYawScale, F32);
GLOBAL(0x4D7E24, MessagePitchUpper, F32);
GLOBAL(0x4D7E28, MessagePitchUpperWrap, F32);
GLOBAL(0x4D7E2C, MessagePitchLower, F32);
GLOBAL(0x4D7E30, MessagePitchLowerWrap, F32);
GLOBAL(0x4D7E34, MessagePitchScale, F32);

// The strafing kind: its pitch stepping, the range of its heading, and the offset from the
// heading to its yaw.
GLOBAL(0x4D7C84, StrafePitchStep, F32);
GLOBAL(0x4D7C88, StrafePitchRateLimit, F32);
GLOBAL(0x4D7C8C, StrafePitchKeep, F32);
GLOBAL(0x4D7C90, StrafeHeadingUpper, F32);
GLOBAL(0x4D7C94, StrafeHeadingUpperWrap, F32);
GLOBAL(0x4D7C98, StrafeHeadingLower, F32);
GLOBAL(0x4D7C9C, StrafeHeadingLowerWrap, F32);
GLOBAL(0x4D7CA0, StrafeYawOffset, F32);
GLOBAL(0x4D7CA4, StrafeYawWrap, F32);

// The walking machine that does not walk: its pitch stepping, the range of its object's yaw, and
// the offset from that yaw to its aim.
GLOBAL(0x4D7D20, StationaryPitchStep, F32);
GLOBAL(0x4D7D24, StationaryPitchRateLimit, F32);
GLOBAL(0x4D7D28, StationaryPitchKeep, F32);
GLOBAL(0x4D7D2C, StationaryYawUpper, F32);
GLOBAL(0x4D7D30, StationaryYawUpperWrap, F32);
GLOBAL(0x4D7D34, StationaryYawLower, F32);
GLOBAL(0x4D7D38, StationaryYawLowerWrap, F32);
GLOBAL(0x4D7D3C, StationaryAimOffset, F32);
GLOBAL(0x4D7D40, StationaryAimWrap, F32);

// The walking machine. Its aim's pitch stepping, the factor that brings the pitch back in the
// state that does not steer the aim, and the full turn of the sine table there.
GLOBAL(0x4D7D64, WalkPitchStep, F32);
GLOBAL(0x4D7D68, WalkPitchRateLimit, F32);
GLOBAL(0x4D7D6C, WalkPitchKeep, F32);
GLOBAL(0x4D7D70, HeldAimPitchFactor, F32);
GLOBAL(0x4D7D74, WalkSineTurn, F32);
// Its hover: the bank of part 1 by the turn, and that part's tilt while sinking, while rising,
// and back toward level, with the window below which the tilt comes back by a step.
GLOBAL(0x4D7D78, HoverBankStep, F32);
GLOBAL(0x4D7D7C, HoverBankLimit, F32);
GLOBAL(0x4D7D80, HoverTiltSinkStep, F32);
GLOBAL(0x4D7D84, HoverTiltUpper, F32);
GLOBAL(0x4D7D88, HoverTiltRiseStep, F32);
GLOBAL(0x4D7D8C, HoverTiltLower, F32);
GLOBAL(0x4D7D90, HoverTiltReturn, F32);
GLOBAL(0x4D7D94, HoverTiltReturnBelow, F32);
// Its movements: the damping of the brake, and of facing and chasing what it aims at the scale
// of the search's angles and the range of the heading; the chase's climb step and cap, and its
// lowest speed down.
GLOBAL(0x4D7DA0, WalkBrakeDamping, F32);
GLOBAL(0x4D7DB0, FacingAngleScale, F32);
GLOBAL(0x4D7DB4, FacingHeadingUpper, F32);
GLOBAL(0x4D7DB8, FacingHeadingUpperWrap, F32);
GLOBAL(0x4D7DBC, FacingHeadingLower, F32);
GLOBAL(0x4D7DC0, FacingHeadingLowerWrap, F32);
GLOBAL(0x4D7DC4, ChaseAngleScale, F32);
GLOBAL(0x4D7DCC, ChaseClimbStep, F32);
GLOBAL(0x4D7DD0, ChaseClimbLimit, F32);
GLOBAL(0x4D7DD4, ChaseLowestFall, F32);
GLOBAL(0x4D7DD8, ChaseHeadingUpper, F32);
GLOBAL(0x4D7DDC, ChaseHeadingUpperWrap, F32);
GLOBAL(0x4D7DE0, ChaseHeadingLower, F32);
GLOBAL(0x4D7DE4, ChaseHeadingLowerWrap, F32);
// The range of its object's yaw, the offset from that yaw to its own, and the decay of its yaw
// rate without a turn.
GLOBAL(0x4D7DF0, WalkYawUpper, F32);
GLOBAL(0x4D7DF4, WalkYawUpperWrap, F32);
GLOBAL(0x4D7DF8, WalkYawLower, F32);
GLOBAL(0x4D7DFC, WalkYawLowerWrap, F32);
GLOBAL(0x4D7E00, WalkYawOffset, F32);
GLOBAL(0x4D7E04, WalkYawWrap, F32);
GLOBAL(0x4D7E08, WalkYawRateDecay, F32);
// Where its update goes on for each state: the state's own step (by the state the frame began
// in), the entry of a change of state, and the movement.
GLOBAL(0x4CACE0, WalkingStateCases, u32[28]);
GLOBAL(0x4CAD50, WalkingEntryCases, u32[28]);
GLOBAL(0x4CADC0, WalkingMoveCases, u32[28]);

// The axis, in its object's frame, along which a walking machine pushes itself while facing.
GLOBAL(0x44EE70, WalkPushAxis, Vec4);

// Turns a weapon's aim window from angle steps into the search's angles.
GLOBAL(0x4D7E38, AimWindowAngleScale, F32);
// The same for the multi-part flyer.
GLOBAL(0x4D7B68, FlyerAimWindowAngleScale, F32);
// Where the multi-part flyer's part-lost handler goes on for each role of a part, from 2 to 18.
inline constexpr u32 kRoles = 17;
GLOBAL(0x4CABE0, PartRoleCases, u32[kRoles]);

// The largest pitch turn of an animation that turns too.
GLOBAL(0x4D7E0C, AnimationPitchStep, F32);

// The aim routines that a weapon entry's aim flags select; only 1 and 2 are used.
using WeaponAimRoutine = Fn<void(Ptr<EntityRecord>, Ptr<ObjectRecord>, Ptr<WeaponEntry>)>;
GLOBAL(0x44EE80, WeaponAimRoutines, WeaponAimRoutine[3]);

// The mounted turret: the range its yaw offset from rest is kept in, where its pitch counts as
// at rest, the damping of both turns, and the lowest yaw of its turning part.
GLOBAL(0x4D7D44, TurretRestUpper, F32);
GLOBAL(0x4D7D48, TurretRestUpperWrap, F32);
GLOBAL(0x4D7D4C, TurretRestLower, F32);
GLOBAL(0x4D7D50, TurretRestLowerWrap, F32);
GLOBAL(0x4D7D54, TurretPitchRestUpper, F32);
GLOBAL(0x4D7D58, TurretPitchRestLower, F32);
GLOBAL(0x4D7D5C, MountedTurretDamping, F32);
GLOBAL(0x4D7D60, MountedTurretLowestYaw, F32);

#include "lifted/mission/kinds/routines.def"

}  // namespace lifted
