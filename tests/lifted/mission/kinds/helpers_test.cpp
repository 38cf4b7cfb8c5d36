// The small routines of the entity kinds: the spinning part, the node matrix routine, the shared
// cooldown, the requests decoded, the weapon cycle, the motion helpers and the hold-fire check.
#include "kinds_fixture.h"
#include "lifted/effects/pool/records.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/model.h"

namespace lifted {
namespace {

using Helpers = KindsFixture;

TEST_F(Helpers, TheSpunPartIsPosedTurnedAndKeptInItsRange) {
  // In order: the rate, the upper limit with its step back, and the lower limit with its step
  // forward.
  PlantFloats(&SpinRate, {10, 100, 30, -100, 30});
  const Ptr<ModelRecord> model = Object(0);
  model->parts = New<ModelPart>(17);
  const Ptr<ModelPart> part = model->parts.Load() + 16;
  struct Case {
    double before, after;
  };
  // 95 + 10 is past 100 by less than a step; 155 by more than one; 90 lands on the limit.
  for (const Case c : {Case{95, 75}, Case{155, 75}, Case{90, 100}, Case{-150, -80}}) {
    part->angles->z = GuestFloat(c.before);
    SpinModelPart16(nullptr, model);
    EXPECT_EQ(part->angles->z, GuestFloat(c.after)) << c.before;
  }
  EXPECT_EQ(part->animation_locked, 1);
  EXPECT_EQ(part->channel_mask, 4);
  EXPECT_EQ(model->parts.Load()[15]->angles->z, GuestFloat(0.0));
}

// With a step of 0 the angle stays past its limit for good. The loop has to stop once a step
// leaves the angle unchanged, or the frame would hang.
TEST_F(Helpers, ASpinStepThatCannotMoveTheAngleEndsTheLoop) {
  PlantFloats(&SpinRate, {0, 100, 0, -100, 0});
  const Ptr<ModelRecord> model = Object(0);
  model->parts = New<ModelPart>(17);
  model->parts.Load()[16]->angles->z = GuestFloat(500.0);
  SpinModelPart16(nullptr, model);
  EXPECT_EQ(model->parts.Load()[16]->angles->z, GuestFloat(500.0));
}

TEST_F(Helpers, TheNodeGetsItsMatrixRoutineAndAWordGoesToC8) {
  EXPECT_EQ(InstallNodeMatrixRoutine(Entity(1)), 0x1760F0u);
  EXPECT_EQ(Entity(1)->frame_callback.Load().pc, 0x1760F0u);
  const Ptr<EffectRecord> effect = New<EffectRecord>();
  SetWordC8(effect, -1);
  EXPECT_EQ(effect->type_word, -1);
  SetWordC8(nullptr, 5);  // nothing to store into
}

// The result is the old value less one even when nothing is stored, so a result of -1 means the
// cooldown had already run out, while 0 means it ran out in this call.
TEST_F(Helpers, TheSharedCooldownCountsDownToZeroAndReportsOneLess) {
  struct Case {
    i32 before, after, result;
  };
  for (const Case c : {Case{5, 4, 4}, Case{1, 0, 0}, Case{0, 0, -1}, Case{-3, -3, -4}}) {
    FireCooldown = c.before;
    EXPECT_EQ(TickSharedFireCooldown(), c.result);
    EXPECT_EQ(FireCooldown, c.after);
  }
}

// Directions 0 to 7 go round in eighths and 8 means none. Of opposite bits, 0x0010 beats 0x0040
// and 0x0400 beats 0x0800. 0xF3AF has every bit but those four, so other requests do not count.
TEST_F(Helpers, TheRequestsDecodeToAMoveDirection) {
  struct Case {
    u16 requests;
    i8 direction;
  };
  for (const Case c : {Case{0x0410, 1}, Case{0x0C50, 1}, Case{0x0810, 7}, Case{0x0010, 0},
                       Case{0x0050, 0}, Case{0x0440, 3}, Case{0x0840, 5}, Case{0x0040, 4},
                       Case{0x0C00, 2}, Case{0x0800, 6}, Case{0xF3AF, 8}, Case{0, 8}}) {
    Entity(0)->requests = c.requests;
    SetMoveDirectionFromRequests(Entity(0));
    EXPECT_EQ(Entity(0)->move_direction, c.direction) << std::hex << c.requests;
  }
}

TEST_F(Helpers, ANewChangeRequestCyclesTheWeaponAndMarksThePreviousRequests) {
  const Ptr<EntityRecord> e = Entity(0);
  e->requests = 0x1000;
  for (const i8 next : {1, 2, 3, 0}) {
    // The call overwrites this field with the old weapon number, so each round starts from a clean
    // one.
    e->previous_requests = 0;
    CycleWeaponOnRequest(e);
    EXPECT_EQ(e->weapon, next);
  }
  // The old weapon stands in the previous requests, so a second call changes it again.
  EXPECT_EQ(e->previous_requests, 3);
  CycleWeaponOnRequest(e);
  EXPECT_EQ(e->weapon, 1);
  e->weapon = -1;
  CycleWeaponOnRequest(e);
  EXPECT_EQ(e->weapon, 0);
  // The old weapon -1 is stored as 0xFFFF, which includes the change bit, so another call straight
  // after this would do nothing.
  EXPECT_EQ(e->previous_requests, 0xFFFF);
  // Held from the frame before, or during a volley: nothing.
  e->previous_requests = 0x1000;
  CycleWeaponOnRequest(e);
  EXPECT_EQ(e->weapon, 0);
  e->previous_requests = 0;
  e->burst_countdown = 2;
  CycleWeaponOnRequest(e);
  EXPECT_EQ(e->weapon, 0);
  EXPECT_EQ(e->previous_requests, 0);
}

// Only x and z are scaled; the vertical speed and the fourth value stay. The height request is
// strict at both edges, 90 and 110 against a height of 100, and is added to the requests already
// there.
TEST_F(Helpers, TheHorizontalVelocityIsScaledAndTheHeightBandAsksToMove) {
  const Ptr<EntityRecord> e = Entity(0);
  PlantFloats(e->velocity, {2, 3, -4, 1});
  ScaleEntityHorizontalVelocity(e, GuestFloat(0.5));
  EXPECT_THAT(HostFloats(e->velocity), ElementsAre(1.0f, 3.0f, -2.0f, 1.0f));

  Object(0)->position->y = GuestFloat(100.0);
  struct Case {
    double wanted;
    u16 requests;
  };
  for (const Case c : {Case{111, 0x2001}, Case{110, 0x0001}, Case{90, 0x0001}, Case{89, 0x4001}}) {
    e->requests = 0x0001;
    RequestHeightBandMove(e, GuestFloat(c.wanted), GuestFloat(10.0));
    EXPECT_EQ(e->requests, c.requests) << c.wanted;
  }
}

// The probe is made at frame count 30 but not at 31. A result above 0.5 in size, on either side,
// sets elapsed to the duration, which the action choice takes as a finished hold.
TEST_F(Helpers, AnObstacleInTheNearerHalfOfTheFeelersEndsTheActionsHold) {
  F32 found = GuestFloat(0.75);
  const auto& probes =
      Stub(ProbeFootprintSides, [&](Ptr<Matrix4>, F32, F32, F32, F32) { return found; });
  const Ptr<EntityRecord> e = Entity(0);
  Object(0)->radius = GuestFloat(40.0);
  Object(0)->height = GuestFloat(80.0);
  e->action_duration = 90;
  e->action_elapsed = 12;
  BattleFrameCounter = 31;
  EndActionOnObstacle(e);
  EXPECT_TRUE(probes.empty());
  BattleFrameCounter = 30;
  EndActionOnObstacle(e);
  EXPECT_THAT(probes,
              ElementsAre(FieldsAre(Ptr<Matrix4>(Object(0)->matrix), GuestFloat(30.0),
                                    GuestFloat(-60.0), GuestFloat(600.0), GuestFloat(150.0))));
  EXPECT_EQ(e->action_elapsed, 90);
  // Exactly half way, or a miss to the other side within it, keeps the action.
  e->action_elapsed = 12;
  for (const double r : {0.5, -0.5, 0.0}) {
    found = GuestFloat(r);
    EndActionOnObstacle(e);
    EXPECT_EQ(e->action_elapsed, 12);
  }
  found = GuestFloat(-1.0);
  EndActionOnObstacle(e);
  EXPECT_EQ(e->action_elapsed, 90);
}

// Blocked sights count up to the limit without holding fire. At the limit fire is held and the
// count stays. A clear sight counts back by one and still holds until a check finds 0, so with a
// limit of 2 two clear checks hold and the third lets it fire. A limit of 0 holds at once.
TEST_F(Helpers, FireIsHeldOnceTheShotsBehindCoverReachTheLimitUntilTheyAreCountedBack) {
  i32 blocked = 0;
  const auto& sights =
      Stub(CheckLineOfSight, [&](Ptr<ObjectRecord>, Ptr<ObjectRecord>, F32) { return blocked; });
  const Ptr<EntityRecord> e = Entity(0);
  struct Case {
    i32 blocked;
    u8 count;
    u32 limit;
    i32 hold;
    u8 after;
  };
  for (const Case c : {Case{1, 0, 2, 0, 1}, Case{2, 1, 2, 0, 2}, Case{1, 2, 2, 1, 2},
                       Case{1, 7, 2, 1, 7}, Case{1, 4, 0x105, 0, 5}, Case{1, 0, 0, 1, 0},
                       Case{0, 2, 2, 1, 1}, Case{0, 1, 2, 1, 0}, Case{0, 0, 2, 0, 0}}) {
    blocked = c.blocked;
    e->blocked_shots = c.count;
    EXPECT_EQ(CheckSightHoldFire(e, Object(0), Object(1), c.limit, GuestFloat(2.0)), c.hold);
    EXPECT_EQ(e->blocked_shots, c.after);
  }
  EXPECT_THAT(sights[0], FieldsAre(Object(0), Object(1), GuestFloat(2.0)));
}

}  // namespace
}  // namespace lifted
