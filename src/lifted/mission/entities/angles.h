// Angles of the entity code: wrapping into a range, steps of the sine table, and the effect
// records that an entity's effect ids name.
#pragma once

#include "lifted/effects/records/records.h"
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

// Ids of 0 or less name no effect.
inline Ptr<EffectRecord> EffectOf(i16 id) { return id > 0 ? &EffectRecordsByTag[id] : nullptr; }

}  // namespace lifted::entity_angles
