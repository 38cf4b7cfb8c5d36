// Moving groups: the steps of the groups that move, and the area each object takes from the
// nearest anchor after the moves.

#include "lifted/effects/mini/routines.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Sets up groups of moving objects and the anchors that give them an area. UpdateMovingGroups
// first moves the members of each group whose state allows it, then gives them the area of the
// nearest anchor. Pool 0 holds the anchors and pool 1 the movers; the group table names movers by
// index.
class MovingGroups : public GameTest {
 protected:
  MovingGroups() {
    ObjectPools[0] = anchors;
    ObjectPools[1] = movers;
    const Ptr<MissionHeader> mission = NewBytes(0x100).As<MissionHeader>();
    mission->object_counts[0] = 5;
    WorkPool = NewBytes(0x80).As<WorkPoolRecord>();
    WorkPool.Load()->mission = mission;
    // Codes 101 and 103 make an object an anchor and 50 does not.
    const i32 codes[5] = {101, 0, 101, 50, 103};  // object 0 is never looked at
    for (i32 k = 0; k < 5; ++k) {
      const Ptr<ObjectInfoRecord> info = setups.As<ObjectInfoRecord>(0x80 * k);
      info->id = codes[k];
      anchors[k]->info = info;
      // The area equals the anchor's index, so a mover's area tells which anchor was chosen.
      anchors[k]->area = static_cast<u8>(k);
    }
    PlantFloats(anchors[1]->position, {0, 0, 0, 1});
    PlantFloats(anchors[2]->position, {100, 0, 0, 1});
    PlantFloats(anchors[3]->position, {50, 0, 0, 1});   // no anchor
    PlantFloats(anchors[4]->position, {100, 0, 0, 1});  // as near as 2: 2 stays
    // Ten groups of 13 signed bytes, where -1 is an empty place. Entry 1 stays empty between
    // movers 10 and 11, so a gap must not end the group.
    for (i32 i = 0; i < 130; ++i) Ptr<i8>(0x4CA0E0)[i] = -1;
    Ptr<i8>(0x4CA0E0)[0] = 10;
    Ptr<i8>(0x4CA0E0)[2] = 11;
    Ptr<i8>(0x4CA0E0)[12] = 12;      // the last entry: never moved
    Ptr<i8>(0x4CA0E0)[13] = 13;      // group 1, which does not move
    Ptr<i8>(0x4CA0E0)[13 * 9] = 14;  // group 9
    // No anchor has area 77, so it marks a mover that was never given one.
    for (i32 i = 10; i <= 14; ++i) movers[i]->area = 77;
    PlantFloats(movers[10]->position, {90, 0, -0.5, 1});
    PlantFloats(movers[11]->position, {10, 0, -0.5, 1});
    PlantFloats(movers[12]->position, {99, 0, 0, 1});
    PlantFloats(movers[14]->position, {100, 0, -0.5, 1});
  }

  const Ptr<ObjectRecord> anchors = New<ObjectRecord>(5);
  const Ptr<ObjectRecord> movers = New<ObjectRecord>(20);
  const Ptr<void> setups = NewBytes(0x80 * 5);
};

TEST_F(MovingGroups, TheMovingGroupsStepAndThenTakeTheAreaOfTheNearestAnchor) {
  // The step is really applied, because the area is measured from the new position.
  const auto& moves = Stub(MoveObject, [](Ptr<ObjectRecord> object, Ptr<Vec4> step) {
    object->position->z = object->position->z + step->z;
    return 0;
  });
  // Only state 2 moves a group: groups 0 and 9 have it, while group 1 with state 1 stays put.
  Ptr<u8>(0x2FEC30)[0] = 2;
  Ptr<u8>(0x2FEC30)[1] = 1;
  Ptr<u8>(0x2FEC30)[9] = 2;
  Ptr<u8>(0x2FEC4E)[0] = 50;
  UpdateMovingGroups();
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(std::get<0>(moves[0]), movers + 10);
  EXPECT_EQ(std::get<0>(moves[1]), movers + 11);
  EXPECT_EQ(std::get<0>(moves[2]), movers + 14);
  EXPECT_THAT(HostFloats(std::get<1>(moves[0])), ElementsAre(0, 0, 0.5, 1));
  EXPECT_EQ(movers[10]->area, 2);
  EXPECT_EQ(movers[11]->area, 1);  // measured after its move
  // Mover 12 sits in its group's last place, which gets no step but still takes an area.
  EXPECT_EQ(movers[12]->area, 2);
  EXPECT_EQ(movers[13]->area, 77);
  EXPECT_EQ(movers[14]->area, 2);
}

// Groups 8 and 9 keep their state of 2.
TEST_F(MovingGroups, TheClearStopsTheFirstEightGroupsOnly) {
  for (i32 g = 0; g < 10; ++g) Ptr<u8>(0x2FEC30)[g] = 2;
  ClearMovingGroupStates();
  EXPECT_EQ(HostBytes(Ptr<u8>(0x2FEC30), 10), (std::vector<u8>{0, 0, 0, 0, 0, 0, 0, 0, 2, 2}));
}

}  // namespace
}  // namespace lifted
