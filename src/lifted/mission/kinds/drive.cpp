// The repeating effect of an entity's mode, and the state that drives straight ahead until the
// entity has left the middle of the area.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/kinds/shared.h"
#include "lifted/records/game_mode.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kFirstModeSlot = 0x14;  // and the three after it, in turn
constexpr i8 kNoDirection = 8;
constexpr i8 kModeState = 6;

struct ModeEffect {
  i32 effect;  // 0 for none
  u32 period;
};

ModeEffect EffectOfMode(Ptr<EntityRecord> entity, u8 mode) {
  switch (mode) {
    case 1: return {198, 2};
    case 2: return {199, 1};
    case 4:
      if (entity->action_mode == kModeState) return {197, 2};
      if (entity->move_direction == kNoDirection) return {0, 0};
      return {197, 2};
    default: return {0, 0};
  }
}

}  // namespace

// The row of the entity's effect table cycles from one spawn to the next.
void SpawnModeEffect::Body(Ptr<EntityRecord> entity) {
  const u8 mode = entity->level_height > entity->ground_height ? entity->effect_mode_above.Load()
                                                               : entity->effect_mode.Load();
  const ModeEffect chosen = EffectOfMode(entity, mode);
  if (chosen.effect == 0) return;
  const u32 frame = BattleFrameCounter;
  if (frame % chosen.period != 0) return;
  SpawnEntityEffectId(entity, chosen.effect,
                      kFirstModeSlot | static_cast<i32>((frame / chosen.period) & 3));
}

// Its first frame sends a burst off; then the heading follows a dying turn rate, the object
// drives ahead, and leaving the circle around the origin runs the end routine once.
void StraightDriveState::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  if (entity->state_timer == 0) {
    const i32 count = Trunc(StraightStartEffectCount / spawn->drive_speed_limit);
    Local<Vec4[3]> placement;
    MoveQuad(&placement[0], object->position);
    MoveQuad(&placement[1], object->angles);
    MoveQuad(&placement[2], DefaultEffectScale);
    SpawnEffectId17At(&placement[0], object, count, 4.0f);
  }
  F32 heading = object->angles->y + entity->yaw_rate;
  heading = WrapDown(heading, StraightHeadingUpper, StraightHeadingUpperWrap);
  heading = WrapUp(heading, StraightHeadingLower, StraightHeadingLowerWrap);
  object->angles->y = heading;
  F32 yaw = heading + StraightYawOffset;
  if (yaw > StraightYawOffset) yaw -= StraightYawWrap;
  entity->yaw = yaw;
  entity->yaw_rate = entity->yaw_rate * 0.75f;
  AccelerateEntity(entity, object, 0, 1, spawn->drive_acceleration, spawn->drive_speed_limit,
                   spawn->drive_damping);
  MoveObjectWithCollision(entity, object, entity->velocity);
  MarkAttachedEffect(entity->effects[0], 1);
  MarkAttachedEffect(entity->effects[1], -1);
  const F32 x = object->position->x;
  const F32 z = object->position->z;
  const F32 squared = x * x + z * z;
  F32 distance = Sqrt(squared);
  if (!(distance == distance)) distance = FloatSquareRoot(squared);
  if (distance > StraightLeaveRadius) {
    if ((entity->life_flags & EntityRecord::kDead) == 0 && entity->finaliser) {
      entity->finaliser(entity);
    }
    entity->life_flags = entity->life_flags | EntityRecord::kDead;
  }
}

}  // namespace lifted
