// The drifting mine: launched along a spread aim, slowed by drag, grown, spun, perhaps held at a
// height, armed after a delay, and detonated by a hit, a contact, a kill or the end of its life.
// The claiming shot moves as the mine does, and once it hovers claims up to two targets near it,
// so that no other claiming shot takes them.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/object.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4D8048, MineSpinLimits, AngleInterval[3]);
GLOBAL(0x4D80D4, ClaimingShotSpinLimits, AngleInterval[3]);
// Both angle limits of the claiming shot's search.
GLOBAL(0x4D8104, ClaimSearchLimit, F32);

struct MineParams : Record {
  SIZE(0x30);
  FIELD(0x00, default_lifetime, u16);
  FIELD(0x02, hover_frame, u16);
  FIELD(0x04, base_speed, F32);
  FIELD(0x08, range, F32);  // within which a claiming shot claims
  FIELD(0x0C, hover_strength, F32);
  FIELD(0x10, drag_factor, F32);
  FIELD(0x14, vertical_accel, F32);
  FIELD(0x18, pitch_spread, F32);
  FIELD(0x1C, yaw_spread, F32);
  FIELD(0x20, own_side_frame, u16);
  FIELD(0x2C, collision_delay, u16);
  FIELD(0x2E, expiry_effect, i16);
};

// What the mine keeps in the words that the task system leaves to the types.
struct MineFields : Record {
  SIZE(0x180);
  FIELD(0x0C0, claimed_targets, Ptr<ObjectRecord>[2]);  // of a claiming shot; 0 for a free slot
  FIELD(0x0E0, grow_step, F32[3]);
  FIELD(0x0EC, hover_height, F32);
  FIELD(0x0F0, hover_spring, F32);
};

struct MineSource : Record {
  SIZE(0x5C);
  FIELD(0x58, impact_effect, u32);
};

constexpr i32 kLaunchCollision = 2, kArmedCollision = 7;
constexpr u16 kOwnSideCounts = 0x0002;  // of type_flags
constexpr u16 kCarriedFrames = 3;
constexpr i32 kEntity = 1, kMachine = 2, kTask = 3;
constexpr u8 kCallsContactRoutine = 0x04;              // of another task's collision_mode
constexpr F32 kTaskReach = F32::FromBits(0x40900000);  // 4.5

Ptr<MineParams> ParamsOf(Ptr<TaskRecord> task) {
  return task->spawn_params.Load().As<MineParams>();
}

F32 Length(Ptr<Vec4> v) { return Sqrt(v->x * v->x + v->y * v->y + v->z * v->z); }

constexpr u16 kClaimed = 0x2000;         // of an object's unk8E
constexpr u16 kNoLongerTarget = 0x0004;  // of an object's flags

// What the mine and the claiming shot do alike at launch, after their routines are in: the
// spread aim, the velocity, the impact effect, the growth and the companion.
void LaunchDrifting(Ptr<TaskRecord> task, Ptr<MineParams> params) {
  const Ptr<MineSource> source = task->spawn_target.Load().As<MineSource>();
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  const Ptr<MineFields> mine = task.As<MineFields>();
  RandomSpreadAngles(&task->rotation->x, &task->rotation->x, params->pitch_spread,
                     params->yaw_spread);
  AnglesToDirection(&task->direction, &task->rotation);
  task->rotation->x = 0.0f;
  task->rotation->y = 0.0f;
  task->rotation->z = 0.0f;
  task->rotation->w = 1.0f;
  VectorScale(&task->velocity, &task->direction, task->speed);
  // Read even without a source, from low memory, as the game does.
  task->impact_effect = source.address + 16 != 0 ? source->impact_effect.Load() : 0;
  const F32 frames = UnsignedToFloat(descriptor->cycle_length);
  mine->grow_step[0] = (descriptor->scale_end->x - descriptor->scale_start->x) / frames;
  mine->grow_step[1] = (descriptor->scale_end->y - descriptor->scale_start->y) / frames;
  mine->hover_height = 0.0f;
  mine->hover_spring = 0.0f;
  mine->grow_step[2] = (descriptor->scale_end->z - descriptor->scale_start->z) / frames;
  const u16 kind = descriptor->child_kind;
  if (kind == 0) return;
  task->linked_task = SpawnTask(kind, 0, 0, static_cast<i32>((&task->position).address),
                                static_cast<i32>((&task->rotation).address), 0, 0, 0, 0, 0);
}

// The growth of the descriptor's first frames, at the age before this frame.
void Grow(Ptr<TaskRecord> task, u32 age) {
  const Ptr<MineFields> mine = task.As<MineFields>();
  if (age >= task->descriptor.Load()->cycle_length) return;
  const F32 x = task->scale->x + mine->grow_step[0];
  const F32 y = task->scale->y + mine->grow_step[1];
  const F32 z = task->scale->z + mine->grow_step[2];
  task->scale->x = x;
  task->scale->y = y;
  task->scale->z = z;
}

void Spin(Ptr<TaskRecord> task, Ptr<AngleInterval> limits) {
  VectorAdd(&task->rotation, &task->rotation, task->descriptor.Load()->spin.As<Vec4>());
  for (i32 axis = 0; axis < 3; ++axis)
    HoldAngleInInterval(&task->rotation->x + axis, limits + axis);
}

// Until its last two frames the companion rides on the task for three more.
bool CarryCompanion(Ptr<TaskRecord> task) {
  if ((task->lifetime & 0xFFFE) == 0) return false;
  const Ptr<TaskRecord> companion = task->linked_task;
  if (!companion) return true;
  MoveQuad(&companion->position, &task->position);
  companion->lifetime = kCarriedFrames;
  companion->scale_factor = task->scale_factor;
  return true;
}

void Release(Ptr<Ptr<ObjectRecord>> slot) {
  const Ptr<ObjectRecord> object = *slot;
  const u16 marks = object->unk8E;
  *slot = nullptr;
  object->unk8E = static_cast<u16>(marks & ~kClaimed);
}

}  // namespace

void InitDriftingMine::Body(Ptr<TaskRecord> task) {
  const Ptr<MineParams> params = ParamsOf(task);
  const u16 lifetime = params->default_lifetime;
  const F32 speed = params->base_speed;
  task->lifetime = lifetime;
  task->speed = speed;
  SetTaskCollision(task, kLaunchCollision);
  task->update_routine = UpdateDriftingMine;
  task->hit_routine = DriftingMineHit.As<void(Ptr<TaskRecord>, i32)>();
  task->kill_routine = DetonateDriftingMine.As<void(Ptr<TaskRecord>, i32)>();
  LaunchDrifting(task, params);
}

void UpdateDriftingMine::Body(Ptr<TaskRecord> task) {
  const u32 age = task->sequence_tick;
  const Ptr<MineParams> params = ParamsOf(task);
  const Ptr<MineFields> mine = task.As<MineFields>();
  task->sequence_tick = static_cast<u16>(age + 1);
  DriftMotionStep(task);
  Grow(task, age);
  if (age == params->hover_frame) {
    mine->hover_height = task->position->y;
    mine->hover_spring = -params->hover_strength;
  }
  if (age == params->collision_delay) ArmDriftingMine(task);
  if (age >= params->own_side_frame) {
    task->type_flags = static_cast<u16>(task->type_flags | kOwnSideCounts);
  }
  Spin(task, &MineSpinLimits[0]);
  if (CarryCompanion(task)) return;
  if (task->flags & TaskRecord::kDying) return;
  const i16 expiry = params->expiry_effect;
  if (expiry > 0) task->impact_effect = static_cast<u32>(expiry);
  DetonateDriftingMine(task);
}

void DriftMotionStep::Body(Ptr<TaskRecord> task) {
  const Ptr<MineParams> params = ParamsOf(task);
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  const Ptr<MineFields> mine = task.As<MineFields>();
  VectorAdd(&task->position, &task->position, &task->velocity);
  const F32 rising = task->velocity->y + params->vertical_accel;
  task->velocity->y = rising;
  task->velocity->x = task->velocity->x * params->drag_factor;
  task->velocity->z = task->velocity->z * params->drag_factor;
  task->velocity->y = rising * params->drag_factor;
  // Through doubles, so that either zero counts as no spring.
  if (DoubleCompare(FloatToDouble(mine->hover_spring), F64::FromBits(0)) != 0) {
    const F32 below = mine->hover_height - task->position->y;
    const F32 push = mine->hover_spring * below;
    task->velocity->y = task->velocity->y - push;
  }
  task->speed = Length(&task->velocity);
  VectorNormalize(&task->direction, &task->velocity);
  // The word that holds a collision radius holds, for a mine, its least speed per unit of scale.
  const F32 least = descriptor->collision_radius * task->scale->x;
  if (!(task->speed < least)) return;
  task->speed = least;
  RandomDirection(&task->direction, 1.0f);
}

i32 DriftingMineHit::Body(Ptr<TaskRecord> task, i32) { return DetonateDriftingMine(task); }

i32 DetonateDriftingMine::Body(Ptr<TaskRecord> task) {
  if (static_cast<i32>(task->impact_effect.Load()) > 0) {
    const i8 side = task->side;
    const i8 owner = static_cast<i8>(task->owner.Load());
    SpawnEffect(static_cast<i16>(task->impact_effect.Load()), side, owner, task->damage_record,
                &task->position, nullptr, nullptr, &task->velocity, 0);
    task->impact_effect = 0;
  }
  const Ptr<TaskRecord> companion = task->linked_task;
  if (companion) {
    KillTask(companion, 0);
    task->trail_previous = nullptr;
    task->linked_task = nullptr;
  }
  return KillTask(task, 0);
}

i32 DriftingMineContact::Body(Ptr<TaskRecord> task, i32 side, u32 other) {
  if (!task) return 0;
  if (task->flags & (TaskRecord::kKillRequested | TaskRecord::kDying)) return 0;
  if (!(task->type_flags & kOwnSideCounts) && IsTaskSameSide(task, side, other) != 0) return 0;
  if (side == kEntity) return DetonateDriftingMine(task);
  if (side < kMachine) return 0;
  if (side == kTask) {
    const Ptr<TaskRecord> touching(other);
    if (!(touching->collision_mode & kCallsContactRoutine)) return DetonateDriftingMine(task);
    Local<Vec4> apart;
    VectorSubtract(apart, &touching->position, &task->position);
    if (Length(apart) < kTaskReach) return DetonateDriftingMine(task);
    return 0;
  }
  if (side == kMachine) return DetonateDriftingMine(task);
  return 0;
}

void ArmDriftingMine::Body(Ptr<TaskRecord> task) {
  task->contact_routine = DriftingMineContact.As<void(Ptr<TaskRecord>, i32, u32)>();
  SetTaskCollision(task, kArmedCollision);
}

// Unlike the mine it launches without collision and without a kill routine.
void LaunchClaimingShot::Body(Ptr<TaskRecord> task) {
  const Ptr<MineParams> params = ParamsOf(task);
  task->speed = params->base_speed;
  task->lifetime = params->default_lifetime;
  task->update_routine = UpdateClaimingShot;
  task->hit_routine = ClaimingShotHit.As<void(Ptr<TaskRecord>, i32)>();
  LaunchDrifting(task, params);
}

// The claims are kept from the frame after the hover starts, while the shot is not ending.
void UpdateClaimingShot::Body(Ptr<TaskRecord> task) {
  const u32 age = task->sequence_tick;
  const Ptr<MineParams> params = ParamsOf(task);
  const Ptr<MineFields> shot = task.As<MineFields>();
  task->sequence_tick = static_cast<u16>(age + 1);
  DriftMotionStepCopy195DB0(task);
  Grow(task, age);
  const u16 hover = params->hover_frame;
  if (age == hover) {
    shot->hover_height = task->position->y;
    shot->hover_spring = -params->hover_strength;
  } else if (age > hover &&
             (task->flags & (TaskRecord::kKillRequested | TaskRecord::kDying)) == 0) {
    RefreshShotClaims(task);
  }
  if (age == params->collision_delay) ArmClaimingShot(task);
  if (age >= params->own_side_frame) {
    task->type_flags = static_cast<u16>(task->type_flags | kOwnSideCounts);
  }
  Spin(task, &ClaimingShotSpinLimits[0]);
  if (CarryCompanion(task)) return;
  if (task->flags & TaskRecord::kDying) return;
  EndClaimingShot(task);
}

i32 ClaimingShotHit::Body(Ptr<TaskRecord> task, i32) { return EndClaimingShot(task); }

// The claims go first; the impact effect is spawned but kept, so a second end spawns it again.
i32 EndClaimingShot::Body(Ptr<TaskRecord> task) {
  const Ptr<MineFields> shot = task.As<MineFields>();
  for (i32 n = 0; n < 2; ++n) {
    if (shot->claimed_targets[n]) Release(&shot->claimed_targets[n]);
  }
  if (static_cast<i32>(task->impact_effect.Load()) > 0) {
    const i8 side = task->side;
    const i8 owner = static_cast<i8>(task->owner.Load());
    SpawnEffect(static_cast<i16>(task->impact_effect.Load()), side, owner, task->damage_record,
                &task->position, nullptr, nullptr, &task->velocity, 0);
  }
  const Ptr<TaskRecord> companion = task->linked_task;
  if (companion) {
    KillTask(companion, 0);
    task->linked_task = nullptr;
    shot->claimed_targets[0] = nullptr;
  }
  return KillTask(task, 0);
}

void ArmClaimingShot::Body(Ptr<TaskRecord> task) {
  task->contact_routine = ClaimingShotContact.As<void(Ptr<TaskRecord>, i32, u32)>();
  SetTaskCollision(task, kArmedCollision);
}

// Any party of side 1 to 3 that is not of the shot's own side ends it. Without a task, v0 stays as
// the caller had it.
i32 ClaimingShotContact::Body(Ptr<TaskRecord> task, i32 side, u32 other) {
  if (!task) return static_cast<i32>(RunningContext().Word(reg::v0));
  const u8 flags = task->flags;
  if (flags & TaskRecord::kKillRequested) return 1;
  if (flags & TaskRecord::kDying) return 2;
  if (!(task->type_flags & kOwnSideCounts)) {
    const i32 same = IsTaskSameSide(task, side, other);
    if (same != 0) return same;
  }
  if (side >= kEntity && side <= kTask) return EndClaimingShot(task);
  return side < 4 ? 1 : 0;
}

// A held claim is let go when its object is out of range or no longer a target; a free slot
// takes the best unclaimed target in range, to be kept from the next frame on.
void RefreshShotClaims::Body(Ptr<TaskRecord> task) {
  const F32 limit = ClaimSearchLimit;
  const Ptr<MineParams> params = ParamsOf(task);
  const Ptr<MineFields> shot = task.As<MineFields>();
  for (i32 n = 0; n < 2; ++n) {
    const Ptr<Ptr<ObjectRecord>> slot = &shot->claimed_targets[n];
    const Ptr<ObjectRecord> held = *slot;
    Local<Vec4> centre;
    if (held) {
      GetObjectCenter(centre, held);
      const F32 distance = Distance3(centre, &task->position);
      if (distance > params->range || (held->flags & kNoLongerTarget) != 0) Release(slot);
      continue;
    }
    const Ptr<ObjectRecord> found(FindBestTarget(&task->position, &task->rotation->x, kClaimed, 0,
                                                 0, params->range, limit, limit));
    if (!found) continue;
    GetObjectCenter(centre, found);
    const F32 distance = Distance3(centre, &task->position);
    if (!(params->range >= distance)) continue;
    const u16 marks = found->unk8E;
    *slot = found;
    found->unk8E = static_cast<u16>(marks | kClaimed);
  }
}

}  // namespace lifted
