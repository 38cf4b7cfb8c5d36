// Helpers of the mission entities' behaviour.
#pragma once

#include "lifted/camera/fire_control/routines.h"
#include "lifted/kit/kit.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"

namespace lifted {

struct ActionListEntry;
struct ModelPart;
struct ModelRecord;
struct AreaBox;
struct PartAimListEntry;
struct RateParameters;
struct EntityRecord;
struct ObjectRecord;

// What an entity's driver finds out about the entity and its target once a frame, for its action
// routines and weapon and fire decisions. The builder fills it with a pattern first; the fields
// about the target are written only when there is one.
struct EntitySituation : Record {
  SIZE(0x90);
  FIELD(0x00, offset, Vec4);  // from the entity's centre to the target's
  FIELD(0x10, pitch, F32);
  FIELD(0x14, yaw, F32);
  FIELD(0x20, target, Ptr<ObjectRecord>);
  FIELD(0x24, distance_across, F32);
  FIELD(0x28, distance, F32);
  FIELD(0x2C, pitch_error, F32);  // from the entity's aim
  FIELD(0x30, yaw_error, F32);    // from the entity's facing
  FIELD(0x34, pitch_against_target, F32);
  FIELD(0x38, offset_angle, F32);  // from ahead of the target, as the target faces
  FIELD(0x3C, present, u32);
  FIELD(0x40, mode_weights, F32[4]);  // of the request modes 0 to 3
  FIELD(0x50, anchor_distance, F32);
  FIELD(0x54, height_above_target, F32);
  FIELD(0x58, origin_near, F32);  // set only by the drivers that use them
  FIELD(0x5C, origin_far, F32);
  FIELD(0x60, band_distance, F32);
  FIELD(0x64, band_width, F32);
  FIELD(0x68, forced_weapon, u8);
  FIELD(0x6C, target_yaw, F32);
  FIELD(0x70, target_position, Vec4);
  FIELD(0x80, unk80, u32);
  FIELD(0x80, height_band, F32);  // the same word, as the action entries read it
};

// The routines of an action: its score, its start, and what it does each frame.
using ActionScore = Fn<F32(Ptr<EntityRecord>, Ptr<EntitySituation>)>;
using ActionRoutine = Fn<void(Ptr<EntityRecord>, Ptr<EntitySituation>)>;

// One action that an entity may take up.
struct ActionEntry : Record {
  SIZE(0x20);
  FIELD(0x0E, hold_base, u16);  // the hold time is drawn from it
  FIELD(0x10, weight, F32);
  FIELD(0x14, start, ActionRoutine);
  FIELD(0x18, score, ActionScore);  // an entry without one is never chosen
  FIELD(0x1C, step, ActionRoutine);
};

// The actions that the slots of an object's action list name; after the listable ones, the forced
// weapon action and the extra candidate.
constexpr i32 kListableActions = 17;
GLOBAL(0x44E620, SharedActions, ActionEntry[19]);
GLOBAL(0x44E840, ForcedWeaponAction, ActionEntry);
GLOBAL(0x44E860, ExtraAction, ActionEntry);

// What the random factor of a listed action's score is divided by.
GLOBAL(0x4D77A8, ActionRandomDivisor, F32);

// The arc tangent of a ratio: the results for a zero denominator, and the corrections for a
// positive one.
GLOBAL(0x4D7788, QuadrantTurnDown, F32);
GLOBAL(0x4D778C, QuadrantTurnUp, F32);
GLOBAL(0x4D7790, QuadrantVerticalDown, F32);
GLOBAL(0x4D7794, QuadrantVerticalUp, F32);

// The range of an angle difference, and what one correction takes off or adds.
GLOBAL(0x4D7798, AngleDifferenceMax, F32);
GLOBAL(0x4D779C, AngleDifferenceTurnDown, F32);
GLOBAL(0x4D77A0, AngleDifferenceMin, F32);
GLOBAL(0x4D77A4, AngleDifferenceTurnUp, F32);

// The wrap of RequestTurnTowardPoint's heading difference, and its two turn limits.
GLOBAL(0x4D77AC, TurnTowardWrap, AngleWrapRange);
GLOBAL(0x4D77BC, TurnTowardUpper, F32);
GLOBAL(0x4D77C0, TurnTowardLower, F32);

// The limits of the two angle errors toward the target: across, then up and down.
GLOBAL(0x4D77C4, YawErrorUpper, F32);
GLOBAL(0x4D77C8, YawErrorLower, F32);
GLOBAL(0x4D77CC, PitchErrorUpper, F32);
GLOBAL(0x4D77D0, PitchErrorLower, F32);

// The bands of a heading difference, each with the direction it requests.
GLOBAL(0x4D77D4, HeadingBands, F32[8]);

// The weights of the request modes: the factor of the offset angle, and the random divisor.
GLOBAL(0x4D77F4, ModeOffsetFactor, F32);
GLOBAL(0x4D77F8, ModeRandomDivisor, F32);

// The bands of the offset angle, for offsets of 0 and above and for negative ones.
GLOBAL(0x4D77FC, OffsetBandsAhead, F32[5]);
GLOBAL(0x4D7810, OffsetBandsBehind, F32[5]);

// The side limits of the centred-offset scores: for an offset of 0 and above, then below.
GLOBAL(0x4D7824, CentredOffsetLimitsA, F32[2]);
GLOBAL(0x4D782C, CentredOffsetLimitsB, F32[2]);

// One turn, for the point along a target's heading, and the one of the boosted heading.
GLOBAL(0x4D7834, OrbitTurn, F32);
GLOBAL(0x4D7850, BoostedOrbitTurn, F32);

// The side limits of the offset fractions (for an offset of 0 and above, then below), and the
// limits beyond which an offset turns the entity.
GLOBAL(0x4D7838, OffsetFractionLimits, F32[2]);
GLOBAL(0x4D7840, StrafeOffsetUpper, F32);
GLOBAL(0x4D7844, StrafeOffsetLower, F32);
GLOBAL(0x4D7848, WithinReachLimits, F32[2]);
GLOBAL(0x4D7854, UncheckedCentredLimits, F32[2]);
GLOBAL(0x4D785C, SidestepThreshold, F32);
GLOBAL(0x4D7860, CloseCentredLimits, F32[2]);

// The rungs of the offset ladder, for offsets of 0 and above and for negative ones.
GLOBAL(0x4D7868, LadderAhead, F32[5]);
GLOBAL(0x4D787C, LadderBehind, F32[5]);

// The side limits of two more centred-offset scores.
GLOBAL(0x4D7890, CentredOffsetLimitsC, F32[2]);
GLOBAL(0x4D7898, NearCentredLimits, F32[2]);

// The routines that an entity runs while it has no target, chosen by its spawn parameters, and
// what the wandering one requests in each of its modes; mode 0 requests nothing.
using IdleRoutine = Fn<i32(Ptr<EntityRecord>, i32 argument)>;
GLOBAL(0x44E880, IdleRoutines, IdleRoutine[3]);
GLOBAL(0x44E890, WanderRequests, u16[5]);

// The requests of each weave mode.
GLOBAL(0x44E8A0, WeavePatterns, u16[5]);

// Where the edge score of the mission's area goes on for each region code from 1 to 10.
GLOBAL(0x4CA330, AreaEdgeCases, u32[10]);

// A part of an entity's model that is aimed apart from the body's animation, under the frame of
// a reference part whose animation it rejoins when it is released.
struct PartAimEntry : Record {
  SIZE(16);
  FIELD(0x0, part, i8);
  FIELD(0x1, reference_part, i8);
  FIELD(0x2, channel, u8);
  FIELD(0x3, ramp_length, u8);   // of a list's first entry: the aims over which it blends in
  FIELD(0x4, first_limit, F32);  // in degrees, either way
  FIELD(0x8, second_limit, F32);
  FIELD(0xC, tilt, F32);
};

// How far along its aim direction an entity without a target aims.
GLOBAL(0x4D78A4, UntargetedAimReach, F32);

// The entities' own sounds.
GLOBAL(0x4D95E0, EntitySoundA, SoundSpec);
GLOBAL(0x4D95E8, EntitySoundB, SoundSpec);
GLOBAL(0x4D95F0, EntityHeldSound, SoundSpec);

// A box of a route through the mission: reaching the inside of one leads on to the next.
struct RouteBox : Record {
  SIZE(0x40);
  FIELD(0x00, base, Vec4);
  FIELD(0x11, link, i8);          // in boxes from this one; 0 for the last of a route
  FIELD(0x20, low_corner, Vec4);  // from the base
  FIELD(0x30, high_corner, Vec4);
};

// What a 16-bit random number is divided by to place a goal in a box, and the point that some
// entities head for.
GLOBAL(0x4D78A0, RouteRandomDivisor, F32);
GLOBAL(0x44E8B0, FixedGoal, Vec4);

// A part of a list that aims parts at the entity's target, with the state that the list's owner
// keeps for it.
struct PartAimListEntry : Record {
  SIZE(20);
  FIELD(0x00, part, i8);
  FIELD(0x01, reference_part, i8);
  FIELD(0x02, channel, u8);
  FIELD(0x04, active, Ptr<i8>);  // 1 while aimed
  FIELD(0x08, ramp, Ptr<i8>);
  FIELD(0x0C, last_target, Ptr<Ptr<ObjectRecord>>);  // null for an entry that keeps none
  FIELD(0x10, tilt, F32);
};
GLOBAL(0x4D78A8, UntargetedListAimReach, F32);
GLOBAL(0x44E8C0, ListAimLimits, F32[4]);

// A rate and the limit of what it accumulates.
struct RateParameters : Record {
  FIELD(0x48, rate, F32);
  FIELD(0x4C, limit, F32);
};

// The thrust directions of an object, in its own frame: eight chosen by the entity's direction
// and one fixed; and how much of its velocity an entity without a direction keeps.
GLOBAL(0x44E900, ThrustDirections, Vec4[9]);
GLOBAL(0x4D78AC, VelocityDamping, F32);

// One wrap of an angle, and the two of the limited turn.
GLOBAL(0x4D78B8, AngleValueWrap, AngleWrapRange);
GLOBAL(0x4D78C8, TurnStepWraps, AngleWrapRange[2]);

// The up vector of the aim frames.
GLOBAL(0x4CA2F0, AimFrameUp, Vec4);

// Where the surface effects go on for each surface kind from 0 to 5: for the frame mask, and for
// each point; and what the level is lowered by for effect 196, with and without the ground test.
GLOBAL(0x4CA360, SurfaceMaskCases, u32[6]);
GLOBAL(0x4CA380, SurfacePointCases, u32[6]);
GLOBAL(0x4D78B0, SplashDepthWithGround, F32);
GLOBAL(0x4D78B4, SplashDepth, F32);

// How far above an object's base its collision cylinder starts, for a step and for a step of
// its animation.
GLOBAL(0x4D78E8, CollisionLift, F32);
GLOBAL(0x4D7908, AnimationCollisionLift, F32);

// The root animation's turn: the threshold above which a difference or an angle is brought down
// once, and what each component is brought down by.
GLOBAL(0x4D78EC, RootTurnThreshold, F32);
GLOBAL(0x4D78F0, RootTurnDifferenceWraps, F32[3]);
GLOBAL(0x4D78FC, RootTurnAngleWraps, F32[3]);

// What a heading toward a point is turned by first.
GLOBAL(0x4D790C, PointHeadingOffset, F32);

// The situation's angle constants, of the builder and of the one with the sight test: the
// target's turn and its bound, then the half turns of the yaws toward and of the target.
struct SituationAngles : Record {
  SIZE(24);
  FIELD(0x00, turn, F32);
  FIELD(0x04, turn_back, F32);
  FIELD(0x08, toward_down, F32);
  FIELD(0x0C, toward_up, F32);
  FIELD(0x10, target_down, F32);
  FIELD(0x14, target_up, F32);
};
GLOBAL(0x4D7910, SituationConstants, SituationAngles);
GLOBAL(0x4D7928, SightedSituationConstants, SituationAngles);

// The divisor of the vertical move's random factor.
GLOBAL(0x4D7940, VerticalRandomDivisor, F32);

// The effects that the entities start at offsets, by index; the ids are in each first half.
GLOBAL(0x44E600, OffsetEffectIds, u32[]);
struct ActionEntry;

#include "lifted/mission/behaviour/routines.def"

}  // namespace lifted
