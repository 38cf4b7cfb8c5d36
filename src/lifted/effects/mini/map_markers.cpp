// The map's markers, rebuilt from the objects of pool 2 that are still in play.
#include "lifted/effects/mini/routines.h"
#include "lifted/hud/message_box/records.h"
#include "lifted/records/object.h"

namespace lifted {

namespace {
constexpr i32 kFirstObject = 1;
constexpr i32 kLastObject = 19;
}  // namespace

// Entry k is cleared before object k is looked at; the entries are filled from the start, so a
// filled entry always lies below the ones still to be cleared. Object 0 is never looked at.
void CollectObjectMapMarkers::Body() {
  const Ptr<ObjectRecord> pool = ObjectPools[2];
  i32 count = 0;
  for (i32 k = kFirstObject; k <= kLastObject; ++k) {
    MapMarkerTable[k]->shown = 0;
    const Ptr<ObjectRecord> object = pool + k;
    if (object->flags & ObjectRecord::kFinished) continue;
    const Ptr<MapMarker> entry = &MapMarkerTable[count];
    entry->position->x = object->position->x;
    entry->position->y = object->position->y;
    entry->position->w = 1.0f;
    entry->position->z = object->position->z;
    entry->kind = 1;
    entry->shown = 1;
    ++count;
  }
  MapMarkerCount = count;
}

}  // namespace lifted
