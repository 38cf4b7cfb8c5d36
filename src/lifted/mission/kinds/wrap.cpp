// Steps that several of the kinds' routines share.
#include "lifted/effects/pool/records.h"
#include "lifted/mission/kinds/shared.h"

namespace lifted {

// Carries a value back across a bound in whole steps, moves a rate by input within a limit, and
// sets an effect record's type word.
F32 WrapDown(F32 value, F32 bound, F32 step) {
  while (value > bound) {
    LoopHead();
    const F32 next = value - step;
    // A zero step, or one lost to rounding, would otherwise loop forever.
    if (next == value) break;
    value = next;
  }
  return value;
}

F32 WrapUp(F32 value, F32 bound, F32 step) {
  while (value < bound) {
    LoopHead();
    const F32 next = value + step;
    if (next == value) break;
    value = next;
  }
  return value;
}

F32 StepRateWith(F32 rate, F32 acceleration, F32 largest, F32 decay, F32 input) {
  // Decay alone applies here; the limit is not checked.
  if (input == 0.0f) return rate * decay;
  const F32 next = rate + acceleration * input;
  if (next > largest) return largest;
  if (next < -largest) return -largest;
  return next;
}

void MarkAttachedEffect(i16 id, i32 word) {
  // Zero and negative ids are ignored.
  if (id > 0) EffectRecordsByTag[id]->type_word = word;
}

}  // namespace lifted
