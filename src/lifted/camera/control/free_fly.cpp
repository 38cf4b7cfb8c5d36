// The free-fly camera: the second controller turns and moves it, from the view that the last
// update left in the record.
#include "lifted/camera/control/routines.h"
#include "lifted/camera/control/steps.h"
#include "lifted/library/math/routines.h"
#include "lifted/records/pad.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// The buttons whose hold counters, in the order of FreeCameraHoldCounters, drive the camera.
constexpr u32 kCounterBits[12] = {0x10,   0x40,   0x80,  0x20,  0x1000, 0x4000,
                                  0x8000, 0x2000, 0x400, 0x100, 0x800,  0x200};
enum Counter {
  kForward,
  kBack,
  kYawB,
  kYawA,
  kUp,
  kDown,
  kCountedOnly0,
  kCountedOnly1,
  kRight,
  kPitchA,
  kLeft,
  kPitchB
};
constexpr i32 kFastFrom = 61;

// One turn: the rate at full ramp, then the range it is kept in.
struct FreeTurn : Record {
  SIZE(20);
  FIELD(0x00, rate, F32);
  FIELD(0x04, upper, F32);
  FIELD(0x08, down_step, F32);
  FIELD(0x0C, lower, F32);
  FIELD(0x10, up_step, F32);
};
GLOBAL(0x4D743C, FreeYawTurnA, FreeTurn);
GLOBAL(0x4D7450, FreeYawTurnB, FreeTurn);
GLOBAL(0x4D7464, FreePitchTurnA, FreeTurn);
GLOBAL(0x4D7478, FreePitchTurnB, FreeTurn);

F32 Ramp(i32 count) {
  const F32 k = ToFloat(count) / 15.0f;
  return k > 1.0f ? F32{1.0f} : k;
}

// Turns the angle by the ramped rate and steps it back into range. A step from the data that
// makes no progress ends the wrap, where the game's loop would never end.
void Turn(Ptr<F32> angle, i32 count, Ptr<FreeTurn> turn) {
  F32 a = *angle + Ramp(count) * turn->rate;
  *angle = a;
  if (a > turn->upper) {
    do {
      LoopHead();
      const F32 next = a - turn->down_step;
      if (!(next < a)) break;
      a = next;
    } while (a > turn->upper);
    *angle = a;
  }
  a = *angle;
  if (turn->lower > a) {
    do {
      LoopHead();
      const F32 next = a + turn->up_step;
      if (!(next > a)) break;
      a = next;
    } while (a < turn->lower);
    *angle = a;
  }
}

}  // namespace

void UpdateFreeFlyCamera::Body(Ptr<Vec4> eye, Ptr<Vec4> target, Ptr<CameraRecord> camera) {
  const u32 buttons = PadEdgeWords[1]->held;
  const Ptr<i32> counters = FreeCameraHoldCounters;
  for (i32 i = 0; i < 12; ++i) counters[i] = (buttons & kCounterBits[i]) != 0 ? counters[i] + 1 : 0;
  VectorCopy(eye, camera->position);

  if (counters[kYawA] > 0) Turn(&camera->yaw, counters[kYawA], FreeYawTurnA);
  if (counters[kYawB] > 0) Turn(&camera->yaw, counters[kYawB], FreeYawTurnB);
  const F32 yaw = camera->yaw;
  if (counters[kPitchA] > 0) {
    if (counters[kPitchB] > 0) camera->pitch = 0.0f;
    Turn(&camera->pitch, counters[kPitchA], FreePitchTurnA);
  }
  if (counters[kPitchB] > 0) Turn(&camera->pitch, counters[kPitchB], FreePitchTurnB);
  const F32 p = camera->pitch;
  if (p > FreePitchHighest) {
    camera->pitch = FreePitchHighest;
  } else if (FreePitchLowest > p) {
    camera->pitch = FreePitchLowest;
  }
  const F32 pitch = camera->pitch;

  Local<Vec4[9]> work;
  const Ptr<Vec4> look = work, forward = work + 1, side = work + 2;
  CameraDirection(look, pitch, yaw);
  VectorScale(look, look, 100.0f);
  CameraDirection(forward, 0.0f, camera->yaw);
  VectorCross(side, FreeCameraUpAxis, forward);
  VectorNormalize(side, side);

  struct Move {
    Counter counter;
    Ptr<Vec4> axis;
    F32 sign;
  };
  const Move moves[6] = {{kForward, forward, 1.0f},     {kBack, forward, -1.0f},
                         {kRight, side, 1.0f},          {kLeft, side, -1.0f},
                         {kUp, FreeCameraUpAxis, 1.0f}, {kDown, FreeCameraUpAxis, -1.0f}};
  for (i32 m = 0; m < 6; ++m) {
    const i32 count = counters[moves[m].counter];
    if (count <= 0) continue;
    const F32 step = count < kFastFrom ? F32{1.0f} : F32{5.0f};
    const Ptr<Vec4> moved = work + 3 + m;
    VectorScale(moved, moves[m].axis, moves[m].sign * step);
    VectorAdd(eye, eye, moved);
  }
  VectorAdd(target, eye, look);
}

}  // namespace lifted
