// The fixed tables that the game clears each time its mode loop starts over.
#include "lifted/effects/areas/records.h"
#include "lifted/effects/surfaces/records.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/records/emitter.h"
#include "lifted/render/objects/zones.h"
#include "lifted/render/scene/routines.h"

namespace lifted {

void ClearAreaEffectTable::Body() { ClearWords(AreaEffectSlots, SizeOf(AreaEffectSlots) / 4); }

// The script interpreter's slots share their words with the influence zones.
void ClearScriptSlotTable::Body() { ClearWords(InfluenceZones, SizeOf(InfluenceZones) / 4); }

void ClearEmitterPool::Body() { ClearWords(EmitterPool, SizeOf(EmitterPool) / 4); }

void ClearCollisionOutputList::Body() {
  // The collision pass's marked triangles, which become the surface effects.
  ClearWords(SurfaceEffectPool, SizeOf(SurfaceEffectPool) / 4);
  SurfaceEffectCount = 0;
}

}  // namespace lifted
