// What the radar shows: a list of blips for each player, and the words that place and colour them.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/render/primitives/records.h"

namespace lifted {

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

}  // namespace lifted
