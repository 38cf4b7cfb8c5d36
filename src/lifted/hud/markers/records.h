// The records of the radar, the replay HUD and the world markers.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/render/primitives/records.h"

namespace lifted {

struct ObjectRecord;

// A marker that the mission puts in the world, shown with its kind's label where it projects.
struct WorldMarker : Record {
  SIZE(0x20);
  FIELD(0x00, kind, i8);  // into the kinds' labels and colours
  FIELD(0x01, visible, i8);
  FIELD(0x04, object, Ptr<ObjectRecord>);  // followed when not null
  FIELD(0x08, range, F32);                 // the largest squared distance from the camera
  FIELD(0x10, position, Vec4);             // when it follows no object
};
GLOBAL(0x45A6C0, WorldMarkerTable, WorldMarker[]);
GLOBAL(0x4D96C4, WorldMarkerCount, i32);
// A range not above this leaves the marker shown at any distance.
GLOBAL(0x4D6D4C, MarkerRangeFloor, F32);

// ---- The replay HUD

// The colour of a destroyed player's replay HUD.
GLOBAL(0x43E690, HudAlertColour, FlatColourWords);
// Draws a text in the HUD's font at a position of two words, x and y, in the colour given.
GLOBAL(0x43E6E8, HudTextRoutine, Fn<void(Ptr<FlatColourWords>, Ptr<i32>, Ptr<char>)>);
// Where the small sprite beside the banner lies in HUD texture 0.
GLOBAL(0x4D6D3C, ReplaySpriteTexCoords, TexCoordPair);
GLOBAL(0x4D9428, ReplayApFormat, char[]);

}  // namespace lifted
