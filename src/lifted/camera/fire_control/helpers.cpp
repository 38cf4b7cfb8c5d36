// Small helpers beside the angle arithmetic: directions from angles and back, a clamp, approaches
// toward a target, and interpolation along a line, a Hermite curve and the smooth step.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// The pitch of a direction as VectorToRotation finds it, with the given pitches for the vertical.
template <class Vertical>
F32 PitchOf(Ptr<Vec4> direction, Vertical vertical) {
  const F32 x = direction->x;
  const F32 z = direction->z;
  const F32 h = Sqrt(x * x + z * z);
  const F32 y = direction->y;
  // A vertical direction has no horizontal length to divide by, so the caller chooses the pitch
  // from the sign of y.
  if (h == 0.0f) return vertical(y);
  // The minus sign gives upward directions a negative pitch, as YawPitchToDirection expects.
  return FloatArcTangent(-y / h);
}

// One of 21 steps from -10 to 10, from one random draw.
F32 SpreadStep() {
  const i32 r = RandomNext();
  // 0x54000 is 21 times 0x4000, so the shift turns a remainder into 0 to 20. A remainder of
  // 0x50000 gives 20 and so step 10.
  return ToFloat((Rem(r, 0x54000) >> 14) - 10);
}

}  // namespace

// Yaw turns from +z toward +x: yaw 0 and pitch 0 give (0, 0, 1). The cosine of the pitch on x and
// z keeps the length at 1.
void YawPitchToDirection::Body(Ptr<Vec4> direction, F32 yaw, F32 pitch) {
  const F32 cos_pitch = FloatCosine(pitch);
  direction->x = cos_pitch * FloatSine(yaw);
  direction->y = -FloatSine(pitch);
  direction->z = cos_pitch * FloatCosine(yaw);
  direction->w = 1.0f;
}

void VectorToRotation::Body(Ptr<Vec4> rotation, Ptr<Vec4> direction) {
  rotation->x = PitchOf(direction, [](F32 y) {
    if (y < 0.0f) return F32{VerticalPitchDown};
    if (y > 0.0f) return F32{VerticalPitchUp};
    return F32{0.0f};
  });
  // Read again: with the rotation in place of the direction this is the pitch just stored.
  const F32 x = direction->x;
  const F32 z = direction->z;
  rotation->y = FloatArcTangent2(x, z);
  rotation->w = 0.0f;
  rotation->z = 0.0f;
}

// Each angle moves by tenths of its spread: a spread of 2 with step -5 moves it by -1. Pitch takes
// the first draw and yaw the second.
void RandomSpreadAngles::Body(Ptr<F32> result, Ptr<F32> angles, F32 pitch_spread, F32 yaw_spread) {
  const F32 pitch_step = SpreadStep();
  result[0] = angles[0] + pitch_spread * pitch_step / 10.0f;
  const F32 yaw_step = SpreadStep();
  result[1] = angles[1] + yaw_spread * yaw_step / 10.0f;
}

// The direction is rebuilt from its angles at unit length, so the input's length is lost. It is
// fully read before result is written, so both may be the same vector.
void SpreadDirection::Body(Ptr<Vec4> result, Ptr<Vec4> direction, F32 pitch_spread,
                           F32 yaw_spread) {
  F32 pitch = PitchOf(direction, [](F32 y) {
    if (y < 0.0f) return F32{SpreadVerticalPitchDown};
    if (y > 0.0f) return F32{SpreadVerticalPitchUp};
    return F32{0.0f};
  });
  const F32 x = direction->x;
  const F32 z = direction->z;
  F32 yaw = FloatArcTangent2(x, z);
  pitch = pitch + pitch_spread * SpreadStep() / 10.0f;
  yaw = yaw + yaw_spread * SpreadStep() / 10.0f;
  const F32 cos_pitch = FloatCosine(pitch);
  result->x = cos_pitch * FloatSine(yaw);
  result->y = -FloatSine(pitch);
  result->z = cos_pitch * FloatCosine(yaw);
  result->w = 1.0f;
}

// A negative count, for which the game's loop would run some 2^32 times, refines nothing.
void PredictIntercept::Body(Ptr<Vec4> point, Ptr<Vec4> rotation, Ptr<Vec4> target,
                            Ptr<Vec4> velocity, Ptr<Vec4> shooter, i32 steps, F32 speed) {
  Local<Vec4[2]> work;
  const Ptr<Vec4> estimate = work, offset = work + 1;
  VectorCopy(estimate, target);
  VectorSubtract(offset, estimate, shooter);
  // Each pass moves the target by the flight time to the last estimate. With the shooter at the
  // origin, the target at z 100 moving 10 and a speed of 20, z goes 100, 150, 175, toward 200.
  for (i32 left = steps; left > 0; --left) {
    LoopHead();
    const F32 distance =
        FloatSquareRoot((offset->x * offset->x + offset->y * offset->y) + offset->z * offset->z);
    const F32 time = distance / speed;
    estimate->z = target->z + velocity->z * time;
    estimate->x = target->x + velocity->x * time;
    estimate->y = target->y + velocity->y * time;
    // Keeps offset in step with the estimate, since the rotation is taken from it after the loop.
    VectorSubtract(offset, estimate, shooter);
  }
  VectorCopy(point, estimate);
  if (rotation != nullptr) VectorToRotation(rotation, offset);
}

F32 ClampFloat::Body(F32 value, F32 lower, F32 upper) {
  if (value > upper) return upper;
  if (lower > value) return lower;
  return value;
}

F32 ApproachStoredFloat::Body(Ptr<F32> value, F32 target, F32 rate) {
  const F32 v = *value;
  // The rate's sign is ignored: from 10 toward 20, both 0.25 and -0.25 give 12.5.
  const F32 d = target - v;
  const F32 moved = v + Abs(rate) * d;
  *value = moved;
  return moved;
}

void ApproachVector::Body(Ptr<Vec4> vector, Ptr<Vec4> target, F32 fraction) {
  const F32 x = vector->x, y = vector->y, z = vector->z;
  // A fraction of 0.25 keeps 0.75 of the gap to the target; w is left alone.
  const F32 keep = 1.0f - fraction;
  vector->x = target->x + (x - target->x) * keep;
  vector->y = target->y + (y - target->y) * keep;
  vector->z = target->z + (z - target->z) * keep;
}

void VectorLerp::Body(Ptr<Vec4> result, Ptr<Vec4> start, Ptr<Vec4> end, F32 t) {
  Local<Vec4> work;
  VectorSubtract(work, end, start);
  VectorScale(work, work, t);
  VectorAdd(work, work, start);
  VectorCopy(result, work);
}

void HermiteCurvePoint::Body(Ptr<Vec4> result, Ptr<Vec4> p0, Ptr<Vec4> p1, Ptr<Vec4> m0,
                             Ptr<Vec4> m1, F32 t) {
  Local<Vec4[6]> work;
  const Ptr<Vec4> r = work, a = work + 1, k = work + 3, g = work + 4, h = work + 5;
  const F32 t2 = t * t;
  VectorSubtract(a, p0, p1);
  VectorScale(k, a, 2.0f);
  const F32 t3 = t * t2;
  // Must precede the reuse of a for m0 + m1, as a still holds p0 - p1 here. The sum k t^3 + g t^2
  // + m0 t + p0 gives p0 at t = 0 and p1 at t = 1.
  VectorScale(g, a, -3.0f);
  VectorAdd(a, m0, m1);
  VectorAdd(k, k, a);
  VectorSubtract(g, g, a);
  VectorSubtract(g, g, m0);
  VectorScale(k, k, t3);
  VectorScale(g, g, t2);
  VectorScale(h, m0, t);
  VectorAdd(r, k, g);
  VectorAdd(r, r, h);
  VectorAdd(r, r, p0);
  VectorCopy(result, r);
}

// For a = 0, b = 10 and t = 0.25 the terms are 1.875 - 0.3125, giving 1.5625. t is not clamped.
F32 SmoothStepFloat::Body(F32 a, F32 b, F32 t) {
  const F32 x = a - b;
  const F32 t2 = t * t;
  const F32 r = x * -3.0f;
  const F32 t3 = t * t2;
  const F32 x2 = x + x;
  return a + (t2 * r + t3 * x2);
}

}  // namespace lifted
