// The slot gunner: it flies to one of six places about its target, turns to face the target and
// fires while the target stays near, goes back to its place when the target draws away, looks for
// another when the target is done with, and ends on contact, on a hit or at the end of its life.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/machine.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// A gunner alternates between approach and attack, and each change back to approach goes through
// SlotGunnerTakeSlot, which computes a place and a facing from the target's position at that
// moment. The approach eases toward that fixed place, and the attack holds position while turning
// and firing. The slot number is chosen once at init and kept, so a new place lies on the same
// side of the target or of its replacement. Hits, contacts and the end of life all finish through
// EndSlotGunnerTask, which spawns the end effect and asks for the kill.
enum State : i32 { kApproach = 0, kAttack = 1 };
enum ContactKind : i32 { kObjectContact = 1, kMachineContact = 2, kTaskContact = 3 };

constexpr i32 kSlots = 6;
constexpr i32 kArmedCollision = 7;
constexpr u8 kRangedCollision = 0x04;  // of another task's collision_mode
constexpr i32 kPeriodSpan = 7 << 14, kPeriodShift = 14, kShortestPeriod = 10;
constexpr F32 kAttackRange = F32::FromBits(0x43160000);  // 150
constexpr F32 kSlotDistance = 45.0f, kSlotDrop = 2.5f;
// The reach is negative, so the shot starts 5 units against the direction that SlotGunnerFire
// computes from its offset yaw.
constexpr F32 kFireReach = F32::FromBits(0xC0A00000);         // −5
constexpr F32 kContactReach = F32::FromBits(0x41200000);      // 10
constexpr F32 kTaskContactReach = F32::FromBits(0x40900000);  // 4.5

Ptr<SlotGunnerParams> ParamsOf(Ptr<TaskRecord> task) {
  return task->spawn_params.Load().As<SlotGunnerParams>();
}
Ptr<SlotGunnerWords> WordsOf(Ptr<TaskRecord> task) { return task.As<SlotGunnerWords>(); }

F32 LengthOf(Ptr<Vec4> v) { return Sqrt((v->x * v->x + v->y * v->y) + v->z * v->z); }

// One angle toward its goal: 1 when it was within its limits already, else a quarter step.
i32 TurnAngle(Ptr<F32> angle, F32 goal, Ptr<TurnLimits> limits) {
  const F32 d = WrapAngleFcs(goal, *angle);
  // Each sign of the difference has its own limit, and a difference equal to the limit counts as
  // aligned. With an ahead limit of 0.1, a difference of 0.1 leaves the angle alone, while 0.4
  // turns it by 0.1 and still returns 0.
  const bool aligned = d >= 0.0f ? !(d > limits->ahead) : !(-d > limits->behind);
  if (aligned) return 1;
  *angle = TurnAngleToward(*angle, goal, d * 0.25f);
  return 0;
}

// Ends the gunner when what it touched is within reach of its position.
void EndNear(Ptr<TaskRecord> task, Ptr<ObjectRecord> object) {
  Local<Vec4> centre;
  GetObjectCenter(centre, object);
  VectorSubtract(centre, &task->position, centre);
  // The distance is to the object's centre, so a contact at the edge of a large object can leave
  // the gunner flying.
  if (LengthOf(centre) < kContactReach) EndSlotGunnerTask(task);
}

}  // namespace

// A negative spawn variant would give a negative slot, which the game reads before its table;
// it is taken into the six slots here.
void InitSlotGunnerTask::Body(Ptr<TaskRecord> task) {
  const Ptr<SlotGunnerParams> params = ParamsOf(task);
  const Ptr<ShotEffects> source = task->spawn_target.Load().As<ShotEffects>();
  task->collision_active = 1;
  task->collision_mode = 0;
  task->update_routine = UpdateSlotGunnerTask;
  task->lifetime = params->lifetime;
  task->hit_routine = SlotGunnerHit.As<void(Ptr<TaskRecord>, i32)>();
  task->second_pass_routine = nullptr;
  // The game tests the address of the record's head plus 16.
  if (source.address + 16 != 0) {
    task->shot_target = source->target;
    task->fire_effect = source->fire_effect;
    task->impact_effect = source->end_effect;
  }
  const Ptr<SlotGunnerWords> words = WordsOf(task);
  // The remainder takes the sign of the variant: 8 gives slot 2, while −1 gives −1 and then 5.
  i32 slot = Rem(SpawnVariant, kSlots);
  if (slot < 0) slot += kSlots;
  words->slot = slot;
  // The slot must be stored before this call, and the call must come before the velocity is set,
  // which is computed from the aim point it writes.
  SlotGunnerTakeSlot(task);
  SetTaskApproachVelocity(task, &words->aim_point, params->approach);
  words->state = kApproach;
  // The remainder is cut to its top part, 0 to 6 for a nonnegative draw, so periods run from 10 to
  // 16 frames. A remainder of 50000 gives 3 and a period of 13. The period cannot be zero, which
  // SlotGunnerFire needs for its division.
  words->fire_period = (Rem(RandomNext(), kPeriodSpan) >> kPeriodShift) + kShortestPeriod;
}

void UpdateSlotGunnerTask::Body(Ptr<TaskRecord> task) {
  const u16 frame = task->sequence_tick;
  const Ptr<SlotGunnerWords> words = WordsOf(task);
  const i32 state = words->state;
  const Ptr<SlotGunnerParams> params = ParamsOf(task);
  task->sequence_tick = static_cast<u16>(frame + 1);
  if (state == kApproach) {
    i32 aligned = TurnTaskTowardGoal(task);
    AddXyz(&task->position, &task->position, &task->velocity);
    const F32 speed = SetTaskApproachVelocity(task, &words->aim_point, params->approach);
    // The speed is the approach factor times the distance left, so a low speed means the place is
    // near. With a factor of 0.1, a speed of 0.5 means 5 units to go.
    if (speed < SlotArrivalSpeed) ++aligned;
    if (frame == params->arm_frame) {
      task->contact_routine = SlotGunnerContact.As<void(Ptr<TaskRecord>, i32, u32)>();
      SetTaskCollision(task, kArmedCollision);
    }
    // Pitch, yaw and arrival each give one point, and all three must hold in the same frame before
    // the attack starts.
    if (aligned == 3) words->state = kAttack;
  } else {
    const Ptr<ObjectRecord> target = words->target;
    if (target) {
      if (target->flags & ObjectRecord::kFinished) {
        // With no new target the lifetime becomes 1, which the test at the end of this update
        // takes as the end of life. With one, the state is already back to approach for the next
        // frame.
        if (SlotGunnerRetarget(task) == 0) task->lifetime = 1;
      } else {
        Local<Vec4> away;
        VectorSubtract(away, &task->position, &target->position);
        const F32 distance = LengthOf(away);
        if (distance < kAttackRange) {
          VectorNormalize(away, away);
          VectorToRotation(&words->goal, away);
          // The vector runs from the target out to the gunner, so its yaw is reversed to face the
          // target. The pitch stays as computed, as it does in SlotGunnerTakeSlot.
          words->goal->y = OppositeAngle(words->goal->y);
          TurnTaskTowardGoal(task);
          // The turn's result is not looked at: the gunner fires on its period even while it is
          // still turning.
          SlotGunnerFire(task);
        } else {
          // The velocity is left as the last approach set it, so the next update makes one such
          // move before computing a new one toward the new place.
          SlotGunnerTakeSlot(task);
          words->state = kApproach;
        }
      }
    }
  }
  VectorAdd(&task->rotation, &task->rotation, task->descriptor.Load()->spin.As<Vec4>());
  for (i32 axis = 0; axis < 3; ++axis) {
    HoldAngleInInterval(&task->rotation->x + axis, &SlotGunnerWraps[axis]);
  }
  // The dying test keeps the end effect from being spawned again for a task whose kill is already
  // under way.
  if (!(task->flags & TaskRecord::kDying) && task->lifetime <= 1) EndSlotGunnerTask(task);
}

F32 SetTaskApproachVelocity::Body(Ptr<TaskRecord> task, Ptr<Vec4> point, F32 factor) {
  // The velocity is a fixed part of the gap, so the task slows as it nears the point. A gap of (6,
  // 8, 0) with a factor of 0.5 gives a velocity of (3, 4, 0), a speed of 5 and a direction of
  // (0.6, 0.8, 0).
  task->velocity->x = factor * (point->x - task->position->x);
  task->velocity->y = factor * (point->y - task->position->y);
  task->velocity->z = factor * (point->z - task->position->z);
  const F32 vx = task->velocity->x, vy = task->velocity->y, vz = task->velocity->z;
  task->speed = Sqrt((vx * vx + vy * vy) + vz * vz);
  const F32 speed = task->speed;
  if (speed > 0.0f) {
    const F32 inverse = 1.0f / speed;
    task->direction->x = vx * inverse;
    task->direction->z = vz * inverse;
    task->direction->y = vy * inverse;
  } else {
    // On the point itself there is no direction to normalize, so it is zeroed instead of dividing
    // by zero.
    task->direction->z = 0.0f;
    task->direction->x = 0.0f;
    task->direction->y = 0.0f;
  }
  return task->speed;
}

void EndSlotGunnerTask::Body(Ptr<TaskRecord> task) {
  // The end effect gets side 0, owner 0 and no damage record, unlike the shots, which carry the
  // task's own.
  SpawnEffect(static_cast<i16>(task->impact_effect.Load()), 0, 0, nullptr, &task->position,
              &task->rotation, nullptr, nullptr, 0);
  KillTask(task, 0);
}

i32 TurnTaskTowardGoal::Body(Ptr<TaskRecord> task) {
  const Ptr<SlotGunnerWords> words = WordsOf(task);
  const i32 pitch = TurnAngle(&task->rotation->x, words->goal->x, SlotPitchLimits);
  const i32 yaw = TurnAngle(&task->rotation->y, words->goal->y, SlotYawLimits);
  return pitch + yaw;
}

void SlotGunnerFire::Body(Ptr<TaskRecord> task) {
  const i32 elapsed = ParamsOf(task)->lifetime - task->lifetime;
  // Elapsed frames count from the start of life, not of the attack, so with a period of 12 the
  // first shot waits for the next multiple of 12.
  if (Rem(elapsed, WordsOf(task)->fire_period) != 0) return;
  const F32 offset = SlotFireYawOffset;
  F32 yaw = task->rotation->y + offset;
  // A sum above the offset means the gunner's yaw was positive, and one wrap is taken off. With an
  // offset of 3 and a wrap of 6, a yaw of 1 becomes −2 and a yaw of −1 becomes 2.
  if (yaw > offset) yaw = yaw - SlotFireYawWrap;
  Local<Vec4[2]> work;
  const Ptr<Vec4> along = &work[0], point = &work[1];
  YawPitchToDirection(along, yaw, task->rotation->x);
  VectorScale(along, along, kFireReach);
  VectorAdd(point, &task->position, along);
  SpawnEffect(static_cast<i16>(task->fire_effect.Load()), task->side,
              static_cast<i8>(task->owner.Load()), task->damage_record, point, &task->rotation,
              nullptr, nullptr, 0);
}

i32 SlotGunnerRetarget::Body(Ptr<TaskRecord> task) {
  const i8 side = task->side;
  const u32 mask = TargetRefHitMask(side, task->owner);
  const u32 found = FindBestTarget(&task->position, &task->rotation->x, mask, side, task->owner,
                                   kAttackRange, SlotSearchPitchLimit, SlotSearchYawLimit);
  const Ptr<SlotGunnerWords> words = WordsOf(task);
  // The result is stored even when it is null, so a failed search also clears the finished target.
  words->target = Ptr<ObjectRecord>(found);
  if (found == 0) return 0;
  SlotGunnerTakeSlot(task);
  words->state = kApproach;
  return 1;
}

void SlotGunnerTakeSlot::Body(Ptr<TaskRecord> task) {
  const Ptr<SlotGunnerWords> words = WordsOf(task);
  const Ptr<ObjectRecord> target = words->target;
  if (!target) return;
  const Ptr<Vec4> direction = &SlotDirections[words->slot];
  VectorCopy(&words->aim_point, &target->position);
  // The place is the target's position with 2.5 taken from y, plus 45 along the slot's direction.
  // For a target at the origin and a direction of (1, 0, 0) it is (45, −2.5, 0).
  words->aim_point->y = words->aim_point->y - kSlotDrop;
  Local<Vec4> out;
  VectorScale(out, direction, kSlotDistance);
  VectorAdd(&words->aim_point, &words->aim_point, out);
  VectorToRotation(&words->goal, direction);
  words->goal->y = OppositeAngle(words->goal->y);
}

void SlotGunnerHit::Body(Ptr<TaskRecord> task, i32 code) {
  // Each code ends the gunner; codes 1 and 3 add a task effect before the end effect.
  if (code == 1 || code == 3) SpawnTaskEffect(task, 1);
  EndSlotGunnerTask(task);
}

// The game takes a machine contact's index unchecked; one past the machines is no contact here.
void SlotGunnerContact::Body(Ptr<TaskRecord> task, i32 kind, u32 other) {
  switch (kind) {
    // This kind finds its object through the task's target_index and does not read other. For a
    // machine other is an index, and for a task it is the record's address.
    case kObjectContact: EndNear(task, MissionEntities.Load()[task->target_index]->object); return;
    case kMachineContact:
      if (other >= PlayerRecords.kCount) return;
      EndNear(task, PlayerRecords[static_cast<i32>(other)]->object);
      return;
    case kTaskContact: {
      const Ptr<TaskRecord> touched(other);
      if (task->side == touched->side) return;
      if (task->owner == touched->owner) return;
      // Another side's task ends the gunner on any contact, unless its ranged bit is set; then the
      // two positions must be less than 4.5 apart.
      if (!(touched->collision_mode & kRangedCollision)) {
        EndSlotGunnerTask(task);
        return;
      }
      Local<Vec4> between;
      VectorSubtract(between, &touched->position, &task->position);
      if (LengthOf(between) < kTaskContactReach) EndSlotGunnerTask(task);
      return;
    }
    default: return;
  }
}

}  // namespace lifted
