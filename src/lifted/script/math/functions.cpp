// Sine, cosine, arc tangent, a random integer and a point's place on the screen, for the script.
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/script/math/routines.h"

namespace lifted {

void ScriptCmdSine::Body(Ptr<ScriptCommandSlot> slot) {
  ScriptStoreFloat(&slot->operands[1], FloatSine(slot->Float(0)));
  slot->Finish();
}

void ScriptCmdCosine::Body(Ptr<ScriptCommandSlot> slot) {
  ScriptStoreFloat(&slot->operands[1], FloatCosine(slot->Float(0)));
  slot->Finish();
}

void ScriptCmdArcTangent2::Body(Ptr<ScriptCommandSlot> slot) {
  ScriptStoreFloat(&slot->operands[2], FloatArcTangent2(slot->Float(0), slot->Float(1)));
  slot->Finish();
}

// x, y and depth in 12.4 fixed point.
void ScriptCmdProjectPointToScreen::Body(Ptr<ScriptCommandSlot> slot) {
  Local<Vec4> point;
  point->Set(slot->Float(0), slot->Float(1), slot->Float(2), 1.0f);
  Local<IntVec4> screen;
  ProjectToScreen(point, screen);
  ScriptStoreInt(&slot->operands[3], screen->x);
  ScriptStoreInt(&slot->operands[4], screen->y);
  ScriptStoreInt(&slot->operands[5], screen->z);
  slot->Finish();
}

// The remainder takes the sign of the draw, which is never negative. The game traps on a bound of
// 0; here the draw is made and the result is 0.
void ScriptCmdRandomInt::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 r = RandomNext();
  const i32 q = slot->Int(0);
  ScriptStoreInt(&slot->operands[1], q == 0 ? 0 : RemNoTrap(r, q));
  slot->Finish();
}

}  // namespace lifted
