// Steering: an angle sprung toward a target, a rate stepped by an input, an entity's yaw, a
// direction from a yaw and a pitch, and a horizontal length kept under a limit.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/kinds/shared.h"
#include "lifted/records/tables.h"

namespace lifted {

namespace {

constexpr i32 kSineSteps = 4096;
constexpr i32 kCosineOffset = 1024;

// Within [0, tolerance) on the positive side, or under the other tolerance in magnitude below.
bool Near(F32 value, F32 tolerance, F32 tolerance_below) {
  if (value >= 0.0f) return value < tolerance;
  return -value < tolerance_below;
}

u32 SineStep(F32 angle, F32 full_turn) {
  return static_cast<u32>(Trunc(angle * 4096.0f / full_turn)) & (kSineSteps - 1);
}

}  // namespace

// A settled spring only stops; it does not put the angle on the target.
i32 SpringTurnAngle::Body(Ptr<F32> angle, Ptr<F32> rate, Ptr<F32> spring, F32 target) {
  const F32 difference = WrapAngleFcs(target, *angle);
  const F32 speed = *rate;
  if (Near(difference, SpringSettleAngle, SpringSettleAngleBelow) &&
      Near(speed, SpringSettleRate, SpringSettleRateBelow)) {
    *rate = 0.0f;
    return 1;
  }
  const F32 damping = spring[0];
  const F32 gain = spring[1];
  const F32 next = (speed - speed * damping) + difference * gain;
  *rate = next;
  const F32 moved = WrapDown(*angle + next, SpringAngleUpper, SpringAngleUpperWrap);
  *angle = WrapUp(moved, SpringAngleLower, SpringAngleLowerWrap);
  return 0;
}

void DirectionFromYawPitch(Ptr<Vec4> direction, F32 yaw, F32 pitch, F32 full_turn) {
  const u32 yaw_step = SineStep(yaw, full_turn);
  const u32 pitch_step = SineStep(pitch, full_turn);
  const F32 cos_pitch = SineTable[pitch_step + kCosineOffset];
  direction->x = cos_pitch * SineTable[yaw_step];
  direction->y = -SineTable[pitch_step];
  direction->z = cos_pitch * SineTable[yaw_step + kCosineOffset];
  direction->w = 1.0f;
}

void EntityYawPitchToDirection::Body(Ptr<Vec4> direction, F32 yaw, F32 pitch) {
  DirectionFromYawPitch(direction, yaw, pitch, DirectionTurn);
}

void ClampHorizontalLength::Body(Ptr<Vec4> vector, F32 longest) {
  const F32 x = vector->x;
  const F32 z = vector->z;
  const F32 squared = x * x + z * z;
  F32 length = Sqrt(squared);
  if (!(length == length)) length = FloatSquareRoot(squared);
  if (length > longest) {
    const F32 scale = longest / length;
    vector->x = x * scale;
    vector->z = z * scale;
  }
}

void StepRateWithInput::Body(Ptr<F32> rate, F32 acceleration, F32 largest, F32 decay, F32 input) {
  *rate = StepRateWith(*rate, acceleration, largest, decay, input);
}

void TurnYawWithin(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, Ptr<SpawnParameters> turning,
                   F32 input, F32 decay, const YawRange& range) {
  F32 yaw = object->angles->y + entity->yaw_rate;
  yaw = WrapDown(yaw, range.upper, range.upper_wrap);
  yaw = WrapUp(yaw, range.lower, range.lower_wrap);
  object->angles->y = yaw;
  F32 own = yaw + range.offset;
  if (own > range.offset) own -= range.wrap;
  entity->yaw = own;
  entity->yaw_rate = StepRateWith(entity->yaw_rate, turning->turn_acceleration,
                                  turning->turn_rate_limit, decay, input);
}

// The yaw moves by the rate of the call before; the input shows only in the next call.
void TurnEntityYaw::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                         Ptr<SpawnParameters> turning, F32 input, F32 decay) {
  TurnYawWithin(entity, object, turning, input, decay,
                {ObjectYawUpper, ObjectYawUpperWrap, ObjectYawLower, ObjectYawLowerWrap,
                 EntityYawOffset, EntityYawWrap});
}

}  // namespace lifted
