// The hunter's set-up, the finaliser that ends the two effects it carries, and the two-stage
// hunter's set-up and stop.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/records/records.h"
#include "lifted/effects/records/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/entities/angles.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/machine.h"
#include "lifted/render/animation/routines.h"

namespace lifted {

namespace {

constexpr EntityState kStepHunterDecision{0x184090};
constexpr Fn<void(Ptr<EntityRecord>)> kEndEntityEffectPair{0x184018};

using entity_angles::EffectOf;

}  // namespace

// Without an assigned target the hunter takes the first player's machine, and faces away from
// its target by the set-up's turn.
void SetUpHunterEntity::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  using namespace vu0;
  SetObjectState(entity, kStepHunterDecision);
  InitMissionObject(entity, object);
  Ptr<ObjectRecord> target = entity->assigned_target;
  if (!target) {
    target = PlayerRecords[0]->object;
    entity->assigned_target = target;
  }
  Local<Vec4> direction, rotation;
  GetObjectCenter(direction, target);
  Load(vf16, direction);
  Load(vf17, object->position);
  vf16.xyz = vf16 - vf17;
  Store(direction, vf16);
  VectorToRotation(rotation, direction);
  const F32 yaw = rotation->y;
  object->angles->y = yaw > 0.0f ? yaw - HunterYawDown : yaw + HunterYawUp;
  entity->finaliser = kEndEntityEffectPair;
  AttachEntityFlight(entity, object);
}

// Only the first two attached effects; the other two are left alone.
void EndEntityEffectPair::Body(Ptr<EntityRecord> entity) {
  InitEffectStateOnce(EffectOf(entity->effects[0]));
  const i16 second = entity->effects[1];
  entity->effects[0] = 0;
  InitEffectStateOnce(EffectOf(second));
  entity->effects[1] = 0;
}

namespace {

constexpr EntityState kStepTwoStageHunterDecision{0x183930};
constexpr EntityRoutine kChooseTwoStageHunterAction{0x184768};
constexpr i32 kOpeningAnimation = 18;
constexpr i32 kDeathAnimation = 28;
constexpr i32 kDeathBlend = 30;
constexpr i32 kStoppedMarkPart = 11;

}  // namespace

// The first stage: its own motion and attack, and its own action choice.
void SetUpTwoStageHunter::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  PlayAnimation(object, kOpeningAnimation, 0, 0);
  AttachEntityFlight(entity, object);
  entity->attack_routine = kChooseTwoStageHunterAction;
  SetObjectState(entity, kStepTwoStageHunterDecision);
  entity->finaliser = kEndEntityEffectPair;
}

// Only on the first step of the state; then it dies by one of two drawn animations.
i32 StopTwoStageHunter::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const i16 timer = entity->state_timer;
  if (timer != 0) return timer;
  DetachEntityFlight(entity, object);
  object->parts.Load()[kStoppedMarkPart]->left_out = 1;
  entity->flag_bits = (entity->flag_bits & ~kFlagBit54) | kFlagBit58;
  const i32 draw = RandomNext();
  return PlayAnimation(object, kDeathAnimation + (Rem(draw, 32768) >> 14), kDeathBlend, 0);
}

}  // namespace lifted
