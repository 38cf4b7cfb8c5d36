// The records of the world markers, the replay HUD and the HUD preview.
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
  FIELD(0x02, always_shown, i8);  // on the map overlay: 0 only while the labels' second bit is set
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
// The colour of the versus weapon list's current item.
GLOBAL(0x43E6A0, HudPrimaryColour, FlatColourWords);
// The colour of the opponent's AP while the opponent's machine stands, and of the versus weapon
// list's other items.
GLOBAL(0x43E6D0, HudSecondaryColour, FlatColourWords);
// Where the small sprite beside the banner lies in HUD texture 0.
GLOBAL(0x4D6D3C, ReplaySpriteTexCoords, TexCoordPair);
GLOBAL(0x4D9428, ReplayApFormat, char[]);

// ---- The formats that the versus plates and the HUD widgets share

// The remaining and the initial ammunition of a weapon item.
GLOBAL(0x4D9430, WeaponAmmoFormat, char[]);
GLOBAL(0x4D9438, ExtensionAmountFormat, char[]);

// ---- The HUD preview of the menus

// Not 0 for the first of the preview's two designs. The mission HUD takes its own design from
// the machine's mission entry.
GLOBAL(0x4829F8, HudPreviewDesign, u8);

}  // namespace lifted
