// Arithmetic on angles in radians: the opposite angle, wrapped sums and differences, and turning
// toward a target angle by at most a step.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/machine.h"

namespace lifted {

namespace {

// Brings s into lower..upper a step at a time. A value so large that a step no longer changes it
// stops there, where the game's loop would never end.
F32 Wrap(F32 s, Ptr<AngleWrapRange> wrap) {
  const F32 upper = wrap->upper;
  if (s > upper) {
    const F32 step = wrap->down_step;
    while (s > upper) {
      LoopHead();
      const F32 next = s - step;
      if (next == s) break;
      s = next;
    }
  }
  const F32 lower = wrap->lower;
  if (s < lower) {
    const F32 step = wrap->up_step;
    while (s < lower) {
      LoopHead();
      const F32 next = s + step;
      if (next == s) break;
      s = next;
    }
  }
  return s;
}

// Into 0 up to a full turn.
F32 Reduce(F32 x, F32 turn) {
  const F32 turns = ToFloat(Trunc(x / turn));
  F32 r = x - turn * turns;
  if (r < 0.0f) r = turn + r;
  if (r >= turn) r = r - turn;
  return r;
}

}  // namespace

// TurnAngleToward's steps, with its three constants. The full turn is read first, the others
// where the steps use them.
F32 TurnAngleWithin(F32 angle, F32 target, F32 step, Ptr<AngleTurn> constants) {
  const F32 turn = constants->full;
  const F32 a = Reduce(angle, turn);
  const F32 b = Reduce(target, turn);
  if (a == b) return b;
  const F32 c = Reduce(step, turn);
  const F32 half = constants->half;
  if (c >= half) return b;
  const F32 d = b - a;
  if (d > 0.0f) {
    if (d > half) {  // the shorter way is backwards, through zero: the whole step
      F32 r = a - c;
      if (r < 0.0f) r = turn + r;
      return r;
    }
    if (d <= c) return b;
    return a + c;
  }
  if (d < constants->minus_half) {  // forwards, through a full turn: the whole step
    F32 r = a + c;
    if (r >= turn) r = r - turn;
    return r;
  }
  if (d >= -c) return b;
  return a - c;
}

F32 OppositeAngle::Body(F32 angle) {
  if (angle > 0.0f) return angle - OppositeAngleDown;
  return angle + OppositeAngleUp;
}

F32 WrapAngleSumFcs::Body(F32 a, F32 b) { return Wrap(a + b, AngleSumWrap); }

F32 WrapAngleFcs::Body(F32 a, F32 b) { return Wrap(a - b, AngleDifferenceWrap); }

F32 TurnAngleToward::Body(F32 angle, F32 target, F32 step) {
  return TurnAngleWithin(angle, target, step, FcsAngleTurn);
}

// The turn of TurnAngleToward with the camera's own constants, for both offsets.
void TurnCameraTowardLockTarget::Body(Ptr<CameraRecord> camera, Ptr<MachineRecord> machine) {
  Local<Vec4> goal;
  const Ptr<LockOnTargetEntry> e = machine->lock_on->primary;
  if (e != nullptr && e->reference != 0 && (e->flags & TargetCandidateEntry::kInLimits) != 0) {
    const F32 share = camera->lock_share;
    goal->x = e->pitch_offset * share;
    goal->y = e->yaw_offset * share;
  } else {
    MemoryFill(goal, 0, 16);
  }
  const F32 step = camera->easing_step;
  camera->pitch_offset = TurnAngleWithin(camera->pitch_offset, goal->x, step, CameraPitchTurn);
  const F32 yaw = TurnAngleWithin(camera->yaw_offset, goal->y, step, CameraYawTurn);
  const F32 pitch = camera->pitch_offset;
  const F32 limit = CameraOffsetLimit;
  camera->yaw_offset = yaw;
  if (pitch > limit) camera->pitch_offset = pitch - CameraPitchOffsetStep;
  const F32 stored_yaw = camera->yaw_offset;
  if (stored_yaw > limit) camera->yaw_offset = stored_yaw - CameraYawOffsetStep;
}

}  // namespace lifted
