// Keeping an entity inside the mission's area, its own box and its anchor's range.
#include <cmath>

#include "lifted/mission/behaviour/routines.h"
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/steps/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/mission.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Bit 1 means below the lowest x, 2 above the highest x, 4 below the lowest z and 8 above the
// highest z. A corner adds two of them: (-2, 3) gives 1 + 8 = 9. A point on an edge is inside, and
// the height of 99 has no influence. Both routines must agree on each point.
TEST_F(GameTest, ARegionCodeHasABitForEachEdgeThePointLiesBeyond) {
  struct Case {
    double x, z;
    i32 code;
  } cases[] = {{0, 0, 0},  {-1, 0, 0},  {1, 2, 0},  {-1.5, 0, 1}, {1.5, 0, 2},
               {0, -1, 4}, {0, 2.5, 8}, {-2, 3, 9}, {2, -2, 6}};
  const Ptr<AreaBox> box = New<AreaBox>();
  box->upper->Set(1.0f, 0.0f, 2.0f);
  box->lower->Set(-1.0f, 0.0f, -0.5f);
  for (const Case& c : cases) {
    const Ptr<Vec4> point = NewVector(c.x, 99, c.z);
    EXPECT_EQ(PointRegionCode(point, -1.0f, 1.0f, -0.5f, 2.0f), c.code) << c.x << ", " << c.z;
    EXPECT_EQ(PointRegionCodeInBox(point, box), c.code) << c.x << ", " << c.z;
  }
}

// The ramp rises from 0 at c - |w| to 1 at c + |w|, so w is half the width and its sign doesn't
// matter. For c = -150 and w = 50 it runs from -200 to -100 and gives 0.5 at -150.
double Rise(F32 x, F32 c, F32 w) {
  const double half = std::abs(HostFloat(w)), low = HostFloat(c) - half;
  if (HostFloat(x) > HostFloat(c) + half) return 1;
  if (HostFloat(x) < low) return 0;
  return (HostFloat(x) - low) / (2 * half);
}

// The inner box reaches 100 on both axes, while the outer bounds reach 200 on x and 300 on z, so
// the ramp of each axis has its own centre and width. The scoring branches through AreaEdgeCases,
// indexed by region code - 1. The zero words belong to codes 3 and 7, which would need a point on
// both sides of the box at once.
struct AreaKeeping : GameTest {
  AreaKeeping() {
    entity->object = object;
    CurrentMission = mission;
    mission->area_boxes[0]->upper->Set(100.0f, -10.0f, 100.0f);
    mission->area_boxes[0]->lower->Set(-100.0f, 10.0f, -100.0f);
    mission->bounds_max->Set(200.0f, 0.0f, 300.0f);
    mission->bounds_min->Set(-200.0f, 0.0f, -300.0f);
    const u32 words[10] = {0x17A624, 0x17A644, 0,        0x17A664, 0x17A6C4,
                           0x17A72C, 0,        0x17A694, 0x17A6F8, 0x17A760};
    for (i32 i = 0; i < 10; ++i) AreaEdgeCases[i] = words[i];
    // The ramps as the pilot's code defines them.
    falloffs =
        &Stub(LinearFalloff, [](F32 x, F32 c, F32 w) { return GuestFloat(1 - Rise(x, c, w)); });
    rises = &Stub(RisingRamp, [](F32 x, F32 c, F32 w) { return GuestFloat(Rise(x, c, w)); });
  }
  F32 Score(double x, double z) {
    object->position->Set(GuestFloat(x), 0.0f, GuestFloat(z));
    return ScoreMissionAreaEdge(entity, situation);
  }
  const Ptr<EntityRecord> entity = New<EntityRecord>();
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  const Ptr<EntitySituation> situation = New<EntitySituation>();
  const Ptr<MissionHeader> mission = NewBytes(0x200).As<MissionHeader>();
  const Calls<F32, F32, F32>* falloffs;
  const Calls<F32, F32, F32>* rises;
};

// The score is twice a ramp centred midway between the inner and outer edge, with half the gap as
// its width. At z = -150 the centre is -200 and the width 100, so the falloff is 0.25 and the
// score 0.5. Beyond the outer bounds it stays at 2.
TEST_F(AreaKeeping, TheEdgeScoreRampsFromTheInnerBoxToTheOuterBounds) {
  EXPECT_EQ(HostFloat(Score(0, 0)), 0.0f);
  EXPECT_THAT(*falloffs, IsEmpty());
  EXPECT_THAT(*rises, IsEmpty());
  EXPECT_EQ(HostFloat(Score(-150, 0)), 1.0f);
  EXPECT_THAT(*falloffs, ElementsAre(std::tuple(F32(-150.0f), F32(-150.0f), F32(50.0f))));
  EXPECT_EQ(HostFloat(Score(150, 0)), 1.0f);
  EXPECT_EQ(HostFloat(Score(0, 200)), 1.0f);
  EXPECT_EQ(HostFloat(Score(0, -150)), 0.5f);
  EXPECT_EQ(HostFloat(Score(-250, 0)), 2.0f);
  EXPECT_EQ(HostFloat(Score(0, 100)), 0.0f);  // on the edge: inside
}

// In a corner one axis alone decides. At (-130, -110) the point is 30 beyond the box on x but 10
// on z, so the x ramp with centre -150 is used. Low sides call LinearFalloff and high sides
// RisingRamp, and the centre, 150 or 200, tells which axis was taken.
TEST_F(AreaKeeping, ACornerFollowsTheAxisFartherOutAndZOnATie) {
  Score(-110, -110);  // a tie: z below
  EXPECT_THAT(*falloffs, ElementsAre(std::tuple(F32(-110.0f), F32(-200.0f), F32(100.0f))));
  Score(-130, -110);  // farther out on x
  EXPECT_EQ(std::get<1>(falloffs->back()), F32(-150.0f));
  Score(130, 110);
  EXPECT_EQ(std::get<1>(rises->back()), F32(150.0f));
  Score(110, 130);
  EXPECT_EQ(std::get<1>(rises->back()), F32(200.0f));
  Score(-130, 110);
  EXPECT_EQ(std::get<1>(falloffs->back()), F32(-150.0f));
  Score(110, -130);
  EXPECT_EQ(std::get<1>(falloffs->back()), F32(-200.0f));
}

TEST_F(AreaKeeping, AnUnknownCaseWordStopsTheRunAndAWordOutsideIsAJump) {
  // Region code 1, left of the box, uses entry 0. This word lies among the routine's own case
  // addresses but is none of them, so the run stops with a message instead of continuing somewhere
  // arbitrary.
  AreaEdgeCases[0] = 0x17A630;
  EXPECT_NE(StopTextOf([&] { Score(-150, 0); }), "");
  constexpr Fn<F32(Ptr<EntityRecord>, Ptr<EntitySituation>)> kElsewhere{0x1FF500};
  const auto& elsewhere =
      Stub(kElsewhere, [](Ptr<EntityRecord>, Ptr<EntitySituation>) { return F32(7.0f); });
  // An address outside the routine is treated as a call with the same two arguments, and its
  // result of 7 is returned unscaled.
  AreaEdgeCases[0] = kElsewhere.pc;
  EXPECT_EQ(HostFloat(Score(-150, 0)), 7.0f);
  EXPECT_THAT(elsewhere, ElementsAre(std::tuple(entity, situation)));
}

TEST_F(AreaKeeping, TheReturnsTurnTowardTheMiddlesOfTheirBoxes) {
  const auto& classified = Stub(ClassifyTargetOffset);
  const auto& modes = Stub(StepRequestMode);
  std::vector<std::vector<float>> points;
  Stub(TurnTowardPointXZ, [&](Ptr<EntityRecord>, Ptr<Vec4> point, F32 radius) {
    EXPECT_EQ(radius, F32(10.0f));
    // HostFloats fetches only x and y here, and z is appended separately, so each recorded point
    // still has its three coordinates in order.
    points.push_back(HostFloats(point, 2));
    points.back().push_back(HostFloat(point->z));
  });
  // With the upper z lowered to 40 the box is no longer centred on the origin: its middle is (40 -
  // 100) / 2 = -30. The own box gives (10 + 0) / 2 = 5 and (-4 - 8) / 2 = -6.
  mission->area_boxes[0]->upper->Set(100.0f, -10.0f, 40.0f);
  StepReturnToMissionArea(entity, situation);
  entity->area_max_x = 10.0f, entity->area_min_x = 0.0f;
  entity->area_max_z = -4.0f, entity->area_min_z = -8.0f;
  StepReturnToOwnBox(entity, situation);
  EXPECT_EQ(points.at(0), (std::vector<float>{0, 0, -30}));
  EXPECT_EQ(points.at(1)[0], 5.0f);
  EXPECT_EQ(points.at(1)[2], -6.0f);
  EXPECT_EQ(classified.size(), 2u);
  EXPECT_EQ(modes.size(), 2u);

  // Outside the own box by a unit on any side, and on its edge.
  for (const auto& [x, z, score] : std::vector<std::tuple<float, float, float>>{
           {5, -6, 0}, {10, -4, 0}, {11, -6, 2}, {-1, -6, 2}, {5, -3, 2}, {5, -9, 2}}) {
    // Unlike the mission area's score this one has no ramp: it is 0 inside and on the edge, and 2
    // as soon as any side is passed.
    object->position->Set(GuestFloat(x), 0.0f, GuestFloat(z));
    EXPECT_EQ(HostFloat(ScoreOutsideOwnBox(entity, situation)), score) << x << ", " << z;
  }
}

// For a range of 100 the ramp covers 75 to 100, so 87.5 gives 12.5 / 25 = 0.5, and it stays at 1
// beyond the range.
TEST_F(AreaKeeping, TheAnchorScoreRisesOverTheLastQuarterOfTheRange) {
  entity->range_limit = 100.0f;
  for (const auto& [distance, score] :
       std::vector<std::pair<float, float>>{{50, 0}, {75, 0}, {87.5, 0.5}, {100, 1}, {300, 1}}) {
    situation->anchor_distance = GuestFloat(distance);
    EXPECT_EQ(HostFloat(ScoreAnchorDistance(entity, situation)), score) << distance;
  }
  // A range of 0 leaves a ramp without width. The result must still be 1 and not the outcome of a
  // division by zero.
  entity->range_limit = 0.0f;
  situation->anchor_distance = 5.0f;
  EXPECT_EQ(HostFloat(ScoreAnchorDistance(entity, situation)), 1.0f);
}

}  // namespace
}  // namespace lifted
