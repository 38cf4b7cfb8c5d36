// Scores of the machine's place in the mission's area and of the target's facing.

#include "lifted/pilot/behaviour/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class AreaScores : public GameTest {
 public:
  AreaScores() {
    CurrentPilot = pilot;
    CurrentPilotMachine = machine;
    CurrentMission = NewBytes(0x1000).As<MissionHeader>();
    Box(0, 100, 100);
    Box(1, 140, 160);
    const u32 cases[10] = {0x13AC0C, 0x13AC2C, 0x13AC0C, 0x13AC54, 0x13ACB8,
                           0x13AD30, 0x13AC54, 0x13AC84, 0x13ACF4, 0x13AD6C};
    for (i32 i = 0; i < 10; ++i) AreaEdgeCaseTable[i] = cases[i];
  }
  void Box(i32 i, double half_x, double half_z) {
    CurrentMission->area_boxes[i]->upper->Set(GuestFloat(half_x), 0.0f, GuestFloat(half_z));
    CurrentMission->area_boxes[i]->lower->Set(GuestFloat(-half_x), 0.0f, GuestFloat(-half_z));
  }
  float ScoreAt(double x, double z) {
    machine->position->Set(GuestFloat(x), 7.0f, GuestFloat(z));
    return HostFloat(ScoreAreaEdge());
  }
  const Ptr<AiPilotRecord> pilot = &AiPilotRecords[0];
  const Ptr<MachineRecord> machine = &PlayerRecords[1];
};

TEST_F(AreaScores, TheScoreRisesFromTheInnerEdgeToTwiceAtTheOuterOnTheAxisFarthestOut) {
  struct Case {
    double x, z;
    float score;
  };
  for (const Case& c :
       {Case{0, 0, 0}, Case{-100, 0, 0}, Case{-120, 0, 1}, Case{-140, 0, 2}, Case{-500, 0, 2},
        Case{110, 0, 0.5f}, Case{0, -130, 1}, Case{0, 145, 1.5f}, Case{-120, -110, 1},
        Case{-110, -130, 1}, Case{130, 110, 1.5f}, Case{-120, 130, 1}}) {
    EXPECT_FLOAT_EQ(ScoreAt(c.x, c.z), c.score) << c.x << ", " << c.z;
  }
  // Equal excursions take z: 10 past both inner edges, where z's ramp is the longer.
  EXPECT_FLOAT_EQ(ScoreAt(110, 110), 1.0f / 3);
  EXPECT_FLOAT_EQ(ScoreAt(-110, -110), 1.0f / 3);
}

TEST_F(AreaScores, InStateSixteenTheBoxesShrinkAndCrossedCornersScoreNothing) {
  machine->state = 16;
  EXPECT_FLOAT_EQ(ScoreAt(-80, 0), 0.5f);  // 10 past the shrunk inner edge, of 40
  // Narrower than twice the shrink, both x edges are passed at once: code 11, which scores nothing.
  Box(0, 20, 100);
  EXPECT_EQ(ScoreAt(0, 200), 0.0f);
  machine->state = 0;
  AreaEdgeCaseTable[9] = 0x13AC2C;
  Box(0, 100, 100);
  EXPECT_FLOAT_EQ(ScoreAt(120, 120), 1.0f);  // the table decides the case
  EXPECT_EQ(ScoreAt(0, 0), 0.0f);
  // Outcodes beyond the table give nothing.
  Box(0, -10, -10);
  EXPECT_EQ(ScoreAt(0, 0), 0.0f);
}

TEST_F(AreaScores, TheOutcodeWithoutMarginIsTheOneWithMarginNothing) {
  const Ptr<AreaBox> box = &CurrentMission->area_boxes[0];
  const Ptr<Vec4> point = New<Vec4>();
  for (const auto& [x, z] : std::vector<std::pair<double, double>>{
           {0, 0}, {-100, 100}, {-101, 0}, {101, 0}, {0, -101}, {0, 101}, {-101, 101}}) {
    point->Set(GuestFloat(x), 0.0f, GuestFloat(z));
    EXPECT_EQ(BoxOutcodeXZNoMargin(point, box), BoxOutcodeXZ(point, box, 0.0f)) << x << z;
  }
}

TEST_F(AreaScores, TheFacingScoresScaleATraitByTheBearingFromTheTarget) {
  FacingLimitA = 1.0f;
  FacingLimitANegative = 0.5f;
  FacingLimitB = 2.0f;
  FacingLimitBNegative = 4.0f;
  PlantFloats(pilot->traits, {0.5, 0.75, 2.0, 0});
  struct Case {
    double bearing;
    float a, b;
  };
  for (const Case& c : {Case{0, 0.75f, 2.0f}, Case{0.5, 0.375f, 1.5f}, Case{-0.5, 0.0f, 1.75f},
                        Case{1.5, -0.375f, 0.5f}}) {
    pilot->own_bearing = GuestFloat(c.bearing);
    EXPECT_EQ(HostFloat(ScoreTargetFacingA()), c.a) << c.bearing;
    EXPECT_EQ(HostFloat(ScoreTargetFacingB()), c.b) << c.bearing;
  }
  pilot->traits[1] = 0.5f;  // equal: the first
  pilot->own_bearing = 0.0f;
  EXPECT_EQ(HostFloat(ScoreTargetFacingA()), 0.5f);
}

}  // namespace
}  // namespace lifted
