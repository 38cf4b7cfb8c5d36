// One frame's step of a machine's turn rate and velocity: turning by the turn bindings or by the
// side of a boost turn, pushes along the facing, horizontally and vertically under soft limits,
// and braking.
#include "lifted/machine/actions/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4D7134, TurnOverLimitPositive, F32);
GLOBAL(0x4D7138, TurnOverLimitNegative, F32);
GLOBAL(0x4D712C, HorizontalOverLimit, F32);
GLOBAL(0x4D7130, VerticalOverLimit, F32);

struct PushDirection : Record {
  SIZE(8);
  FIELD(0, x, F32);
  FIELD(4, z, F32);
};
// Ten directions; the index is not checked.
GLOBAL(0x448030, PushDirections, PushDirection[]);
GLOBAL(0x448080, PushVector, Vec4);  // y and w pass through the turn as they are

// The rate toward zero by `step`, to exactly zero once it is within the step.
F32 TowardZero(F32 rate, F32 step, bool from_above) {
  if (from_above) return rate > step ? rate - step : 0.0f;
  return rate < -step ? rate + step : 0.0f;
}

// Upper bound first, so that a negative limit leaves its negation.
F32 ClampRate(F32 rate, F32 limit) {
  if (rate > limit) rate = limit;
  if (rate < -limit) rate = -limit;
  return rate;
}

}  // namespace

i32 ApplyTurnInput::Body(Ptr<MachineRecord> machine, F32 acceleration, F32 limit) {
  const u16 held = machine->held_buttons;
  F32 rate = machine->turn_rate;
  i32 direction = 0;
  if (machine->spec->turn_positive_binding & held) {
    rate = rate + acceleration;
    direction = 1;
  } else if (machine->spec->turn_negative_binding & held) {
    rate = rate - acceleration;
    direction = -1;
  } else {
    rate = TowardZero(rate, acceleration, rate > 0.0f);
  }
  rate = ClampRate(rate, limit);
  // While a boost turn runs, the boost owns rate and heading.
  if (machine->turn_boost_frames != 0) return direction;
  const F32 yaw = machine->rotation->y;
  machine->turn_rate = rate;
  machine->rotation->y = yaw + rate;
  return direction;
}

i32 DecayTurnRateByDirection::Body(Ptr<MachineRecord> machine, F32 decay, F32 limit) {
  F32 rate = machine->turn_rate;
  const F32 side = machine->turn_boost_angle;
  rate = ClampRate(TowardZero(rate, decay, side > 0.0f), limit);
  const F32 yaw = machine->rotation->y;
  machine->turn_rate = rate;
  machine->rotation->y = yaw + rate;
  return 0;
}

F32 AccelerateTurnRateByDirection::Body(Ptr<MachineRecord> machine, F32 acceleration, F32 limit) {
  const F32 rate = machine->turn_rate;
  const F32 side = machine->turn_boost_angle;
  F32 next;
  if (side > 0.0f) {
    if (rate > limit + TurnOverLimitPositive) {
      next = rate - acceleration;
      if (limit > next) next = limit;
    } else {
      next = rate + acceleration;
      if (next > limit) next = limit;
    }
  } else {
    const F32 target = -limit;
    if (rate < target - TurnOverLimitNegative) {
      next = rate + acceleration;
      if (next > target) next = target;
    } else {
      next = rate - acceleration;
      if (next < target) next = target;
    }
  }
  machine->turn_rate = next;
  return next - rate;
}

F32 PushAlongFacing::Body(Ptr<MachineRecord> machine, i32 direction, F32 scale, F32 limit) {
  PushVector->x = scale * PushDirections[direction]->x;
  PushVector->z = scale * PushDirections[direction]->z;
  Local<Matrix4> turn;
  Vu0MatrixRotateY(turn, IdentityMatrix, machine->rotation->y);
  MatrixApply(PushVector, turn, PushVector);
  return AddHorizontalVelocityLimited(machine, PushVector, limit);
}

F32 DampHorizontalVelocity::Body(Ptr<MachineRecord> machine, F32 reduction) {
  const F32 vx = machine->velocity->x, vz = machine->velocity->z;
  const F32 speed = Sqrt(vx * vx + vz * vz);
  const F32 slowed = speed - reduction;
  if (slowed <= 0.0f) {
    machine->velocity->x = 0.0f;
    machine->velocity->z = 0.0f;
    return 0.0f;
  }
  const F32 z = (vz * slowed) / speed;
  const F32 x = (vx * slowed) / speed;
  machine->velocity->x = x;
  machine->velocity->z = z;
  return slowed;
}

// A machine already past the limit and its tolerance slows by its deceleration per step instead
// of being cut to the limit at once.
F32 AddHorizontalVelocityLimited::Body(Ptr<MachineRecord> machine, Ptr<Vec4> push, F32 limit) {
  F32 vx = machine->velocity->x, vz = machine->velocity->z;
  const F32 before = Sqrt(vx * vx + vz * vz);
  vx = vx + push->x;
  machine->velocity->x = vx;
  vz = vz + push->z;
  machine->velocity->z = vz;
  const F32 after = Sqrt(vx * vx + vz * vz);
  F32 target;
  if (before > limit + HorizontalOverLimit) {
    target = before - CurrentMachine->spec->air_acceleration;
    if (limit > target) target = limit;
  } else {
    target = after;
    if (after > limit) target = limit;
  }
  if (after > 0.0f) {
    const F32 k = target / after;
    vx = vx * k;
    vz = vz * k;
    machine->velocity->z = vz;
    machine->velocity->x = vx;
  }
  return target;
}

F32 AddVerticalVelocityLimited::Body(Ptr<MachineRecord> machine, F32 push, F32 limit) {
  const F32 vy = machine->velocity->y;
  const F32 pushed = vy + push;
  F32 target;
  if (vy > limit + VerticalOverLimit) {
    target = vy - push;
    if (limit > target) target = limit;
  } else {
    target = pushed;
    if (target > limit) target = limit;
  }
  const F32 k = target / pushed;
  machine->velocity->y = pushed * k;
  return target;
}

}  // namespace lifted
