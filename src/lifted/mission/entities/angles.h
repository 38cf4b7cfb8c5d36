// Angles of the entity code: wrapping into a range, steps of the sine table, the direction of a
// move that the requests ask for, and the effect records that an entity's effect ids name.
#pragma once

#include "lifted/effects/pool/records.h"
#include "lifted/kit/kit.h"
#include "lifted/records/tables.h"

namespace lifted::entity_angles {

inline constexpr i32 kSineSteps = 4096;
inline constexpr i32 kCosineOffset = 1024;

// The step of the sine table for an angle, with `turn` the angle of a full turn.
inline u32 SineStep(F32 angle, F32 turn) {
  return static_cast<u32>(Trunc(angle * 4096.0f / turn)) & (kSineSteps - 1);
}
inline F32 Sine(u32 step) { return SineTable[step]; }
inline F32 Cosine(u32 step) { return SineTable[step + kCosineOffset]; }

// A value so large that the step does not change it can never be brought in; it is left where
// it is rather than looping for ever.
inline F32 WrapDown(F32 angle, F32 bound, F32 step) {
  while (angle > bound) {
    LoopHead();
    const F32 next = angle - step;
    if (next == angle) break;
    angle = next;
  }
  return angle;
}

inline F32 WrapUp(F32 angle, F32 bound, F32 step) {
  while (angle < bound) {
    LoopHead();
    const F32 next = angle + step;
    if (next == angle) break;
    angle = next;
  }
  return angle;
}

inline constexpr u16 kMoveAhead = 0x10;
inline constexpr u16 kMoveBack = 0x40;
inline constexpr u16 kMoveSidePositive = 0x400;
inline constexpr u16 kMoveSideNegative = 0x800;
inline constexpr i8 kNoDirection = 8;

// Eighths of a turn from ahead, or kNoDirection; ahead wins over back, and the positive side over
// the negative one.
inline i8 RequestedDirection(u16 requests) {
  const bool positive = (requests & kMoveSidePositive) != 0;
  const bool negative = (requests & kMoveSideNegative) != 0;
  if ((requests & kMoveAhead) != 0) return positive ? 1 : negative ? 7 : 0;
  if ((requests & kMoveBack) != 0) return positive ? 3 : negative ? 5 : 4;
  if (positive) return 2;
  if (negative) return 6;
  return kNoDirection;
}

// A turn rate grows by the acceleration while a turn is asked for, up to the limit either way,
// and dies away by the decay without one.
inline F32 StepRate(F32 rate, F32 request, F32 acceleration, F32 limit, F32 decay) {
  if (request == 0.0f) return rate * decay;
  const F32 next = rate + acceleration * request;
  if (next > limit) return limit;
  if (next < -limit) return -limit;
  return next;
}

// A vertical speed damped, pushed and held within its limit, stored after each step.
inline void StepVerticalSpeed(Ptr<F32> speed, F32 push, F32 damping, F32 acceleration, F32 limit) {
  *speed = *speed * damping;
  *speed = *speed - push * acceleration;
  if (-limit > *speed) {
    *speed = -limit;
  } else if (*speed > limit) {
    *speed = limit;
  }
}

// Ids of 0 or less name no effect.
inline Ptr<EffectRecord> EffectOf(i16 id) { return id > 0 ? &EffectRecordsByTag[id] : nullptr; }

}  // namespace lifted::entity_angles
