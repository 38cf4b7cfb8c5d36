// The action entries of range and bearing, and the move mode's animation.
#include "kinds_fixture.h"
#include "lifted/mission/behaviour/routines.h"

namespace lifted {
namespace {

// Sets the steering limits and a situation with object 1 as the target at height 50, a range of
// 100 and a height band of 2 on either side of the reference.
struct BearingActions : KindsFixture {
  BearingActions() {
    // The seven values go into consecutive globals from RangedBearingUpper on, so their order
    // matters. The last four are the bearing offsets 1 and 0.5 and the turn limits of 0.125 either
    // way.
    PlantFloats(&RangedBearingUpper, {0.25, -0.25, 2.0, 1.0, 0.5, 0.125, -0.125});
    situation->target = Object(1);
    situation->height_band = GuestFloat(2.0);
    situation->height_above_target = GuestFloat(10.0);
    entity->range_limit = GuestFloat(100.0);
    entity->reference_point->y = GuestFloat(-30.0);
    Object(1)->position->y = GuestFloat(50.0);
  }
  const Ptr<EntityRecord> entity = Entity(0);
  const Ptr<EntitySituation> situation = New<EntitySituation>();
};

// The distance is divided by the range and keeps its sign: -25 of 100 gives -0.25, and 150 is cut
// to 1.0. The bearing counts by its size alone, so -0.75 scores 0.75.
TEST_F(BearingActions, TheScoresAreScaledAndCappedAboveOnly) {
  struct Case {
    double distance, bearing, by_distance, by_bearing;
  };
  for (const Case c : {Case{50, 0.5, 0.5, 0.5}, Case{150, -1.5, 1.0, 1.0},
                       Case{-25, 0.25, -0.25, 0.25}, Case{100, -0.75, 1.0, 0.75}}) {
    situation->distance_across = GuestFloat(c.distance);
    situation->yaw_error = GuestFloat(c.bearing);
    EXPECT_EQ(ScoreTargetDistanceClamped(entity, situation), GuestFloat(c.by_distance));
    EXPECT_EQ(ScoreTargetBearingClamped(entity, situation), GuestFloat(c.by_bearing));
  }
  // The distance is still 100 from the last case. Divided by a range of 0 it is cut to 1.0 like
  // any score that is too large.
  entity->range_limit = GuestFloat(0.0);
  BearingScoreScale = GuestFloat(0.0);
  EXPECT_EQ(ScoreTargetDistanceClamped(entity, situation), GuestFloat(1.0));
  EXPECT_EQ(ScoreTargetBearingClamped(entity, situation), GuestFloat(1.0));
}

TEST_F(BearingActions, SteeringTowardTheTargetKeepsBelowItNearAndAboveItFar) {
  struct Case {
    double bearing, distance, y;
    u16 requests;
  };
  // Near: the reference is 50 - 10 = 40; far (from the range on): 50 - 30 = 20. The band is 2.
  for (const Case c :
       {Case{0.5, 50, 43, 0x0120}, Case{-0.5, 50, 37, 0x0280}, Case{0.25, 50, 42, 0x0000},
        Case{0, 100, 22.5, 0x0100}, Case{0, 100, 18, 0x0000}, Case{0, 150, 17, 0x0200}}) {
    // The steering adds bits to the requests and does not clear them, so each case starts from 0.
    entity->requests = 0;
    situation->yaw_error = GuestFloat(c.bearing);
    situation->distance_across = GuestFloat(c.distance);
    Object(0)->position->y = GuestFloat(c.y);
    SteerTowardTargetRanged(entity, situation);
    // In the first case 43 is above 40 + 2, giving 0x0100, and 0.5 is beyond 0.25, giving 0x0020.
    // Values exactly on a limit ask for nothing, such as 42 near the target or 18 far from it.
    EXPECT_EQ(entity->requests, c.requests) << c.bearing << " " << c.distance << " " << c.y;
  }
  situation->target = nullptr;
  entity->requests = 0;
  // This bearing would ask for a turn if there were a target.
  situation->yaw_error = GuestFloat(1.0);
  SteerTowardTargetRanged(entity, situation);
  EXPECT_EQ(entity->requests, 0);
}

TEST_F(BearingActions, TheAnchoredSteeringHoldsTheTargetToOneSide) {
  struct Case {
    double bearing, y;
    u16 requests;
  };
  // A positive bearing less 1, else plus 0.5; turns beyond 0.125 either way. Reference 20.
  for (const Case c : {Case{1.5, 20, 0x0020}, Case{1.0, 23, 0x0100}, Case{0.8, 20, 0x0080},
                       Case{0.0, 17, 0x0220}, Case{-0.5, 22, 0x0000}, Case{-0.7, 20, 0x0080}}) {
    entity->requests = 0;
    situation->yaw_error = GuestFloat(c.bearing);
    Object(0)->position->y = GuestFloat(c.y);
    SteerOffsetBearingAnchored(entity, situation);
    // For example, 0.8 less 1 is -0.2 and turns with 0x0080, while 0.0 is not positive, becomes
    // 0.5 and turns with 0x0020. There 17 is also below 20 - 2, which adds 0x0200.
    EXPECT_EQ(entity->requests, c.requests) << c.bearing << " " << c.y;
  }
}

TEST_F(BearingActions, TheMoveModeAnimationFollowsTheDirectionOrTheTurn) {
  // The table rows share one stubbed routine, and their first value tells which row was played.
  const Fn<void(Ptr<ObjectRecord>, u32, u32, u32, i32)> routine{0x191100};
  const auto& runs = Stub(routine);
  for (u32 n = 0; n < 9; ++n) {
    MoveModeAnimations[n]->first = n;
    MoveModeAnimations[n]->routine = routine.pc;
  }
  TurnMoveAnimations[0]->first = 20;
  TurnMoveAnimations[0]->routine = routine.pc;
  TurnMoveAnimations[1]->first = 21;
  TurnMoveAnimations[1]->routine = routine.pc;
  entity->move_direction = 8;
  // The mode and direction passed in are compared with the entity's own. Mode 6 differs from its
  // 0, so the row of direction 8 is played.
  PlayMoveModeAnimation(entity, Object(0), 6, 8, GuestFloat(0.0));
  EXPECT_THAT(runs, ElementsAre(FieldsAre(Object(0), 8u, 0u, 0u, 0)));
  PlayMoveModeAnimation(entity, Object(0), 0, 8, GuestFloat(0.0));  // nothing changed
  // In mode 6 the sign of the turn picks the row: -1 plays 21, 1 plays 20 and 0 plays nothing.
  entity->action_mode = 6;
  PlayMoveModeAnimation(entity, Object(0), 0, 8, GuestFloat(0.0));  // no turn
  PlayMoveModeAnimation(entity, Object(0), 0, 8, GuestFloat(-1.0));
  PlayMoveModeAnimation(entity, Object(0), 0, 8, GuestFloat(1.0));
  EXPECT_THAT(runs, ElementsAre(FieldsAre(Object(0), 8u, 0u, 0u, 0),
                                FieldsAre(testing::_, 21u, testing::_, testing::_, 6),
                                FieldsAre(testing::_, 20u, testing::_, testing::_, 6)));
  entity->action_mode = 3;
  PlayMoveModeAnimation(entity, Object(0), 0, 8, GuestFloat(1.0));
  entity->action_mode = 0;
  entity->move_direction = 2;
  // The direction has changed from 8 to 2, but a row without a routine is passed over.
  MoveModeAnimations[2]->routine = 0;
  PlayMoveModeAnimation(entity, Object(0), 0, 8, GuestFloat(1.0));
  EXPECT_EQ(runs.size(), 3u);
}

}  // namespace
}  // namespace lifted
