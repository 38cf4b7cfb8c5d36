// Ramps between two bounds, the probe along an object's footprint, and two angle helpers.
#include "lifted/collision/queries/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

struct Bounds {
  F32 low, high;
};

Bounds Ordered(F32 first, F32 second) {
  if (first > second) return {second, first};
  return {first, second};
}

}  // namespace

// 1 at or below the lower bound, 0 at or above the upper; the upper test comes first, so equal
// bounds give 0.
F32 RampDown::Body(F32 x, F32 first_bound, F32 second_bound) {
  const Bounds bounds = Ordered(first_bound, second_bound);
  if (x >= bounds.high) return 0.0f;
  if (bounds.low >= x) return 1.0f;
  return (x - bounds.high) / (bounds.low - bounds.high);
}

// 0 at or below the lower bound, 1 at or above the upper; equal bounds give 1.
F32 RampUp::Body(F32 x, F32 first_bound, F32 second_bound) {
  const Bounds bounds = Ordered(first_bound, second_bound);
  if (x >= bounds.high) return 1.0f;
  if (bounds.low >= x) return 0.0f;
  return (x - bounds.low) / (bounds.high - bounds.low);
}

// Two segments run from the sides of the footprint along the object's -z. The nearer hit gives
// the strength, positive for the +x side; a tie counts for the -x side. A hit within the near
// distance is full strength, one at the far end none.
F32 ProbeFootprintSides::Body(Ptr<Matrix4> to_world, F32 half_width, F32 height, F32 length,
                              F32 near_distance) {
  Local<Matrix4> points;
  Local<Vec4> hit;
  points->rows[0]->Set(half_width, height, 0.0f, 1.0f);
  points->rows[1]->Set(half_width, height, -length, 1.0f);
  points->rows[2]->Set(-half_width, height, 0.0f, 1.0f);
  points->rows[3]->Set(-half_width, height, -length, 1.0f);
  MatrixMultiply(points, to_world, points);

  const i32 hit_a = CastSegment(points->rows[0], points->rows[1], hit);
  const F32 distance_a = hit_a != 0 ? Distance3(points->rows[0], hit) : length;
  const i32 hit_b = CastSegment(points->rows[2], points->rows[3], hit);
  F32 distance_b = length;
  if (hit_b != 0) {
    distance_b = Distance3(points->rows[2], hit);
  } else if (hit_a == 0) {
    return 0.0f;
  }

  F32 nearest = distance_b, side = -1.0f;
  if (distance_a < distance_b) nearest = distance_a, side = 1.0f;
  const F32 beyond = nearest - near_distance;
  if (beyond <= 0.0f) return side;
  return side * (1.0f - beyond / (length - near_distance));
}

F32 QuadrantArcTangent::Body(F32 numerator, F32 denominator) {
  if (denominator == 0.0f) {
    return numerator > 0.0f ? QuadrantVerticalUp.Load() : QuadrantVerticalDown.Load();
  }
  const F32 angle = FloatArcTangent(numerator / denominator);
  if (denominator > 0.0f) {
    if (numerator > 0.0f) return angle - QuadrantTurnDown;
    return angle + QuadrantTurnUp;
  }
  return angle;
}

// One correction only: a difference more than a turn out stays out of range.
F32 WrapAngleDifference::Body(F32 angle, F32 from) {
  const F32 difference = angle - from;
  if (difference > AngleDifferenceMax) return difference - AngleDifferenceTurnDown;
  if (difference < AngleDifferenceMin) return difference + AngleDifferenceTurnUp;
  return difference;
}

}  // namespace lifted
