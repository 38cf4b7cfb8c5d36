// The easing curves, the blends and key curves eased by them, and the Lagrange interpolations.
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"

namespace lifted {

namespace {

constexpr F32 kCubicOffset = 3.0f;

Fn<F32(F32)> EaseOfKind(i8 kind) { return EaseTable[kind]; }

// A blend of a to b by u, in the game's three steps.
F32 Blend(F32 from, F32 to, F32 u) {
  const F32 d = to - from;
  const F32 p = u * d;
  return from + p;
}

}  // namespace

F32 EaseLinear::Body(F32 t) { return Cleaned(t); }

F32 EaseOutQuad::Body(F32 t) {
  const F32 u = 2.0f - t;
  return t * u;
}

F32 EaseInQuad::Body(F32 t) { return t * t; }

F32 EaseOutCubic::Body(F32 t) {
  F32 u = t - kCubicOffset;
  u = t * u;
  u = u + kCubicOffset;
  RunningContext().fpr[1] = kCubicOffset.bits;  // the constant is left in f1
  return t * u;
}

F32 EaseInCubic::Body(F32 t) {
  const F32 u = t * t;
  return t * u;
}

void LerpArrayEased::Body(Ptr<F32> result, i32 count, Ptr<F32> from, Ptr<F32> to, Ptr<i8> kinds,
                          F32 t) {
  for (i32 k = 0; k < count; ++k) {
    LoopHead();
    const F32 e = EaseOfKind(kinds[k])(t);
    result[k] = Blend(from[k], to[k], e);
  }
}

// The game finds the segment by a scan that stops only at a key at or past the frame; a frame
// past the last key takes the last segment here, so nothing past the keys is read.
F32 EvaluateEasedKeyCurve::Body(i32 frame, i32 count, Ptr<i16> frames, Ptr<i8> kinds,
                                Ptr<F32> values) {
  if (count < 2) {
    RunningContext().SetWord(reg::v0, 1);
    return 0.0f;
  }
  i32 s = 0;
  if (frames[1] < frame) {
    s = 1;
    while (s < count - 2 && frames[s + 1] < frame) {
      LoopHead();
      ++s;
    }
  }
  const i32 start = frames[s];
  const F32 x = ToFloat(frame - start);
  const F32 span = ToFloat(frames[s + 1] - start);
  const F32 t = x / span;
  const F32 e = EaseOfKind(kinds[s + 1])(t);
  return Blend(values[s], values[s + 1], e);
}

F32 LagrangeInterpolate::Body(Ptr<F32> xs, Ptr<F32> ys, i32 count, F32 x) {
  F32 sum = 0.0f;
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    F32 term = ys[i];
    for (i32 j = 0; j < count; ++j) {
      LoopHead();
      if (j == i) continue;
      term = term * ((x - xs[j]) / (xs[i] - xs[j]));
    }
    sum = sum + term;
  }
  return sum;
}

// The same sum over the points (0, y0), (x1, y1) and (1, y2), factor by factor.
F32 LagrangeInterpolate3::Body(F32 y0, F32 y1, F32 y2, F32 x1, F32 x) {
  const F32 xs[3] = {0.0f, x1, 1.0f};
  const F32 ys[3] = {y0, y1, y2};
  F32 sum = 0.0f;
  for (i32 i = 0; i < 3; ++i) {
    F32 term = ys[i];
    for (i32 j = 0; j < 3; ++j) {
      if (j != i) term = term * ((x - xs[j]) / (xs[i] - xs[j]));
    }
    sum = sum + term;
  }
  return sum;
}

F32 LerpEased::Body(Fn<F32(F32)> curve, F32 from, F32 to, F32 t) {
  const F32 e = curve(t);
  return Blend(from, to, e);
}

}  // namespace lifted
