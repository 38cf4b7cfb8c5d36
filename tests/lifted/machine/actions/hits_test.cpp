// Hits on a made-up machine: the damage gate, the guard zone, damage, destruction and the
// reaction that a surviving machine shows.

#include "lifted/effects/pool/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/pilot/steps/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/object.h"
#include "lifted/records/profile.h"
#include "lifted/render/animation/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Shared setup: a machine at its full 1000 AP, a hit of class 0x10 that starts both status timers,
// and a task naming player 1 as the attacker. The constants the routines read are planted as round
// numbers so that results can be worked out by hand.
class Hits : public GameTest {
 protected:
  Hits() {
    machine->object = &MachineObjects[0];
    machine->ap = 1000;
    machine->spec->max_ap = 1000;
    // Defence values count in sixty-fourths, so 64 leaves a hit unchanged. The guarded set differs
    // in its first three bytes, which lets a test tell which set was used.
    Plant(machine->spec->defence, std::vector<u8>{64, 64, 3, 0});
    Plant(machine->spec->guarded_defence, std::vector<u8>{32, 16, 7, 0});
    machine->spec->guarded_heat_factor = 0.5f;
    PlantFloats(Ptr<void>(0x499B10), {1.5, 2.0});  // damage factors: by the profile, by a machine
    PlantFloats(Ptr<void>(0x499B88), {0.5});
    PlantFloats(Ptr<void>(0x499B70), {20.0});  // status timer A per point of power
    PlantFloats(Ptr<void>(0x499B3C), {0.25});  // periodic damage per point of damage
    PlantFloats(Ptr<void>(0x499B44), {300.0});
    hit->flags = HitRecord::kClass10 | HitRecord::kStartsTimerA | HitRecord::kStartsTimerB;
    hit->power = 90;
    hit->heat = 10;
    hit->strength = 6;
    task->side = 2;
    task->owner = 1;
    PadPlayerCount = 1;
  }

  const Ptr<MachineRecord> machine = &PlayerRecords[0];
  const Ptr<HitRecord> hit = New<HitRecord>();
  const Ptr<TaskRecord> task = New<TaskRecord>();
  const Ptr<Vec4> hit_vector = NewVector(1, 2, 3, 4);
  const Ptr<Vec4> source = NewVector(0, 0, -4);
};

// Both ways in, receiving a hit and applying damage directly, must stop before they call anything,
// change the hit vector or take AP.
TEST_F(Hits, TheGateShutsOutHitsWhileTheMatchIsHeldInAScriptedMissionOrOnAnImmuneMachine) {
  const auto& reactions = Stub(StartHitReaction);
  StubPending();
  const std::function<void()> closings[] = {
      [] { GameModeFlags->match_state = 3; },
      [] { GameModeFlags->input_locked = 1; },  // in a mission
      [this] { machine->status = MachineRecord::kInvulnerable; },
  };
  for (const auto& close : closings) {
    // All three conditions are reopened before each round so that just one of them closes the gate
    // at a time.
    GameModeFlags->match_state = 0, GameModeFlags->input_locked = 0, machine->status = 0;
    close();
    ForgetStubCalls();
    ReceiveMachineHit(machine, hit, hit_vector, source, task);
    DamageMachine(machine, hit, hit_vector, source, 500);
    EXPECT_THAT(stub_calls(), IsEmpty());
    EXPECT_THAT(HostFloats(hit_vector), ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(machine->ap, 1000);
  }
  // The script's lock counts only in a mission.
  GameModeFlags->input_locked = 1, machine->status = 0;
  GameModeFlags->mode = GameMode::kSplitVersus;
  // The lock is still set, but outside a mission it does not close the gate, so the 500 points are
  // taken and the reaction starts.
  DamageMachine(machine, hit, hit_vector, source, 500);
  EXPECT_EQ(machine->ap, 500);
  EXPECT_EQ(reactions.size(), 1u);
}

// Follows one guarded hit all the way: the guarded defence is put in place before the damage is
// worked out, then come the notice, the heat, the timers, the AP and the reaction, which receives
// the same 60 points that were taken from the AP.
TEST_F(Hits, AHitIntoTheGuardTakesTheGuardedFactorsAndTellsTheAttacker) {
  Stub(TestGuardZone, [](Ptr<MachineRecord>, Ptr<Vec4>) { return 1; });
  const auto& heat = Stub(AddPendingHeat);
  const auto& pilots = Stub(ApplyHitToPilot);
  const auto& notices = Stub(HandleMachineObjectMessage);
  const auto& reactions = Stub(StartHitReaction);
  StubPending();
  GameModeFlags->mode = GameMode::kComputerDuel;
  const Ptr<ObjectRecord> attacker = New<ObjectRecord>();
  attacker->event_routine = HandleMachineObjectMessage;
  // The task's owner is 1, so the notice is looked up through player record 1 and sent to that
  // record's object by way of the object's own event routine.
  PlayerRecords[1]->object = attacker;

  ReceiveMachineHit(machine, hit, hit_vector, source, task);
  EXPECT_THAT(HostBytes(machine->defence, 4), ElementsAre(32, 16, 7, 0));
  EXPECT_EQ(machine->action_events, 0x0400);
  EXPECT_THAT(notices, ElementsAre(FieldsAre(attacker, 2, task)));
  // The hit's heat of 10 is multiplied by the guarded factor 0.5.
  EXPECT_THAT(heat, ElementsAre(FieldsAre(machine, GuestFloat(5.0))));
  // Class 0x10 at 32/64: 45, two thirds of it 30, from a machine twice that.
  EXPECT_THAT(pilots, ElementsAre(FieldsAre(0, 0, 60)));
  EXPECT_EQ(machine->ap, 940);
  EXPECT_EQ(machine->status_timer_a, 1200);  // 1800, held at the cap
  // Periodic damage comes from the damage after defence, 60 * 0.25 = 15, whereas timer A comes
  // from the hit's raw power, 90 * 20 = 1800.
  EXPECT_EQ(machine->periodic_damage, 15);
  EXPECT_EQ(machine->status_timer_b, 300);
  // The push is cleared but the fourth component stays at 4.
  EXPECT_THAT(HostFloats(hit_vector), ElementsAre(0, 0, 0, 4));
  EXPECT_THAT(reactions, ElementsAre(FieldsAre(machine, hit, hit_vector, source, 60)));
  EXPECT_EQ(machine->destroyed, 0);
}

TEST_F(Hits, NoNoticeGoesToTheHitMachineItselfToAComputerOrPastTheFourthPlayer) {
  Stub(TestGuardZone, [](Ptr<MachineRecord>, Ptr<Vec4>) { return 1; });
  const auto& notices = Stub(HandleMachineObjectMessage);
  Stub(StartHitReaction);
  StubPending();
  // All four players get an object with a working event routine, so silence can come only from the
  // checks on side and owner.
  for (i32 i = 0; i < 4; ++i) PlayerRecords[i]->object = &MachineObjects[i];
  for (i32 i = 0; i < 4; ++i) MachineObjects[i]->event_routine = HandleMachineObjectMessage;
  // In turn: the hit machine's own index, a side other than 2, and an owner index one past the
  // last of the four players.
  const std::pair<i8, u8> tasks[] = {{2, 0}, {1, 1}, {2, 4}};
  for (const auto& [side, owner] : tasks) {
    task->side = side, task->owner = owner;
    ReceiveMachineHit(machine, hit, hit_vector, source, task);
  }
  EXPECT_THAT(notices, IsEmpty());
}

// A hit is scaled by its defence class, then by two thirds, then by a factor for who hits. Class
// bits 0x10 and 0x20 each pick their own defence value; with neither or both set, defence is not
// applied.
TEST_F(Hits, TheDamageDependsOnTheDefenceClassAndOnWhoHits) {
  PlayerProfiles[0]->uses_profile_factor = 0;
  machine->defence->against_class_10 = 32;
  machine->defence->against_class_20 = 16;
  struct Case {
    u16 defence_class;
    i32 side;
    i8 profile;
    i32 damage;
  };
  // Fractions are dropped along the way. For class 0x20, 90 * 16 / 64 is 22, two thirds of that is
  // 14, and doubled it is 28; keeping the fractions would give 30. Without defence 90 becomes 60,
  // which side 2 doubles to 120, the profile factor raises to 90 and side 1 halves to 30.
  for (const Case& c : {Case{0x00, 2, 0, 120}, Case{0x30, 2, 0, 120}, Case{0x10, 2, 0, 60},
                        Case{0x20, 2, 0, 28}, Case{0x00, 0, 1, 90}, Case{0x00, 1, 0, 30}}) {
    hit->flags = c.defence_class;
    PlayerProfiles[0]->uses_profile_factor = c.profile;
    EXPECT_EQ(ComputeHitDamage(machine, hit, c.side), c.damage) << c.defence_class << c.side;
  }
}

TEST_F(Hits, StatusTimerAIsHalvedBeforeItsCapAndTimerBNeverLeavesAZeroAmount) {
  Stub(TestGuardZone);
  Stub(StartHitReaction);
  StubPending();
  // Trait bit 0x02 halves timer A. Halving after the cap would turn 2400 into 600, so the expected
  // 1200 settles the order.
  machine->spec->trait_flags = 0x02;
  hit->power = 120;  // 2400 halved: 1200 stays
  hit->flags = HitRecord::kStartsTimerA | HitRecord::kStartsTimerB;
  // With a factor of 0 the periodic damage works out as 0 and is raised to 1, so a running timer B
  // has an amount to take.
  PlantFloats(Ptr<void>(0x499B3C), {0.0});
  ReceiveMachineHit(machine, hit, hit_vector, source, task);
  EXPECT_EQ(machine->status_timer_a, 1200);
  EXPECT_EQ(machine->periodic_damage, 1);
  hit->power = 122;  // 2440 halved: 1220, held at 1200
  ReceiveMachineHit(machine, hit, hit_vector, source, task);
  EXPECT_EQ(machine->status_timer_a, 1200);
  machine->spec->trait_flags = 0;
  hit->power = 60;
  ReceiveMachineHit(machine, hit, hit_vector, source, task);
  EXPECT_EQ(machine->status_timer_a, 1200);
}

// The mark needs AP strictly below a tenth of the maximum: 100 of 1000 is not marked, 99 is. A hit
// of 0 damage still starts a reaction.
TEST_F(Hits, ALowApIsMarkedOnlyBelowATenthAndEveryLivingHitReacts) {
  const auto& reactions = Stub(StartHitReaction);
  StubPending();
  machine->ap = 100;
  DamageMachine(machine, hit, hit_vector, source, 0);
  EXPECT_EQ(machine->status & MachineRecord::kLowAp, 0);
  DamageMachine(machine, hit, hit_vector, source, 1);
  EXPECT_EQ(machine->status & MachineRecord::kLowAp, MachineRecord::kLowAp);
  DamageMachine(machine, hit, hit_vector, source, -2000);  // no upper bound
  EXPECT_EQ(machine->ap, 2099);
  EXPECT_EQ(reactions.size(), 3u);
}

// The hit does 120 damage against 60 AP, and AP stops at 0 instead of going negative. The
// destroyed flag then guards the parts that must happen once: the effects and the record of who
// did it.
TEST_F(Hits, TheLastHitDestroysTheMachineOnceAndRecordsWhoseItWas) {
  const auto& wrecks = Stub(SpawnEffectId9At);
  const auto& lasting = Stub(SpawnEffectId17At);
  const auto& cancels = Stub(CancelMachineAction);
  Stub(TestGuardZone);
  StubPending();
  PlantFloats(machine->object.Load()->position, {1, 2, 3, 1});
  PlantFloats(machine->object.Load()->angles, {0, 0.5, 0, 1});
  machine->aim->x = 1.0f;
  machine->ap = 60;
  machine->state = 16;
  hit->flags = 0;
  task->side = 2, task->owner = 1;
  ReceiveMachineHit(machine, hit, hit_vector, source, task);
  EXPECT_EQ(machine->ap, 0);
  EXPECT_EQ(machine->destroyed, 1);
  EXPECT_EQ(HostFloat(machine->aim->x), 0.0f);
  EXPECT_EQ(machine->destroyer_side, 2);
  EXPECT_EQ(machine->destroyer_owner, 1);
  // Both effects take their placement from this fixed block, which must hold the position and,
  // right after it, the angles before they are spawned.
  const Ptr<Vec4> placement(0x447FB0);
  EXPECT_THAT(HostFloats(placement, 8), ElementsAre(1, 2, 3, 1, 0, 0.5, 0, 1));
  EXPECT_THAT(wrecks, ElementsAre(FieldsAre(placement, machine->object.Load(), 180)));
  EXPECT_THAT(lasting,
              ElementsAre(FieldsAre(placement, machine->object.Load(), 0x07FFFFFF, GuestFloat(1))));

  // Later hits keep AP at 0, spawn nothing and leave the destroyer as it was.
  task->side = 0, task->owner = 3;
  ReceiveMachineHit(machine, hit, hit_vector, source, task);
  EXPECT_EQ(machine->ap, 0);
  EXPECT_EQ(wrecks.size(), 1u);
  EXPECT_EQ(machine->destroyer_side, 2);
  // The machine's action is cancelled on both hits, so this step is not covered by the destroyed
  // flag.
  EXPECT_EQ(cancels.size(), 2u);
}

// The second effect lasts 180 frames unless the machine belongs to a pad player and the mode is
// not the one with results. The fixture sets one pad player, so player 1 in the mission gets the
// short length.
TEST_F(Hits, TheLastingWreckIsAPlayersOutsideTheResultsMode) {
  const auto& lasting = Stub(SpawnEffectId17At);
  StubPending();
  struct Case {
    GameMode mode;
    i32 player;
    i32 length;
  };
  for (const Case& c : {Case{GameMode::kSplitWithResults, 0, 180}, Case{GameMode::kMission, 1, 180},
                        Case{GameMode::kSplitVersus, 0, 0x07FFFFFF}}) {
    GameModeFlags->mode = c.mode;
    machine->player = c.player;
    machine->ap = 10;
    // The flag has to be cleared for every case, since a machine already destroyed spawns no
    // further effects.
    machine->destroyed = 0;
    DamageMachine(machine, hit, hit_vector, source, 10);
    EXPECT_EQ(std::get<2>(lasting.back()), c.length) << static_cast<int>(c.mode);
  }
}

// With the heading at 0.25 and a half width of 0.75 the guard covers yaws from -0.5 to 1.0, and
// pitches from -0.5 to 0.5. These numbers never need wrapping, so a plain sum can stand for
// WrapAngle.
class GuardZone : public Hits {
 protected:
  GuardZone() {
    machine->guard_up = 1;
    machine->spec->guard_pitch_limit = 0.5f;
    machine->spec->guard_half_width = 0.75f;
    machine->rotation->y = 0.25f;
    machine->height = 4.0f;
    PlantFloats(machine->position, {1, 10, 2, 1});
    Stub(WrapAngle, [](F32 a, F32 b) { return a + b; });
  }
};

TEST_F(GuardZone, TheGuardCoversItsPitchAndItsYawAroundTheHeading) {
  std::pair<double, double> angles;
  const auto& directions = Stub(DirectionToPitchYaw, [&](Ptr<F32> out, Ptr<Vec4>) {
    out[0] = GuestFloat(angles.first);
    out[1] = GuestFloat(angles.second);
  });
  struct Case {
    double pitch, yaw;
    i32 inside;
  };
  // The limits belong to the zone: pitch 0.5 with yaw -0.5 is inside, as are yaw 1.0 and pitch
  // -0.5. Pitch -0.625 and yaw 1.125 fall just outside.
  for (const Case& c : {Case{0.4, 1.0, 1}, Case{0.5, -0.5, 1}, Case{-0.625, 0.25, 0},
                        Case{0.0, 1.125, 0}, Case{-0.5, 0.25, 1}}) {
    angles = {c.pitch, c.yaw};
    EXPECT_EQ(TestGuardZone(machine, NewVector(4, 6, 8)), c.inside) << c.pitch << " " << c.yaw;
  }
  // Measured from half the machine's height.
  EXPECT_THAT(HostFloats(std::get<1>(directions.back())), ElementsAre(3, -2, 6, 1));
}

// A lowered guard is answered at once, before the direction or the angles are worked out.
TEST_F(GuardZone, WithTheGuardDownThereIsNoZone) {
  StubPending();
  machine->guard_up = 0;
  EXPECT_EQ(TestGuardZone(machine, NewVector(4, 6, 8)), 0);
  EXPECT_THAT(stub_calls(), IsEmpty());
}

// Replaces the guard test and the knockback calculation with stubs that read the members below at
// each call, so a test steers the reaction by changing them. Strength 6 against resistance 8 gives
// 6 * 16 / 8 = 12 frames.
class Reaction : public Hits {
 protected:
  Reaction() {
    PlantFloats(Ptr<void>(0x499B24), {0.25});           // frames: strength * 16 / resistance
    PlantFloats(Ptr<void>(0x4D710C), {0.0, 1.0, 0.0});  // sector offset and width, lift threshold
    machine->defence->hit_resistance = 8;
    Stub(StartHitFeedback);
    Stub(TestGuardZone, [this](Ptr<MachineRecord>, Ptr<Vec4>) { return in_guard; });
    Stub(ComputeKnockbackVector,
         [this](Ptr<Vec4> out, Ptr<MachineRecord>, Ptr<HitRecord>, Ptr<Vec4>, Ptr<Vec4>, F32) {
           PlantFloats(out, {push[0], push[1], push[2], 0});
           return GuestFloat(angle);
         });
  }
  i32 in_guard = 0;
  std::vector<double> push = {2, -1, 4};
  double angle = 0;
};

// The angle falls into one of four sectors, divided here at -1, 0 and 1, and each sector has one
// animation for a knockback and another for a stagger. The list named knockbacks records
// StartDamageReaction, and the one named staggers records StartDamageKnockback.
TEST_F(Reaction, TheSideOfTheHitPicksTheAnimationAndTheLiftPicksTheState) {
  const auto& knockbacks = Stub(StartDamageReaction);
  const auto& staggers = Stub(StartDamageKnockback);
  const auto& animations = Stub(PlayAnimation);
  StubPending();
  struct Case {
    double angle, lift;
    u16 state_flags;
    i32 animation;  // knocked back when the push lifts, or in an airborne state
  };
  // Up is negative y, so a push of 0 or less against the threshold of 0 counts as lifting. The
  // last case pushes down at 1 but has a state flag set, and is knocked back all the same.
  const Case knocked[] = {
      {0.5, -1, 0, 44}, {1.5, -1, 0, 42}, {-1.5, -1, 0, 39}, {-0.5, 0, 0, 43}, {0.5, 1, 1, 44}};
  for (const Case& c : knocked) {
    angle = c.angle, push[1] = c.lift, machine->state_flags = c.state_flags;
    StartHitReaction(machine, hit, hit_vector, source, 10);
    EXPECT_THAT(knockbacks.back(), FieldsAre(machine, c.animation, 12)) << c.angle;
    EXPECT_THAT(animations.back(), FieldsAre(machine->object.Load(), c.animation, 20, 0));
    // The push replaces the velocity instead of adding to it, and its vertical part is halved.
    EXPECT_THAT(HostFloats(machine->velocity, 3),
                ElementsAre(2, static_cast<float>(c.lift * 0.5), 4));
  }
  // A downward push with no state flags set now leads to the stagger for every angle.
  machine->state_flags = 0, push[1] = 0.5;
  const std::pair<double, i32> staggered[] = {{0.5, 52}, {1.5, 55}, {-1.5, 53}, {-0.5, 54}};
  for (const auto& [a, animation] : staggered) {
    angle = a;
    StartHitReaction(machine, hit, hit_vector, source, 10);
    EXPECT_THAT(staggers.back(), FieldsAre(machine, animation, testing::_, 12)) << a;
  }
  EXPECT_EQ(knockbacks.size(), 5u);
  EXPECT_EQ(machine->status & MachineRecord::kWasHit, MachineRecord::kWasHit);
}

// Feedback is given in each of the three stopped cases. State 16 ends the reaction before the
// guard is tested; a guarded hit, or one whose strength of 0 yields 0 frames, ends it right after.
TEST_F(Reaction, TheActionModeTheGuardAndAWeakHitStopTheShove) {
  StubPending();
  machine->state = 16;
  StartHitReaction(machine, hit, hit_vector, source, 10);
  EXPECT_THAT(StubCallNames(), ElementsAre("StartHitFeedback"));
  machine->state = 0, in_guard = 1;
  ForgetStubCalls();
  StartHitReaction(machine, hit, hit_vector, source, 10);
  EXPECT_THAT(StubCallNames(), ElementsAre("StartHitFeedback", "TestGuardZone"));
  in_guard = 0, hit->strength = 0;
  ForgetStubCalls();
  StartHitReaction(machine, hit, hit_vector, source, 10);
  EXPECT_THAT(StubCallNames(), ElementsAre("StartHitFeedback", "TestGuardZone"));
  // In state 14 only the horizontal push is taken.
  hit->strength = 6, machine->state = 14;
  // The planted 7 must survive as the vertical velocity while x and z are taken from the push.
  PlantFloats(machine->velocity, {0, 7, 0, 0});
  StartHitReaction(machine, hit, hit_vector, source, 10);
  EXPECT_THAT(HostFloats(machine->velocity, 3), ElementsAre(2, 7, 4));
}

// An invulnerable machine gets the 10 points added back, 90 to 100, and is not marked as hit. At 0
// AP nothing is returned, so a destroyed machine is not brought back to life.
TEST_F(Reaction, AHitThatIsNotTakenGivesItsDamageBack) {
  StubPending();
  machine->status = MachineRecord::kInvulnerable;
  machine->ap = 90;
  StartHitReaction(machine, hit, hit_vector, source, 10);
  EXPECT_EQ(machine->ap, 100);
  EXPECT_EQ(machine->status & MachineRecord::kWasHit, 0);
  machine->ap = 0;
  StartHitReaction(machine, hit, hit_vector, source, 10);
  EXPECT_EQ(machine->ap, 0);
}

// The length is strength * 16 / resistance, held between 0 and 60: 255 against 1 would be 4080 and
// becomes 60, and -6 becomes 0. A resistance of 0 gives the full 60 even for strength 0, so no
// division by zero takes place.
TEST_F(Hits, TheReactionLastsUpToSixtyFrames) {
  PlantFloats(Ptr<void>(0x499B24), {0.25});
  const std::tuple<i32, i32, i32> cases[] = {{0, 5, 0},  {6, 8, 12},  {255, 1, 60},
                                             {0, 0, 60}, {10, 0, 60}, {-6, 8, 0}};
  for (const auto& [strength, resistance, frames] : cases) {
    EXPECT_EQ(ComputeHitReactionFrames(strength, resistance), frames) << strength << resistance;
  }
}

TEST_F(Hits, TheKnockbackPushesAwayFromTheSourceWithinTheMachinesLimits) {
  // The first four values are an upper limit and its step, then a lower limit and its step. From
  // -9 the step of 4 is added twice, through -5 to -1.
  PlantFloats(Ptr<void>(0x4D7118), {2.0, 4.0, -2.0, 4.0, 1.0});  // wraps, then the margin
  PlantFloats(Ptr<void>(0x499B28), {0.5, 5.0, 3.0});             // strength scale, caps
  const auto& clamps = Stub(AddClampRange);
  StubPending();
  machine->rotation->y = 9.0f;
  machine->radius = 7.0f;
  machine->height = 4.0f;
  hit->strength = 4;
  PlantFloats(machine->position, {0, 0, 0, 1});
  PlantFloats(machine->previous_position, {-1, 0.5, 2, 1});
  const Ptr<Vec4> out = New<Vec4>();
  const F32 angle = ComputeKnockbackVector(out, machine, hit, NewVector(0, 0, 2, 0), source, 2.0f);
  // (0, 0, 1) and a sixteenth of the way away, times 4 and halved; -9 wrapped twice.
  EXPECT_FLOAT_EQ(HostFloat(angle), -1.0f);
  // The away direction is brought to length 1 before its sixteenth is added: (1 + 0.0625) * 4 *
  // 0.5 = 2.125.
  EXPECT_THAT(HostFloats(out), ElementsAre(0, 0, 2.125, 0));
  // The machine's movement since the last frame, (1, -0.5, -2), is added to the push one axis at a
  // time within limits. Sideways the limit is the cap of 5 although the radius is 7; vertically it
  // is 1, under the cap of 3.
  EXPECT_THAT(
      clamps,
      ElementsAre(FieldsAre(Ptr<F32>(&out->x), GuestFloat(1), GuestFloat(-5), GuestFloat(5)),
                  FieldsAre(Ptr<F32>(&out->z), GuestFloat(-2), GuestFloat(-5), GuestFloat(5)),
                  FieldsAre(Ptr<F32>(&out->y), GuestFloat(-0.5), GuestFloat(-1), GuestFloat(1))));
}

}  // namespace
}  // namespace lifted
