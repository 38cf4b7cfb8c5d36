// An entity's push along its own directions, a model broken into flying parts, effects aimed at
// the locked target, and three small helpers.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/machine.h"
#include "lifted/records/task.h"
#include "lifted/system/debug/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kNoDirection = 8;

// The scatter's tuning, in the debug page's values.
constexpr i32 kGravity = 0, kDrag = 1, kBaseLift = 2, kLiftRange = 3, kBaseSpeed = 4,
              kSpeedRange = 5;
constexpr u16 kScatterFrames = 100;
constexpr Fn<void(Ptr<TaskRecord>)> kUpdateScatteredPart{0x17FC00};

constexpr u32 kReferenceKindShift = 14;
constexpr u32 kReferenceIndex = 0x3FFF;
constexpr u32 kPoolObject = 1;
constexpr u32 kMachineObject = 2;

void Damp(Ptr<EntityRecord> entity, F32 damping) {
  entity->velocity->x = entity->velocity->x * damping;
  entity->velocity->z = entity->velocity->z * damping;
}

}  // namespace

// Without a direction the velocity is only damped, whatever `damp_first` says. The limit is on
// the horizontal speed alone.
void AccelerateEntity::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, i32 direction,
                            i32 damp_first, F32 acceleration, F32 top_speed, F32 damping) {
  if (direction == kNoDirection) {
    Damp(entity, damping);
    return;
  }
  if (damp_first != 0) Damp(entity, damping);
  Local<Vec4> push;
  MatrixApply(push, object->matrix, EntityPushDirections[direction]);
  VectorNormalize(push, push);
  VectorScale(push, push, acceleration);
  VectorAdd(entity->velocity, entity->velocity, push);
  const F32 x = entity->velocity->x, z = entity->velocity->z;
  const F32 squared = x * x + z * z;
  const F32 speed = squared > 0.0f ? Sqrt(squared) : F32(0.0f);
  if (speed > top_speed) {
    const F32 factor = top_speed / speed;
    entity->velocity->x = entity->velocity->x * factor;
    entity->velocity->z = entity->velocity->z * factor;
  }
}

// The list is read in step with the part indices, so only an ascending list is followed to its
// end; a listed part for which no task is free is left as it is.
i32 ScatterModelParts::Body(Ptr<ModelRecord> model, Ptr<i32> parts) {
  const i32 count = model->part_count;
  if (count == 0) return 0;
  Ptr<i32> listed = parts;
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    const Ptr<ModelPart> part = model->parts.Load() + i;
    if (*listed != i) {
      part->left_out = 1;
      continue;
    }
    ++listed;
    const Ptr<TaskRecord> task = AllocTask();
    if (!task) continue;
    const F32 heading = ScatterHeadingRange * (ToFloat(Rem(RandomNext(), 16)) * 0.0625f);
    const F32 speed = DebugTuningValues[kBaseSpeed] +
                      DebugTuningValues[kSpeedRange] * (ToFloat(Rem(RandomNext(), 10)) / 10.0f);
    const F32 lift = DebugTuningValues[kBaseLift] +
                     DebugTuningValues[kLiftRange] * (ToFloat(Rem(RandomNext(), 10)) / 10.0f);
    task->update_routine = kUpdateScatteredPart;
    task->draw_routine = nullptr;
    task->lifetime = kScatterFrames;
    task->spawn_target = part;
    task->velocity->x = speed * FloatSine(heading);
    task->velocity->y = -lift;
    task->velocity->z = speed * FloatCosine(heading);
    const i32 step = Rem(RandomNext(), 5 << 14) >> 14;
    task->rotation->z = ScatterSpinRange * ToFloat(step) / 5.0f;
  }
  return 0;
}

// The drag comes after the move, and gravity after the drag.
void UpdateScatteredPart::Body(Ptr<TaskRecord> task) {
  const Ptr<ModelPart> part = task->spawn_target.Load().As<ModelPart>();
  if (!part) return;
  VectorAdd(part->translation, part->translation, task->velocity);
  VectorAdd(part->angles, part->angles, task->rotation);
  const F32 keep = 1.0f - DebugTuningValues[kDrag];
  task->velocity->z = task->velocity->z * keep;
  task->velocity->x = task->velocity->x * keep;
  task->velocity->y = task->velocity->y * keep + DebugTuningValues[kGravity];
}

// At the locked target's centre: the prediction runs no passes, so it adds no lead.
i32 SpawnAimedEntityEffects::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                                  Ptr<EffectList> list) {
  const u16 effect = list->effect;
  if (effect == 0) return 0;
  Local<Vec4> aim;
  const Ptr<ObjectRecord> target = entity->locked_target;
  if (target) {
    const F32 speed = DefinitionRecords.Load().As<EffectDefinition>()[effect]->shot_speed;
    Local<Vec4> target_centre, own_centre;
    GetObjectCenter(target_centre, target);
    GetObjectCenter(own_centre, object);
    PredictIntercept(aim, nullptr, target_centre, entity->target_displacement, own_centre, 0,
                     speed);
  } else {
    GetObjectCenter(aim, object);
    aim->x = aim->x + EffectAimDistance * entity->aim_direction->x;
    aim->y = aim->y + EffectAimDistance * entity->aim_direction->y;
    aim->z = aim->z + EffectAimDistance * entity->aim_direction->z;
  }
  SpawnEntityEffectSeries(entity, list, aim, nullptr);
  return 1;
}

// Kind 1 an object of the pool, kind 2 a machine's object; the index is not checked.
Ptr<ObjectRecord> ResolvePackedTargetRef::Body(u32 reference) {
  const u32 kind = (reference & 0xFFFF) >> kReferenceKindShift;
  const i32 index = static_cast<i32>(reference & kReferenceIndex);
  if (kind == kPoolObject) return ObjectPools[2].Load() + index;
  if (kind == kMachineObject) return PlayerRecords[index]->object;
  return nullptr;
}

i32 AnimateEntityDefaultParts::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, i32 mode) {
  return AnimateEntityParts(entity, object, DefaultAnimatedParts, 1, mode);
}

void SetEntityScriptByte::Body(Ptr<EntityRecord> entity, u32 value) {
  if (entity) entity->script_byte = static_cast<u8>(value);
}

}  // namespace lifted
