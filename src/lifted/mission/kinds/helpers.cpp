// Small routines that the game's data names for its entities: a part that spins, the matrix
// routine of a node, the shared fire cooldown, the move direction and the weapon cycle from the
// requests, and a hold-fire verdict from the line of sight.
#include "lifted/effects/pool/records.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/kinds/shared.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/model.h"

namespace lifted {

namespace {

constexpr u8 kPosedByCode = 1;
constexpr u8 kSpunChannels = 4;
constexpr Fn<void(Ptr<ObjectRecord>)> kUpdateAttachedNodeMatrix{0x1760F0};

constexpr u16 kAhead = 0x0010;
constexpr u16 kBehind = 0x0040;
constexpr u16 kFirstSide = 0x0400;
constexpr u16 kSecondSide = 0x0800;
constexpr u16 kChangeWeapon = 0x1000;
constexpr u16 kMoveTowardLargerY = 0x2000;
constexpr u16 kMoveTowardSmallerY = 0x4000;
constexpr i8 kNoDirection = 8;
constexpr i8 kLastWeapon = 3;

// A step that no longer changes the angle (a huge angle, a zero step) would loop for ever; the
// angle is then left as it is.
F32 StepDownWhileAbove(Ptr<F32> angle, F32 value, F32 bound, F32 step) {
  while (value > bound) {
    LoopHead();
    const F32 next = value - step;
    if (next == value) break;
    value = next;
    *angle = value;
  }
  return value;
}

F32 StepUpWhileBelow(Ptr<F32> angle, F32 value, F32 bound, F32 step) {
  while (value < bound) {
    LoopHead();
    const F32 next = value + step;
    if (next == value) break;
    value = next;
    *angle = value;
  }
  return value;
}

}  // namespace

void SpinModelPart16::Body(Ptr<void>, Ptr<ModelRecord> model) {
  const Ptr<ModelPart> part = model->parts.Load() + kSpunPart;
  part->animation_locked = kPosedByCode;
  const F32 angle = part->angles->z + SpinRate;
  part->channel_mask = kSpunChannels;
  part->angles->z = angle;
  StepDownWhileAbove(&part->angles->z, angle, SpinUpper, SpinUpperWrap);
  StepUpWhileBelow(&part->angles->z, part->angles->z, SpinLower, SpinLowerWrap);
}

u32 InstallNodeMatrixRoutine::Body(Ptr<EntityRecord> record) {
  record->frame_callback = kUpdateAttachedNodeMatrix;
  return kUpdateAttachedNodeMatrix.pc;
}

i32 TickSharedFireCooldown::Body() {
  const i32 cooldown = FireCooldown;
  if (cooldown > 0) FireCooldown = cooldown - 1;
  return cooldown - 1;
}

void SetWordC8::Body(Ptr<EffectRecord> record, i32 word) {
  if (record) record->type_word = word;
}

// Ahead wins over behind and the first side over the second.
i8 DirectionOfRequests(u16 requests) {
  const bool first_side = (requests & kFirstSide) != 0;
  const bool second_side = (requests & kSecondSide) != 0;
  if ((requests & kAhead) != 0) return first_side ? 1 : second_side ? 7 : 0;
  if ((requests & kBehind) != 0) return first_side ? 3 : second_side ? 5 : 4;
  if (first_side) return 2;
  if (second_side) return 6;
  return kNoDirection;
}

void SetMoveDirectionFromRequests::Body(Ptr<EntityRecord> entity) {
  entity->move_direction = DirectionOfRequests(entity->requests);
}

// The old weapon goes into the previous requests, so a second call before the requests are
// latched sees the change asked for anew.
void CycleWeaponOnNewRequest(Ptr<EntityRecord> entity) {
  const u16 requests = entity->requests;
  const u16 previous = entity->previous_requests;
  if ((requests & ~previous & kChangeWeapon) == 0) return;
  if (entity->burst_countdown != 0) return;
  const i8 weapon = entity->weapon;
  entity->previous_requests = static_cast<u16>(static_cast<i16>(weapon));
  entity->weapon = weapon > kLastWeapon - 1 ? i8{0} : static_cast<i8>(weapon + 1);
}

void CycleWeaponOnRequest::Body(Ptr<EntityRecord> entity) { CycleWeaponOnNewRequest(entity); }

void ScaleEntityHorizontalVelocity::Body(Ptr<EntityRecord> entity, F32 factor) {
  entity->velocity->x = entity->velocity->x * factor;
  entity->velocity->z = entity->velocity->z * factor;
}

void RequestHeightBandMove::Body(Ptr<EntityRecord> entity, F32 wanted_y, F32 half_width) {
  const F32 offset = wanted_y - entity->object.Load()->position->y;
  if (offset > half_width) {
    entity->requests = entity->requests | kMoveTowardLargerY;
  } else if (offset < -half_width) {
    entity->requests = entity->requests | kMoveTowardSmallerY;
  }
}

// Every tenth frame two feelers reach ahead; a hit in their nearer half ends the action's hold,
// so that the next choice is made afresh.
void EndActionOnObstacle::Body(Ptr<EntityRecord> entity) {
  if (BattleFrameCounter % 10 != 0) return;
  const Ptr<ObjectRecord> object = entity->object;
  const F32 found = ProbeFootprintSides(object->matrix, 0.75f * object->radius,
                                        -0.75f * object->height, 600.0f, 150.0f);
  if (Abs(found) > 0.5f) entity->action_elapsed = entity->action_duration;
}

// Fire is allowed while the shots counted behind cover stay under the limit, and held once the
// line clears until they have been counted back down.
i32 CheckSightHoldFire::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> shooter,
                             Ptr<ObjectRecord> target, u32 limit, F32 spread) {
  const i32 blocked = CheckLineOfSight(shooter, target, spread);
  const u8 count = entity->blocked_shots;
  if (blocked != 0) {
    if (count < static_cast<u8>(limit)) {
      entity->blocked_shots = static_cast<u8>(count + 1);
      return 0;
    }
    return 1;
  }
  if (count != 0) {
    entity->blocked_shots = static_cast<u8>(count - 1);
    return 1;
  }
  return 0;
}

}  // namespace lifted
