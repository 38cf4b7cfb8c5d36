// Angles of the pilot's world, in radians: of a pair of components, and between two angles.
#include "lifted/library/math/routines.h"
#include "lifted/pilot/perception/routines.h"

namespace lifted {

// The pilot passes (x, z) of a direction for a heading, and (y, minus the level length) for a
// pitch.
F32 AngleFromComponents::Body(F32 a, F32 b) {
  if (b == 0.0f) return a > 0.0f ? AngleAlongPositive.Load() : AngleAlongNegative.Load();
  const F32 t = FloatArcTangent(a / b);
  if (b > 0.0f) return a > 0.0f ? t - PositiveQuadrantTurn : t + NegativeQuadrantTurn;
  return t;
}

// Corrected once: a difference farther out than one turn stays out of the range.
F32 AngleDifference::Body(F32 x, F32 y) {
  const F32 d = x - y;
  if (d > AngleRangeTop) return d - AngleRangeTopTurn;
  if (d < AngleRangeBottom) return d + AngleRangeBottomTurn;
  return d;
}

}  // namespace lifted
