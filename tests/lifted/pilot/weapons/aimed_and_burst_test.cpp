// Aimed fire and burst fire: when each presses the fire button, and what each draws.

#include "lifted/library/format/routines.h"
#include "lifted/pilot/weapons/fire_test.h"
#include "lifted/pilot/weapons/routines.h"

namespace lifted {
namespace {

using FireHandlers = FireTest;

TEST_F(FireHandlers, AimedFireBeyondReachOrBlockedDoesNothing) {
  pilot->target_distance = 100.5f;
  EXPECT_NE(Fire(AimedFireRoutine), 0);
  pilot->target_distance = 50.0f;
  pilot->line_of_sight = 0;
  EXPECT_EQ(Fire(AimedFireRoutine), 0);
  EXPECT_TRUE(draws.empty());
  EXPECT_EQ(pilot->pad, 0u);
}

TEST_F(FireHandlers, LockedOnTheGateAndTheFirstChanceDecide) {
  Lock(true);
  tactic->least_lock_frames = 5;
  tactic->sure_lock_frames = 5;
  rule->fire_chance = 0.5f;
  rule->lock_frames = 4;
  EXPECT_EQ(Fire(AimedFireRoutine), 0);  // refused by the gate: nothing drawn
  EXPECT_TRUE(draws.empty());
  rule->lock_frames = 6;
  EXPECT_EQ(Fire(AimedFireRoutine), 0);  // one half is not above one half
  EXPECT_EQ(draws.size(), 1u);
  draw = 0x17FFF;                // only the low half counts
  pilot->previous_pad = 0x8000;  // no fresh press is needed while locked
  EXPECT_EQ(Fire(AimedFireRoutine), 1);
  EXPECT_EQ(draws.size(), 2u);
  EXPECT_EQ(pilot->pad, 0x8000u);
  EXPECT_EQ(rule->lock_frames, 0);
}

TEST_F(FireHandlers, AimedFireNeedsBothErrorsInsideWindowsThatNarrowWithDistance) {
  Lock(false);
  AimWindowHalfTurn = 180.0f;       // degrees as they stand
  tactic->aim_degrees = 40;         // 20 at half the reach
  tactic->second_aim_degrees = 10;  // 5
  item->has_fire_control = 1;
  rule->second_fire_chance = 0.75f;
  struct Case {
    const char* name;
    double distance, elevation, bearing;
    u32 previous;
    bool fired;
  };
  for (const Case& c : {Case{"inside both", 50, -19.5, 4.5, 0, true},
                        Case{"on the first window", 50, 20, 0, 0, false},
                        Case{"on the second", 50, 0, -5, 0, false},
                        Case{"pressed last frame", 50, 0, 0, 0x8000, false},
                        Case{"at the reach", 100, 0, 0, 0, false}}) {
    SCOPED_TRACE(c.name);
    pilot->pad = 0;
    pilot->target_distance = GuestFloat(c.distance);
    pilot->target_elevation = GuestFloat(c.elevation);
    pilot->target_bearing = GuestFloat(c.bearing);
    pilot->previous_pad = c.previous;
    const size_t before = draws.size();
    EXPECT_EQ(Fire(AimedFireRoutine), c.fired ? 1 : 0);
    EXPECT_EQ(pilot->pad, c.fired ? 0x8000u : 0u);
    EXPECT_EQ(draws.size() - before, c.fired ? 1u : 0u);
  }
  EXPECT_EQ(tactic->aim_degrees, 40);
}

TEST_F(FireHandlers, AWeaponThatDoesNotLockTakesTheNarrowWindowForGoodAndKind75IsDamped) {
  Lock(false);
  AimWindowHalfTurn = 180.0f;
  NarrowWindowChance = 0.25f;
  tactic->aim_degrees = 90;
  tactic->second_aim_degrees = 90;
  rule->fire_chance = 0.625f;
  rule->second_fire_chance = 0.25f;
  pilot->target_elevation = 12.0f;  // inside the narrow window, 12.5 at half the reach
  EXPECT_EQ(Fire(AimedFireRoutine), 1);
  EXPECT_EQ(tactic->aim_degrees, 25);
  EXPECT_EQ(tactic->second_aim_degrees, 25);
  EXPECT_EQ(HostFloat(rule->second_fire_chance), 0.625f);
  pilot->target_elevation = 12.5f;
  pilot->pad = 0;
  EXPECT_EQ(Fire(AimedFireRoutine), 0);

  // Kind 75: half the chance at 120 on the target's timer, none from 240.
  pilot->target_elevation = 0.0f;
  item->id = 75;
  rule->second_fire_chance = 0.75f;
  target->status_timer_a = 120;
  draw = 0x6000;  // 0.375, not below 0.375
  EXPECT_EQ(Fire(AimedFireRoutine), 0);
  draw = 0x5FFF;
  EXPECT_EQ(Fire(AimedFireRoutine), 1);
  target->status_timer_a = 240;
  draw = 0;
  pilot->pad = 0;
  EXPECT_EQ(Fire(AimedFireRoutine), 0);
  EXPECT_EQ(HostFloat(AimedFireWeight(rule, item, rule->parameters)),
            HostFloat(WeaponRangeWeight(item)));
}

TEST_F(FireHandlers, TheInstallersSetTheirPairsAndTheBurstStartsAtTheLockCapacity) {
  EXPECT_EQ(InstallAimedFire(rule, tactic, rule->parameters), 0);
  EXPECT_EQ(rule->routine.Load().pc, 0x13D068u);
  EXPECT_EQ(rule->score.Load().pc, 0x13D320u);
  const Ptr<BurstWork> work = rule->parameters.As<BurstWork>();
  work->most_locks = 3;
  work->last_locks = 3;
  work->locks = 3;
  item->has_fire_control = 6;
  EXPECT_EQ(InstallBurstFire(rule, tactic, rule->parameters), 1);
  EXPECT_EQ(rule->routine.Load().pc, 0x13D3A0u);
  EXPECT_EQ(rule->score.Load().pc, 0x13D5F8u);
  EXPECT_EQ(work->most_locks, 0);
  EXPECT_EQ(work->last_locks, 0);
  EXPECT_EQ(work->locks, 0);
  EXPECT_EQ(work->threshold, 6);
}

TEST_F(FireHandlers, TheBurstLatchesTheLockCountAndLowersItsThresholdWhenTheLockEnds) {
  const Ptr<BurstWork> work = rule->parameters.As<BurstWork>();
  pilot->line_of_sight = 0;  // no shot, but the latch still follows the lock
  Lock(true);
  own->lock_on->lock_total = 5;
  EXPECT_NE(Fire(BurstFireRoutine), 0);
  EXPECT_EQ(work->locks, 5);
  EXPECT_EQ(work->most_locks, 5);
  Lock(false);
  EXPECT_NE(Fire(BurstFireRoutine), 0);
  EXPECT_EQ(work->locks, 0);
  EXPECT_EQ(work->last_locks, 5);
  EXPECT_EQ(work->threshold, 4);
  EXPECT_NE(Fire(BurstFireRoutine), 0);
  EXPECT_EQ(work->last_locks, 0);
  EXPECT_EQ(work->threshold, 1);
  Lock(true);
  own->lock_on->lock_total = 1;
  Fire(BurstFireRoutine);
  Lock(false);
  Fire(BurstFireRoutine);
  EXPECT_EQ(work->threshold, 1);  // one under a single lock is none: 1
  EXPECT_EQ(work->most_locks, 5);
  EXPECT_EQ(pilot->pad, 0u);

  // Two kinds need the machine carried high enough instead of a clear line.
  item->id = 68;
  own->carried_y_offset = 199.9f;
  EXPECT_NE(Fire(BurstFireRoutine), 0);
  own->carried_y_offset = 200.0f;
  rule->fire_chance = 1.0f;
  EXPECT_EQ(Fire(BurstFireRoutine), 1);
}

TEST_F(FireHandlers, ABurstFiresMoreReadilyTheFullerTheLockThenRaisesItsThreshold) {
  const Ptr<BurstWork> work = rule->parameters.As<BurstWork>();
  Lock(true);
  item->has_fire_control = 4;
  item->ammunition = 2;
  own->lock_on->lock_total = 2;
  own->lock_on->locks_left = 1;
  work->threshold = 3;
  work->most_locks = 4;
  target->spec->flags = 0x1000000;
  rule->fire_chance = 0.75f;  // times 0.75 for half the capacity: 0.5625
  draw = 0x9000;              // 0.5625
  EXPECT_EQ(Fire(BurstFireRoutine), 0);
  draw = 0x8FFF;
  EXPECT_EQ(Fire(BurstFireRoutine), 1);
  EXPECT_EQ(pilot->pad, 0x8000u);
  EXPECT_EQ(work->threshold, 3);
  EXPECT_EQ(draws.size(), 2u);

  // A count that differs from the amount left gives nothing, unless any count will do.
  item->ammunition = 4;
  EXPECT_EQ(Fire(BurstFireRoutine), 0);
  own->lock_on->entries[0]->lock_progress = 1;
  target->spec->flags = 0;
  EXPECT_EQ(Fire(BurstFireRoutine), 0);  // a target that cannot be filled
  EXPECT_EQ(draws.size(), 2u);

  // Reached: the first chance, and the threshold climbs to the most locks and no further.
  own->lock_on->lock_total = 4;
  draw = 0;
  pilot->pad = 0;
  for (i32 expected : {4, 4}) {
    EXPECT_EQ(Fire(BurstFireRoutine), 1);
    EXPECT_EQ(work->threshold, expected);
  }
  EXPECT_EQ(draws.size(), 4u);
  own->lock_on->locks_left = 0;
  draw = 0xFFFF;
  EXPECT_EQ(Fire(BurstFireRoutine), 0);
  EXPECT_EQ(draws.size(), 5u);
}

TEST_F(FireHandlers, TheBurstWeightPrefersFarExceptForTheCloseKindAndStopsWithEitherTimer) {
  struct Case {
    i32 kind;
    double distance;
    i16 own_timer, target_timer;
    float weight;
  };
  for (const Case& c : {Case{0, 50, 0, 0, 0}, Case{0, 125, 0, 0, 0.75f}, Case{0, 150, 0, 0, 1},
                        Case{71, 50, 0, 0, 0.75f}, Case{71, 200, 0, 0, 0}, Case{0, 150, 1, 0, 0},
                        Case{71, 50, 0, -1, 0}}) {
    item->id = c.kind;
    pilot->target_distance = GuestFloat(c.distance);
    own->status_timer_a = c.own_timer;
    target->timed_effect_countdown = c.target_timer;
    EXPECT_FLOAT_EQ(HostFloat(BurstFireWeight(rule, item, rule->parameters)), c.weight)
        << c.kind << " at " << c.distance;
  }
}

}  // namespace
}  // namespace lifted
