// Angles of the objects: one eased toward a target, a set eased toward a matrix's, and a direction
// held within a window of pitch and yaw.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

// A divisor of 1.0 or less sets the angle at once. Otherwise the angle moves by a part of the
// wrapped difference and is turned back into its range, the unreduced sum being stored first.
//
// The game turns the angle back until it lies within the range; with a turn that does not move it
// (zero, negative, or lost against a huge angle) that would never end, so a turn that brings the
// angle no closer ends it.
F32 EaseAngleToward::Body(Ptr<F32> angle, F32 target, F32 divisor) {
  if (!(divisor > 1.0f)) {
    *angle = target;
    return 0.0f;
  }
  const F32 current = *angle;
  const F32 difference = WrapAngleFcs(target, current);
  F32 eased = *angle + difference / divisor;
  *angle = eased;
  if (eased > EaseAngleMax) {
    for (;;) {
      const F32 lower = eased - EaseAngleTurnDown;
      if (!(lower < eased)) break;
      eased = lower;
      if (!(eased > EaseAngleMax)) break;
    }
    *angle = eased;
  }
  if (*angle < EaseAngleMin) {
    for (;;) {
      const F32 higher = eased + EaseAngleTurnUp;
      if (!(higher > eased)) break;
      eased = higher;
      if (!(eased < EaseAngleMin)) break;
    }
    *angle = eased;
  }
  return difference;
}

// One easing step for each angle, about X, Y and Z.
void EaseAnglesTowardMatrix::Body(Ptr<F32> angles, Ptr<Matrix4> frame, F32 divisor) {
  Local<F32[3]> targets;
  MatrixToAngles(targets, frame);
  for (i32 i = 0; i < 3; ++i) EaseAngleToward(angles + i, targets[i], divisor);
}

// Pitch is positive for a direction with negative y; yaw is 0 along +z and grows toward +x. A
// direction within the window leaves the result untouched; otherwise the result is the direction
// rebuilt from the limited angles, with the input's length and a w of 0.
i32 ClampDirectionToLimits::Body(Ptr<Vec4> result, Ptr<Vec4> direction, F32 lowest_pitch,
                                 F32 highest_pitch, F32 lowest_yaw, F32 highest_yaw) {
  const F32 x = direction->x, y = direction->y, z = direction->z;
  const F32 across = Sqrt(z * z + x * x);
  Local<F32> pitch, yaw;
  *pitch = FloatArcTangent2(-y, across);
  const F32 yaw_x = direction->x, yaw_z = direction->z;
  *yaw = FloatArcTangent2(yaw_x, yaw_z);
  bool limited = false;
  if (*pitch < lowest_pitch) *pitch = lowest_pitch, limited = true;
  if (*pitch > highest_pitch) *pitch = highest_pitch, limited = true;
  if (*yaw < lowest_yaw) *yaw = lowest_yaw, limited = true;
  if (*yaw > highest_yaw) *yaw = highest_yaw, limited = true;
  if (!limited) return 0;
  Local<Matrix4> turn;
  Vu0MatrixRotateX(turn, IdentityMatrix, *pitch);
  Vu0MatrixRotateY(turn, turn, *yaw);
  const F32 lx = direction->x, ly = direction->y, lz = direction->z;
  const F32 length = Sqrt((ly * ly + lx * lx) + lz * lz);
  VectorScale(result, turn->rows[2], length);
  return 1;
}

}  // namespace lifted
