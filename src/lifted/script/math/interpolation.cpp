// Step i of an interpolation of N steps between two floats, straight or along the smoothstep.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/script/math/routines.h"

namespace lifted {

namespace {

// The first and last steps give the ends themselves; the others give t for the step.
enum class Step { kStart, kEnd, kBetween };
Step StepOf(Ptr<ScriptCommandSlot> slot, F32& t) {
  const i32 i = slot->Int(2), n = slot->Int(3);
  if (n < 1 || i == 0) return Step::kStart;
  if (i == n - 1) return Step::kEnd;
  t = ToFloat(i) / ToFloat(n - 1);
  return Step::kBetween;
}

}  // namespace

void ScriptCmdInterpolateLinear::Body(Ptr<ScriptCommandSlot> slot) {
  F32 t = 0.0f;
  const Step step = StepOf(slot, t);
  F32 value = slot->Float(step == Step::kEnd ? 1 : 0);
  if (step == Step::kBetween) {
    const F32 d = slot->Float(1) - slot->Float(0);
    value = slot->Float(0) + d * t;
  }
  ScriptStoreFloat(&slot->operands[4], value);
  slot->Finish();
}

// Every value goes through a register of the FPU, which makes a denormal end a zero.
void ScriptCmdInterpolateSmooth::Body(Ptr<ScriptCommandSlot> slot) {
  F32 t = 0.0f;
  const Step step = StepOf(slot, t);
  F32 value = Cleaned(slot->Float(step == Step::kEnd ? 1 : 0));
  if (step == Step::kBetween) value = SmoothStepFloat(slot->Float(0), slot->Float(1), t);
  ScriptStoreFloat(&slot->operands[4], value);
  slot->Finish();
}

}  // namespace lifted
