// Points and angle triples that glide toward a target along the straight line between them.

#include "lifted/kit/vu0.h"
#include "lifted/library/math/routines.h"
#include "lifted/menu/machine_view/routines.h"

namespace lifted {
namespace {

constexpr i32 kAlreadyThere = -1;
constexpr i32 kLanded = 1;
constexpr i32 kMoved = 0;

// The FPU's square root, with the library's as the fallback for a result that is not a number.
F32 Root(F32 s) {
  const F32 root = Sqrt(s);
  if (!(root == root)) return FloatSquareRoot(s);
  return root;
}

// A new coordinate that went past the target's is put back on it.
void ClampOvershoot(Ptr<F32> field, F32 old_value, Ptr<F32> target_field) {
  const F32 n = *field;
  if (old_value < n && n > *target_field) {
    *field = *target_field;
  } else if (old_value > n && *target_field > n) {
    *field = *target_field;
  }
}

// How far to move: the step itself, or a rate times the distance with its bounds.
struct PointStep {
  F32 landing;  // the point lands when this reaches the distance
  F32 rate;
  bool proportional;
  bool clamped;
  F32 maximum;

  F32 For(F32 length) const {
    if (!proportional) return landing;
    F32 s = length * rate;
    if (landing > s) s = landing;
    if (clamped && s > maximum) s = maximum;
    return s;
  }
};

// The three point routines are this with their own PointStep; only the landing test and the step
// of the move differ between them.
i32 MovePoint(Ptr<Vec4> target, Ptr<Vec4> point, const PointStep& step) {
  using namespace vu0;
  Local<Vec4> scratch;
  Load(vf16, point);
  Load(vf17, target);
  vf16.xyz = vf16 - vf17;
  Store(scratch, vf16);
  const F32 dx = scratch->x;
  const F32 dy = scratch->y;
  const F32 dz = scratch->z;
  if (dx == 0.0f && dy == 0.0f && dz == 0.0f) return kAlreadyThere;

  const F32 length = Root(dx * dx + dy * dy + dz * dz);
  if (step.landing >= length) {
    MoveQuad(point, target);
    return kLanded;
  }
  const F32 h = Root(dx * dx + dz * dz);
  const F32 pitch = FloatArcTangent2(dy, h);
  const F32 yaw = FloatArcTangent2(dx, dz);
  MoveQuad(scratch, point);

  const F32 s = step.For(length);
  const F32 hs = s * FloatCosine(pitch);
  point->x = point->x - hs * FloatSine(yaw);
  point->z = point->z - hs * FloatCosine(yaw);
  point->y = point->y - s * FloatSine(pitch);

  ClampOvershoot(&point->x, scratch->x, &target->x);
  ClampOvershoot(&point->y, scratch->y, &target->y);
  ClampOvershoot(&point->z, scratch->z, &target->z);
  return kMoved;
}

// Folds one field of both triples and moves the target by a turn where the way is shorter; both
// are written back, shifted or not.
void FoldField(Ptr<F32> target_field, Ptr<F32> angle_field, F32 threshold, F32 turn) {
  F32 t = MenuWrapAngle(*target_field);
  const F32 p = MenuWrapAngle(*angle_field);
  const F32 e = t - p;
  const bool shift = e >= 0.0f ? e > threshold : -e > threshold;
  if (shift) t = t > p ? t - turn : t + turn;
  *target_field = t;
  *angle_field = p;
}

void FoldTriples(Ptr<Vec4> target, Ptr<Vec4> angles, Ptr<TripleShiftWords> words) {
  const F32 threshold = words->threshold;
  const F32 turn = words->turn;
  FoldField(&target->x, &angles->x, threshold, turn);
  FoldField(&target->y, &angles->y, threshold, turn);
  FoldField(&target->z, &angles->z, threshold, turn);
}

}  // namespace

i32 ApproachPoint::Body(Ptr<Vec4> target, Ptr<Vec4> point, F32 step) {
  return MovePoint(target, point, {step, 0.0f, false, false, 0.0f});
}

i32 ApproachPointProportional::Body(Ptr<Vec4> target, Ptr<Vec4> point, F32 rate, F32 minimum) {
  return MovePoint(target, point, {minimum, rate, true, false, 0.0f});
}

i32 ApproachPointProportionalClamped::Body(Ptr<Vec4> target, Ptr<Vec4> point, F32 rate, F32 minimum,
                                           F32 maximum) {
  return MovePoint(target, point, {minimum, rate, true, true, maximum});
}

i32 ApproachAngleTriple::Body(Ptr<Vec4> target, Ptr<Vec4> angles, F32 step) {
  FoldTriples(target, angles, ApproachAngleTripleWords);
  return ApproachPoint(target, angles, step);
}

i32 ApproachAngleTripleProportional::Body(Ptr<Vec4> target, Ptr<Vec4> angles, F32 rate,
                                          F32 minimum) {
  FoldTriples(target, angles, ApproachAngleTripleProportionalWords);
  return ApproachPointProportional(target, angles, rate, minimum);
}

i32 ApproachAngleTripleProportionalClamped::Body(Ptr<Vec4> target, Ptr<Vec4> angles, F32 rate,
                                                 F32 minimum, F32 maximum) {
  FoldTriples(target, angles, ApproachAngleTripleProportionalClampedWords);
  return ApproachPointProportionalClamped(target, angles, rate, minimum, maximum);
}

}  // namespace lifted
