// The strafing kind, and the walking machine that does not walk. The strafer moves in eight
// directions about its heading, turns with a rate that builds up and dies away, turns on the
// spot, rises and sinks, aims, changes weapon and fires.
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/kinds/shared.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr Fn<void(Ptr<EntityRecord>)> kEndObjectAttachedEffects{0x1819A0};

constexpr u64 kMovingNow = u64{1} << 32;
constexpr u64 kMovedBefore = u64{1} << 33;
constexpr u16 kSecondSpeeds = 0x0004;
constexpr u16 kTurnToLarger = 0x0020;
constexpr u16 kTurnToSmaller = 0x0080;
constexpr u16 kDown = 0x2000;
constexpr u16 kUp = 0x4000;
constexpr u16 kFire = 0x8000;
constexpr i8 kNoDirection = 8;

// Turning while standing turns on the spot; moving, or no longer turning, leaves it.
void TurnOnTheSpot(Ptr<EntityRecord> entity, u16 requests, i8 mode_before) {
  if ((requests & (kTurnToSmaller | kTurnToLarger)) != 0) {
    if (entity->action_mode == 0 && entity->move_direction == kNoDirection) {
      entity->action_mode = kTurnOnTheSpot;
    }
    if (entity->action_mode == kTurnOnTheSpot && entity->move_direction != kNoDirection) {
      entity->action_mode = 0;
    }
  } else if (mode_before == kTurnOnTheSpot) {
    entity->action_mode = 0;
  }
}

}  // namespace

// A walking machine that does not walk: it aims, turns (on the spot in state 6), fires and
// starts the motion of a new state or direction. Other states only turn by the rate left.
void UpdateStationaryWalkingMachine::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const u64 flags = entity->more_flag_bits;
  entity->more_flag_bits = (flags & ~kMovedBefore) | ((flags & kMovingNow) << 1) | kMovingNow;
  const i8 state_before = entity->action_mode;
  const i8 direction_before = entity->move_direction;
  F32 turn = 0.0f;
  StepEntityAim(entity, object, StationaryPitchStep, StationaryPitchRateLimit, StationaryPitchKeep);
  const i8 state = entity->action_mode;
  if (state == 0 || state == 3 || state == 4 || state == kTurnOnTheSpot) {
    const u16 requests = entity->requests;
    entity->move_direction = DirectionOfRequests(requests);
    if ((requests & (kTurnToSmaller | kTurnToLarger)) != 0) {
      if (entity->action_mode == 0 && entity->move_direction == kNoDirection) {
        entity->action_mode = kTurnOnTheSpot;
      }
      if (entity->action_mode == kTurnOnTheSpot && entity->move_direction != kNoDirection) {
        entity->action_mode = 0;
      }
      turn = (requests & kTurnToSmaller) != 0 ? F32(-1.0f) : F32(1.0f);
    } else if (state_before == kTurnOnTheSpot) {
      entity->action_mode = 0;
    }
    entity->more_flag_bits = entity->more_flag_bits | kMovingNow;
    FireEntityWeapon(entity, object, entity->locked_target, entity->target_displacement,
                     entity->requests & kFire);
  }
  F32 yaw = object->angles->y + entity->yaw_rate;
  yaw = WrapDown(yaw, StationaryYawUpper, StationaryYawUpperWrap);
  yaw = WrapUp(yaw, StationaryYawLower, StationaryYawLowerWrap);
  object->angles->y = yaw;
  F32 aim = yaw + StationaryAimOffset;
  if (aim > StationaryAimOffset) aim -= StationaryAimWrap;
  entity->yaw = aim;
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  entity->yaw_rate =
      StepRateWith(entity->yaw_rate, spawn->turn_acceleration, spawn->turn_rate_limit, 0.75f, turn);
  StartMotionOnChange(entity, object, state_before, direction_before, turn);
  return StepMissionEntity(entity, entity->object);
}

void InitStrafeEntity::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  InitMissionObject(entity, object);
  entity->drive_routine = EntityRoutine(StepEntityStrafe.pc);
  entity->finaliser = kEndObjectAttachedEffects;
  const i16 effect = spawn->attached_effect;
  if (effect > 0) SpawnObjectAttachedEffects(entity, object, effect);
  SetObjectState(entity, EntityState(StepEntityEngageState.pc));
}

// The heading moves by the rate of the step before; the horizontal speed is damped only without
// a direction, and the vertical speed is damped before it is pushed and then limited.
void StepEntityStrafe::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  const i8 mode_before = entity->action_mode;
  const i8 direction_before = entity->move_direction;
  VectorCopy(entity->previous_position, object->position);
  const u64 flags = entity->more_flag_bits;
  entity->more_flag_bits = (flags & ~kMovedBefore) | ((flags & kMovingNow) << 1) | kMovingNow;
  StepEntityAim(entity, object, StrafePitchStep, StrafePitchRateLimit, StrafePitchKeep);
  CycleWeaponOnNewRequest(entity);
  const u16 requests = entity->requests;
  entity->move_direction = DirectionOfRequests(requests);
  TurnOnTheSpot(entity, requests, mode_before);
  const F32 turn = (requests & kTurnToSmaller) != 0  ? F32(-1.0f)
                   : (requests & kTurnToLarger) != 0 ? F32(1.0f)
                                                     : F32(0.0f);
  const u16 vertical_requests = entity->requests;
  const F32 vertical = (vertical_requests & kUp) != 0     ? F32(1.0f)
                       : (vertical_requests & kDown) != 0 ? F32(-1.0f)
                                                          : F32(0.0f);
  PlayMoveModeAnimation(entity, object, mode_before, direction_before, turn);
  FireEntityWeapon(entity, object, entity->locked_target, entity->target_displacement,
                   entity->requests & kFire);
  F32 heading = object->angles->y + entity->yaw_rate;
  heading = WrapDown(heading, StrafeHeadingUpper, StrafeHeadingUpperWrap);
  heading = WrapUp(heading, StrafeHeadingLower, StrafeHeadingLowerWrap);
  object->angles->y = heading;
  F32 yaw = heading + StrafeYawOffset;
  if (yaw > StrafeYawOffset) yaw -= StrafeYawWrap;
  entity->yaw = yaw;
  entity->yaw_rate =
      StepRateWith(entity->yaw_rate, spawn->turn_acceleration, spawn->turn_rate_limit, 0.75f, turn);
  const bool second = (entity->requests & kSecondSpeeds) != 0;
  AccelerateEntity(entity, object, entity->move_direction, 0,
                   second ? spawn->speed_acceleration.Load() : spawn->drive_acceleration.Load(),
                   second ? spawn->top_speed.Load() : spawn->drive_speed_limit.Load(),
                   spawn->drive_damping);
  MoveObjectWithCollision(entity, object, entity->velocity);
  const F32 damped = entity->velocity->y * spawn->drive_damping;
  entity->velocity->y = damped;
  const F32 pushed = damped - vertical * spawn->climb_acceleration;
  entity->velocity->y = pushed;
  const F32 limit = spawn->climb_speed_limit;
  if (-limit > pushed) {
    entity->velocity->y = -limit;
  } else if (pushed > limit) {
    entity->velocity->y = limit;
  }
  return StepMissionEntity(entity, object);
}

}  // namespace lifted
