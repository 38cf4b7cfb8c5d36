// The walking machine's constructor and the two motion helpers of its movement stage: a push
// along an axis of its object, and sounds at the inner key frames of its animation.
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/kinds/shared.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/model.h"
#include "lifted/records/task.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

using MessageRoutine = Fn<i32(Ptr<ObjectRecord>, i32, Ptr<void>)>;
constexpr Fn<void(Ptr<EntityRecord>)> kEndObjectAttachedEffects{0x1819A0};

constexpr i8 kNoDirection = 8;
constexpr u16 kMarkedType = 33;
constexpr u16 kStationaryType = 69;
constexpr u64 kMarkedTypeBit = u64{1} << 37;
constexpr u8 kNoAnimation = 0xFF;

constexpr bool HearsTasks(u16 type) { return type == 55 || type == 79 || type == 80; }

constexpr i32 kTaskNear = 1;  // the message of a task that has come within reach
constexpr i32 kReactionWeapon = 3;

// Strictly inside the window either side.
bool Within(F32 difference, F32 window) {
  return difference >= 0.0f ? window > difference : window > -difference;
}

}  // namespace

void InitWalkingMachine::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  entity->action_mode = 0;
  entity->move_direction = kNoDirection;
  InitMissionObject(entity, object);
  entity->drive_routine = EntityRoutine(UpdateWalkingMachine.pc);
  entity->finaliser = kEndObjectAttachedEffects;
  SetObjectState(entity, EntityState(StepEntityEngageState.pc));
  const u16 type = object->model_id;  // the object type
  if (type == kMarkedType) {
    entity->more_flag_bits = entity->more_flag_bits | kMarkedTypeBit;
  } else if (type == kStationaryType) {
    entity->drive_routine = EntityRoutine(UpdateStationaryWalkingMachine.pc);
  } else if (HearsTasks(type)) {
    object->event_routine = MessageRoutine(WalkingMachineMessage.pc);
    object->reach = 80.0f;
  }
  const i16 group = spawn->attached_effect;
  if (group > 0) SpawnObjectAttachedEffects(entity, object, group);
}

// A task that comes near gets, by chance and when it lies inside the aim's windows, the
// effects of the fourth weapon entry; the entry's period is the chance in percent, and the
// fourth aim window's angles are the windows.
i32 WalkingMachineMessage::Body(Ptr<ObjectRecord> object, i32 message, Ptr<void> argument) {
  if (!object) return 0;
  const Ptr<EntityRecord> entity = object->entity;
  if (entity.address < EntityTable.Load().address || entity.address > LastEntity.Load().address) {
    return 0;
  }
  if (message != kTaskNear) return 0;
  const Ptr<TaskRecord> task = argument.As<TaskRecord>();
  if (!task) return 0;
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  const i32 draw = RandomNext() % 100;
  const Ptr<WeaponEntry> reaction = spawn->weapons + kReactionWeapon;
  if (draw >= reaction->cooldown) return 0;
  Local<Vec4> toward;
  GetObjectCenter(toward, object);
  toward->x = task->position->x - toward->x;
  toward->y = task->position->y - toward->y;
  toward->z = task->position->z - toward->z;
  toward->w = task->position->w;
  const F32 heading = FloatArcTangent2(toward->x, toward->z);
  F32 yaw = WrapDown(heading - entity->yaw, MessageYawUpper, MessageYawUpperWrap);
  yaw = WrapUp(yaw, MessageYawLower, MessageYawLowerWrap);
  const Ptr<WeaponEnvelope> windows = spawn->weapon_envelopes + kReactionWeapon;
  if (!Within(yaw, MessageYawScale * ToFloat(windows->yaw_limit))) return 0;
  const F32 squared = toward->x * toward->x + toward->z * toward->z;
  F32 across = Sqrt(squared);
  if (!(across == across)) across = FloatSquareRoot(squared);
  const F32 elevation = FloatArcTangent2(-toward->y, across);
  F32 pitch = WrapDown(elevation - entity->aim_pitch, MessagePitchUpper, MessagePitchUpperWrap);
  pitch = WrapUp(pitch, MessagePitchLower, MessagePitchLowerWrap);
  if (!Within(pitch, ToFloat(windows->pitch_limit) * MessagePitchScale)) return 0;
  // The task is handed on as the effects' target.
  SpawnEntityEffectSeries(entity, reaction.As<EffectList>(), nullptr, task.As<ObjectRecord>());
  return 0;
}

// The vertical part of the push is kept; only the horizontal speed is limited.
void PushEntityAlongObjectAxis::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                                     F32 acceleration, F32 limit) {
  Local<Vec4> push;
  UpdateChildNodeMatrix(object);
  MatrixApply(push, object->matrix, &WalkPushAxis);
  VectorNormalize(push, push);
  VectorScale(push, push, acceleration);
  VectorAdd(entity->velocity, entity->velocity, push);
  const F32 x = entity->velocity->x;
  const F32 z = entity->velocity->z;
  const F32 squared = x * x + z * z;
  F32 speed = Sqrt(squared);
  if (!(speed == speed)) speed = FloatSquareRoot(squared);
  if (speed > limit) {
    const F32 scale = limit / speed;
    entity->velocity->x = x * scale;
    entity->velocity->z = z * scale;
  }
}

// The first and the last key never sound; each inner key at the last part's frame does.
void PlayAnimationKeySound::Body(Ptr<ModelRecord> model, Ptr<SoundSpec> spec) {
  if (!model) return;
  const i32 last = model->part_count - 1;
  const Ptr<ModelPart> part = model->parts.Load() + last;
  const u8 animation = part->channel_animation;
  if (animation == kNoAnimation) return;
  const Ptr<Ptr<AnimationTrack>> tracks = &model->animation.Load()->track_table[0];
  const Ptr<AnimationTrack> track = tracks[animation].Load() + last;
  const u16 frame = part->channel_frame;
  for (i32 i = 1; i < static_cast<i32>(track->key_count) - 1; ++i) {
    LoopHead();
    if (track->keys.Load()[i]->frame != frame) continue;
    PlaySoundEffectAt(spec->id, spec->volume | spec->unk03 << 16, Ptr<Vec4>(model->position),
                      spec->unk04);
  }
}

}  // namespace lifted
