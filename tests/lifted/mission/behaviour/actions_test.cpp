// The scores of the actions and their start and per-frame routines.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/tables.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// The stubs are reached through pointers that stay null until StubSteering or Draws is called, so
// a test must call them before it reads classified, modes, turns or draws. The object starts at x
// = 100, away from the origin, because the strafe test later moves it to the origin to make it
// count as standing still.
struct Actions : GameTest {
  Actions() {
    entity->object = object;
    object->spawn_parameters = NewBytes(0x1C0).As<SpawnParameters>();
    object->position->Set(100.0f, 0.0f, 0.0f);
  }
  // Stubs the steering that the routines end in, recording the points turned toward.
  void StubSteering() {
    classified = &Stub(ClassifyTargetOffset);
    modes = &Stub(StepRequestMode);
    // The coordinates are copied during the call, since the recorded argument is just an address
    // and what it points to may have changed by the time a test looks at it.
    turns = &Stub(TurnTowardPointXZ, [this](Ptr<EntityRecord>, Ptr<Vec4> point, F32) {
      points.push_back(HostFloats(point, 3));
    });
  }
  void Draws(std::vector<i32> values) {
    drawn = std::move(values);
    // A call is already recorded when its handler runs, so size() - 1 is 0 for the first draw and
    // reads drawn[0]. One draw more than the list holds makes at() throw instead of returning a
    // made-up number.
    draws = &Stub(RandomNext, [this] { return drawn.at(draws->size() - 1); });
  }

  const Ptr<EntityRecord> entity = New<EntityRecord>();
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  const Ptr<EntitySituation> situation = New<EntitySituation>();
  const Calls<Ptr<EntityRecord>, Ptr<EntitySituation>>* classified = nullptr;
  const Calls<Ptr<EntityRecord>, Ptr<EntitySituation>>* modes = nullptr;
  const Calls<Ptr<EntityRecord>, Ptr<Vec4>, F32>* turns = nullptr;
  std::vector<std::vector<float>> points;
  std::vector<i32> drawn;
  const Calls<>* draws = nullptr;
};

// The step is the heading times 4096 over OrbitTurn, and the cosine is read 1024 entries, a
// quarter turn, after the sine. With a radius of 4 the first point is x = 10 + 4 x 0.5 = 12 and z
// = 30 + 4 x -0.25 = 29. The height is passed through and w becomes 1, not the target's 7.
TEST_F(Actions, TheOrbitPointLiesAlongTheTargetsHeadingByTheSineTable) {
  OrbitTurn = 8.0f;  // a heading of 1 is an eighth of a turn: step 512
  SineTable[512] = 0.5f, SineTable[512 + 1024] = -0.25f;
  SineTable[4095 - 511] = 0.125f, SineTable[(4095 - 511) + 1024] = 1.0f;
  situation->target_position->Set(10.0f, 20.0f, 30.0f, 7.0f);
  const Ptr<Vec4> point = NewVector(0, 0, 0, 0);
  situation->target_yaw = 1.0f;
  OrbitPoint(point, situation, 4.0f);
  EXPECT_THAT(HostFloats(point), ElementsAre(12, 20, 29, 1));
  situation->target_yaw = -1.0f;  // step -512 wraps to 3584 by the mask
  // The cosine index 3584 + 1024 = 4608 is past 4095, so the mask applies to the step before the
  // quarter turn is added, and the table has to extend beyond one full turn. The point is x = 10 +
  // 4 x 0.125 = 10.5 and z = 30 + 4 x 1 = 34.
  SineTable[3584] = 0.125f, SineTable[3584 + 1024] = 1.0f;
  OrbitPoint(point, situation, 4.0f);
  EXPECT_THAT(HostFloats(point), ElementsAre(10.5, 20, 34, 1));
}

// The rising score is (distance - 10) / 100 and the falling one (120 - distance) / 100, both held
// between 0 and 1: at 50 they give 0.4 and 0.7. The close score is the centred score, 1 - 0.5 / 1
// = 0.5, up to and including a distance of 50 and zero beyond it.
TEST_F(Actions, TheScoresRateDistanceOffsetAndBandAsTheirRampsGo) {
  PlantFloats(OffsetFractionLimits, {2, 4});
  PlantFloats(UncheckedCentredLimits, {1, 1});
  PlantFloats(CloseCentredLimits, {1, 1});
  situation->offset_angle = -1.0f;
  // An offset of -1 scores 1 / 4, so the second limit applies here and not the first, which would
  // give 0.5. The two limits differ so that a mix-up shows.
  EXPECT_EQ(HostFloat(ScoreOffsetFraction(entity, situation)), 0.25f);
  EXPECT_EQ(HostFloat(ScoreCentredUnchecked(entity, situation)), 0.0f);
  situation->offset_angle = 0.5f;
  struct Case {
    double distance, rising, falling, close;
  } cases[] = {{10, 0, 1, 0.5},   {15, 0.05, 1, 0.5}, {50, 0.4, 0.7, 0.5}, {50.5, 0.405, 0.695, 0},
               {70, 0.6, 0.5, 0}, {110, 1, 0.1, 0},   {200, 1, 0, 0}};
  for (const Case& c : cases) {
    situation->distance_across = GuestFloat(c.distance);
    EXPECT_FLOAT_EQ(HostFloat(ScoreDistanceRising(entity, situation)), c.rising) << c.distance;
    EXPECT_FLOAT_EQ(HostFloat(ScoreDistanceFalling(entity, situation)), c.falling) << c.distance;
    EXPECT_EQ(HostFloat(ScoreCentredClose(entity, situation)), c.close) << c.distance;
  }

  // The band scores need a target.
  situation->band_distance = 100.0f, situation->band_width = 20.0f;
  // A distance of 110 would score above zero in both functions, as the table below shows, so the
  // zeros here can come just from the missing target.
  situation->distance_across = 110.0f;
  EXPECT_EQ(HostFloat(ScoreTargetPastBandBase(entity, situation)), 0.0f);
  EXPECT_EQ(HostFloat(ScoreTargetOverBand(entity, situation)), 0.0f);
  situation->target = object;
  // The first score climbs from the band distance to one width past it, (110 - 100) / 20 = 0.5.
  // The second starts one width before it and spans two widths, (110 - 80) / 40 = 0.75. Both stay
  // at 1 from 120 on.
  struct Band {
    double distance, past_base, over;
  } bands[] = {{80, 0, 0}, {100, 0, 0.5}, {110, 0.5, 0.75}, {120, 1, 1}, {130, 1, 1}};
  for (const Band& b : bands) {
    situation->distance_across = GuestFloat(b.distance);
    EXPECT_EQ(HostFloat(ScoreTargetPastBandBase(entity, situation)), b.past_base) << b.distance;
    EXPECT_EQ(HostFloat(ScoreTargetOverBand(entity, situation)), b.over) << b.distance;
  }
}

// Inside the range the score is 1 - 1 / 2 = 0.5 for an offset of 1 and a limit of 2. The
// comparison with range_limit is strict, so a distance of exactly 50 already gives zero.
TEST_F(Actions, TheCentredScoreWithinReachIsZeroBeyondTheRangeAndAtIt) {
  PlantFloats(WithinReachLimits, {2, 2});
  situation->offset_angle = 1.0f;
  entity->range_limit = 50.0f;
  situation->distance_across = 10.0f;
  EXPECT_EQ(HostFloat(ScoreCentredWithinReach(entity, situation)), 0.0f);  // no target
  situation->target = object;
  EXPECT_EQ(HostFloat(ScoreCentredWithinReach(entity, situation)), 0.5f);
  situation->distance_across = 50.0f;
  EXPECT_EQ(HostFloat(ScoreCentredWithinReach(entity, situation)), 0.0f);
  situation->distance_across = 60.0f;
  EXPECT_EQ(HostFloat(ScoreCentredWithinReach(entity, situation)), 0.0f);
}

// The same behaviour exists at four addresses, and each is called separately. Besides the float
// result the test checks v0, because the target word stays in that register after the call and a
// caller could see it.
TEST_F(Actions, HavingATargetScoresOneAndLeavesTheWordInV0AtEveryAddress) {
  for (const auto score :
       {ScoreHasTarget, ScoreHasTargetAt179C50, ScoreHasTargetAt179CE0, ScoreHasTargetAt187B98}) {
    situation->target = nullptr;
    EXPECT_EQ(HostFloat(score(entity, situation)), 0.0f);
    EXPECT_EQ(context.gpr[reg::v0], 0u);
    // The address has its top bit set, so the 64-bit register must show it sign-extended, with
    // ones in the upper half.
    situation->target = Ptr<ObjectRecord>(0x80001230);
    EXPECT_EQ(HostFloat(score(entity, situation)), 1.0f);
    EXPECT_EQ(context.gpr[reg::v0], 0xFFFFFFFF80001230u);
  }
}

// action_scratch_b holds the request bit of the current side and action_scratch_a the frames left
// on it. A new countdown is 20 plus a reduced draw: 7 gives 27 and 45 gives 25. The frame that
// draws a countdown doesn't also decrement it.
TEST_F(Actions, TheStrafeKeepsItsSideForItsCountdownAndFlipsItWhileStuck) {
  StubSteering();
  // Putting the radius into x makes it visible in the recorded point, so the (80, 0, 0) below
  // proves that the strafe asks for an orbit of 80.
  Stub(OrbitPoint, [](Ptr<Vec4> point, Ptr<EntitySituation>, F32 radius) {
    point->Set(radius, 0.0f, 0.0f, 1.0f);
  });
  Draws({7, 45, 3});
  situation->offset_angle = 0.0f;  // not above 0: the right side
  StepStrafeAheadOfTarget(entity, situation);
  EXPECT_EQ(entity->action_scratch_b, 0x800);
  EXPECT_EQ(entity->action_scratch_a, 27);
  EXPECT_EQ(entity->requests, 0x800);
  EXPECT_THAT(points, ElementsAre(ElementsAre(80, 0, 0)));
  EXPECT_EQ(modes->size(), 1u);

  // An offset above 0 would select the other side if a side were chosen now. The countdown is
  // still running, so the side stays, the count drops from 27 to 26 and no number is drawn.
  situation->offset_angle = 1.0f;
  StepStrafeAheadOfTarget(entity, situation);
  EXPECT_EQ(entity->action_scratch_a, 26);
  EXPECT_EQ(entity->action_scratch_b, 0x800);
  EXPECT_EQ(draws->size(), 1u);

  // Still for a 31st frame: stuck, so the side flips at once and a countdown is drawn.
  object->position->Set(0.0f, 0.0f, 0.0f);
  // The step adds one before it tests the count, so 30 becomes 31 and passes the limit in this
  // same call. The 26 frames still left on the side are discarded.
  entity->stuck_count = 30;
  StepStrafeAheadOfTarget(entity, situation);
  EXPECT_EQ(entity->stuck_count, 31);
  EXPECT_EQ(entity->action_scratch_b, 0x400);
  EXPECT_EQ(entity->action_scratch_a, 25);

  // The count wraps from 255 to 0, which is not stuck.
  entity->stuck_count = 255;
  StepStrafeAheadOfTarget(entity, situation);
  EXPECT_EQ(entity->stuck_count, 0);
  EXPECT_EQ(entity->action_scratch_a, 24);
  EXPECT_EQ(draws->size(), 2u);
}

// action_scratch_a is the side and action_scratch_b the count. The draws are read from bit 14 up:
// 0x4000 gives side 1, while 0x8005 and 0x8009 both have 2 there and both give a count of 4,
// whatever their low bits are.
TEST_F(Actions, ASideIsHeldForACountThatRunsDownOnlyWhileDamaged) {
  StubSteering();
  Draws({0x4000, 0x8000 + 5, 0x4000 * 2 + 9});
  StartPickSideAndCount(entity, situation);
  EXPECT_EQ(entity->action_scratch_a, 1);
  EXPECT_EQ(entity->action_scratch_b, 4);

  StepSideCountdown(entity, situation);
  EXPECT_EQ(entity->requests, 0x800);
  EXPECT_EQ(entity->action_scratch_b, 4);  // no damage: held
  entity->largest_damage = 1;
  // Four damaged steps take the count from 4 to 0 without a flip. The flip waits for the next
  // step, which finds the count already at 0.
  for (i32 i = 0; i < 4; ++i) StepSideCountdown(entity, situation);
  EXPECT_EQ(entity->action_scratch_b, 0);
  entity->requests = 0;
  StepSideCountdown(entity, situation);
  // The request still carries the old side's bit, because the flip and the third draw come after
  // it. The new side takes effect on the following step.
  EXPECT_EQ(entity->requests, 0x800);
  EXPECT_EQ(entity->action_scratch_a, 0);  // flipped after the request
  EXPECT_EQ(entity->action_scratch_b, 4);
  EXPECT_EQ(draws->size(), 3u);
  EXPECT_THAT(*modes, IsEmpty());
}

// action_scratch_a is the countdown and zero means that no sidestep is running. While it is zero,
// a correction above the threshold makes the entity turn to its target, and a smaller one starts a
// sidestep if it gives a side.
TEST_F(Actions, ATimedSidestepStartsOnItsThresholdAndOtherwiseTheEntityFacesTheTarget) {
  StubSteering();
  SidestepThreshold = 1.0f;
  StepTimedSidestep(entity, situation);  // no target: nothing
  EXPECT_THAT(*classified, IsEmpty());

  situation->target = object;
  situation->target_position->Set(1.0f, 2.0f, 3.0f);
  entity->collision_correction[0] = 2.0f;
  StepTimedSidestep(entity, situation);
  EXPECT_THAT(points, ElementsAre(ElementsAre(1, 2, 3)));

  entity->collision_correction[0] = 0.0f;
  entity->collision_correction[1] = 0.0f;
  StepTimedSidestep(entity, situation);  // no side: tried again next time
  EXPECT_EQ(entity->action_scratch_a, 0);
  EXPECT_EQ(entity->requests, 0);
  // A correction of -0.5 is below the threshold and has a sign, so a side can be taken. The start
  // stores 130 frames and the side as 0xFFFF, which is -1 in 16 bits.
  entity->collision_correction[1] = -0.5f;
  StepTimedSidestep(entity, situation);
  EXPECT_EQ(entity->action_scratch_a, 130);
  EXPECT_EQ(entity->action_scratch_b, 0xFFFF);
  StepTimedSidestep(entity, situation);
  EXPECT_EQ(entity->action_scratch_a, 129);
  // This is 0x800 for the side together with 0x40. Once action_scratch_b is cleared below, the
  // side's bit disappears and just 0x40 is left.
  EXPECT_EQ(entity->requests, 0x840);
  entity->requests = 0, entity->action_scratch_b = 0;
  StepTimedSidestep(entity, situation);
  EXPECT_EQ(entity->requests, 0x40);
  // Five of the six steps had a target. The one without a target returned before it reached
  // StepRequestMode.
  EXPECT_EQ(modes->size(), 5u);
}

// In the ladder a value equal to a limit belongs to the next band out: 0.5 already gives 0x440 and
// -2.5 is past the last rung and requests nothing. The limit test gives 0x810 above 1, 0x410 below
// -1 and nothing between, while the side test looks at yaw_error alone.
TEST_F(Actions, TheAngleRoutinesRequestByTheirBandsAndLadders) {
  StubSteering();
  PlantFloats(LadderAhead, {0.5, 1, 1.5, 2, 2.5});
  PlantFloats(LadderBehind, {-0.5, -1, -1.5, -2, -2.5});
  StrafeOffsetUpper = 1.0f, StrafeOffsetLower = -1.0f;
  struct Case {
    double offset, yaw_error;
    u16 ladder, beyond, side;
  } cases[] = {
      {0, 0, 0x400, 0, 0x410},         {0.5, -1, 0x440, 0, 0x810},  {1.75, 0, 0x840, 0x810, 0x410},
      {3, 0, 0, 0x810, 0x410},         {-0.25, 0, 0x800, 0, 0x410}, {-1.25, 0, 0x40, 0x410, 0x410},
      {-2.25, 0, 0x400, 0x410, 0x410}, {-2.5, 0, 0, 0x410, 0x410},
  };
  for (const Case& c : cases) {
    situation->offset_angle = GuestFloat(c.offset);
    situation->yaw_error = GuestFloat(c.yaw_error);
    entity->requests = 0;
    StepOffsetLadder(entity, situation);
    EXPECT_EQ(entity->requests, c.ladder) << c.offset;
    entity->requests = 0;
    StepOffsetBeyondLimits(entity, situation);
    EXPECT_EQ(entity->requests, c.beyond) << c.offset;
    entity->requests = 0;
    StepSideOfYaw(entity, situation);
    EXPECT_EQ(entity->requests, c.side) << c.offset;
  }
  entity->requests = 0;
  StepBit40Mode(entity, situation);
  EXPECT_EQ(entity->requests, 0x40);
  // Eight cases with three routines each and the single StepBit40Mode call make 25, so each
  // routine classifies once and steps the mode once, even when it requests nothing.
  EXPECT_EQ(classified->size(), 25u);
  EXPECT_EQ(modes->size(), 25u);
}

// Both heading routines aim 200 units ahead of the target. The boosted one works from the
// situation's stored position, x = 1 + 200 x 1 = 201, and the live one from the target object
// itself, x = 10 + 200 x 0.5 = 110 and z = 30 + 200 x -0.5 = -70.
TEST_F(Actions, TheHeadingRoutinesTurnTowardTheirPoints) {
  StubSteering();
  const auto& height_rules = Stub(RequestBit4000ByTargetHeight64);
  BoostedOrbitTurn = 4.0f;  // a heading of 1 is a quarter turn: step 1024
  SineTable[1024] = 1.0f, SineTable[2048] = 0.0f;
  situation->target_yaw = 1.0f;
  situation->target_position->Set(1.0f, 2.0f, 3.0f);
  situation->mode_weights[2] = 0.5f;
  StepHeadAheadOfTargetBoosted(entity, situation);
  EXPECT_EQ(HostFloat(situation->mode_weights[2]), 0.625f);

  const Ptr<ObjectRecord> target = New<ObjectRecord>();
  target->position->Set(10.0f, 20.0f, 30.0f);
  target->angles->y = 0.0f;
  situation->target = target;
  Stub(FloatSine, [](F32) { return F32(0.5f); });
  Stub(FloatCosine, [](F32) { return F32(-0.5f); });
  StepHeadAheadOfTargetLive(entity, situation);
  EXPECT_EQ(height_rules.size(), 1u);

  // The chosen target and the situation's target are the same object here, so the three facing
  // routines must all record the object's own position.
  entity->chosen_target = target;
  StepFaceTrackedTarget(entity, situation);
  StepFaceTargetA(entity, situation);
  StepFaceTargetB(entity, situation);
  situation->target = nullptr;
  StepFaceTargetB(entity, situation);  // no target: nothing
  EXPECT_THAT(points, ElementsAre(ElementsAre(201, 2, 3), ElementsAre(110, 20, -70),
                                  ElementsAre(10, 20, 30), ElementsAre(10, 20, 30),
                                  ElementsAre(10, 20, 30)));
  EXPECT_EQ(classified->size(), 5u);
  // Five calls classify but only four step the mode, so one of the routines ends without
  // StepRequestMode.
  EXPECT_EQ(modes->size(), 4u);
}

}  // namespace
}  // namespace lifted
