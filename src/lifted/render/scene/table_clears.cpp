// The fixed tables that the game clears each time its mode loop starts over.
#include "lifted/flow/memory/routines.h"
#include "lifted/render/scene/routines.h"

namespace lifted {

namespace {

GLOBAL(0x3C9180, ScriptSlotTable, u32[1024]);
GLOBAL(0x44C600, EmitterPoolWords, u32[2048]);
GLOBAL(0x42A200, CollisionOutputList, u32[4096]);
GLOBAL(0x4D93A4, CollisionOutputCount, u32);

}  // namespace

void ClearAreaEffectTable::Body() { ClearWords(AreaEffectEntries, SizeOf(AreaEffectEntries) / 4); }

void ClearScriptSlotTable::Body() { ClearWords(ScriptSlotTable, ScriptSlotTable.kCount); }

void ClearEmitterPool::Body() { ClearWords(EmitterPoolWords, EmitterPoolWords.kCount); }

void ClearCollisionOutputList::Body() {
  ClearWords(CollisionOutputList, CollisionOutputList.kCount);
  CollisionOutputCount = 0;
}

}  // namespace lifted
