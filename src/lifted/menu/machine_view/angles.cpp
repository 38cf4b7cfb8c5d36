// Folding angles into the menus' range. The count of periods is found by a division, so an angle
// many turns away folds in one step.

#include "lifted/menu/machine_view/routines.h"

namespace lifted {

F32 MenuWrapAngle::Body(F32 angle) {
  F32 x = angle;
  if (x > MenuAngleHighest) {
    const i32 turns = Trunc((x + MenuAngleHighest) / MenuAnglePeriodAbove);
    x = x - MenuAnglePeriodAbove * ToFloat(turns);
  }
  // Tested on the result of the first fold; the quotient's offset is the upper bound here too.
  if (x <= MenuAngleLowest) {
    const i32 turns = Trunc((MenuAngleHighest - x) / MenuAnglePeriodBelow);
    x = x + MenuAnglePeriodBelow * ToFloat(turns);
  }
  return x;
}

F32 MenuAngleDifference::Body(F32 a, F32 b) {
  const F32 ta = MenuWrapAngle(a);
  const F32 tb = MenuWrapAngle(b);
  return MenuWrapAngle(ta - tb);
}

F32 MenuAngleDistance::Body(F32 a, F32 b) {
  const F32 ta = MenuWrapAngle(a);
  const F32 tb = MenuWrapAngle(b);
  const F32 difference = MenuWrapAngle(ta - tb);
  // A negative zero is not less than zero and stays as it is.
  return difference < 0.0f ? -difference : difference;
}

}  // namespace lifted
