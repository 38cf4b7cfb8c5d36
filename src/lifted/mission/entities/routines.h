// The mission entities' core: their table, their life from set-up to death, their feedback, the
// hits they take and how they aim and turn.
#pragma once

#include "lifted/effects/pool/records.h"
#include "lifted/kit/kit.h"
#include "lifted/records/entity.h"
#include "lifted/records/mission.h"

namespace lifted {

struct ActionEntry;
struct EntitySituation;
struct TaskRecord;

// What a hit does: a damage class, side effects and the amount.
struct DamageRecord : Record {
  SIZE(4);
  FIELD(0x0, flags, u16);
  FIELD(0x2, amount, u16);

  enum Flags : u16 {
    kClassMask = 0x30,
    kClass1 = 0x10,
    kClass2 = 0x20,
    kStuns = 0x40,
    kFlinches = 0x80,
  };
};

// A run of an entity's effect slots to spawn one effect in: the count in the high nibble of
// `slots`, the first slot in the low one.
struct EffectList : Record {
  FIELD(0x0, effect, u16);
  FIELD(0x4, slots, u8);
  FIELD(0x8, data, u8[8]);
};

// The start and the death state of each entity type.
struct EntityTypeStates : Record {
  SIZE(8);
  FIELD(0x0, start, EntityState);
  FIELD(0x4, death, EntityState);
};
GLOBAL(0x44EF10, EntityTypeStateTable, EntityTypeStates[128]);

// Where each kind of object takes its attack routine from: a case of InitMissionObject.
inline constexpr i32 kObjectKinds = 70;
GLOBAL(0x4CA5A0, ObjectKindCases, u32[kObjectKinds]);

// The sounds of an entity's drive (EntitySoundA once when it starts, EntityHeldSound while it
// runs) are declared with the behaviour helpers.

GLOBAL(0x4D9604, Waypoints, Ptr<WaypointRecord>);
GLOBAL(0x4D9608, WaypointCount, i32);
GLOBAL(0x4D9610, RemovedEntityCount, i32);

// Turns of the heading toward an entity's target, and the bearing's range.
GLOBAL(0x4D7944, TargetHeadingTurn, F32);
GLOBAL(0x4D7948, TargetHeadingTurnWrap, F32);
GLOBAL(0x4D794C, TargetBearingTurn, F32);
GLOBAL(0x4D7950, TargetBearingTurnWrap, F32);
GLOBAL(0x4D7954, TargetBearingLower, F32);
GLOBAL(0x4D7958, TargetBearingRaise, F32);
GLOBAL(0x4D795C, TargetBearingLowerStep, F32);

// What a 16-bit draw is divided by.
GLOBAL(0x4D7960, RandomFloatScale, F32);
GLOBAL(0x4D7964, RandomPointScale, F32);

// The initialisation: the vertical pull and its companion, the yaw's offset and wrap, the
// height of the ground test and what is shown when it fails.
GLOBAL(0x4D7968, BasePull, F32);
GLOBAL(0x4D796C, BaseUnk138, F32);
GLOBAL(0x4D7970, InitialYawOffset, F32);
GLOBAL(0x4D7974, InitialYawWrap, F32);
GLOBAL(0x4D7978, WaypointSearchLimit, F32);
GLOBAL(0x4D797C, GroundTestHeight, F32);
GLOBAL(0x4CA520, GroundMissingText, char[]);

// The first coordinate (w) of each effect point on the model's parts.
GLOBAL(0x4CA3A0, EffectPointCoordinates, Vec4[24]);

// A basis from a direction crosses it with the reference; along the reference, the fallback.
GLOBAL(0x44E990, LookFallback, Vec4);
GLOBAL(0x44E9A0, LookReference, Vec4);

// The facing armour: the facing's offset and its wrap, and the factor from the spawn
// parameters' angle to the half-angle of the armoured cone.
GLOBAL(0x4D7988, FacingOffset, F32);
GLOBAL(0x4D798C, FacingWrap, F32);
GLOBAL(0x4D7990, FacingConeFactor, F32);

// A full turn, for the 4096 steps of the sine table.
GLOBAL(0x4D7998, SineTableTurn, F32);
// The range of a turning part's angle relative to its body, and the steps that bring it back.
GLOBAL(0x4D799C, PartAngleUpper, F32);
GLOBAL(0x4D79A0, PartAngleUpperWrap, F32);
GLOBAL(0x4D79A4, PartAngleLower, F32);
GLOBAL(0x4D79A8, PartAngleLowerWrap, F32);
// The same for the body's heading and the yaw that results.
GLOBAL(0x4D79AC, HeadingOffset, F32);
GLOBAL(0x4D79B0, HeadingOffsetWrap, F32);
GLOBAL(0x4D79B4, YawUpperWrap, F32);
GLOBAL(0x4D79B8, YawLower, F32);
GLOBAL(0x4D79BC, YawLowerWrap, F32);

// An entity's bits of the doubleword at +0x08.
inline constexpr u64 kResetMark = u64{1} << 48;  // Also asks the tick to bring the object back.
inline constexpr u64 kTargetChosen = u64{1} << 49;
inline constexpr u64 kStateEnabled = u64{1} << 50;  // The tick runs the state and flagged routines.
inline constexpr u64 kAttackFlag = u64{1} << 51;
inline constexpr u64 kStunProofBit = u64{1} << 52;
inline constexpr u64 kFlinchProofBit = u64{1} << 53;
inline constexpr u64 kFlagBit54 = u64{1} << 54;
inline constexpr u64 kLeftAsWreck = u64{1} << 55;
inline constexpr u64 kFlagBit58 = u64{1} << 58;
inline constexpr u64 kMovesWithoutCollision = u64{1} << 59;
inline constexpr u64 kFlagBit60 = u64{1} << 60;  // Set last by the initialisation.
inline constexpr u64 kFlagBit61 = u64{1} << 61;
inline constexpr u64 kWreckFinished = u64{1} << 62;

inline constexpr u16 kObjectFinished = 0x0004;  // in an object's flags

// The entity's feedback byte, +0x1C: while kHitLock is set no hit counts.
inline constexpr u8 kHitLock = 0x08;

// A destruction's second effect is the single kind (-1) for objects spawned with this option.
inline constexpr u16 kSinglePairEffect = 0x20;

// The handler of each weapon kind below 10; the others are aimed.
GLOBAL(0x4CA6C0, WeaponKindHandlers, u32[10]);
// One cooldown for the weapons of kind 1 of every entity, counted down once a frame.
GLOBAL(0x4D961C, FireCooldown, i32);
// Added to both half-widths of a fire window.
GLOBAL(0x4D7994, FireWindowMargin, F32);

// A motion that a change of mode or direction starts: three words for its routine, and the
// routine, which gets the object, the words, the mode and the turn.
struct MotionEntry : Record {
  SIZE(0x10);
  FIELD(0x0, words, u32[3]);
  FIELD(0xC, routine, Fn<void(Ptr<ObjectRecord>, u32, u32, u32, i32, F32)>);
};
// Of a hover craft in its ordinary mode, by its direction (8 for none), and turning in place.
GLOBAL(0x4CAB50, HoverMotions, MotionEntry[9]);
GLOBAL(0x44EB00, TurnPositiveMotion, MotionEntry);
GLOBAL(0x44EB10, TurnNegativeMotion, MotionEntry);

// The eight directions an entity pushes itself in, in its object's frame; 8 for none.
GLOBAL(0x44EA70, EntityPushDirections, Vec4[8]);
// The one part entry that the default part motion moves.
GLOBAL(0x44EAF0, DefaultAnimatedParts, u8[16]);
// The spread of a scattered part's heading and spin.
GLOBAL(0x4D7980, ScatterHeadingRange, F32);
GLOBAL(0x4D7984, ScatterSpinRange, F32);
// How far ahead an entity without a locked target aims its effects.
GLOBAL(0x4D79C4, EffectAimDistance, F32);

// The turret's turns: the dead zones of its yaw and pitch requests, its pitch stepping, and the
// scale of its barrel's base angle.
GLOBAL(0x4D79C8, TurretPitchAcceleration, F32);
GLOBAL(0x4D79CC, TurretPitchRateLimit, F32);
GLOBAL(0x4D79D0, TurretPitchDecay, F32);
GLOBAL(0x4D79D4, TurretBarrelScale, F32);
GLOBAL(0x4D79D8, TurretYawUpper, F32);
GLOBAL(0x4D79DC, TurretYawLower, F32);
GLOBAL(0x4D79E0, TurretPitchUpper, F32);
GLOBAL(0x4D79E4, TurretPitchLower, F32);

// The gun pod: the unit of its weapon envelopes' angles; the range of its gun body's angle and
// its wraps; the offset and wrap of its aim yaw; its spin-out's tumble decay, tumble drive scale,
// turn damping and vertical decay; its aim stepping; its turn damping while it drives; the range
// and wraps of a target's bearing; and the four bearings that choose a muzzle, in test order.
GLOBAL(0x4D79E8, GunPodEnvelopeUnit, F32);
GLOBAL(0x4D79EC, GunPodBodyUpper, F32);
GLOBAL(0x4D79F0, GunPodBodyUpperWrap, F32);
GLOBAL(0x4D79F4, GunPodBodyLower, F32);
GLOBAL(0x4D79F8, GunPodBodyLowerWrap, F32);
GLOBAL(0x4D79FC, GunPodYawOffset, F32);
GLOBAL(0x4D7A00, GunPodYawWrap, F32);
GLOBAL(0x4D7A04, GunPodTumbleDecay, F32);
GLOBAL(0x4D7A08, GunPodTumbleDriveScale, F32);
GLOBAL(0x4D7A0C, GunPodSpinOutDamping, F32);
GLOBAL(0x4D7A10, GunPodSpinOutFallDecay, F32);
GLOBAL(0x4D7A14, GunPodAimAcceleration, F32);
GLOBAL(0x4D7A18, GunPodAimRateLimit, F32);
GLOBAL(0x4D7A1C, GunPodAimDecay, F32);
GLOBAL(0x4D7A20, GunPodDriveDamping, F32);
GLOBAL(0x4D7A24, GunPodBearingUpper, F32);
GLOBAL(0x4D7A28, GunPodBearingUpperWrap, F32);
GLOBAL(0x4D7A2C, GunPodBearingLower, F32);
GLOBAL(0x4D7A30, GunPodBearingLowerWrap, F32);
GLOBAL(0x4D7A34, GunPodMuzzleBearings, F32[4]);

// The hover craft: the envelope unit of its weapons; its aim stepping; the bounds and wraps of its
// heading; and the offset and wrap of its gun's yaw.
GLOBAL(0x4D7A48, HoverEnvelopeUnit, F32);
GLOBAL(0x4D7A4C, HoverAimAcceleration, F32);
GLOBAL(0x4D7A50, HoverAimRateLimit, F32);
GLOBAL(0x4D7A54, HoverAimDecay, F32);
GLOBAL(0x4D7A58, HoverHeadingUpper, F32);
GLOBAL(0x4D7A5C, HoverHeadingUpperWrap, F32);
GLOBAL(0x4D7A60, HoverHeadingLower, F32);
GLOBAL(0x4D7A64, HoverHeadingLowerWrap, F32);
GLOBAL(0x4D7A68, HoverYawOffset, F32);
GLOBAL(0x4D7A6C, HoverYawWrap, F32);

// The four actions of the action-choosing attack.
GLOBAL(0x44EB20, ChoiceAttackActions, u8[4 * 32]);

// The unit of the angle limits of the two-stage hunter's weapon envelopes.
GLOBAL(0x4D7A74, TwoStageEnvelopeUnit, F32);
// The hunter's set-up turns its object by these from the bearing of its target.
GLOBAL(0x4D7A78, HunterYawDown, F32);
GLOBAL(0x4D7A7C, HunterYawUp, F32);
// The unit of the angle limits of the hunter's weapon envelopes.
GLOBAL(0x4D7A80, HunterEnvelopeUnit, F32);

// The tumble: its pitch step and limit, its spin step, and the bounds and wraps of its spin and
// heading.
GLOBAL(0x4D7A88, TumblePitchStep, F32);
GLOBAL(0x4D7A8C, TumblePitchLimit, F32);
GLOBAL(0x4D7A90, TumbleSpinStep, F32);
GLOBAL(0x4D7A94, TumbleSpinUpper, F32);
GLOBAL(0x4D7A98, TumbleSpinUpperWrap, F32);
GLOBAL(0x4D7A9C, TumbleSpinLower, F32);
GLOBAL(0x4D7AA0, TumbleSpinLowerWrap, F32);
GLOBAL(0x4D7AA4, TumbleHeadingUpper, F32);
GLOBAL(0x4D7AA8, TumbleHeadingUpperWrap, F32);
GLOBAL(0x4D7AAC, TumbleHeadingLower, F32);
GLOBAL(0x4D7AB0, TumbleHeadingLowerWrap, F32);

// The flying kind's steering: the bearings past which it turns toward its target, what a bearing
// is divided by for its score on either side, the offsets of the offset bearing and the bearings
// past which it turns to it, and the obstacle probe's score per unit of distance.
GLOBAL(0x4D7AB4, SteerBearingUpper, F32);
GLOBAL(0x4D7AB8, SteerBearingLower, F32);
GLOBAL(0x4D7ABC, BearingScoreRight, F32);
GLOBAL(0x4D7AC0, BearingScoreLeft, F32);
GLOBAL(0x4D7AC4, OffsetBearingRight, F32);
GLOBAL(0x4D7AC8, OffsetBearingLeft, F32);
GLOBAL(0x4D7ACC, OffsetBearingUpper, F32);
GLOBAL(0x4D7AD0, OffsetBearingLower, F32);
GLOBAL(0x4D7AD4, ObstacleScorePerUnit, F32);

// The flight: the bank of part 1 (its step per unit of the turn-rate limit, and its limit), the
// heading's bounds and wraps, the aim heading's offset and wrap, part 1's pitch steps, limits and
// return, and the angle of a full turn of the sine table.
GLOBAL(0x4D7ADC, FlightBankStepFactor, F32);
GLOBAL(0x4D7AE0, FlightBankLimit, F32);
GLOBAL(0x4D7AE4, FlightHeadingUpper, F32);
GLOBAL(0x4D7AE8, FlightHeadingUpperWrap, F32);
GLOBAL(0x4D7AEC, FlightHeadingLower, F32);
GLOBAL(0x4D7AF0, FlightHeadingLowerWrap, F32);
GLOBAL(0x4D7AF4, FlightAimOffset, F32);
GLOBAL(0x4D7AF8, FlightAimWrap, F32);
GLOBAL(0x4D7AFC, FlightClimbPitchStep, F32);
GLOBAL(0x4D7B00, FlightPitchUpper, F32);
GLOBAL(0x4D7B04, FlightDescentPitchStep, F32);
GLOBAL(0x4D7B08, FlightPitchLower, F32);
GLOBAL(0x4D7B0C, FlightPitchReturn, F32);
GLOBAL(0x4D7B10, FlightPitchReturnLower, F32);
GLOBAL(0x4D7B14, FlightSineTurn, F32);

// A key of a changeover's opening spawns its effect when its value is below this.
GLOBAL(0x4D7B18, KeyFrameThreshold, F32);

// The player gunner: the bounds and wraps of its heading, the offset and wrap of its yaw, the
// damping of its turn, and the stepping of its aim.
GLOBAL(0x4D7B1C, GunnerHeadingUpper, F32);
GLOBAL(0x4D7B20, GunnerHeadingUpperWrap, F32);
GLOBAL(0x4D7B24, GunnerHeadingLower, F32);
GLOBAL(0x4D7B28, GunnerHeadingLowerWrap, F32);
GLOBAL(0x4D7B2C, GunnerYawOffset, F32);
GLOBAL(0x4D7B30, GunnerYawWrap, F32);
GLOBAL(0x4D7B34, GunnerTurnDamping, F32);
GLOBAL(0x4D7B38, GunnerAimAcceleration, F32);
GLOBAL(0x4D7B3C, GunnerAimRateLimit, F32);
GLOBAL(0x4D7B40, GunnerAimDecay, F32);

inline constexpr u64 kTurnedOnAttacker = u64{1} << 63;

// How far ahead an entity without a target aims.
GLOBAL(0x4D79C0, WeaponAimDistance, F32);

inline constexpr u8 kDyingOrDead = EntityRecord::kDying | EntityRecord::kDead;

#include "lifted/mission/entities/routines.def"

}  // namespace lifted
