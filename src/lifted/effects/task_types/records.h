// What the further task types keep outside the task record: their parameter records, the spawn
// variant and the tables of the game's data that they read.
#pragma once

#include "lifted/effects/tasks/records.h"
#include "lifted/kit/kit.h"
#include "lifted/records/object.h"
#include "lifted/records/task.h"

namespace lifted {

// The value that the next slot gunner takes its slot from; set by whoever spawns one.
GLOBAL(0x4D9654, SpawnVariant, i32);

// The bounds of the angles, each routine its own: the kind's spin, the drifting task's and the
// drifting particle's.
GLOBAL(0x4D8138, DriftSpinWraps, AngleInterval[3]);
GLOBAL(0x4D83E0, KindSpinWraps, AngleInterval[3]);
GLOBAL(0x4D8428, ParticleSpinWraps, AngleInterval[3]);

// A tumbling task's angles are drawn into these bounds; its third angle spins at one of the two.
GLOBAL(0x4D8190, TumbleAngleWraps, AngleInterval[3]);
GLOBAL(0x4D81C0, TumbleSpinFast, F32);
GLOBAL(0x4D81C4, TumbleSpinSlow, F32);

// The easing curves, indexed by a signed kind of the game's data.
GLOBAL(0x44F488, EaseTable, Fn<F32(F32)>[]);

// How a drifting task sets out: its life, the range its speed factor is drawn from, the second
// speed term, and the velocity added each frame.
struct MotionParams : Record {
  SIZE(0x18);
  FIELD(0x00, lifetime, u16);  // 0: the task keeps what its spawner gave it
  FIELD(0x04, speed_low, F32);
  FIELD(0x08, drift_y, F32);
  FIELD(0x0C, drift_x, F32);
  FIELD(0x10, speed_term, u32);
  FIELD(0x14, speed_high, F32);
};

// How a gathering task closes in: over its life, by steps one increment longer each frame.
struct GatherParams : Record {
  SIZE(0x14);
  FIELD(0x00, lifetime, u16);
  FIELD(0x10, step_increment, F32);
};

// The turn of a gathering task's yaw, and the one correction that holds it in range.
struct YawTurn : Record {
  SIZE(0x10);
  FIELD(0x00, turn, F32);  // also the upper bound
  FIELD(0x04, step_down, F32);
  FIELD(0x08, lower, F32);
  FIELD(0x0C, step_below, F32);  // taken off below the lower bound
};
// Each gathering type's: the random part of its step increment, and its turn.
struct GatherConstants : Record {
  SIZE(0x14);
  FIELD(0x00, increment_spread, F32);
  FIELD(0x04, yaw, YawTurn);
};
// The turn of a task's yaw and pitch about, as the gathering tasks make it.
void TurnAbout(Ptr<TaskRecord> task, Ptr<YawTurn> yaw);
GLOBAL(0x4D8168, GatherTaskConstants, GatherConstants);
GLOBAL(0x4D817C, AnchoredGatherTaskConstants, GatherConstants);

// The per-type words of the tasks whose spawner fills their parameters in the record itself.
struct TaskParameterWords : Record {
  SIZE(0x100);
  FIELD(0xC0, lifetime, u16);
  FIELD(0xC0, frames, i32);       // the same word, whole, for the travel
  FIELD(0xC8, push_second, u32);  // not 0: the second push direction is added each frame
  FIELD(0xCC, push_first, u32);
  FIELD(0xE0, speed, F32);  // the starting speed, or the step increment
  FIELD(0xE4, fade_step, F32);
  FIELD(0xE8, rate, F32);  // the acceleration, or the alpha rate
};
GLOBAL(0x4D8274, StraightGatherTurn, YawTurn);

// The link segment's shrinking of its x and y scale and of its alpha, each second pass.
GLOBAL(0x4D826C, LinkScaleFactor, F32);
GLOBAL(0x4D8270, LinkAlphaFactor, F32);

// The children a task spawns for a key: three slots of a kind and a key each.
struct KeyedSpawnTable : Record {
  SIZE(0xF0);
  FIELD(0xE0, kinds, u16[3]);  // 0: an empty slot
  FIELD(0xE8, keys, u16[3]);
};
// What the children are attached to: the matrix of the record it names.
struct AttachTarget : Record {
  SIZE(0x24);
  FIELD(0x20, matrix, Ptr<Matrix4>);
};
struct AttachRecord : Record {
  SIZE(0x28);
  FIELD(0x24, target, Ptr<AttachTarget>);
};

// A keyed particle's kind, as its descriptor holds it besides the common fields.
struct ParticleDescriptor : Record {
  SIZE(0x100);
  FIELD(0x25, orientation_mode, u8);  // not 0: pitch and yaw follow the heading, only z scatters
  FIELD(0xA6, lifetime, u16);
  FIELD(0xD0, base_speed, F32);
  FIELD(0xD4, thrust, F32);
  FIELD(0xD8, lift, F32);  // added to velocity y each frame
  FIELD(0xDC, linear_drag, F32);
  FIELD(0xF0, quadratic_drag, F32);
  FIELD(0xF4, speed_range, F32);
  FIELD(0xF8, start_offset, F32);
};
// The key block that the particle's routines get: its descriptor from +0x10 on.
struct ParticleKeyBlock : Record {
  SIZE(0x80);
  FIELD(0x00, scatter_base, i8[3]);  // in angle steps
  FIELD(0x03, scatter_spread, i8[3]);
  FIELD(0x06, spin_steps, i16[3]);
  FIELD(0x0C, scale_kinds1, i8[3]);  // the easing of the segment that ends at each key
  FIELD(0x0F, scale_kinds2, i8[3]);
  FIELD(0x12, scale_kinds3, i8[3]);
  FIELD(0x15, scatter_mode, u8);
  FIELD(0x16, key_mode, u8);
  FIELD(0x18, colour_kinds1, i8[4]);
  FIELD(0x1C, colour_kinds2, i8[4]);
  FIELD(0x20, colour_kinds3, i8[4]);
  FIELD(0x24, scale_frames1, u16[3]);
  FIELD(0x2A, scale_frames2, u16[3]);
  FIELD(0x30, colour_frames1, u16[4]);
  FIELD(0x38, colour_frames2, u16[4]);
  FIELD(0x40, scale_key0, F32[3]);
  FIELD(0x4C, scale_key1, F32[3]);
  FIELD(0x58, scale_key2, F32[3]);
  FIELD(0x64, scale_key3, F32[3]);
  FIELD(0x70, colour_key0, u8[4]);
  FIELD(0x74, colour_key1, u8[4]);
  FIELD(0x78, colour_key2, u8[4]);
  FIELD(0x7C, colour_key3, u8[4]);
};
using ParticleKeyHandler =
    Fn<void(Ptr<TaskRecord>, Ptr<TaskDescriptor>, Ptr<ParticleKeyBlock>, i32 frame)>;
// What a keyed particle keeps in its record's per-type words.
struct KeyedParticleWords : Record {
  SIZE(0x148);
  FIELD(0xC0, colour_keys, Vec4[4]);
  FIELD(0x134, spin, F32[3]);
  FIELD(0x140, key_handler, ParticleKeyHandler);
};
GLOBAL(0x4D8378, ParticleSpeedDivisor, F32);
// How the particle's angles are scattered: a divisor of the draw, the size of an angle step and
// the bounds, for all three axes or for z alone.
struct ParticleScatter : Record {
  SIZE(0x08);
  FIELD(0x00, divisor, F32);
  FIELD(0x04, step, F32);
};
GLOBAL(0x4D837C, ParticleScatterAll, ParticleScatter);
GLOBAL(0x4D8384, ParticleScatterWraps, AngleInterval[3]);
GLOBAL(0x4D83B4, ParticleScatterZ, ParticleScatter);
GLOBAL(0x4D83BC, ParticleScatterZWrap, AngleInterval);
GLOBAL(0x4D83CC, ParticleSpinStep, F32);
GLOBAL(0x4D83D0, ParticleSpinWrap, AngleInterval);

// A ramping task's colour rates; its scale rates are its spin rates.
struct RampWords : Record {
  SIZE(0xF0);
  FIELD(0xE0, colour_rate, F32[4]);
};
GLOBAL(0x4D81D0, RampDecay, F32[3]);

// A salvo's flight and shots.
struct SalvoParams : Record {
  SIZE(0x2E);
  FIELD(0x00, lifetime, u16);
  FIELD(0x04, start_speed, F32);
  FIELD(0x10, speed_factor, F32);  // each frame
  FIELD(0x20, first_shot, u16);    // in frames of its life
  FIELD(0x22, shots, u16);
  FIELD(0x2C, arm_frame, u16);
};
struct SalvoWords : Record {
  SIZE(0xC4);
  FIELD(0xC0, shots_left, i32);
};
GLOBAL(0x4D81DC, SalvoSpinWraps, AngleInterval[3]);
GLOBAL(0x4D820C, SalvoBurstPitchSpread, F32);
GLOBAL(0x4D8210, SalvoBurstYawSpread, F32);
GLOBAL(0x4D8214, SalvoBurstSearchWindow, F32);

// A slot gunner attacks its target from one of six places about it.
struct SlotGunnerParams : Record {
  SIZE(0x2E);
  FIELD(0x00, lifetime, u16);
  FIELD(0x04, approach, F32);  // the part of the way to its aim point covered each frame
  FIELD(0x2C, arm_frame, u16);
};
struct SlotGunnerWords : Record {
  SIZE(0x100);
  FIELD(0xC0, fire_period, i32);
  FIELD(0xC4, state, i32);
  FIELD(0xC8, slot, i32);
  FIELD(0xD4, target, Ptr<ObjectRecord>);
  FIELD(0xE0, aim_point, Vec4);
  FIELD(0xF0, goal, Vec4);  // the pitch and yaw it turns toward
};
GLOBAL(0x44F390, SlotDirections, Vec4[6]);
GLOBAL(0x4D8218, SlotArrivalSpeed, F32);
GLOBAL(0x4D821C, SlotGunnerWraps, AngleInterval[3]);
// Within these of the goal an angle counts as aligned: ahead of it, and behind it.
struct TurnLimits : Record {
  SIZE(0x08);
  FIELD(0x00, ahead, F32);
  FIELD(0x04, behind, F32);
};
GLOBAL(0x4D824C, SlotPitchLimits, TurnLimits);
GLOBAL(0x4D8254, SlotYawLimits, TurnLimits);
GLOBAL(0x4D825C, SlotFireYawOffset, F32);  // also the bound above which the wrap is taken off
GLOBAL(0x4D8260, SlotFireYawWrap, F32);
GLOBAL(0x4D8264, SlotSearchPitchLimit, F32);
GLOBAL(0x4D8268, SlotSearchYawLimit, F32);

// A surface homing task keeps the result of its last probe and whether it runs near the surface.
struct SurfaceWords : Record {
  SIZE(0x100);
  FIELD(0xD4, near_surface, u32);
  FIELD(0xD8, probe_code, i32);
  FIELD(0xE0, target_centre, Vec4);
  FIELD(0xFC, surface_level, F32);
};
GLOBAL(0x44F3F0, SurfaceProbeDirection, Vec4);
GLOBAL(0x4D8284, SurfaceTurnWrap, AngleInterval);  // of the yaw difference
GLOBAL(0x4D8294, SurfaceYawWrap, AngleInterval);
// How a surface homing task is held near the surface, or flies free.
struct SurfaceMotion : Record {
  SIZE(0x18);
  FIELD(0x00, band, F32);      // near the surface from this height difference up
  FIELD(0x04, approach, F32);  // up to this, it accelerates
  FIELD(0x08, near_lift, F32);
  FIELD(0x0C, near_lift_cap, F32);
  FIELD(0x10, free_lift, F32);
  FIELD(0x14, free_lift_cap, F32);
};
GLOBAL(0x4D82A4, SurfaceMotionConstants, SurfaceMotion);
GLOBAL(0x4D82C0, SurfaceProbeLength, F32);
GLOBAL(0x4D9658, FreeFlightPitch, F32);

// A wanderer steers by a pattern of headings about the yaw it was launched with.
struct WandererParams : Record {
  SIZE(0x28);
  FIELD(0x00, lifetime, u16);
  FIELD(0x04, launch_speed, F32);
  FIELD(0x0C, turn_rate, F32);
  FIELD(0x10, thrust, F32);
  FIELD(0x14, max_speed, F32);
  FIELD(0x20, arm_frame, u16);     // from it on, its owner's contact ends it too
  FIELD(0x22, wander_frame, u16);  // the launch phase ends after it
  FIELD(0x24, damping, F32);       // the velocity's factor each frame
};
struct WandererWords : Record {
  SIZE(0xF0);
  FIELD(0xC0, phase, i32);
  FIELD(0xC4, step, i32);  // 12: no steering
  FIELD(0xC8, countdown, i32);
  FIELD(0xCC, pattern, Ptr<i8>);
  FIELD(0xD0, climb, i32);
  FIELD(0xE0, growth, F32[3]);
  FIELD(0xEC, base_yaw, F32);
};
GLOBAL(0x44F400, WanderPatterns, i8[5][12]);
GLOBAL(0x44F440, WanderYawOffsets, F32[]);
GLOBAL(0x44F470, WanderClimbs, F32[6]);
GLOBAL(0x4D82C4, WandererSpinWraps, AngleInterval[3]);
GLOBAL(0x4D82F4, WanderHeadingWrap, AngleInterval);
GLOBAL(0x4D8304, WanderTurn, F32);  // a whole turn: of the sine table, and of the yaw difference
GLOBAL(0x4D8308, WanderDifferenceUpper, F32);
GLOBAL(0x4D830C, WanderDifferenceLower, F32);
GLOBAL(0x4D8310, WanderDifferenceUp, F32);
GLOBAL(0x4D8314, WanderYawWrap, AngleInterval);

// A drone drifts while it grows, then tracks a target and fires at it.
struct DroneParams : Record {
  SIZE(0x22);
  FIELD(0x00, lifetime, u16);
  FIELD(0x02, lead_rounds, u16);
  FIELD(0x04, launch_speed, F32);
  FIELD(0x0C, turn_factor, F32);
  FIELD(0x10, damping, F32);  // the velocity's factor each frame
  FIELD(0x20, arm_frame, u16);
};
struct DroneWords : Record {
  SIZE(0x100);
  FIELD(0xC0, state, i32);
  FIELD(0xC4, target, Ptr<ObjectRecord>);
  FIELD(0xE0, growth, F32[3]);
  FIELD(0xEC, shot_speed, F32);
  FIELD(0xF0, last_centre, Vec4);
};
GLOBAL(0x4D8324, DroneSearchPitchLimit, F32);
GLOBAL(0x4D8328, DroneSearchYawLimit, F32);
// How a drone turns: the bounds of its yaw error, the heading offset by the error's range, and
// the bounds of its yaw and of its shot's heading.
struct DroneTurn : Record {
  SIZE(0x4C);
  FIELD(0x00, error_wrap, AngleInterval);
  FIELD(0x10, first_bound, F32);
  FIELD(0x14, offset_below_first, F32);
  FIELD(0x18, offset_below_zero, F32);
  FIELD(0x1C, second_bound, F32);
  FIELD(0x20, offset_below_second, F32);
  FIELD(0x24, offset_above, F32);
  FIELD(0x28, yaw_wrap, AngleInterval);
  FIELD(0x38, heading_wrap, AngleInterval);
  FIELD(0x48, reach_per_scale, F32);
};
GLOBAL(0x4D832C, DroneTurnConstants, DroneTurn);

// The two pushes of a drifting particle, in the fixed directions of the game's data.
struct DriftParams : Record {
  SIZE(0x10);
  FIELD(0x08, first_push, F32);
  FIELD(0x0C, second_push, F32);
};
GLOBAL(0x44F350, SecondPushDirection, Vec4);
GLOBAL(0x44F360, FirstPushDirection, Vec4);

// The spreads of a sub-shot's direction and the half-window of its target search.
GLOBAL(0x4D8458, SubShotPitchSpread, F32);
GLOBAL(0x4D845C, SubShotYawSpread, F32);
GLOBAL(0x4D8460, SubShotSearchWindow, F32);

// The homing types' target search windows and the scatters of their aims.
GLOBAL(0x4D8410, LeadHomingSearchWindow, F32);
GLOBAL(0x4D8414, LeadHomingLostSpread, F32);
GLOBAL(0x4D8418, ScatterHomingAimSpread, F32);
GLOBAL(0x4D841C, ScatterHomingSearchWindow, F32);
GLOBAL(0x4D8420, ScatterHomingLostSpread, F32);
GLOBAL(0x4D8424, SnapHomingLostSpread, F32);

// The wobble of the target steering without a target.
GLOBAL(0x4D82BC, TargetSteerWobble, F32);

// The homing missile's: the half-window of its task search, the wobble of its flight without a
// target.
GLOBAL(0x4D81C8, MissileSearchWindow, F32);
GLOBAL(0x4D81CC, MissileWobble, F32);

// A shooter's record, whose effect words the task copies at its set-up.
struct ShotEffects : Record {
  SIZE(0x5C);
  FIELD(0x00, aim_point, Vec4);  // of a salvo's source; (0, 0, 0): keep the spawn rotation
  FIELD(0x50, target, u32);
  FIELD(0x54, fire_effect, u32);
  FIELD(0x58, end_effect, u32);
};

// What the homing types that lead their target object differ in: a scatter of the predicted aim
// and the constants of their task search and of their flight without a target.
struct LeadVariant {
  bool scatters_aim;
  F32 search_window;
  F32 lost_spread;
};
// One steering step: at the target task, else at the point where the target object will be with
// a look for a task to chase instead, else a scattered course; then a turn by the turn rate.
void SteerWithLead(Ptr<TaskRecord> task, const LeadVariant& variant);

// Pitch and yaw from the direction of flight.
void OrientAlongDirection(Ptr<TaskRecord> task);

// One VU0 instruction each on x, y and z, w taken from the first operand: vf16, vf17 and vf31 are
// left as scratch, the factor in vf31.x.
void AddXyz(Ptr<Vec4> to, Ptr<Vec4> a, Ptr<Vec4> b);
void SubtractXyz(Ptr<Vec4> to, Ptr<Vec4> a, Ptr<Vec4> b);
void ScaleXyz(Ptr<Vec4> to, Ptr<Vec4> v, F32 factor);

// Scale x, y and z times the task's scale factor unless it is 1, as one VU0 multiply.
void ScaleByTaskFactor(Ptr<TaskRecord> task);

}  // namespace lifted
