// The mission's markers in the world: each is placed at its own position or on the object it
// follows, dropped when it lies beyond its range from the camera, and drawn where it projects.
#include "lifted/flow/results/routines.h"
#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/message_box/records.h"
#include "lifted/records/camera.h"
#include "lifted/records/object.h"
#include "lifted/render/registers/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr u16 kHidingFlags = ObjectRecord::kNotDrawn | ObjectRecord::kHiddenByArea;

// Where a marker is shown, written to `position`; false when it is hidden. A marker on an object
// of a kind other than 1 to 4 is given no position by the game, which then draws it wherever an
// earlier marker was: it is left out here.
bool PlaceMarker(Ptr<WorldMarker> marker, Ptr<Vec4> position) {
  const Ptr<ObjectRecord> object = marker->object;
  if (!object) {
    VectorCopy(position, marker->position);
    return true;
  }
  if ((object->flags & kHidingFlags) != 0) return false;
  switch (object->kind) {
    case 1:
    case 2: MatrixApply(position, object->matrix, object->local_point); return true;
    case 3:
    case 4:
      if ((object->flags & ObjectRecord::kFinished) != 0) return false;
      VectorCopy(position, object->position);
      return true;
    default: return false;
  }
}

}  // namespace

void DrawWorldMarkers::Body() {
  Local<Vec4> position, difference, camera;
  {
    using enum gs::BlendColour;
    SetAlphaBlend(kSource, kDestination, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);
  }
  sceGsSyncPath(0, 0);
  VectorCopy(camera, CameraRecords[0]->position);

  for (i32 i = 0; i < WorldMarkerCount; ++i) {
    LoopHead();
    const Ptr<WorldMarker> marker = WorldMarkerTable[i];
    if (marker->visible == 0) continue;
    if (!PlaceMarker(marker, position)) continue;
    const F32 range = marker->range;
    if (range > MarkerRangeFloor) {
      VectorSubtract(difference, position, camera);
      const F32 dx = difference->x, dy = difference->y, dz = difference->z;
      const F32 squared = (dy * dy + dx * dx) + dz * dz;
      if (squared > range) continue;
    }
    const i32 kind = marker->kind;
    DrawProjectedSprite(position, MapMarkerColours[kind], MapMarkerLabels[kind]);
  }
  sceGsSyncPath(0, 0);
}

}  // namespace lifted
