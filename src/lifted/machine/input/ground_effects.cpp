// What the machine's motion leaves on the ground each frame: landing and footfall effects by the
// kind of ground, effects under its contact points, its part-motion records and periodic task, and
// the effects of a jammed or hit machine.
#include "lifted/effects/areas/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/input/records.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/weapons/records.h"
#include "lifted/machine/weapons/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/task.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// Bits of the second event word.
constexpr u32 kContact = 0x0001;
// Asks for the heading effect under points 0 and 1, provided the body is over ground type 0.
constexpr u32 kContactHeading = 0x0004;
constexpr u32 kFirstMotion = 0x0008;
constexpr u32 kSecondMotion = 0x0010;
constexpr u32 kGroup3Driven = 0x0020;
constexpr u32 kGroup4Driven = 0x0040;
constexpr u32 kPoint0Row5 = 0x0080;
constexpr u32 kPoint1Row5 = 0x0100;
constexpr u32 kLandingMark = 0x0200;
constexpr u32 kPeriodicTask = 0x0400;
constexpr u32 kAllPointsRow3 = 0x0800;
constexpr u32 kAllPointsRow4 = 0x1000;

// The dispatcher clears that word at the start of each frame.
constexpr u16 kFootfallSounded = 0x0008;  // of the third event word

constexpr i32 kFirstContactPoint = 7;  // of the pose elements
// Values of the movement class: 3 has no points, 0 has two, and the others are treated as having
// four.
constexpr u8 kNoContactPoints = 3, kTwoContactPoints = 0;
// Forms 0 and 1 drive the pair, form 5 the quad; other forms leave joint group 4 alone.
constexpr u8 kGroup4PairForms = 2, kGroup4QuadForm = 5;
constexpr u64 kTwoPartMotionRecords = 0x80000;
constexpr u8 kNormalPartMotion = 0, kCountedPartMotion = 2;

constexpr i32 kFirstContactSound = 2, kLandingSound = 3011;
constexpr i32 kJammedEffect = 238, kHitEffect = 219, kContactHeadingEffect = 196;
constexpr i32 kPeriodicTaskKind = 49;
constexpr i32 kFootfallSoundSlot = 6;
constexpr i32 kLandingEffectRows[] = {2, 6};

// Points 0 to 3 are the pose elements 7 to 10. The index is not checked.
Ptr<PoseElement> ContactPoint(Ptr<MachineRecord> machine, i32 index) {
  return &machine->pose_elements[kFirstContactPoint + index];
}

// A row of a ground type's effects: the effect, then its periods with one player and with two.
Ptr<SingleMountedEffect> PartMotionRecord(Ptr<MachineRecord> machine, i32 index) {
  // Reads the mounted units' storage as an array of these records; only indices 0 and 1 are used
  // here.
  return machine->mounted_units.As<SingleMountedEffect>() + index;
}

i16 PeriodOf(Ptr<i16> row) { return row[GameModeFlags->two_players != 0 ? 2 : 1]; }

// Point or foot `index` fires on the frames whose count has the same remainder. A period of 0 in
// the table would trap in the game's division; such a row fires never.
bool FiresThisFrame(i32 index, i16 period) {
  if (period == 0) return false;
  // With a period of 4, point 0 fires on counts 0, 4 and 8 and point 1 on 1, 5 and 9, which
  // spreads the effects over the frames. A period of 1 fires every point on every frame.
  const u32 counter = BattleFrameCounter;
  return static_cast<u32>(RemNoTrap(index, period)) ==
         RemUnsignedNoTrap(counter, static_cast<u32>(period));
}

void SpawnBodyEffect(Ptr<MachineRecord> machine, i32 effect) {
  Local<EffectAttachment> attachment;
  attachment->owner = machine->object;
  attachment->unk44 = 0;
  SpawnEffect(effect, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
              static_cast<i32>(attachment.address));
}

}  // namespace

void UpdateGroundMotionEffects::Body(Ptr<MachineRecord> machine, u32 events, u32 previous_events) {
  // True only on the frame where the bit is new: previous 0 and now 0x0200 passes, 0x0200 in both
  // does not.
  if (events & ~previous_events & kLandingMark) {
    const F32 vy = machine->velocity->y, vx = machine->velocity->x, vz = machine->velocity->z;
    const F32 speed = FloatSquareRoot((vy * vy + vx * vx) + vz * vz);
    if (speed > LandingSpeedThreshold) SpawnLandingEffects(machine);
  }
  if (!(previous_events & kContact) && (events & kContact)) {
    // The reset comes before UpdateJointGroups, so the groups start this contact from their reset
    // state.
    ResetJointGroups(machine);
    PlayMachineSoundFwd(machine, kFirstContactSound, FirstContactVolume,
                        ToFloat(FirstContactRange));
  }
  UpdateJointGroups(machine, events);
  const u8 group4_form = machine->part_action_kind;
  if (group4_form < kGroup4PairForms) {
    // The bit itself is handed over, so the driven argument is 0x0040 or 0, not 1 or 0.
    UpdateJointGroup4Pair(machine, events & kGroup4Driven);
  } else if (group4_form == kGroup4QuadForm) {
    UpdateJointGroup4Quad(machine, events & kGroup4Driven);
  }
  UpdateJointGroup3(machine, events & kGroup3Driven);

  // One branch at most runs. If both row 5 bits are up, point 1 gets nothing this frame, and the
  // requests for all points wait behind both.
  if (events & kPoint0Row5) {
    SpawnContactEffectRow5(machine, 0);
  } else if (events & kPoint1Row5) {
    SpawnContactEffectRow5(machine, 1);
  } else if (events & kAllPointsRow3) {
    SpawnAllContactEffects(machine, 3);
  } else if (events & kAllPointsRow4) {
    SpawnAllContactEffects(machine, 4);
  }
  if (events & kContactHeading) {
    const Ptr<ObjectRecord> body = machine->object;
    if (body->ground_type == 0 &&
        machine->position->y > machine->support_y - ContactHeadingMargin) {
      SpawnContactHeadingEffect(machine, ContactPoint(machine, 0));
      SpawnContactHeadingEffect(machine, ContactPoint(machine, 1));
    }
  }
  UpdatePartMotionRecords(machine, events);
  // Counts down before the spawn below tests for 0. A period of 3 set on one frame reads 2, 1 and
  // 0 on the next three, so tasks come three frames apart.
  const i16 countdown = static_cast<i16>(machine->task_countdown - 1);
  machine->task_countdown = countdown < 0 ? i16{0} : countdown;
  // Looks at the last frame's word, so the task follows its event bit by one frame.
  if (previous_events & kPeriodicTask) SpawnPeriodicMachineTask(machine);
  if (machine->status_timer_a > 0) SpawnBodyEffect(machine, kJammedEffect);
  if (machine->status_timer_b > 0) SpawnBodyEffect(machine, kHitEffect);
}

void SpawnContactEffectRow5::Body(Ptr<MachineRecord> machine, i32 point) {
  SpawnContactGroundEffect(machine, point, 5);
}

void SpawnAllContactEffects::Body(Ptr<MachineRecord> machine, i32 row) {
  // The row goes to points 0 and 1, and to 2 and 3 as well unless the class has only two.
  if (machine->spec->movement_class == kNoContactPoints) return;
  SpawnContactGroundEffect(machine, 0, row);
  SpawnContactGroundEffect(machine, 1, row);
  if (machine->spec->movement_class == kTwoContactPoints) return;
  SpawnContactGroundEffect(machine, 2, row);
  SpawnContactGroundEffect(machine, 3, row);
}

void SpawnLandingEffects::Body(Ptr<MachineRecord> machine) {
  const Ptr<GroundTypeEntry> ground = GetGroundTypeEntry(machine->object->contact_ground_type);
  // Without an entry for the terrain there is neither effect nor sound. With one, the sound plays
  // even if both effect ids are 0.
  if (!ground) return;
  Local<EffectPlacement> placement;
  // Placed at the terrain's height under the machine, not at the machine's own y.
  placement->position->Set(machine->position->x, machine->ground_y, machine->position->z, 1.0f);
  placement->rotation->Set(0.0f, 0.0f, 0.0f, 1.0f);
  placement->scale->Set(1.0f, 1.0f, 1.0f, 1.0f);
  placement->colour->Set(128.0f, 128.0f, 128.0f, 128.0f);
  // SpawnEffect passes over an id of 0.
  for (const i32 row : kLandingEffectRows) {
    SpawnEffectAt(ground->effects[row][0], 0, machine->owner, placement);
  }
  PlayMachineSoundFwd(machine, kLandingSound, LandingVolume, ToFloat(LandingRange));
}

void SpawnFootfallEffects::Body(Ptr<MachineRecord> machine, i32 ground_type, i32 foot_count,
                                Ptr<Ptr<Matrix4>> feet, i32 row, F32 intensity, F32 surface_y) {
  const Ptr<GroundTypeEntry> ground = GetGroundTypeEntry(ground_type);
  if (!ground) return;
  const Ptr<i16> effects = ground->effects[row];
  if (effects[0] == 0) return;
  // The range of surface_y minus foot y in which a foot still counts. A window of 0 cannot cause a
  // division by zero: differences up to 0 take the factor 1, and larger ones are skipped.
  const F32 window = machine->spec->scaled_ratio * 30.0f;
  if (window < 0.0f) return;
  // This placement is shared between calls. The height is set once for all feet; x, z and scale
  // are written anew for each foot that fires.
  FootfallPlacement->position->y = surface_y;
  const i16 period = PeriodOf(effects);
  F32 last = 0.0f;
  for (i32 i = 0; i < foot_count; ++i) {
    LoopHead();
    Local<Vec4> foot;
    VectorCopy(foot, feet[i]->translation);
    const F32 height = surface_y - foot->y;
    if (height < -1.0f || height > window) continue;
    // With a window of 60 and a difference of 15 the factor is 45 / 60 = 0.75, and an intensity of
    // 2 makes the scale 1.5.
    const F32 factor = height <= 0.0f ? F32(1.0f) : (window - height) / window;
    const F32 scale = factor * intensity;
    // Stored before the period test, so the sound does not depend on an effect firing. The last
    // foot in range decides, not the strongest.
    last = scale;
    if (!FiresThisFrame(i, period)) continue;
    FootfallPlacement->position->x = foot->x;
    FootfallPlacement->position->z = foot->z;
    FootfallPlacement->scale->Set(scale, scale, scale);
    SpawnEffectAt(effects[0], 0, machine->owner, FootfallPlacement);
  }
  if (last > FootfallSoundThreshold && ground->held_sound != 0) {
    PlayMachineSoundSlot(machine, kFootfallSoundSlot, ground->held_sound,
                         Trunc(last * ToFloat(FootfallVolume)), 0, ToFloat(FootfallRange));
    machine->motion_events |= kFootfallSounded;
  }
}

void SpawnContactGroundEffect::Body(Ptr<MachineRecord> machine, i32 point, i32 row) {
  const Ptr<PoseElement> contact = ContactPoint(machine, point);
  Local<Vec4> world;
  // Takes the element's own translation through its node matrix to get the point in the world.
  MatrixApply(world, contact->node_matrix, contact->frame->translation);
  Local<EffectPlacement> placement;
  const F32 terrain = machine->ground_y, support = machine->support_y;
  const F32 y = machine->position->y, clearance = machine->height;
  u8 ground_type;
  // The terrain is chosen when it lies below the support but less than half the clearance under
  // the machine: with y 100 and a clearance of 40, it must be above 80.
  if (terrain < support && terrain > y - 0.5f * clearance) {
    // Down onto the terrain, drawn in toward the frame model's reference point.
    Local<Vec4> origin;
    VectorCopy(origin, machine->frame_model->projection_origin);
    const F32 drop = support - origin->y;
    F32 factor = 1.0f;
    // The test on drop also keeps the division below from meeting 0. Class 0 is never drawn in.
    if (drop > 0.0f && machine->spec->movement_class != 0) {
      // With support 100, terrain 80 and origin y 60, the factor is 1 - 0.5 * (20 / 40) = 0.75, so
      // a point 20 out from the origin lands 15 out, unless the floor is higher.
      factor = 1.0f - 0.5f * ((support - terrain) / drop);
      if (factor < ProjectionFactorFloor) factor = ProjectionFactorFloor;
    }
    placement->position->x = origin->x + factor * (world->x - origin->x);
    placement->position->y = terrain;
    placement->position->z = origin->z + factor * (world->z - origin->z);
    ground_type = machine->object->contact_ground_type;
  } else {
    placement->position->x = world->x;
    placement->position->y = support;
    placement->position->z = world->z;
    ground_type = machine->object->ground_type;
  }
  const Ptr<GroundTypeEntry> ground = GetGroundTypeEntry(ground_type);
  if (!ground) return;
  const Ptr<i16> effects = ground->effects[row];
  // The point number serves as the phase, so the points of one machine take turns.
  if (!FiresThisFrame(point, PeriodOf(effects))) return;
  placement->rotation->Set(0.0f, 0.0f, 0.0f, 1.0f);
  SpawnEffectAt(effects[0], 0, machine->owner, placement);
}

// Faces the effect against the machine's travel, or its velocity where it hardly moved.
void SpawnContactHeadingEffect::Body(Ptr<MachineRecord> machine, Ptr<PoseElement> point) {
  Local<EffectPlacement> placement;
  MatrixApply(placement->position, point->node_matrix, point->frame->translation);
  Local<Vec4> back;
  // Previous minus current position points back along the travel, which is why the velocity is
  // negated when it stands in below.
  VectorSubtract(back, machine->previous_position, machine->position);
  const F32 moved = FloatSquareRoot(back->x * back->x + back->z * back->z);
  if (moved < HeadingMinimumDisplacement) {
    const F32 vx = machine->velocity->x, vz = machine->velocity->z;
    const F32 speed = FloatSquareRoot(vx * vx + vz * vz);
    // Too slow in both measures, the machine has no usable direction and gets no effect.
    if (speed < HeadingMinimumVelocity) return;
    back->x = -vx;
    back->z = -vz;
  }
  // Heading 0 points along +z. Travel along +x gives back (-3, 0), and so a negative quarter turn.
  const F32 heading = FloatArcTangent2(back->x, back->z);
  placement->rotation->Set(0.0f, heading, 0.0f, 0.0f);
  SpawnEffectAt(kContactHeadingEffect, 0, machine->owner, placement);
}

void UpdatePartMotionRecords::Body(Ptr<MachineRecord> machine, u32 events) {
  const u8 mode = machine->spec->special_action_kind;
  const Ptr<SingleMountedEffect> first = PartMotionRecord(machine, 0);
  const Ptr<SingleMountedEffect> second = PartMotionRecord(machine, 1);
  if (mode == kCountedPartMotion) {
    // This kind uses the first record alone and follows the sustained action, not the event bits.
    return UpdateEmittingMountedEffect(first, machine->guard_up == 1 ? 1 : 0);
  }
  if (mode != kNormalPartMotion) return;
  if (!(machine->spec->flags & kTwoPartMotionRecords)) {
    return UpdateSingleMountedEffect(first, events & kFirstMotion);
  }
  // While the second motion is on, the first record is driven only until its counter runs out.
  // Otherwise the first follows its own bit and the second is told to stop.
  if (events & kSecondMotion) {
    UpdateSingleMountedEffect(first, first->counter > 0 ? 1 : 0);
    UpdateSingleMountedEffect(second, events & kSecondMotion);
  } else {
    UpdateSingleMountedEffect(first, events & kFirstMotion);
    UpdateSingleMountedEffect(second, 0);
  }
  --first->counter;  // without a floor
}

void SpawnPeriodicMachineTask::Body(Ptr<MachineRecord> machine) {
  if (machine->task_countdown != 0) return;
  const i32 rotation = static_cast<i32>((&PeriodicTaskRotation).address);
  const Ptr<TaskRecord> task = SpawnTask(kPeriodicTaskKind, 0, 0, 0, rotation, 0, 0, 0, 0, 0);
  if (!task) return;  // the next frame tries again
  // The task hangs on the first record's attachment, whichever motion is running.
  task->attach_target = PartMotionRecord(machine, 0)->attachment.As<Matrix4>();
  task->attach_mode |= 0x40;  // hangs on a machine part
  machine->task_countdown = static_cast<i16>(
      GameModeFlags->two_players != 0 ? PeriodicTaskPeriodTwoPlayers : PeriodicTaskPeriod);
}

// Damping comes from CurrentMachine, not from the argument, so both must be the same machine, as
// MapPlayerInput arranges. The result is whatever the damping step returns.
F32 BrakeWithIdleAnimation::Body(Ptr<MachineRecord> machine) {
  PlayAnimation(machine->object, 0, 120, 0);
  return DampHorizontalVelocity(machine, CurrentMachine->spec->damping);
}

}  // namespace lifted
