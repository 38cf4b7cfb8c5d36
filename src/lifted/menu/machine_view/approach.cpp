// Values that move toward a target by a bounded step each frame. Every form answers -1 when the
// value already equals the target, 1 when it has landed on it and 0 when it moved by one step.

#include "lifted/library/math/routines.h"
#include "lifted/menu/machine_view/routines.h"

namespace lifted {
namespace {

constexpr i32 kAlreadyThere = -1;
constexpr i32 kLanded = 1;
constexpr i32 kMoved = 0;

// ---- Integers. The four cores differ only in the width and signedness of T.

template <class T>
i32 ApproachInteger(i64 target, Ptr<T> value, i64 step) {
  const i64 x = *value;
  // The whole register is compared, so a target outside T's range never counts as reached.
  if (target == x) return kAlreadyThere;
  const i64 d = static_cast<i32>(static_cast<u32>(target) - static_cast<u32>(x));
  if (step >= (d < 0 ? -d : d)) {
    *value = static_cast<T>(target);
    return kLanded;
  }
  *value = static_cast<T>(d < 0 ? x - step : x + step);
  return kMoved;
}

// The step as a percentage of the distance, at least `minimum`.
template <class T>
i64 PercentStep(i64 target, i64 x, i64 percent, i64 minimum) {
  const i32 p = static_cast<i32>((static_cast<u32>(target) - static_cast<u32>(x)) *
                                 static_cast<u32>(percent));
  const i64 q = p / 100;
  const i64 step = q < 0 ? -q : q;
  return step <= minimum ? minimum : step;
}

template <class T, class Core>
i32 ApproachIntegerPercent(Core core, i64 target, Ptr<T> value, i64 percent, i64 minimum) {
  const i64 x = *value;
  if (target == x) return kAlreadyThere;
  return core(target, value, PercentStep<T>(target, x, percent, minimum));
}

// The maximum comes after the minimum, so it wins when the two cross.
template <class T, class Core>
i32 ApproachIntegerPercentClamped(Core core, i64 target, Ptr<T> value, i64 percent, i64 minimum,
                                  i64 maximum) {
  const i64 x = *value;
  if (target == x) return kAlreadyThere;
  i64 step = PercentStep<T>(target, x, percent, minimum);
  if (maximum < step) step = maximum;
  return core(target, value, step);
}

// ---- Angles: both are folded, and a target more than half a turn away is moved by a turn so
// that the angle takes the shorter way. The folded angle is stored whether or not it moves.

F32 ShorterWayTarget(Ptr<F32> angle, F32 target, Ptr<AngleShiftWords> words) {
  F32 t = MenuWrapAngle(target);
  const F32 c = MenuWrapAngle(*angle);
  const F32 d = t - c;
  const bool shift = d >= 0.0f ? d > words->positive_threshold : -d > words->negative_threshold;
  if (shift) t = t > c ? t - words->turn_back : t + words->turn_on;
  *angle = c;
  return t;
}

}  // namespace

i32 ApproachByte::Body(i64 target, Ptr<i8> value, i64 step) {
  return ApproachInteger(target, value, step);
}
i32 ApproachBytePercent::Body(i64 target, Ptr<i8> value, i64 percent, i64 minimum) {
  return ApproachIntegerPercent(ApproachByte, target, value, percent, minimum);
}
i32 ApproachBytePercentClamped::Body(i64 target, Ptr<i8> value, i64 percent, i64 minimum,
                                     i64 maximum) {
  return ApproachIntegerPercentClamped(ApproachByte, target, value, percent, minimum, maximum);
}

i32 ApproachUnsignedByte::Body(i64 target, Ptr<u8> value, i64 step) {
  return ApproachInteger(target, value, step);
}
i32 ApproachUnsignedBytePercent::Body(i64 target, Ptr<u8> value, i64 percent, i64 minimum) {
  return ApproachIntegerPercent(ApproachUnsignedByte, target, value, percent, minimum);
}
i32 ApproachUnsignedBytePercentClamped::Body(i64 target, Ptr<u8> value, i64 percent, i64 minimum,
                                             i64 maximum) {
  return ApproachIntegerPercentClamped(ApproachUnsignedByte, target, value, percent, minimum,
                                       maximum);
}

i32 ApproachHalf::Body(i64 target, Ptr<i16> value, i64 step) {
  return ApproachInteger(target, value, step);
}
i32 ApproachHalfPercent::Body(i64 target, Ptr<i16> value, i64 percent, i64 minimum) {
  return ApproachIntegerPercent(ApproachHalf, target, value, percent, minimum);
}
i32 ApproachHalfPercentClamped::Body(i64 target, Ptr<i16> value, i64 percent, i64 minimum,
                                     i64 maximum) {
  return ApproachIntegerPercentClamped(ApproachHalf, target, value, percent, minimum, maximum);
}

i32 ApproachWord::Body(i64 target, Ptr<i32> value, i64 step) {
  return ApproachInteger(target, value, step);
}
i32 ApproachWordPercent::Body(i64 target, Ptr<i32> value, i64 percent, i64 minimum) {
  return ApproachIntegerPercent(ApproachWord, target, value, percent, minimum);
}
i32 ApproachWordPercentClamped::Body(i64 target, Ptr<i32> value, i64 percent, i64 minimum,
                                     i64 maximum) {
  return ApproachIntegerPercentClamped(ApproachWord, target, value, percent, minimum, maximum);
}

// ---- Floats.

i32 ApproachFloat::Body(Ptr<F32> value, F32 target, F32 step) {
  const F32 v = *value;
  if (v == target) return kAlreadyThere;
  const F32 d = target - v;
  // A negative step is taken as it is.
  if (d >= 0.0f) {
    if (step >= d) {
      *value = target;
      return kLanded;
    }
    *value = v + step;
    return kMoved;
  }
  if (step >= -d) {
    *value = target;
    return kLanded;
  }
  *value = v - step;
  return kMoved;
}

i32 ApproachFloatProportional::Body(Ptr<F32> value, F32 target, F32 rate, F32 minimum) {
  const F32 v = *value;
  if (v == target) return kAlreadyThere;
  F32 step = rate * (target - v);
  if (step < 0.0f) step = -step;
  if (minimum > step) step = minimum;
  return ApproachFloat(value, target, step);
}

i32 ApproachFloatProportionalClamped::Body(Ptr<F32> value, F32 target, F32 rate, F32 minimum,
                                           F32 maximum) {
  const F32 v = *value;
  if (v == target) return kAlreadyThere;
  F32 step = rate * (target - v);
  if (step < 0.0f) step = -step;
  if (minimum > step) step = minimum;
  if (step > maximum) step = maximum;
  return ApproachFloat(value, target, step);
}

i32 ApproachAngle::Body(Ptr<F32> angle, F32 target, F32 step) {
  const F32 t = ShorterWayTarget(angle, target, ApproachAngleWords);
  return ApproachFloat(angle, t, step);
}

i32 ApproachAngleProportional::Body(Ptr<F32> angle, F32 target, F32 rate, F32 minimum) {
  const F32 t = ShorterWayTarget(angle, target, ApproachAngleProportionalWords);
  return ApproachFloatProportional(angle, t, rate, minimum);
}

i32 ApproachAngleProportionalClamped::Body(Ptr<F32> angle, F32 target, F32 rate, F32 minimum,
                                           F32 maximum) {
  const F32 t = ShorterWayTarget(angle, target, ApproachAngleProportionalClampedWords);
  return ApproachFloatProportionalClamped(angle, t, rate, minimum, maximum);
}

}  // namespace lifted
