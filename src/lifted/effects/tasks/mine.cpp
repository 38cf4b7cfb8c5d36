// The drifting mine: launched along a spread aim, slowed by drag, grown, spun, perhaps held at a
// height, armed after a delay, and detonated by a hit, a contact, a kill or the end of its life.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/records/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4D8048, MineSpinLimits, AngleInterval[3]);

struct MineParams : Record {
  SIZE(0x30);
  FIELD(0x00, defaultLifetime, u16);
  FIELD(0x02, hoverFrame, u16);
  FIELD(0x04, baseSpeed, F32);
  FIELD(0x0C, hoverStrength, F32);
  FIELD(0x10, dragFactor, F32);
  FIELD(0x14, verticalAccel, F32);
  FIELD(0x18, pitchSpread, F32);
  FIELD(0x1C, yawSpread, F32);
  FIELD(0x20, ownSideFrame, u16);
  FIELD(0x2C, collisionDelay, u16);
  FIELD(0x2E, expiryEffect, i16);
};

// What the mine keeps in the words that the task system leaves to the types.
struct MineFields : Record {
  SIZE(0x180);
  FIELD(0x0E0, growStep, F32[3]);
  FIELD(0x0EC, hoverHeight, F32);
  FIELD(0x0F0, hoverSpring, F32);
};

struct MineSource : Record {
  SIZE(0x5C);
  FIELD(0x58, impactEffect, u32);
};

constexpr i32 kLaunchCollision = 2, kArmedCollision = 7;
constexpr u16 kOwnSideCounts = 0x0002;  // of typeFlags
constexpr u16 kCarriedFrames = 3;
constexpr i32 kEntity = 1, kMachine = 2, kTask = 3;
constexpr u8 kCallsContactRoutine = 0x04;              // of another task's collisionMode
constexpr F32 kTaskReach = F32::FromBits(0x40900000);  // 4.5

Ptr<MineParams> ParamsOf(Ptr<TaskRecord> task) { return task->spawnParams.Load().As<MineParams>(); }

F32 Length(Ptr<Vec4> v) { return Sqrt(v->x * v->x + v->y * v->y + v->z * v->z); }

}  // namespace

void InitDriftingMine::Body(Ptr<TaskRecord> task) {
  const Ptr<MineParams> params = ParamsOf(task);
  const Ptr<MineSource> source = task->spawnTarget.Load().As<MineSource>();
  const u16 lifetime = params->defaultLifetime;
  const F32 speed = params->baseSpeed;
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  const Ptr<MineFields> mine = task.As<MineFields>();
  task->lifetime = lifetime;
  task->speed = speed;
  SetTaskCollision(task, kLaunchCollision);
  task->updateRoutine = UpdateDriftingMine;
  task->hitRoutine = DriftingMineHit.As<void(Ptr<TaskRecord>, i32)>();
  task->killRoutine = DetonateDriftingMine.As<void(Ptr<TaskRecord>, i32)>();
  RandomSpreadAngles(&task->rotation->x, &task->rotation->x, params->pitchSpread,
                     params->yawSpread);
  AnglesToDirection(&task->direction, &task->rotation);
  task->rotation->x = 0.0f;
  task->rotation->y = 0.0f;
  task->rotation->z = 0.0f;
  task->rotation->w = 1.0f;
  VectorScale(&task->velocity, &task->direction, task->speed);
  // Read even without a source, from low memory, as the game does.
  task->impactEffect = source.address + 16 != 0 ? source->impactEffect.Load() : 0;
  const F32 frames = UnsignedToFloat(descriptor->cycleLength);
  mine->growStep[0] = (descriptor->scaleEnd->x - descriptor->scaleStart->x) / frames;
  mine->growStep[1] = (descriptor->scaleEnd->y - descriptor->scaleStart->y) / frames;
  mine->hoverHeight = 0.0f;
  mine->hoverSpring = 0.0f;
  mine->growStep[2] = (descriptor->scaleEnd->z - descriptor->scaleStart->z) / frames;
  const u16 kind = descriptor->childKind;
  if (kind == 0) return;
  task->linkedTask = SpawnTask(kind, 0, 0, static_cast<i32>((&task->position).address),
                               static_cast<i32>((&task->rotation).address), 0, 0, 0, 0, 0);
}

void UpdateDriftingMine::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  const u32 age = task->sequenceTick;
  const Ptr<MineParams> params = ParamsOf(task);
  const Ptr<MineFields> mine = task.As<MineFields>();
  task->sequenceTick = static_cast<u16>(age + 1);
  DriftMotionStep(task);
  if (age < descriptor->cycleLength) {
    const F32 x = task->scale->x + mine->growStep[0];
    const F32 y = task->scale->y + mine->growStep[1];
    const F32 z = task->scale->z + mine->growStep[2];
    task->scale->x = x;
    task->scale->y = y;
    task->scale->z = z;
  }
  if (age == params->hoverFrame) {
    mine->hoverHeight = task->position->y;
    mine->hoverSpring = -params->hoverStrength;
  }
  if (age == params->collisionDelay) ArmDriftingMine(task);
  if (age >= params->ownSideFrame) {
    task->typeFlags = static_cast<u16>(task->typeFlags | kOwnSideCounts);
  }
  VectorAdd(&task->rotation, &task->rotation, descriptor->spin.As<Vec4>());
  for (i32 axis = 0; axis < 3; ++axis) {
    HoldAngleInInterval(&task->rotation->x + axis, &MineSpinLimits[axis]);
  }
  if (task->lifetime & 0xFFFE) {
    const Ptr<TaskRecord> companion = task->linkedTask;
    if (!companion) return;
    MoveQuad(&companion->position, &task->position);
    companion->lifetime = kCarriedFrames;
    companion->scaleFactor = task->scaleFactor;
    return;
  }
  if (task->flags & TaskRecord::kDying) return;
  const i16 expiry = params->expiryEffect;
  if (expiry > 0) task->impactEffect = static_cast<u32>(expiry);
  DetonateDriftingMine(task);
}

void DriftMotionStep::Body(Ptr<TaskRecord> task) {
  const Ptr<MineParams> params = ParamsOf(task);
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  const Ptr<MineFields> mine = task.As<MineFields>();
  VectorAdd(&task->position, &task->position, &task->velocity);
  const F32 rising = task->velocity->y + params->verticalAccel;
  task->velocity->y = rising;
  task->velocity->x = task->velocity->x * params->dragFactor;
  task->velocity->z = task->velocity->z * params->dragFactor;
  task->velocity->y = rising * params->dragFactor;
  // Through doubles, so that either zero counts as no spring.
  if (DoubleCompare(FloatToDouble(mine->hoverSpring), F64::FromBits(0)) != 0) {
    const F32 below = mine->hoverHeight - task->position->y;
    const F32 push = mine->hoverSpring * below;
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
  if (static_cast<i32>(task->impactEffect.Load()) > 0) {
    const i8 side = task->side;
    const i8 owner = static_cast<i8>(task->owner.Load());
    SpawnEffect(static_cast<i16>(task->impactEffect.Load()), side, owner, task->damageRecord,
                &task->position, nullptr, nullptr, &task->velocity, 0);
    task->impactEffect = 0;
  }
  const Ptr<TaskRecord> companion = task->linkedTask;
  if (companion) {
    KillTask(companion, 0);
    task->trailPrevious = nullptr;
    task->linkedTask = nullptr;
  }
  return KillTask(task, 0);
}

i32 DriftingMineContact::Body(Ptr<TaskRecord> task, i32 side, u32 other) {
  if (!task) return 0;
  if (task->flags & (TaskRecord::kKillRequested | TaskRecord::kDying)) return 0;
  if (!(task->typeFlags & kOwnSideCounts) && IsTaskSameSide(task, side, other) != 0) return 0;
  if (side == kEntity) return DetonateDriftingMine(task);
  if (side < kMachine) return 0;
  if (side == kTask) {
    const Ptr<TaskRecord> touching(other);
    if (!(touching->collisionMode & kCallsContactRoutine)) return DetonateDriftingMine(task);
    Local<Vec4> apart;
    VectorSubtract(apart, &touching->position, &task->position);
    if (Length(apart) < kTaskReach) return DetonateDriftingMine(task);
    return 0;
  }
  if (side == kMachine) return DetonateDriftingMine(task);
  return 0;
}

void ArmDriftingMine::Body(Ptr<TaskRecord> task) {
  task->contactRoutine = DriftingMineContact.As<void(Ptr<TaskRecord>, i32, u32)>();
  SetTaskCollision(task, kArmedCollision);
}

}  // namespace lifted
