// The flying kind's think routine and the score and steering routines of its actions.
#include "entity_fixture.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

// Supplies a situation block and plain values for the steering and scoring constants. The right
// and left constants differ in the scores, so a mix-up of the sides would change a result.
struct FlightThinking : EntityFixture {
  FlightThinking() {
    situation = NewBytes(0xC0).As<EntitySituation>();
    SteerBearingUpper = GuestFloat(0.1);
    SteerBearingLower = GuestFloat(-0.1);
    BearingScoreRight = GuestFloat(2.0);
    BearingScoreLeft = GuestFloat(4.0);
    OffsetBearingRight = GuestFloat(1.0);
    OffsetBearingLeft = GuestFloat(1.0);
    OffsetBearingUpper = GuestFloat(0.2);
    OffsetBearingLower = GuestFloat(-0.2);
    // A hit costs a thousandth of the score for each unit of distance, so one at 200 scores about
    // 0.8.
    ObstacleScorePerUnit = GuestFloat(0.001);
  }
  const Ptr<EntityRecord> entity = Entity(0);
  Ptr<EntitySituation> situation;
};

// The 0x20 set beforehand is kept, the stubbed fire request adds 0x8000 and the routine itself
// adds 0x10, which makes 0x8030.
TEST_F(FlightThinking, TheThinkRoutineChoosesAmongItsThreeActionsAndAlwaysMovesAhead) {
  StubPending();
  const auto& situations = Stub(BuildEntitySituation);
  const auto& choices = Stub(ChooseObjectAction);
  const auto& weapons = Stub(SelectEntityWeapon);
  // The stub returns 0 but sets a bit, so the result checked below has to come from the entity's
  // requests and not from this return value.
  Stub(RequestObjectFire, [](Ptr<EntityRecord> e, Ptr<ObjectRecord>, Ptr<EntitySituation>) {
    e->requests = e->requests | 0x8000;
    return 0;
  });
  Stub(RequestVerticalMove);
  entity->chosen_target = Object(1);
  entity->requests = 0x20;
  EXPECT_EQ(FlightThink(entity, Object(0)), 0x8030u);
  EXPECT_EQ(entity->requests, 0x8030);
  EXPECT_THAT(StubCallNames(),
              ElementsAre("BuildEntitySituation", "ChooseObjectAction", "SelectEntityWeapon",
                          "RequestObjectFire", "RequestVerticalMove"));
  // The block belongs to the think routine, so its address is taken from the first call and then
  // used to show that the later calls get the same one.
  const Ptr<EntitySituation> block = std::get<1>(situations[0]);
  EXPECT_THAT(situations, ElementsAre(FieldsAre(entity, block, Object(1))));
  EXPECT_EQ(std::get<1>(choices[0]).address, 0x44EBA0u);
  EXPECT_EQ(std::get<2>(choices[0]), 3);
  EXPECT_EQ(std::get<3>(choices[0]), block);
  EXPECT_THAT(weapons, ElementsAre(FieldsAre(entity, Spawn(0), block)));
}

// A bearing past 0.1 sets 0x20 and one past -0.1 sets 0x80; above the band 0x100 is set and below
// it 0x200. The limits themselves ask for nothing, and neither does a situation without a target.
TEST_F(FlightThinking, SteeringTowardTheTargetTurnsAndKeepsAHeightBandBelowIt) {
  situation->height_above_target = GuestFloat(5.0);
  Object(1)->position->y = GuestFloat(100.0);  // the band is 75 to 95
  struct Case {
    bool target;
    double bearing, y;
    u16 requests;
  };
  for (const Case& c :
       {Case{false, 1.0, 0.0, 0}, Case{true, 0.2, 96.0, 0x120}, Case{true, 0.1, 95.0, 0},
        Case{true, -0.1, 75.0, 0}, Case{true, -0.2, 74.0, 0x280}}) {
    situation->target = c.target ? Object(1) : Ptr<ObjectRecord>(nullptr);
    situation->yaw_error = GuestFloat(c.bearing);
    Object(0)->position->y = GuestFloat(c.y);
    entity->requests = 0;
    SteerTowardTarget(entity, situation);
    EXPECT_EQ(entity->requests, c.requests) << c.bearing << " " << c.y;
  }
}

TEST_F(FlightThinking, SteeringAtAnOffsetBearingKeepsTheAnchorsHeight) {
  entity->reference_point->y = GuestFloat(50.0);  // the band is 40 to 60
  struct Case {
    double bearing, y;
    u16 requests;
  };
  // A bearing of 0 is shifted by the left offset: 0 + 1 > 0.2.
  for (const Case& c : {Case{0.0, 50.0, 0x20}, Case{1.1, 60.0, 0}, Case{1.3, 61.0, 0x120},
                        Case{-1.3, 39.0, 0x280}, Case{-0.9, 40.0, 0}}) {
    situation->yaw_error = GuestFloat(c.bearing);
    Object(0)->position->y = GuestFloat(c.y);
    // The bit set beforehand shows that the steering adds to the requests and does not replace
    // them.
    entity->requests = 0x1;
    SteerOffsetBearing(entity, situation);
    EXPECT_EQ(entity->requests, c.requests | 0x1) << c.bearing << " " << c.y;
  }
}

// The distance score is 300 / 600. The bearing's size is divided by 2.0 on the positive side and
// by 4.0 on the negative, so both scores are at least 0.
TEST_F(FlightThinking, TheScoresDivideTheDistanceAndTheBearingOnEachSide) {
  situation->distance_across = GuestFloat(300.0);
  entity->range_limit = GuestFloat(600.0);
  EXPECT_EQ(ScoreTargetDistance(entity, situation), GuestFloat(0.5));
  entity->range_limit = GuestFloat(0.0);
  // Guest division by zero gives the largest float and not infinity.
  EXPECT_EQ(ScoreTargetDistance(entity, situation), F32::FromBits(0x7F7FFFFF));
  for (const auto& [bearing, score] :
       {std::pair{0.0, 0.0}, std::pair{1.0, 0.5}, std::pair{-1.0, 0.25}}) {
    situation->yaw_error = GuestFloat(bearing);
    EXPECT_EQ(ScoreTargetBearing(entity, situation), GuestFloat(score)) << bearing;
  }
}

// Replaces the ray casts with answers from right and left, so a test sets how far each side is
// free without building any geometry.
struct ObstacleProbing : FlightThinking {
  ObstacleProbing() {
    Object(0)->radius = GuestFloat(3.0);
    multiplies = &Stub(MatrixMultiply);
    casts = &Stub(CastSegment, [this](Ptr<Vec4> start, Ptr<Vec4>, Ptr<Vec4> reached) {
      const F32 x = start->x;
      // The rays are told apart by where they start: x is the radius, 3.0, for the right one and
      // -3.0 for the left.
      const double distance = x == GuestFloat(3.0) ? right : left;
      if (distance < 0) return 0;
      PlantFloats(reached, {0, 0, -distance, 1});
      return 1;
    });
    // The matrix is left alone, so the rays run from z = 0 toward -z.
    Stub(Distance3, [](Ptr<Vec4> a, Ptr<Vec4> b) { return a->z - b->z; });
  }
  // Any negative value means no hit, while 0 is a real hit at the start of the ray.
  double right = -1, left = -1;  // where each ray stops; -1 for never
  const Calls<Ptr<Matrix4>, Ptr<Matrix4>, Ptr<Matrix4>>* multiplies;
  const Calls<Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>>* casts;
};

// A probe runs on frame 10 and not on 11 to 14. With a hit on the right and none on the left the
// side becomes -1, and that remembered side is what the steering reads afterwards.
TEST_F(ObstacleProbing, TheProbeRunsOnEveryFifthFrameAlongTwoRaysBesideTheObject) {
  BattleFrameCounter = 10;
  right = 200;
  EXPECT_EQ(ScoreObstacleProbe(entity, situation),
            GuestFloat(1.0) - GuestFloat(200.0) * GuestFloat(0.001));
  ASSERT_EQ(multiplies->size(), 1u);
  const Ptr<Matrix4> block = std::get<0>((*multiplies)[0]);
  EXPECT_THAT(*multiplies, ElementsAre(FieldsAre(block, &Object(0)->matrix, block)));
  // Four points fill the matrix: each ray's start and its end 800 units ahead. The multiply takes
  // the block as both input and output, so the points are turned in place. The reached point goes
  // right behind them.
  EXPECT_THAT(HostFloats(block, 16),
              ElementsAre(3, 0, 0, 1, 3, 0, -800, 1, -3, 0, 0, 1, -3, 0, -800, 1));
  const Ptr<Vec4> points = block.As<Vec4>();
  EXPECT_THAT(*casts, ElementsAre(FieldsAre(points, points + 1, points + 4),
                                  FieldsAre(points + 2, points + 3, points + 4)));
  EXPECT_EQ(static_cast<i16>(entity->action_scratch_a.Load()), -1);

  // Between probes the score is 0 and the side stays, and so does the steering.
  for (u32 frame = 11; frame < 15; ++frame) {
    BattleFrameCounter = frame;
    EXPECT_EQ(ScoreObstacleProbe(entity, situation), GuestFloat(0.0));
  }
  EXPECT_EQ(casts->size(), 2u);
  entity->requests = 0;
  SteerAwayFromObstacle(entity, situation);
  EXPECT_EQ(entity->requests, 0x20);
}

// The nearer hit gives the score: 300 and 500 give 0.7. No hit at all gives side 0, score 0 and no
// turn, whereas a hit at distance 0 gives the full 1.0.
TEST_F(ObstacleProbing, TheSideIsTheFreerOneAndATieTurnsAwayFromTheLeftRay) {
  struct Case {
    double right, left;
    i16 side;
    double score;
    u16 requests;
  };
  for (const Case& c : {Case{-1, -1, 0, 0.0, 0}, Case{100, 100, 1, 0.9, 0x80},
                        Case{-1, 0, 1, 1.0, 0x80}, Case{300, 500, -1, 0.7, 0x20}}) {
    right = c.right;
    left = c.left;
    // 7 is none of the three sides, so even a side of 0 can be seen to have been written.
    entity->action_scratch_a = 7;
    const F32 score = ScoreObstacleProbe(entity, situation);
    EXPECT_NEAR(HostFloat(score), c.score, 1e-6) << c.right << " " << c.left;
    EXPECT_EQ(static_cast<i16>(entity->action_scratch_a.Load()), c.side);
    entity->requests = 0;
    SteerAwayFromObstacle(entity, situation);
    EXPECT_EQ(entity->requests, c.requests);
  }
}

}  // namespace
}  // namespace lifted
