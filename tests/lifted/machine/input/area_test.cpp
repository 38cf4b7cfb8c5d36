// Where a point lies against the mission's two boxes.

#include "lifted/machine/input/records.h"
#include "lifted/machine/input/routines.h"
#include "lifted/records/mission.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks ClassifyAreaPosition, which answers 0 or 1 for the first box that holds the point and 2
// when neither does, and PointInBox on a single box.
class Area : public GameTest {};

TEST_F(Area, APointIsClassedByTheFirstBoxThatHoldsItBoundsIncluded) {
  const Ptr<MissionHeader> mission = NewBytes(0x200).As<MissionHeader>();
  CurrentMission = mission;
  // A box is its upper corner followed by its lower corner, four floats each.
  PlantFloats(&mission->area_boxes[0], {10, 10, 10, 0, 0, 0, 0, 0});
  PlantFloats(&mission->area_boxes[1], {20, 20, 20, 0, 5, 5, 5, 0});
  struct Case {
    double x, y, z;
    i32 area;
  };
  // The point (5, 4.99, 15) is too deep in z for box 0 and just under the lower y of box 1, so it
  // gets 2.
  for (const Case c : {Case{5, 5, 5, 0},
                       {10, 0, 10, 0},
                       {15, 5, 5, 1},
                       {20, 20, 20, 1},
                       {5, 4.99, 15, 2},
                       {21, 6, 6, 2},
                       {6, 6, 20.5, 2}}) {
    EXPECT_EQ(ClassifyAreaPosition(NewVector(c.x, c.y, c.z)), c.area) << c.x << " " << c.y;
  }
}

TEST_F(Area, ABoxTurnedInsideOutHoldsNothing) {
  const Ptr<AreaBox> box = New<AreaBox>();
  PlantFloats(box, {0, 10, 10, 0, 5, 0, 0, 0});  // x from 5 up to 0
  // No x is both at least 5 and at most 0, so even the bound 5 itself fails.
  EXPECT_EQ(PointInBox(NewVector(3, 5, 5), box), 0);
  EXPECT_EQ(PointInBox(NewVector(5, 5, 5), box), 0);
}

}  // namespace
}  // namespace lifted
