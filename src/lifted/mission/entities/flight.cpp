// The flying kind's motion: put in and taken out, the bank of a part by its turn, a frame of the
// flight, and the tumble of a flying entity that has lost control.
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/entities/angles.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr EntityRoutine kStepEntityFlight{0x184CF8};
constexpr i32 kPosedPart = 1;  // held out of the animation while the flight runs
constexpr u8 kTurnNegative = 0x80;
constexpr u8 kTurnPositive = 0x20;
constexpr F32 kBankPerTurnRate = -20.0f;

constexpr u16 kDescend = 0x100;
constexpr u16 kClimb = 0x200;
constexpr u16 kNextWeapon = 0x1000;
constexpr u16 kFire = 0x8000;
constexpr i8 kLastWeapon = 3;
constexpr F32 kTurnRateDecay = 0.75f;
constexpr F32 kStuckSpinStep = 1.0f;

// Part 1 pitches with the climb, and the climb speed builds up to its limit; without either bit
// the pitch returns by its step and the speed is damped.
void StepFlightClimb(Ptr<EntityRecord> entity, Ptr<ModelPart> part, Ptr<SpawnParameters> spawn,
                     u16 requests) {
  const Ptr<F32> pitch = &part->angles->x;
  const Ptr<F32> speed = &entity->velocity->y;
  if ((requests & kClimb) != 0) {
    *pitch = *pitch + FlightClimbPitchStep;
    if (*pitch > FlightPitchUpper) *pitch = FlightPitchUpper;
    *speed = *speed + spawn->climb_acceleration;
    if (*speed > spawn->climb_speed_limit) *speed = spawn->climb_speed_limit;
  } else if ((requests & kDescend) != 0) {
    *pitch = *pitch - FlightDescentPitchStep;
    if (*pitch < FlightPitchLower) *pitch = FlightPitchLower;
    *speed = *speed - spawn->climb_acceleration;
    if (*speed < -spawn->climb_speed_limit) *speed = -spawn->climb_speed_limit;
  } else {
    const F32 now = *pitch;
    if (now > FlightPitchReturn) {
      *pitch = now - FlightPitchReturn;
    } else if (now < FlightPitchReturnLower) {
      *pitch = now + FlightPitchReturn;
    } else {
      *pitch = 0.0f;
    }
    *speed = *speed * spawn->drive_damping;
  }
}

}  // namespace

u32 AttachEntityFlight::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  entity->drive_routine = kStepEntityFlight;
  object->parts.Load()[kPosedPart]->animation_locked = 1;
  return kStepEntityFlight.pc;
}

u32 DetachEntityFlight::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  entity->drive_routine = nullptr;
  const Ptr<ModelPart> parts = object->parts;
  parts[kPosedPart]->animation_locked = 0;
  return parts.address;
}

// The bank leans against the turn up to the limit, and without a turn returns by the step,
// settling at 0 within one step of it.
F32 BankPartByTurnRequest::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, i32 part,
                                F32 step, F32 limit) {
  const Ptr<F32> bank = &object->parts.Load()[part]->angles->z;
  const u8 turn = static_cast<u8>(entity->requests.Load());
  if ((turn & kTurnNegative) != 0) {
    *bank = *bank + step;
    if (limit < *bank) *bank = limit;
    return -1.0f;
  }
  if ((turn & kTurnPositive) != 0) {
    *bank = *bank - step;
    if (*bank < -limit) *bank = -limit;
    return 1.0f;
  }
  const F32 now = *bank;
  if (now > step) {
    *bank = now - step;
  } else if (now < -step) {
    *bank = now + step;
  } else {
    *bank = 0.0f;
  }
  return 0.0f;
}

F32 SetPartBankFromTurnRate::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, i32 part) {
  object->parts.Load()[part]->angles->z = entity->yaw_rate * kBankPerTurnRate;
  const u8 turn = static_cast<u8>(entity->requests.Load());
  if ((turn & kTurnNegative) != 0) return -1.0f;
  if ((turn & kTurnPositive) != 0) return 1.0f;
  return 0.0f;
}

// The think routine's requests of this frame become motion: the heading turns by the rate of the
// frame before, and the aim follows the heading with part 1's pitch.
void StepEntityFlight::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  using namespace entity_angles;
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  VectorCopy(&entity->previous_position, &object->position);
  entity->move_direction = RequestedDirection(entity->requests);
  const u16 moving = entity->requests;
  AccelerateEntity(entity, object, entity->move_direction, 1, spawn->drive_acceleration,
                   spawn->drive_speed_limit, spawn->drive_damping);
  MoveObjectWithCollision(entity, object, &entity->velocity);
  const F32 turn = BankPartByTurnRequest(
      entity, object, kPosedPart, spawn->turn_rate_limit * FlightBankStepFactor, FlightBankLimit);
  F32 heading = object->angles->y + entity->yaw_rate;
  heading = WrapDown(heading, FlightHeadingUpper, FlightHeadingUpperWrap);
  heading = WrapUp(heading, FlightHeadingLower, FlightHeadingLowerWrap);
  object->angles->y = heading;
  F32 aim = heading + FlightAimOffset;
  if (aim > FlightAimOffset) aim = aim - FlightAimWrap;
  entity->yaw = aim;
  const u16 requests = entity->requests;
  entity->yaw_rate = StepRate(entity->yaw_rate, turn, spawn->turn_acceleration,
                              spawn->turn_rate_limit, kTurnRateDecay);
  StepFlightClimb(entity, object->parts.Load() + kPosedPart, spawn, requests);
  const F32 pitch = -object->angles->x;
  entity->aim_pitch = pitch;
  const u32 yaw_step = SineStep(entity->yaw, FlightSineTurn);
  const u32 pitch_step = SineStep(pitch, FlightSineTurn);
  entity->aim_direction->x = Cosine(pitch_step) * Sine(yaw_step);
  entity->aim_direction->y = -Sine(pitch_step);
  entity->aim_direction->z = Cosine(pitch_step) * Cosine(yaw_step);
  entity->aim_direction->w = 1.0f;
  FireEntityWeapon(entity, object, entity->locked_target, &entity->target_displacement,
                   requests & kFire);
  const u16 fresh = entity->requests & ~entity->previous_requests;
  if ((fresh & kNextWeapon) != 0 && entity->burst_countdown == 0) {
    const i8 weapon = entity->weapon;
    // The game writes the weapon number over the previous requests; the kind's state puts this
    // frame's requests there after the flight all the same.
    entity->previous_requests = static_cast<u16>(static_cast<i16>(weapon));
    entity->weapon = static_cast<i8>(weapon < kLastWeapon ? weapon + 1 : 0);
  }
  if (const Ptr<EffectRecord> first = EffectOf(entity->effects[0])) {
    first->type_word = (moving & kMoveAhead) >> 4;
  }
  if (const Ptr<EffectRecord> second = EffectOf(entity->effects[1])) {
    second->type_word = (moving & kMoveAhead) != 0 ? -1 : 0;
  }
}

// Its first frame only advances the random sequence; then it falls, pitching and spinning, and
// turns on at the rate it had.
void StepTumble::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  using namespace entity_angles;
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  if (entity->state_timer == 0) {
    RandomNext();
    entity->move_direction = 0;
  }
  MoveObjectWithCollision(entity, object, &entity->velocity);
  const F32 pitch = object->angles->x + TumblePitchStep;
  object->angles->x = pitch;
  if (TumblePitchLimit < pitch) object->angles->x = TumblePitchLimit;
  const F32 speed = entity->velocity->y + spawn->climb_acceleration;
  entity->velocity->y = speed;
  if (speed > spawn->climb_speed_limit) entity->velocity->y = spawn->climb_speed_limit;
  const F32 spin_step = entity->move_direction != 0 ? kStuckSpinStep : TumbleSpinStep.Load();
  object->angles->z = object->angles->z + spin_step;
  object->angles->z = WrapDown(object->angles->z, TumbleSpinUpper, TumbleSpinUpperWrap);
  object->angles->z = WrapUp(object->angles->z, TumbleSpinLower, TumbleSpinLowerWrap);
  object->angles->y = object->angles->y + entity->yaw_rate;
  object->angles->y = WrapDown(object->angles->y, TumbleHeadingUpper, TumbleHeadingUpperWrap);
  object->angles->y = WrapUp(object->angles->y, TumbleHeadingLower, TumbleHeadingLowerWrap);
  if (const Ptr<EffectRecord> first = EffectOf(entity->effects[0])) first->type_word = 1;
  if (const Ptr<EffectRecord> second = EffectOf(entity->effects[1])) second->type_word = -1;
}

}  // namespace lifted
