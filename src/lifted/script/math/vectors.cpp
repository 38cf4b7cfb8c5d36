// Polar to cartesian, horizontal vectors limited or shortened, and the script player's machine's
// distance to an object.
#include "lifted/library/math/routines.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/script/math/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

void StoreFloatResult(Ptr<ScriptCommandSlot> slot, i32 i, F32 value) {
  FloatToDouble(value);
  ScriptStoreFloat(&slot->operands[i], value);
}

// The FPU's root; the library's is asked only when that gives no number, which sums of squares
// never do.
F32 Root(F32 x) { return Sqrt(x); }

// The machine's position less the object's. A reference that names no object reads the words at
// the start of memory as its position, as the game does.
void DifferenceToObject(Ptr<ScriptCommandSlot> slot, Ptr<Vec4> difference) {
  const Ptr<ObjectRecord> object = ResolveObjectRef(slot->Int(0), slot->Int(1));
  VectorSubtract(difference, &PlayerRecords[ScriptPlayerIndex]->position,
                 Ptr<Vec4>(object.address + 0x10));
}

}  // namespace

void ScriptCmdPolarToCartesian::Body(Ptr<ScriptCommandSlot> slot) {
  const F32 c = FloatCosine(slot->Float(0));
  StoreFloatResult(slot, 2, c * slot->Float(1));
  const F32 s = FloatSine(slot->Float(0));
  StoreFloatResult(slot, 3, s * slot->Float(1));
  slot->Finish();
}

void ScriptCmdAddClampedVectorXZ::Body(Ptr<ScriptCommandSlot> slot) {
  F32 x = slot->Float(0) + slot->Float(2);
  F32 z = slot->Float(1) + slot->Float(3);
  const F32 length = Root(x * x + z * z);
  if (length > slot->Float(4)) {
    const F32 k = slot->Float(4) / length;
    x = x * k;
    z = z * k;
  }
  StoreFloatResult(slot, 5, x);
  StoreFloatResult(slot, 6, z);
  slot->Finish();
}

void ScriptCmdShortenVectorXZ::Body(Ptr<ScriptCommandSlot> slot) {
  const F32 length = Root(slot->Float(0) * slot->Float(0) + slot->Float(1) * slot->Float(1));
  const F32 d = length - slot->Float(2);
  F32 x = 0.0f, z = 0.0f;
  if (!(d <= 0.0f)) {
    x = (slot->Float(0) * d) / length;
    z = (slot->Float(1) * d) / length;
  }
  StoreFloatResult(slot, 3, x);
  StoreFloatResult(slot, 4, z);
  slot->Finish();
}

void ScriptCmdGetDistanceToObject::Body(Ptr<ScriptCommandSlot> slot) {
  Local<Vec4> d;
  DifferenceToObject(slot, d);
  StoreFloatResult(slot, 2, Root((d->x * d->x + d->y * d->y) + d->z * d->z));
  slot->Finish();
}

void ScriptCmdGetDistanceToObjectXZ::Body(Ptr<ScriptCommandSlot> slot) {
  Local<Vec4> d;
  DifferenceToObject(slot, d);
  StoreFloatResult(slot, 2, Root(d->x * d->x + d->z * d->z));
  slot->Finish();
}

}  // namespace lifted
