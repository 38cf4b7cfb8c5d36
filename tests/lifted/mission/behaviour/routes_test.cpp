// Following a route of boxes, and the return and random scores.
#include <cmath>

#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/records/entity.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Drives an entity along a chain of linked boxes and checks the score that picks the current box
// together with the step that steers into it. The two share route_box and action_scratch_a:
// finding the entity inside a linked box moves route_box on, and the scratch value counts down the
// life of a drawn goal. The fixture lays the boxes 100 apart on x, each 20 by 10 by 20, and stubs
// the random source and the steering calls so that each use is recorded. The last two tests cover
// the scores by distance and by chance and the steps that turn toward a fixed point.
struct Routes : GameTest {
  Routes() {
    entity->object = object;
    for (i32 i = 0; i < 3; ++i) {
      boxes[i]->base->Set(GuestFloat(100.0 * i), 0.0f, 0.0f, 1.0f);
      boxes[i]->low_corner->Set(-10.0f, -5.0f, -10.0f);
      boxes[i]->high_corner->Set(10.0f, 5.0f, 10.0f);
    }
    // A link is counted in boxes from the box that holds it: 2 leads from box 0 to box 2, and -1
    // from there back to box 1. Box 1 is given no link, which ends the route.
    boxes[0]->link = 2, boxes[2]->link = -1;  // 0, then 2, then 1, the last
    RouteRandomDivisor = 65536.0f;
    // A call is recorded before the body runs, so size() - 1 is the index of the current draw.
    // Drawing more numbers than a test has listed makes at() throw.
    draws = &Stub(RandomNext, [this] { return drawn.at(draws->size() - 1); });
    requests = &Stub(RequestTurnTowardPoint);
    turns = &Stub(TurnTowardPointXZ);
    modes = &Stub(StepRequestMode);
  }
  void At(double x, double y, double z) {
    object->position->Set(GuestFloat(x), GuestFloat(y), GuestFloat(z));
  }
  const Ptr<EntityRecord> entity = New<EntityRecord>();
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  const Ptr<EntitySituation> situation = New<EntitySituation>();
  const Ptr<RouteBox> boxes = New<RouteBox>(3);
  std::vector<i32> drawn;
  const Calls<>* draws;
  const Calls<Ptr<EntityRecord>, Ptr<Vec4>>* requests;
  const Calls<Ptr<EntityRecord>, Ptr<Vec4>, F32>* turns;
  const Calls<Ptr<EntityRecord>, Ptr<EntitySituation>>* modes;
};

TEST_F(Routes, TheScoreTakesTheNearestBoxThenMovesOnFromInsideUntilTheLast) {
  Ptr<WaypointRecord> nearest = nullptr;
  const auto& finds = Stub(FindNearestWaypointXZ, [&](Ptr<Vec4>, Ptr<F32>) { return nearest; });
  At(500, 0, 0);
  EXPECT_EQ(HostFloat(ScoreRouteBox(entity, situation)), 0.0f);
  EXPECT_EQ(entity->route_box.Load(), nullptr);
  nearest = boxes.As<WaypointRecord>();
  EXPECT_EQ(HostFloat(ScoreRouteBox(entity, situation)), 1.0f);
  EXPECT_EQ(entity->route_box.Load(), boxes);
  const Ptr<Vec4> position = object->position;
  EXPECT_THAT(finds, ElementsAre(std::tuple(position, nullptr), std::tuple(position, nullptr)));

  EXPECT_EQ(HostFloat(ScoreRouteBox(entity, situation)), 1.0f);  // outside: nothing moves
  EXPECT_EQ(entity->route_box.Load(), boxes);
  At(10, -5, 10);  // on the faces: inside
  entity->action_scratch_a = 9;
  // The call that finds the entity inside follows the link and still scores 1. Clearing the
  // scratch value drops the countdown that belonged to the old box.
  EXPECT_EQ(HostFloat(ScoreRouteBox(entity, situation)), 1.0f);
  EXPECT_EQ(entity->route_box.Load(), boxes + 2);
  EXPECT_EQ(entity->action_scratch_a, 0);
  At(200, 0, 0);
  ScoreRouteBox(entity, situation);
  EXPECT_EQ(entity->route_box.Load(), boxes + 1);  // a link back
  At(100, 5.5, 0);                                 // above the box
  EXPECT_EQ(HostFloat(ScoreRouteBox(entity, situation)), 1.0f);
  At(100, 0, 0);
  EXPECT_EQ(HostFloat(ScoreRouteBox(entity, situation)), 0.0f);
  EXPECT_EQ(entity->route_box.Load(), boxes + 1);
}

TEST_F(Routes, FollowingDrawsAGoalInTheBoxAndRedrawsItOnItsCountdown) {
  StepFollowRouteBox(entity, situation);  // no box: nothing at all
  EXPECT_THAT(*modes, IsEmpty());
  entity->route_box = boxes;
  At(500, 0, 0);
  // The low 16 bits over 65536 give 0.5, 0.25 and 0.75 of the box's extent: x = -10 + 10, y = -5 +
  // 2.5, z = -10 + 15. The fourth draw sets the countdown: 250 leaves 50 after division by 100,
  // plus 100 is 150.
  drawn = {0x8000, 0x14000, 0xC000, 250};
  StepFollowRouteBox(entity, situation);
  EXPECT_THAT(HostFloats(entity->route_goal), ElementsAre(0, -5 + 2.5, 5, 1));
  EXPECT_EQ(entity->action_scratch_a, 150);
  EXPECT_THAT(*requests, ElementsAre(std::tuple(entity, Ptr<Vec4>(entity->route_goal))));
  EXPECT_THAT(*turns, ElementsAre(std::tuple(entity, Ptr<Vec4>(entity->route_goal), F32(10.0f))));
  EXPECT_THAT(*modes, ElementsAre(std::tuple(entity, situation)));

  // The countdown reaches 0 here without a new goal, so the draw count stays at 4.
  entity->action_scratch_a = 1;
  StepFollowRouteBox(entity, situation);
  EXPECT_EQ(entity->action_scratch_a, 0);
  EXPECT_EQ(draws->size(), 4u);

  // Inside a linked box: on to the next and a goal there at once.
  At(0, 0, 0);
  entity->action_scratch_a = 40;
  // Appended rather than replaced, because the stub indexes by the total number of draws. Zeros
  // give the low corner of box 2, 200 - 10 = 190 on x.
  drawn.insert(drawn.end(), {0, 0, 0, 99});
  StepFollowRouteBox(entity, situation);
  EXPECT_EQ(entity->route_box.Load(), boxes + 2);
  EXPECT_THAT(HostFloats(entity->route_goal), ElementsAre(190, -5, -10, 1));
  EXPECT_EQ(entity->action_scratch_a, 199);

  // Inside the last: the hold runs out and nothing else happens.
  entity->route_box = boxes + 1;
  At(100, 0, 0);
  entity->action_duration = 77, entity->action_elapsed = 3;
  StepFollowRouteBox(entity, situation);
  EXPECT_EQ(entity->action_elapsed, 77);
  EXPECT_EQ(modes->size(), 3u);
  EXPECT_EQ(draws->size(), 8u);
}

TEST_F(Routes, TheOriginScoreIsTheSquareOfTheWayAcrossItsBand) {
  Stub(FloatSquareRoot, [](F32 x) { return GuestFloat(std::sqrt(HostFloat(x))); });
  situation->origin_near = 10.0f, situation->origin_far = 30.0f;
  // Height does not count. At 20 from the origin the fraction is (20 - 10) / (30 - 10) = 0.5,
  // squared 0.25. At 6 it would be -0.2, squared 0.04, so the expected 0 shows that the near limit
  // is tested on its own.
  struct Case {
    double x, z, score;
  } cases[] = {{6, 0, 0}, {6, 8, 0}, {12, 16, 0.25}, {30, 40, 1}};
  for (const Case& c : cases) {
    At(c.x, 99, c.z);
    EXPECT_EQ(HostFloat(ScoreOriginDistance(entity, situation)), c.score) << c.x << ", " << c.z;
  }
  situation->origin_far = 10.0f;  // an empty band: the largest quotient, held at 1
  EXPECT_EQ(HostFloat(ScoreOriginDistance(entity, situation)), 1.0f);
  situation->origin_far = 0.0f;  // a band the wrong way round: a negative fraction, squared
  At(20, 0, 0);
  // (20 - 10) / (0 - 10) is -1, and at 15 the fraction is -0.5.
  EXPECT_EQ(HostFloat(ScoreOriginDistance(entity, situation)), 1.0f);
  At(15, 0, 0);
  EXPECT_EQ(HostFloat(ScoreOriginDistance(entity, situation)), 0.25f);
}

TEST_F(Routes, TheRandomScoreTakesSixteenBitsAndTheReturnsTurnWithAHalfUnitRadius) {
  // Bits above the low 16 are dropped: 0x3FFFF counts as 0xFFFF and 0x18000 as 0x8000.
  drawn = {0x3FFFF, 0x18000};
  EXPECT_EQ(HostFloat(ScoreRandom(entity, situation)), 65535.0f / 65536.0f);
  EXPECT_EQ(HostFloat(ScoreRandom(entity, situation)), 0.5f);
  const auto& classified = Stub(ClassifyTargetOffset);
  StepReturnToAnchor(entity, situation);
  StepTurnTowardFixedPoint(entity, situation);
  EXPECT_THAT(*turns, ElementsAre(std::tuple(entity, Ptr<Vec4>(entity->reference_point), F32(0.5f)),
                                  std::tuple(entity, &FixedGoal, F32(0.5f))));
  EXPECT_EQ(classified.size(), 2u);
  // Both steps turn and classify the target offset, but between them they ask for a request mode
  // once.
  EXPECT_EQ(modes->size(), 1u);
}

}  // namespace
}  // namespace lifted
