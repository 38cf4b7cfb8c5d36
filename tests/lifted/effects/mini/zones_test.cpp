// The zone flags: a player strictly inside a zone's box and just above its reference object.

#include "lifted/effects/mini/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks two routines that each write a pair of occupancy bytes, zone A first and zone B second,
// from the positions of both players. The fixture plants the box bounds and the heights of the two
// reference objects, and the tests then move players and read the bytes back.
class Zones : public GameTest {
 protected:
  Zones() {
    ObjectPools[0] = pool;
    pool[157]->position->y = 100.0f;  // zone A's reference
    pool[156]->position->y = -50.0f;  // zone B's
    // Zone A: x in (0, 10), z in (-1912, 5); zone B: x in (20, 30), z in (-5, 5).
    PlantFloats(Ptr<void>(0x4D767C), {0, 10, 5, 30, 20, 5, -5});
    // The second update reads its own copy of the bounds. The same values are planted for both, so
    // both must agree on the same positions. The z limit -1912 is not among the planted values.
    PlantFloats(Ptr<void>(0x4D76E0), {0, 10, 5, 30, 20, 5, -5});
  }

  static void Put(i32 player, double x, double y, double z) {
    PlantFloats(PlayerRecords[player]->position, {x, y, z, 1});
  }
  static std::vector<u8> Flags1() { return HostBytes(Ptr<u8>(0x2FEF3A), 2); }

  const Ptr<ObjectRecord> pool = New<ObjectRecord>(160);
};

// The height range is open and runs from the reference to 20 above it. For zone A at 100, heights
// 110 and 119.9 count while 100 and 120 do not; for zone B at -50, height -40 counts and -50 does
// not. The remaining rows put x or z exactly on a bound.
TEST_F(Zones, AZoneIsTakenOnlyStrictlyInsideItsBoxAndItsHeights) {
  struct Case {
    double x, y, z;
    std::vector<u8> flags;
  };
  const Case cases[] = {
      {5, 110, 0, {1, 0}},       {5, 100, 0, {0, 0}},     {5, 120, 0, {0, 0}},
      {5, 119.9, -1911, {1, 0}}, {5, 110, -1912, {0, 0}}, {10, 110, 0, {0, 0}},
      {25, -40, 0, {0, 1}},      {25, -40, -5, {0, 0}},   {20, -40, 0, {0, 0}},
      {25, -50, 0, {0, 0}},      {5, 110, 5, {0, 0}},
  };
  // Both players are tested by each update, so the second one has to be out of the way for the
  // flags to reflect player 0 alone.
  Put(1, 1000, 0, 1000);  // far from both
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
    Put(0, c.x, c.y, c.z);
    UpdateZoneOccupancy1();
    EXPECT_EQ(Flags1(), c.flags);
  }
}

TEST_F(Zones, EitherPlayerSetsAFlagAndEachCallStartsAfresh) {
  Put(0, 25, -40, 0);
  Put(1, 5, 110, 0);
  UpdateZoneOccupancy1();
  EXPECT_EQ(Flags1(), (std::vector<u8>{1, 1}));
  // Height 90 is below zone A's reference at 100, so its flag must drop, while player 0 still
  // holds zone B.
  Put(1, 5, 90, 0);
  UpdateZoneOccupancy1();
  EXPECT_EQ(Flags1(), (std::vector<u8>{0, 1}));
  UpdateZoneOccupancy2();
  EXPECT_EQ(HostBytes(Ptr<u8>(0x2FEC7A), 2), (std::vector<u8>{0, 1}));
  ClearZoneOccupancy1();
  ClearZoneOccupancy2();
  EXPECT_EQ(Flags1(), (std::vector<u8>{0, 0}));
  EXPECT_EQ(HostBytes(Ptr<u8>(0x2FEC7A), 2), (std::vector<u8>{0, 0}));
}

}  // namespace
}  // namespace lifted
