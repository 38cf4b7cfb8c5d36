// Distances, points carried into an object's frame, headings, and the sine and cosine of the game's
// table, for the script.
#include "lifted/library/soft_float/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/records/object.h"
#include "lifted/records/tables.h"
#include "lifted/render/models/routines.h"
#include "lifted/script/math/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kTableSteps = 4096, kQuarterTurn = 1024;
// A step of 0 or less, or one too small to move the heading, would keep the wrap going for ever.
constexpr i32 kWrapRounds = 0x10000;

// Handed to the store with the float, which is what it stores.
void StoreFloatResult(Ptr<ScriptCommandSlot> slot, i32 i, F32 value) {
  FloatToDouble(value);
  ScriptStoreFloat(&slot->operands[i], value);
}

// The table's entry for an angle, `turn` being one whole turn. The game reads before the table for
// an angle below minus one turn; here the step wraps into the turn.
i32 TableIndex(F32 angle, F32 turn) {
  const i32 n = Trunc((angle * 4096.0f) / turn);
  const i32 v = n + kTableSteps;
  const i32 i = v - (v / kTableSteps) * kTableSteps;
  return i < 0 ? i + kTableSteps : i;
}

}  // namespace

void ScriptCmdGetPointDistance::Body(Ptr<ScriptCommandSlot> slot) {
  const F32 dx = slot->Float(3) - slot->Float(0);
  const F32 dy = slot->Float(4) - slot->Float(1);
  const F32 dz = slot->Float(5) - slot->Float(2);
  StoreFloatResult(slot, 6, Sqrt((dx * dx + dy * dy) + dz * dz));
  slot->Finish();
}

// The point is turned half a turn about y before the object's matrix takes it.
i32 TransformPointByObjectMatrix::Body(Ptr<Vec4> destination, Ptr<ObjectRecord> object,
                                       Ptr<Vec4> source) {
  if (!object) {
    VectorCopy(destination, source);
    return 0;
  }
  Local<Vec4> p;
  p->Set(-source->x, source->y, -source->z, 1.0f);
  MatrixApply(destination, &object->matrix, p);
  return 1;
}

// The game's handles are all 0, so this stores nothing.
void ScriptCmdTransformPointByHandle::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<Ptr<ObjectRecord>> handle{u32(ReturnZeroCopy1BF3B8())};
  if (handle) {
    Local<Vec4> source, destination;
    source->Set(slot->Float(1), slot->Float(2), slot->Float(3));
    if (TransformPointByObjectMatrix(destination, *handle, source) != 0) {
      StoreFloatResult(slot, 4, destination->x);
      StoreFloatResult(slot, 5, destination->y);
      StoreFloatResult(slot, 6, destination->z);
    }
  }
  slot->Finish();
}

// The game's handles are all 0, so this stores nothing.
void ScriptCmdGetHandleHeading::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<Ptr<ObjectRecord>> handle{u32(ReturnZeroCopy1BF3B8())};
  if (handle && *handle) {
    const Ptr<ObjectRecord> object = *handle;
    F32 a = object->angles->y + slot->Float(1);
    for (i32 round = 0; a > HeadingUpperBound && round < kWrapRounds; ++round) {
      a = a - HeadingOverflowTurn;
    }
    for (i32 round = 0; HeadingLowerBound > a && round < kWrapRounds; ++round) {
      a = a + HeadingUnderflowTurn;
    }
    StoreFloatResult(slot, 2, a);
  }
  slot->Finish();
}

void ScriptCmdTableSine::Body(Ptr<ScriptCommandSlot> slot) {
  ScriptStoreFloat(&slot->operands[1], SineTable[TableIndex(slot->Float(0), TableSineTurn)]);
  slot->Finish();
}

void ScriptCmdTableCosine::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 i = TableIndex(slot->Float(0), TableCosineTurn);
  ScriptStoreFloat(&slot->operands[1], SineTable[i + kQuarterTurn]);
  slot->Finish();
}

}  // namespace lifted
