// The shapes of the pilot's score factors, and where a point lies against a box on the ground.
#include "lifted/pilot/behaviour/routines.h"

namespace lifted {

// The sign of the half-width is ignored. A width of nothing divides nothing by nothing at the
// centre, which the console turns into the largest float.
F32 RisingRamp::Body(F32 x, F32 centre, F32 half_width) {
  const F32 a = Abs(half_width);
  const F32 low = centre - a;
  const F32 high = centre + a;
  if (x > high) return 1.0f;
  if (x < low) return 0.0f;
  return (x - low) / (a * 2.0f);
}

F32 LinearFalloff::Body(F32 x, F32 centre, F32 half_width) {
  const F32 a = Abs(half_width);
  const F32 low = centre - a;
  const F32 high = centre + a;
  if (x > high) return 0.0f;
  if (x < low) return 1.0f;
  return 1.0f - (x - low) / (a * 2.0f);
}

F32 TriangularWeight::Body(F32 x, F32 centre, F32 half_width) {
  const F32 a = Abs(half_width);
  const F32 d = x >= centre ? x - centre : centre - x;
  if (d > a) return 0.0f;
  return 1.0f - d / a;
}

F32 PullTowardHalf::Body(F32 x) { return (x - 0.5f) * 0.5f + 0.5f; }

F32 ProbabilityOr::Body(F32 a, F32 b) {
  const F32 both = a * b;
  return a + b - both;
}

// 2 when nothing of the expected time has passed, falling along a square root to 1. The FPU's
// square root never gives the NaN for which the library's routine would be called.
F32 PersistenceBonus::Body(i32 frames_done, i32 frames_expected) {
  const i32 left = frames_expected - frames_done;
  if (left <= 0) return 1.0f;
  return Sqrt(ToFloat(left) / ToFloat(frames_expected)) + 1.0f;
}

// A negative margin shrinks the box.
i32 BoxOutcodeXZ::Body(Ptr<Vec4> point, Ptr<AreaBox> box, F32 margin) {
  const Ptr<Vec4> high = box->upper;
  const Ptr<Vec4> low = box->lower;
  const F32 low_x = low->x - margin;
  const F32 high_x = high->x + margin;
  const F32 low_z = low->z - margin;
  const F32 high_z = high->z + margin;
  i32 code = 0;
  if (point->x < low_x) code |= 1;
  if (high_x < point->x) code |= 2;
  if (point->z < low_z) code |= 4;
  if (high_z < point->z) code |= 8;
  return code;
}

}  // namespace lifted
