// The driven kind, the fading action choice and its think routine, and the bearing-band actions.
#include "kinds_fixture.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/render/animation/routines.h"

namespace lifted {
namespace {

using testing::_;

// Derived fixtures share this one entity and its zero-started situation record, so what a routine
// leaves in them carries over to the next call within a test. The tests below rely on that and
// reset by hand only the fields that matter.
struct Fading : KindsFixture {
  const Ptr<EntityRecord> entity = Entity(0);
  const Ptr<EntitySituation> situation = New<EntitySituation>();
};

// Stub hands back a live list of calls, so one reference serves both set-ups: the list is empty
// while the kind names no effect, and holds exactly one entry after the second set-up with effect
// 5. The drive and state are compared by guest address because only the address is stored, and
// neither is run here.
TEST_F(Fading, TheDrivenKindIsSetUpWithItsDriveAndEffects) {
  Stub(InitMissionObject);
  const auto& states = Stub(SetObjectState);
  const auto& attached = Stub(SpawnObjectAttachedEffects);
  InitDrivenEntityKind(entity, Object(0));
  EXPECT_EQ(entity->drive_routine.Load().pc, 0x18A8C0u);
  EXPECT_EQ(entity->finaliser.Load().pc, 0x1819A0u);
  EXPECT_EQ(std::get<1>(states[0]).pc, 0x18CA28u);
  EXPECT_TRUE(attached.empty());
  Spawn(0)->attached_effect = 5;
  InitDrivenEntityKind(entity, Object(0));
  EXPECT_THAT(attached, ElementsAre(FieldsAre(entity, Object(0), 5)));
}

TEST_F(Fading, TheDriveStateRunsTheDriveUntilItLandsInModeZero) {
  const EntityRoutine drive{0x191200};
  // The drive marks bit 0, so a result with that bit shows that the drive ran in this frame.
  Stub(drive, [](Ptr<EntityRecord> e, Ptr<ObjectRecord>) { e->requests = e->requests | 1; });
  Stub(RandomNext, [] { return 0x4000; });
  const auto& animations = Stub(PlayAnimation);
  entity->drive_routine = drive;
  entity->action_mode = 16;
  // Two flags go in and one comes out: bit 54 is used up by the frame, while bit 56 must survive
  // it.
  entity->flag_bits = (u64{1} << 54) | (u64{1} << 56);
  EXPECT_EQ(StateRunDriveRoutine(entity, Object(0)), 0x4001u);
  EXPECT_EQ(entity->flag_bits, u64{1} << 56);
  EXPECT_EQ(entity->previous_requests, 0x4001);
  EXPECT_TRUE(animations.empty());  // not in mode 0
  entity->state_timer = 5;
  entity->action_mode = 0;
  entity->flag_bits = 0;
  // Mode 0 alone does not end the drive. The result is a bare 1, so nothing of the first frame's
  // 0x4000 carried over into this one.
  EXPECT_EQ(StateRunDriveRoutine(entity, Object(0)), 1u);
  EXPECT_EQ(entity->drive_routine.Load().pc, 0x191200u);
  // Bit 57 together with mode 0 is what ends the drive: the animation plays and the routine
  // pointer is cleared. The next frame then finds no drive to run and returns 0.
  entity->flag_bits = u64{1} << 57;
  StateRunDriveRoutine(entity, Object(0));
  EXPECT_THAT(animations, ElementsAre(FieldsAre(Object(0), 29, 30, 0)));
  EXPECT_EQ(entity->drive_routine.Load().pc, 0u);
  EXPECT_EQ(StateRunDriveRoutine(entity, Object(0)), 0u);
}

// Three rows of equal weight and hold share one score routine, so only the planted scores and the
// favour given to the current row can decide between them.
struct FadingChoice : Fading {
  FadingChoice() {
    table = New<ActionEntry>(3);
    for (i32 i = 0; i < 3; ++i) {
      table[i]->weight = GuestFloat(1.0);
      table[i]->score = score;
      table[i]->hold_base = 8;
    }
    // Only row 1 has a start routine. One recorded start therefore proves that row 1 was begun,
    // and row 0 can win in the later test with no start to call.
    table[1]->start = start;
    Stub(score, [this](Ptr<EntityRecord>, Ptr<EntitySituation>) {
      // The score depends on the call count, not on the row. It matches the table only if each
      // pass scores all three rows in order, beginning with the counter at a multiple of 3.
      return GuestFloat(scores[scored++ % 3]);
    });
    starts = &Stub(start);
    // 3 << 14 is 0xC000, three quarters of the 16-bit range, so a draw scaled to 4 gives 3.
    draws = &Stub(RandomNext, [] { return 3 << 14; });
    // The boost is read when the routine is called, so a test can change the member between two
    // choices.
    boosts = &Stub(ComputeRemainingRatioBoost, [this](i32, i32) { return GuestFloat(boost); });
    Stub(IsObjectStuck);
  }
  void Choose() { ChooseObjectActionFading(entity, table, 3, situation); }

  const ActionScore score{0x191300};
  const ActionRoutine start{0x191310};
  Ptr<ActionEntry> table = nullptr;
  double scores[3] = {0.5, 0.75, 0.25};
  double boost = 2.0;
  u32 scored = 0;
  const Calls<Ptr<EntityRecord>, Ptr<EntitySituation>>* starts = nullptr;
  const Calls<>* draws = nullptr;
  const Calls<i32, i32>* boosts = nullptr;
};

// Row 1 wins with 0.75 against 0.5 and 0.25. The hold becomes 9 frames, and the second call, with
// 0 of 9 elapsed, only counts one frame and leaves the score counter at 3.
TEST_F(FadingChoice, TheBestScoreWinsWithAFreshHoldAndItsStart) {
  Choose();
  EXPECT_EQ(entity->action_row, table + 1);
  EXPECT_EQ(entity->action_elapsed, 0);
  EXPECT_EQ(entity->action_duration, 6 + 3);  // 8 - 2, and the draw's share of 4
  EXPECT_EQ(starts->size(), 1u);
  // While the hold runs nothing is scored.
  Choose();
  EXPECT_EQ(entity->action_elapsed, 1);
  EXPECT_EQ(scored, 3u);
}

TEST_F(FadingChoice, TheCurrentActionsFavourFadesToNothing) {
  entity->action_row = table + 1;
  entity->action_elapsed = 300;
  entity->action_duration = 300;
  boost = 1.0;  // its favour is 2 x (1 - 1) = 0: the second best takes over
  Choose();
  EXPECT_EQ(entity->action_row, table + 0);
  EXPECT_THAT(*boosts, ElementsAre(FieldsAre(300, 300)));
  // With a favour of 2 (boost 2) the current one stays and only ages.
  entity->action_row = table + 1;
  entity->action_elapsed = 20;
  entity->action_duration = 10;
  boost = 2.0;
  // The counter goes back to 0 so that row 0 is given the first planted score again.
  scored = 0;
  Choose();
  EXPECT_EQ(entity->action_row, table + 1);
  // Winning again is no new start: the elapsed count goes on from 20 to 21 rather than back to 0,
  // so the row's favour can keep fading.
  EXPECT_EQ(entity->action_elapsed, 21);
}

// The order of the calls is part of the contract: the situation is built before the choice, and
// the weapon is selected before either fire request.
TEST_F(Fading, TheThinkRoutineSetsTheWeaponAndTheBodyByItsMode) {
  Stub(BuildEntitySituation);
  Stub(ChooseObjectActionFading);
  Stub(SelectEntityWeapon);
  Stub(RequestObjectFire);
  Stub(RequestSpecialWeaponFire);
  Stub(RequestVerticalMove);
  PlantFloats(Object(0)->scale, {2, 3, 1, 1});
  Spawn(0)->radius_factor = GuestFloat(5.0);
  Spawn(0)->height_factor = GuestFloat(7.0);
  entity->weapon_flags = 0xFF;
  FadingChoiceThink(entity, Object(0));
  EXPECT_THAT(StubCallNames(),
              ElementsAre("BuildEntitySituation", "ChooseObjectActionFading", "SelectEntityWeapon",
                          "RequestObjectFire", "RequestSpecialWeaponFire", "RequestVerticalMove"));
  // Two weapon bits trade places with the mode. Mode 0 clears 0x10 and leaves 0x08 set; mode 16
  // clears 0x08 and sets 0x10 again, which turns 0xEF into 0xF7.
  EXPECT_EQ(entity->weapon_flags, 0xEF);
  // The body follows the scale: 2 x 5 = 10 for the radius and 3 x 7 = 21 for the height. In mode
  // 16 the same scale gives 12 and 30, so the planted factors 5 and 7 no longer decide the size.
  EXPECT_EQ(Object(0)->radius, GuestFloat(10.0));
  EXPECT_EQ(Object(0)->height, GuestFloat(21.0));
  entity->action_mode = 16;
  FadingChoiceThink(entity, Object(0));
  EXPECT_EQ(entity->weapon_flags, 0xF7);
  EXPECT_EQ(Object(0)->radius, GuestFloat(12.0));
  EXPECT_EQ(Object(0)->height, GuestFloat(30.0));
}

struct Band : Fading {
  Band() {
    probes = &Stub(ProbeFootprintSides);
    situation->target = Object(1);
    situation->height_above_target = GuestFloat(10.0);
    situation->height_band = GuestFloat(2.0);
    Object(1)->position->y = GuestFloat(50.0);
    entity->range_limit = GuestFloat(100.0);
    // At frame count 1 the obstacle probe is not due, so the turn cases see requests only. A later
    // step moves the counter to 20 to let it run.
    BattleFrameCounter = 1;
    // Each call fills a run of neighbouring floats beginning at the named one. Here they are the
    // gap score's factor, the upper and lower band edges, and the match score's factor.
    PlantFloats(&GapHeadingFactor, {0.5, 0.25, -0.25, 2.0});
    // The first two limits are compared with the offset angle and choose the height rule. The
    // other four are compared with the yaw error and choose the turn.
    PlantFloats(&HeldBearingLimits, {0.1, 0.5, 1.0, 0.5, -0.5, -1.0});
    // The factors for a positive and a negative bearing come first, then the outer limits 0.5 and
    // -0.5 of the limits action.
    PlantFloats(&MagnitudeFactor, {2, 4, 0.5, -0.5});
  }
  const Calls<Ptr<Matrix4>, F32, F32, F32, F32>* probes = nullptr;
};

TEST_F(Band, TheScoresWeighRangeAgainstTheAngles) {
  situation->distance_across = GuestFloat(50.0);
  situation->offset_angle = GuestFloat(-1.0);
  // The range part is 50 / 100 = 0.5, and the angle part is -1 x 0.5 taken without its sign.
  EXPECT_EQ(ScoreRangeHeadingGap(entity, situation), GuestFloat(0.25));  // 0.5 x |-0.5|
  Stub(RampUp, [](F32, F32, F32) { return GuestFloat(0.5); });
  situation->offset_angle = GuestFloat(0.25);  // x 2: 1 - 0.5
  EXPECT_EQ(ScoreRangeHeadingMatch(entity, situation), GuestFloat(0.5));
  situation->yaw_error = GuestFloat(0.5);
  // The sign picks the factor: 0.5 x 2 = 1 on the positive side, 0.5 x 4 = 2 on the negative.
  EXPECT_EQ(ScoreBearingMagnitude(entity, situation), GuestFloat(1.0));
  situation->yaw_error = GuestFloat(-0.5);
  EXPECT_EQ(ScoreBearingMagnitude(entity, situation), GuestFloat(2.0));
  situation->target = nullptr;
  EXPECT_EQ(ScoreRangeHeadingGap(entity, situation), GuestFloat(0.0));
  EXPECT_EQ(ScoreRangeHeadingMatch(entity, situation), GuestFloat(0.0));
  EXPECT_EQ(ScoreBearingMagnitude(entity, situation), GuestFloat(0.0));
}

// Bits 0x0020 and 0x0080 are the two turns and 0x4000 is the sink request. The comparisons are
// strict, so a bearing of exactly 0 falls to the lower branch of the limits action, and -0.5 to
// its last one.
TEST_F(Band, TheBandAndLimitActionsTurnKeepHeightAndLookAhead) {
  struct Case {
    double bearing;
    u16 in_band, on_limits;
  };
  // Band: beyond 0.25 or below -0.25. Limits: above 0.5 larger, above 0 smaller, above -0.5
  // larger, else smaller. Not in the rising mode both sink.
  for (const Case c :
       {Case{0.3, 0x4020, 0x4080}, Case{0.6, 0x4020, 0x4020}, Case{0.0, 0x4000, 0x4020},
        Case{-0.3, 0x4080, 0x4020}, Case{-0.5, 0x4080, 0x4080}}) {
    situation->yaw_error = GuestFloat(c.bearing);
    entity->requests = 0;
    KeepBearingInBand(entity, situation);
    EXPECT_EQ(entity->requests, c.in_band) << c.bearing;
    entity->requests = 0;
    KeepBearingOnLimits(entity, situation);
    EXPECT_EQ(entity->requests, c.on_limits) << c.bearing;
  }
  EXPECT_TRUE(probes->empty());
  // In the rising mode a band about the target's height less the offset (40).
  entity->action_mode = 16;
  situation->yaw_error = GuestFloat(0.0);
  // The half width is 2 about 40, so the band runs from 38 to 42 with 42 still inside. Above it
  // 0x0100 is asked, below it 0x0200.
  for (const auto& [y, bits] :
       std::vector<std::pair<double, u16>>{{43, 0x0100}, {42, 0}, {37, 0x0200}}) {
    Object(0)->position->y = GuestFloat(y);
    entity->requests = 0;
    KeepBearingInBand(entity, situation);
    EXPECT_EQ(entity->requests, bits) << y;
  }
  BattleFrameCounter = 20;
  entity->action_duration = 33;
  // The probe result -0.6 is past half way in size, so the hold is ended by raising elapsed to the
  // duration of 33.
  Stub(ProbeFootprintSides, [](Ptr<Matrix4>, F32, F32, F32, F32) { return GuestFloat(-0.6); });
  KeepBearingOnLimits(entity, situation);
  EXPECT_EQ(entity->action_elapsed, 33);
  // Without a target neither action may add a request, not even the vertical one.
  situation->target = nullptr;
  entity->requests = 0;
  KeepBearingInBand(entity, situation);
  KeepBearingOnLimits(entity, situation);
  EXPECT_EQ(entity->requests, 0);
}

// The chosen height request is kept in action_scratch_b and the frames left in action_scratch_a. A
// countdown of 0 makes a new choice; otherwise the stored request is repeated and the countdown
// falls by one.
TEST_F(Band, TheHeldBearingChoosesAHeightForADrawnTimeAndHoldsIt) {
  Stub(RandomNext, [] { return 123; });  // 123 mod 50 + 10 = 33 frames
  entity->action_mode = 16;
  situation->offset_angle = GuestFloat(0.05);  // under the first limit: above or below -10
  Object(0)->position->y = GuestFloat(-5.0);
  situation->yaw_error = GuestFloat(1.5);
  KeepBearingOffsetHeld(entity, situation);
  EXPECT_EQ(entity->action_scratch_b, 0x0100);
  EXPECT_EQ(entity->action_scratch_a, 33);
  // 0x0100 is the stored height request and 0x0020 the turn, since 1.5 is above the limit of 1.0.
  EXPECT_EQ(entity->requests, 0x0120);
  // Held: the angles no longer matter until the countdown is out.
  situation->offset_angle = GuestFloat(3.0);
  Object(0)->position->y = GuestFloat(80.0);
  entity->requests = 0;
  KeepBearingOffsetHeld(entity, situation);
  EXPECT_EQ(entity->requests, 0x0120);
  EXPECT_EQ(entity->action_scratch_a, 32);
  // Beyond the second limit: no offset and a band of 10 about the target's 50.
  entity->action_scratch_a = 0;
  KeepBearingOffsetHeld(entity, situation);
  EXPECT_EQ(entity->action_scratch_b, 0x0100);
  // 45 is below the target's 50 but within 10 of it, so no new direction is chosen.
  Object(0)->position->y = GuestFloat(45.0);
  entity->action_scratch_a = 0;
  KeepBearingOffsetHeld(entity, situation);
  EXPECT_EQ(entity->action_scratch_b, 0x0100);  // inside the band: kept
  struct Case {
    double bearing;
    u16 turn;
  };
  // Outside the rising mode the stored height request is left out and 0x4000 takes its place. The
  // turns steer the bearing to between 0.5 and 1.0 on its own side: 0.75 asks for no turn, 1.5 and
  // 0.25 for opposite ones. Exactly 0 counts with the negative side.
  entity->action_mode = 0;
  for (const Case c : {Case{1.5, 0x20}, Case{0.75, 0}, Case{0.25, 0x80}, Case{0.0, 0x20},
                       Case{-0.75, 0}, Case{-1.5, 0x80}}) {
    entity->requests = 0;
    situation->yaw_error = GuestFloat(c.bearing);
    KeepBearingOffsetHeld(entity, situation);
    EXPECT_EQ(entity->requests, 0x4000 | c.turn) << c.bearing;
  }
  // The twin reads its own limits.
  PlantFloats(&HeldBearingLimitsB, {0.1, 0.5, 2.0, 1.0, -1.0, -2.0});
  entity->requests = 0;
  situation->yaw_error = GuestFloat(1.5);
  KeepBearingOffsetHeldB(entity, situation);
  EXPECT_EQ(entity->requests, 0x4000);
}

}  // namespace
}  // namespace lifted
