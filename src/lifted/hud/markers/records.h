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
  FIELD(0x02, always_shown, i8);  // on the map overlay: 0 only while the labels' second bit is set
  FIELD(0x04, object, Ptr<ObjectRecord>);  // followed when not null
  FIELD(0x08, range, F32);                 // the largest squared distance from the camera
  FIELD(0x10, position, Vec4);             // when it follows no object
};
GLOBAL(0x45A6C0, WorldMarkerTable, WorldMarker[]);
GLOBAL(0x4D96C4, WorldMarkerCount, i32);
// A range not above this leaves the marker shown at any distance.
GLOBAL(0x4D6D4C, MarkerRangeFloor, F32);

// ---- The radar

// What the radar shows of one thing near the player, with its offset in the player's radar frame.
struct RadarBlipEntry : Record {
  SIZE(0x30);
  FIELD(0x00, position, Vec4);  // in the world
  FIELD(0x10, kind, i32);      // 0 for the first icon; the collector writes 2 for a machine, else 1
  FIELD(0x14, distance, F32);  // over the ground plane
  FIELD(0x20, offset, Vec4);   // x sideways, y height, z ahead
};
inline constexpr i32 kRadarBlipCapacity = 128;
struct RadarBlipList : Record {
  SIZE(0x1800);
  FIELD(0x0, entries, RadarBlipEntry[kRadarBlipCapacity]);
};
GLOBAL(0x1C14EA0, RadarBlipCounts, i32[]);  // by player
GLOBAL(0x1C14F30, RadarBlipLists, RadarBlipList[]);
// The heading's reduction to one turn before the offsets are turned into the radar frame.
GLOBAL(0x4D6CF0, RadarBlipAngleOffset, F32);
GLOBAL(0x4D6CF4, RadarBlipAnglePeriod, F32);

// A blip's colour goes from the level colour to the down or up colour as its height grows.
GLOBAL(0x43F400, RadarBlipColorDown, Vec4);
GLOBAL(0x43F410, RadarBlipColorUp, Vec4);
GLOBAL(0x43F420, RadarBlipColorLevel, Vec4);
// Where the icons lie in HUD texture 0: the first by three words, the other by its corners.
GLOBAL(0x4D6CF8, RadarBlipIconA, F32[3]);
GLOBAL(0x4D6D04, RadarBlipIconB, TexCoordPair);
// The heading's reduction to one turn before the area bounds are turned into the radar frame.
GLOBAL(0x4D6D14, RadarAngleOffset, F32);
GLOBAL(0x4D6D18, RadarAnglePeriod, F32);
GLOBAL(0x4D6D1C, RadarLineBias, F32);  // added to the bounds' scaled ends before truncation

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

// ---- The versus plates

// Where the versus AP readout's marker lies in HUD texture 0.
GLOBAL(0x4D6D20, ApMarkerTexCoords, TexCoordPair);
// The heat that fills the versus heat gauge.
GLOBAL(0x4D6D30, VsHeatGaugeFull, F32);
// Where the area lamp's search for the nearest side begins.
GLOBAL(0x4D6D34, AreaWarnDistanceStart, F32);

// Added to each player's share before it is shown.
GLOBAL(0x4D6D38, VsShareOffset, F32);

// The remaining and the initial ammunition of a weapon item.
GLOBAL(0x4D9430, WeaponAmmoFormat, char[]);
GLOBAL(0x4D9438, ExtensionAmountFormat, char[]);

// ---- The HUD preview of the menus

// Not 0 for the first of the preview's two designs. The mission HUD takes its own design from
// the machine's mission entry.
GLOBAL(0x4829F8, HudPreviewDesign, u8);

}  // namespace lifted
