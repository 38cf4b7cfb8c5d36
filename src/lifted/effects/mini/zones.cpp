// Two pairs of zones whose flags tell whether a player stands just above the zone's reference
// object, within its box.
#include "lifted/effects/mini/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"

namespace lifted {

namespace {

// Zone A: lower x, upper x, upper z; zone B: upper x, lower x, upper z, lower z.
struct ZoneBoundWords : Record {
  SIZE(28);
  FIELD(0x00, words, F32[7]);
};
GLOBAL(0x4D767C, ZoneBounds1, ZoneBoundWords);
GLOBAL(0x4D76E0, ZoneBounds2, ZoneBoundWords);
GLOBAL(0x2FEF3A, ZoneOccupancyFlags1, u8[2]);  // zones A and B
GLOBAL(0x2FEC7A, ZoneOccupancyFlags2, u8[2]);

constexpr F32 kZoneALowerZ = -1912.0f;
constexpr F32 kHeightAbove = 20.0f;   // exclusive, as is 0
constexpr i32 kZoneAReference = 157;  // of pool 0
constexpr i32 kZoneBReference = 156;

struct Box {
  F32 lower_x, upper_x, lower_z, upper_z;
};

bool Inside(const Box& box, F32 x, F32 z) {
  return x > box.lower_x && x < box.upper_x && z > box.lower_z && z < box.upper_z;
}

// Player 0 stores the flag and player 1 ORs it in; either way it is 1.
void TestPlayer(Ptr<u8> flag, i32 player, const Box& box, F32 x, F32 y, F32 z, i32 reference) {
  if (!Inside(box, x, z)) return;
  const F32 dy = y - ObjectPools[0][reference]->position->y;
  if (!(dy > 0.0f && dy < kHeightAbove)) return;
  if (player == 0) {
    *flag = 1;
  } else {
    *flag = static_cast<u8>(*flag | 1);
  }
}

void UpdateZones(Ptr<u8> flags, Ptr<ZoneBoundWords> bounds) {
  const F32 x[2] = {PlayerRecords[0]->position->x, PlayerRecords[1]->position->x};
  const F32 y[2] = {PlayerRecords[0]->position->y, PlayerRecords[1]->position->y};
  const F32 z[2] = {PlayerRecords[0]->position->z, PlayerRecords[1]->position->z};
  F32 w[7] = {};
  for (i32 k = 0; k < 7; ++k) w[k] = bounds->words[k];
  const Box zone_a = {w[0], w[1], kZoneALowerZ, w[2]};
  const Box zone_b = {w[4], w[3], w[6], w[5]};
  flags[0] = 0;
  for (i32 p = 0; p < 2; ++p) TestPlayer(flags + 0, p, zone_a, x[p], y[p], z[p], kZoneAReference);
  flags[1] = 0;
  for (i32 p = 0; p < 2; ++p) TestPlayer(flags + 1, p, zone_b, x[p], y[p], z[p], kZoneBReference);
}

}  // namespace

void ClearZoneOccupancy1::Body() {
  ZoneOccupancyFlags1[1] = 0;
  ZoneOccupancyFlags1[0] = 0;
}

void UpdateZoneOccupancy1::Body() { UpdateZones(ZoneOccupancyFlags1, ZoneBounds1); }

void ClearZoneOccupancy2::Body() {
  ZoneOccupancyFlags2[1] = 0;
  ZoneOccupancyFlags2[0] = 0;
}

void UpdateZoneOccupancy2::Body() { UpdateZones(ZoneOccupancyFlags2, ZoneBounds2); }

}  // namespace lifted
