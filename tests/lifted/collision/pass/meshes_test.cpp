// Segments through the meshes of the first pool's objects: the clip of a movement and the cast.

#include "lifted/collision/pass/routines.h"
#include "lifted/records/mission.h"
#include "support/game/game_test.h"
#include "walls.h"

namespace lifted {
namespace {

struct Meshes : GameTest {
  Meshes() {
    PlantFloats(Ptr<void>(0x4D72F8), {-0.001, 0.001, -0.001, 0.001});  // both parallel bands
    PlantFloats(Ptr<void>(0x4D9504), {0, 0});                          // both lower bounds
    PlantFloats(Ptr<void>(0x4D72EC), {1e30, -1e30, 0});                // the bounds' start
    CurrentMission = NewBytes(0x10).As<MissionHeader>();
    ObjectPools[0] = New<ObjectRecord>(4);
  }

  Ptr<ObjectRecord> Wall(double x) {
    const i32 index = CurrentMission->object_counts[0];
    CurrentMission->object_counts[0] = static_cast<u16>(index + 1);
    const Ptr<ObjectRecord> wall = ObjectPools[0].Load() + index;
    BuildWall(*this, wall, x, 0x21, 0x0107);
    return wall;
  }

  const Ptr<Vec4> start = NewVector(0, 3, -2, 7), direction = NewVector(1, 0, 0, 0);
  const Ptr<Vec4> end = NewVector(-1, -1, -1, -1);
  const Ptr<SegmentSweepWork> work = SweepWork();
};

TEST_F(Meshes, TheClipStopsAtTheFirstWallCrossedInPoolOrderEvenIfALaterOneIsNearer) {
  Wall(2)->flags = ObjectRecord::kHiddenByArea;  // left out of the sweeps
  Wall(10);
  Wall(5);
  EXPECT_EQ(ClipSegmentToObjectMeshes(start, direction, end, GuestFloat(20)), 1);
  EXPECT_THAT(HostFloats(end), ElementsAre(10, 3, -2, 7));
  EXPECT_EQ(HostFloat(work->length), 10);
  // The work area keeps the last crossing tested, the nearer wall's.
  EXPECT_EQ(HostFloat(work->distance), 5);
  EXPECT_THAT(HostFloats(work->candidate, 3), ElementsAre(5, 3, -2));
  // Short of every wall, the whole movement.
  EXPECT_EQ(ClipSegmentToObjectMeshes(start, direction, end, GuestFloat(4)), 0);
  EXPECT_THAT(HostFloats(end), ElementsAre(4, 3, -2, 7));
}

TEST_F(Meshes, TheCastReportsTheFirstWallCrossedInPoolOrder) {
  EXPECT_EQ(CastSegmentAgainstObjectMeshes(start, direction, GuestFloat(20)), 0);
  EXPECT_THAT(HostFloats(work->start), ElementsAre(0, 3, -2, 7));
  Wall(10)->flags = ObjectRecord::kSwitchedOff;
  Wall(12);
  Wall(5);
  EXPECT_EQ(CastSegmentAgainstObjectMeshes(start, direction, GuestFloat(20)), 1);
  EXPECT_EQ(HostFloat(work->distance), 12);
  EXPECT_EQ(HostFloat(work->length), 12);
  EXPECT_THAT(HostFloats(work->candidate, 3), ElementsAre(12, 3, -2));
  // Above the walls, and then short of them.
  PlantFloats(start, {0, 10.5, -2, 7});
  EXPECT_EQ(CastSegmentAgainstObjectMeshes(start, direction, GuestFloat(20)), 0);
  PlantFloats(start, {0, 3, -2, 7});
  EXPECT_EQ(CastSegmentAgainstObjectMeshes(start, direction, GuestFloat(4.5)), 0);
  EXPECT_EQ(HostFloat(work->length), 4.5);
}

}  // namespace
}  // namespace lifted
