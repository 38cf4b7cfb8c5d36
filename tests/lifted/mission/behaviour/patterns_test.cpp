// The distance scores, the side-step and weave patterns, and the idle behaviour.
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/steps/routines.h"
#include "lifted/records/entity.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Checks the scores and request patterns that choose an entity's next movement. Scores turn the
// distance and angle in the situation record into values from 0 to 1. The start routines draw a
// mode and a timer into the entity's two scratch fields, and the step routines turn that mode into
// request bits and count the timer down. Random numbers come from a scripted list read by call
// number, so the order of draws is part of what is tested. The idle tests cover the choice of a
// routine from a table and a wander that keeps its state in the same scratch fields.
struct Patterns : GameTest {
  Patterns() {
    entity->object = object;
    object->spawn_parameters = parameters;
    classified = &Stub(ClassifyTargetOffset);
    modes = &Stub(StepRequestMode);
    // The call is recorded before this runs, so the first draw reads entry 0. A draw beyond the
    // script throws, which exposes an extra one.
    draws = &Stub(RandomNext, [this] { return drawn.at(draws->size() - 1); });
  }
  const Ptr<EntityRecord> entity = New<EntityRecord>();
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  const Ptr<SpawnParameters> parameters = NewBytes(0x1C0).As<SpawnParameters>();
  const Ptr<EntitySituation> situation = New<EntitySituation>();
  const Calls<Ptr<EntityRecord>, Ptr<EntitySituation>>* classified;
  const Calls<Ptr<EntityRecord>, Ptr<EntitySituation>>* modes;
  std::vector<i32> drawn;
  const Calls<>* draws;
};

TEST_F(Patterns, TheDistanceScoresRampOverTheirBandsOnlyWithATarget) {
  situation->band_distance = 130.0f, situation->band_width = 10.0f;  // P - T = 120
  situation->distance_across = 100.0f;
  // The distance of 100 would score on some of these bands, so the zeros come from the missing
  // target.
  EXPECT_EQ(HostFloat(ScoreTargetNearerThanBand(entity, situation)), 0.0f);
  EXPECT_EQ(HostFloat(ScoreTargetClose(entity, situation)), 0.0f);
  EXPECT_EQ(HostFloat(ScoreTargetWithinBand(entity, situation)), 0.0f);
  EXPECT_EQ(HostFloat(ScoreTargetBeyondBand(entity, situation)), 0.0f);
  EXPECT_EQ(HostFloat(ScoreCentredOffsetC(entity, situation)), 0.0f);
  situation->target = object;
  // The nearer score falls from 80 to 120, giving 0.5 at 100. The within score falls from 120 to
  // 140 as the beyond score rises, so 125 gives 0.75 and 0.25.
  struct Case {
    double distance, nearer, close, within, beyond;
  } cases[] = {{20, 1, 1, 1, 0},    {50, 1, 0.5, 1, 0},      {80, 1, 0, 1, 0},
               {100, 0.5, 0, 1, 0}, {125, 0, 0, 0.75, 0.25}, {140, 0, 0, 0, 1}};
  for (const Case& c : cases) {
    situation->distance_across = GuestFloat(c.distance);
    EXPECT_EQ(HostFloat(ScoreTargetNearerThanBand(entity, situation)), c.nearer) << c.distance;
    EXPECT_EQ(HostFloat(ScoreTargetClose(entity, situation)), c.close) << c.distance;
    EXPECT_EQ(HostFloat(ScoreTargetWithinBand(entity, situation)), c.within) << c.distance;
    EXPECT_EQ(HostFloat(ScoreTargetBeyondBand(entity, situation)), c.beyond) << c.distance;
  }
  situation->band_distance = 50.0f;  // P - T = 40: the bounds are sorted
  situation->distance_across = 60.0f;
  // The bounds are now 80 and 40, and 60 lies midway once they are put in order.
  EXPECT_EQ(HostFloat(ScoreTargetNearerThanBand(entity, situation)), 0.5f);
}

TEST_F(Patterns, TheFalloffScoresNeedNoTarget) {
  const auto& falloffs = Stub(LinearFalloff, [](F32, F32, F32) { return F32(0.5f); });
  PlantFloats(NearCentredLimits, {2, 2});
  situation->distance_across = 150.0f;
  situation->offset_angle = 1.0f;
  situation->band_distance = 30.0f, situation->band_width = -4.0f;
  // The stubbed falloff of 0.5 is multiplied by the angle's share, (2 - 1) / 2.
  EXPECT_EQ(HostFloat(ScoreTargetNearCentred(entity, situation)), 0.25f);
  // The band's distance and width reach the falloff as stored, even a negative width.
  EXPECT_EQ(HostFloat(ScoreDistanceWithinBand(entity, situation)), 0.5f);
  EXPECT_THAT(falloffs, ElementsAre(std::tuple(F32(150.0f), F32(150.0f), F32(50.0f)),
                                    std::tuple(F32(150.0f), F32(30.0f), F32(-4.0f))));
}

TEST_F(Patterns, TheStartRoutinesDrawTheirSidesModesAndTimers) {
  // A draw is reduced to its range and its low 14 bits are dropped. For the weave, 0xFFFF remains
  // after removing multiples of 0x14000 and gives mode 3; the next draw leaves 4, and 4 * 30 + 30
  // = 150.
  drawn = {0x4000 + 7, 0x14000 * 3 + 0x10000 - 1, 0x14000 * 9 + 0x4000 * 4, 0x8000 + 1,
           0x18000 + 0x4000 * 5};
  StartPickSide(entity, situation);
  EXPECT_EQ(entity->action_scratch_a, 1);
  StartPickWeave(entity, situation);
  EXPECT_EQ(entity->action_scratch_a, 3);
  EXPECT_EQ(entity->action_scratch_b, 150);
  StartPickSideTimed(entity, situation);
  EXPECT_EQ(entity->action_scratch_a, 2);
  EXPECT_EQ(entity->action_scratch_b, 15 * 5 + 30);
  EXPECT_EQ(draws->size(), 5u);
}

TEST_F(Patterns, TheSideAndBackRoutinesRequestByTheirMode) {
  const auto& heights = Stub(RequestBit4000ByTargetHeight);
  const auto& moving = Stub(RequestBit4000WhileMoving);
  for (const u16 side : {0, 1, 2}) {
    entity->action_scratch_a = side;
    entity->requests = 0;
    StepSideRequest(entity, situation);
    // Side 1 asks for 0x800 and the others for 0x400. The routine with bit 0x40 below pairs them
    // the other way round: mode 1 with 0x400 and mode 2 with 0x800.
    EXPECT_EQ(entity->requests, side == 1 ? 0x800 : 0x400);
  }
  for (const u16 mode : {0, 1, 2, 3}) {
    entity->action_scratch_a = mode, entity->action_scratch_b = 5;
    // A bit set beforehand shows that the requests are added to and not replaced.
    entity->requests = 0x8000;
    StepSideWithBit40(entity, situation);
    EXPECT_EQ(entity->requests, 0x8040 | (mode == 1 ? 0x400 : mode == 2 ? 0x800 : 0));
    EXPECT_EQ(entity->action_scratch_b, 4);
  }
  entity->requests = 0;
  StepBit40A(entity, situation);
  StepBit40B(entity, situation);
  StepBit40C(entity, situation);
  StepClassifyTarget(entity, situation);
  EXPECT_EQ(entity->requests, 0x40);
  EXPECT_EQ(heights.size(), 4u);
  EXPECT_EQ(moving.size(), 2u);
  // Three calls from the first loop, four from the second and the four single ones.
  EXPECT_EQ(classified->size(), 11u);
  EXPECT_THAT(*draws, IsEmpty());
}

TEST_F(Patterns, AWeaveRequestsItsOldModeBeforeARunOutTimerDrawsAnew) {
  WeavePatterns[1] = 0x0410, WeavePatterns[4] = 0x0840;
  // A running timer is counted down by one and no number is drawn.
  entity->action_scratch_a = 1, entity->action_scratch_b = 5;
  StepWeave(entity, situation);
  EXPECT_EQ(entity->requests, 0x410);
  EXPECT_EQ(entity->action_scratch_b, 4);
  EXPECT_THAT(*draws, IsEmpty());
  drawn = {0x4000 * 4, 0x4000};
  entity->action_scratch_b = 0;
  entity->requests = 0;
  StepWeave(entity, situation);
  // The request is still that of mode 1, although the same call has already stored mode 4 for the
  // next one.
  EXPECT_EQ(entity->requests, 0x410);
  EXPECT_EQ(entity->action_scratch_a, 4);
  EXPECT_EQ(entity->action_scratch_b, 60);
  EXPECT_EQ(modes->size(), 2u);

  // The timed side draws inline as its start routine does.
  drawn.insert(drawn.end(), {0x4000, 0});
  entity->action_scratch_a = 2, entity->action_scratch_b = 0;
  StepSideWithBit40(entity, situation);
  EXPECT_EQ(entity->action_scratch_a, 1);
  EXPECT_EQ(entity->action_scratch_b, 30);
}

// The count advances in action mode 11 and stops at 90. The call that brings it from 89 to 90
// requests nothing; the request begins with the call that finds 90.
TEST_F(Patterns, AHoldInState11RequestsAheadFromThe91stCall) {
  entity->action_mode = 3;
  StepRequestAfterHold(entity, situation);
  EXPECT_EQ(entity->action_scratch_a, 0);
  entity->action_mode = 11;
  entity->action_scratch_a = 89;
  StepRequestAfterHold(entity, situation);
  EXPECT_EQ(entity->action_scratch_a, 90);
  EXPECT_EQ(entity->requests, 0);
  StepRequestAfterHold(entity, situation);
  EXPECT_EQ(entity->action_scratch_a, 90);
  EXPECT_EQ(entity->requests, 0x10);
  EXPECT_THAT(*classified, IsEmpty());
}

TEST_F(Patterns, TheIdleRoutineRunsOnlyWithoutATargetAndASelectorInRange) {
  constexpr IdleRoutine kIdle{0x1FF400};
  const auto& idles = Stub(kIdle, [](Ptr<EntityRecord>, i32) { return 77; });
  // Entry 2 is the last selector accepted, and entry 1 is left without a routine.
  IdleRoutines[2] = kIdle;
  parameters->idle_argument = -5;
  situation->target = object;
  // With a target present the routine is not run, and the value returned is the target's address.
  EXPECT_EQ(RunIdleBehaviour(entity, situation), static_cast<i32>(object.address));
  situation->target = nullptr;
  for (const i8 selector : {-1, 3}) {
    parameters->idle_routine = selector;
    EXPECT_EQ(RunIdleBehaviour(entity, situation), 0x450000);
  }
  parameters->idle_routine = 1;
  // A selector in range whose table entry is empty gives 0 and calls nothing.
  EXPECT_EQ(RunIdleBehaviour(entity, situation), 0);
  parameters->idle_routine = 2;
  EXPECT_EQ(RunIdleBehaviour(entity, situation), 77);
  // The argument from the spawn parameters arrives with its sign.
  EXPECT_THAT(idles, ElementsAre(std::tuple(entity, -5)));
}

// A zero countdown starts a new spell from three draws: length, roll and mode. The length is 120
// plus 40 times the draw modulo 4, so 5 gives 160. The roll modulo 100 is compared with the
// chance: below it the mode is 3 or 4, otherwise 0 to 2.
TEST_F(Patterns, WanderingDrawsASpellAndItsModeThenRequestsTheModesWord) {
  WanderRequests[2] = 0x0400, WanderRequests[4] = 0x0010;
  struct Case {
    i32 chance, length, roll, mode;
    u16 countdown, stored_mode;
  } cases[] = {
      {0, 3, 0, 5, 240, 2},      // 0 < 0 fails: modes 0 to 2
      {100, 0, 99, 7, 120, 4},   // 99 < 100: modes 3 and 4
      {150, 5, 199, 2, 160, 3},  // 99 < 150
      {50, 2, 50, 9, 200, 0},
  };
  for (const Case& c : cases) {
    drawn = {c.length, c.roll, c.mode};
    // Emptying the record makes the next draw read the start of this case's script.
    const_cast<Calls<>*>(draws)->clear();
    entity->action_scratch_a = 0;
    entity->requests = 0;
    IdleWander(entity, c.chance);
    EXPECT_EQ(entity->action_scratch_a, c.countdown) << c.chance;
    EXPECT_EQ(entity->action_scratch_b, c.stored_mode) << c.chance;
    // The call that draws a spell makes no request yet.
    EXPECT_EQ(entity->requests, 0);
    EXPECT_EQ(draws->size(), 3u);
  }
  // The last count of a spell still makes its request, as the countdown reaches 0.
  entity->action_scratch_a = 1, entity->action_scratch_b = 2;
  IdleWander(entity, 0);
  EXPECT_EQ(entity->action_scratch_a, 0);
  EXPECT_EQ(entity->requests, 0x400);
  entity->action_scratch_a = 1, entity->action_scratch_b = 0;
  entity->requests = 0;
  IdleWander(entity, 0);
  EXPECT_EQ(entity->requests, 0);
}

}  // namespace
}  // namespace lifted
