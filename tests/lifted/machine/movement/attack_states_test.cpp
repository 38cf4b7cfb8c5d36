// The two attack states, run frame by frame over stubbed helpers and a made-up phase table.

#include "lifted/camera/fire_control/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/movement/records.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/machine/weapons/routines.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Steps two attack states through wind-up, hit window and recovery, and on to a second swing or
// the end. Each state finds the code of its phase through an address table in guest memory, which
// a test has to fill before it runs that phase. The animation frame decides the hit window, while
// the state's own frame count decides the wind-up and the final wait. Frame supplies both, so the
// tests that pass through several phases use it instead of calling the state directly.
class AttackStates : public GameTest {
 public:
  AttackStates() {
    machine->object = object;
    machine->parts = New<ModelPart>(24);
    CurrentMachine = machine;
    machine->spec->attack_timing = timing;
    // The record is written by byte offset, halved because the elements are two bytes wide. Both
    // pairs hold 10 and 12, so either window covers animation frames 10 to 12.
    timing.As<i16>()[0x2A / 2] = 10;
    timing.As<i16>()[0x2C / 2] = 12;
    timing.As<i16>()[0x2E / 2] = 10;
    timing.As<i16>()[0x30 / 2] = 12;
    for (i32 i = 0; i < 4; ++i) IdentityMatrix->rows[i]->lanes[i] = GuestFloat(1);
  }

  // One frame as the state step runs it: the frame routine, then the count.
  void Frame(Routine<void(Ptr<MachineRecord>, i32)> state, u16 animation_frame) {
    (machine->parts + 1)->channel_frame = animation_frame;
    // A frame that changes the phase is left out of the count, so the new phase starts from the
    // count the state itself left.
    const u16 phase = machine->phase;
    state(machine, 8);
    if (machine->phase == phase) ++machine->state_frames;
  }

  Ptr<MachineRecord> machine = PlayerRecords[0];
  Ptr<ObjectRecord> object = New<ObjectRecord>();
  Ptr<AttackTimingRecord> timing = NewBytes(0x40).As<AttackTimingRecord>();
};

TEST_F(AttackStates, TheSlotAttackSwingsTwiceWhenTheSecondIsAskedForAndPaid) {
  Ptr<u32> phases(0x4C9DC0);
  for (const u32 entry : {0x142524u, 0x14254Cu, 0x142664u, 0x142778u, 0x14281Cu}) *phases++ = entry;
  const auto& arms = Stub(ArmAttackHitTask);
  const auto& hits = Stub(ResolveAttackHit);
  const auto& effects = Stub(SpawnAttackEffect, [](Ptr<MachineRecord>, i32) { return 1; });
  const auto& payments = Stub(TryConsumeEnergy, [](Ptr<MachineRecord>, i32) { return 1; });
  const auto& countdowns = Stub(PostSideEvent);
  const auto& ends = Stub(EnterMachineState12);
  // Row 2 of the facing matrix gives the lunge direction, and the velocity is its negative times
  // the lunge speed 3: 0.5 becomes -1.5 and 0.25 becomes -0.75.
  Stub(Vu0MatrixRotateY, [](Ptr<Matrix4> facing, Ptr<Matrix4>, F32) {
    facing->rows[2]->Set(GuestFloat(0.5), GuestFloat(0), GuestFloat(0.25));
  });
  StubAllBut(RunSlotAttackState);
  machine->spec->slot_attack_wind_up = 2;
  machine->spec->swing_lock = 7;
  machine->spec->lunge_speed = GuestFloat(3);
  machine->spec->special_action_kind = 1;
  machine->spec->special_action_cost = 40;
  machine->spec->flags = 1ull << 19;

  for (i32 i = 0; i < 3; ++i) Frame(RunSlotAttackState, 99);  // 99 does not count in wind-up
  EXPECT_EQ(machine->phase, 2);
  EXPECT_EQ(machine->state_words[1], 49);
  EXPECT_EQ(machine->next_state, 12);
  EXPECT_EQ(machine->swing_lock, 0);  // the first swing of a machine that keeps its handlers
  EXPECT_THAT(HostFloats(machine->velocity), ElementsAre(-1.5, 0, -0.75, 1));
  EXPECT_TRUE(countdowns.empty());
  EXPECT_EQ(machine->control_enabled, 1);

  // Frame 9 is before the window and tests no hit. 10, 11 and 12 lie in it, and 13 still tests
  // once before the move to phase 3, which makes four.
  for (const u16 f : {9, 10, 11, 12, 13}) Frame(RunSlotAttackState, f);
  EXPECT_EQ(hits.size(), 4u);  // the frame past the window is tested before it disarms
  EXPECT_EQ(effects.size(), 1u);
  EXPECT_EQ(machine->phase, 3);
  EXPECT_THAT(arms.back(), FieldsAre(machine, 0, 0));

  // State 11 as the next state is the request for a second swing. Phase 3 grants it by paying the
  // cost of 40 and going back to phase 1 with state_words[0] at 1.
  machine->next_state = 11;
  Frame(RunSlotAttackState, 19);
  EXPECT_EQ(machine->phase, 1);
  EXPECT_EQ(machine->state_words[0], 1);
  EXPECT_EQ(machine->state_words[1], 66);
  EXPECT_THAT(payments, ElementsAre(FieldsAre(machine, 40)));
  EXPECT_EQ(machine->control_enabled, 0);

  // The second swing keeps its lock, and asking again does nothing.
  for (i32 i = 0; i < 3; ++i) Frame(RunSlotAttackState, 0);
  EXPECT_EQ(machine->swing_lock, 7);
  machine->next_state = 11;
  // The same frames now end in phase 4: the second swing passes through its window as before, but
  // the new request is neither paid for nor granted.
  for (const u16 f : {10, 13, 19}) Frame(RunSlotAttackState, f);
  EXPECT_EQ(machine->phase, 4);
  EXPECT_EQ(payments.size(), 1u);
  // The wait ends only above 120. The first frame sees 120 and merely lets the count go to 121;
  // the second sees 121 and enters state 12.
  machine->state_frames = 120;
  Frame(RunSlotAttackState, 30);
  EXPECT_TRUE(ends.empty());
  Frame(RunSlotAttackState, 30);
  EXPECT_EQ(ends.size(), 1u);
  EXPECT_THAT(std::vector(countdowns.begin(), countdowns.begin() + 2),
              ElementsAre(FieldsAre(machine, 0, 20), FieldsAre(machine, 0, 19)));

  // The pointer was left past the five entries, so this replaces the entry of phase 4, which the
  // machine is still in. An address that is no known phase code must stop with a message.
  phases[-1] = 0x142526;
  EXPECT_NE(StopTextOf([&] { RunSlotAttackState(machine, 8); }), "");
}

TEST_F(AttackStates, TheSlotAttackTurnsTowardAHomingTargetWithinOneTurn) {
  const auto& turns = Stub(TurnAngleToward, [](F32, F32 target, F32) { return target; });
  Stub(FloatArcTangent2, [](F32, F32) { return GuestFloat(3); });
  StubAllBut(RunSlotAttackState);
  Ptr<u32>(0x4C9DC0)[4] = 0x14281C;
  machine->phase = 4;
  AttackAimOffset = GuestFloat(1);
  AttackAimTurn = GuestFloat(2);
  AttackHeadingHigh = GuestFloat(0.5);
  AttackHeadingTurnDown = GuestFloat(0.25);
  AttackHeadingLow = GuestFloat(-0.5);
  AttackHeadingTurnUp = GuestFloat(0.25);
  machine->spec->turn_rate_limit = GuestFloat(0.125);
  const Ptr<ObjectRecord> target = New<ObjectRecord>();
  machine->locked_target = target;
  machine->state_frames = 0;
  RunSlotAttackState(machine, 8);
  EXPECT_TRUE(turns.empty());  // not marked for homing
  // A locked target alone does not turn the machine; this bit has to be set as well.
  machine->target_flags = 2;
  RunSlotAttackState(machine, 8);
  // 3 + 1 brought to at most 1 by steps of 2 is 0; then within (-0.5, 0.5].
  EXPECT_THAT(turns, ElementsAre(FieldsAre(GuestFloat(0), GuestFloat(0), GuestFloat(0.125))));
  EXPECT_EQ(HostFloat(machine->rotation->y), 0.0f);
}

TEST_F(AttackStates, TheHomingAttackClosesOnThePredictedPointShortOfTheTarget) {
  Ptr<u32> phases(0x4C9DE0);
  for (const u32 entry : {0x142ADCu, 0x142B54u, 0x142BC0u, 0x142C7Cu, 0x142CFCu}) *phases++ = entry;
  Stub(PredictIntercept, [](Ptr<Vec4> point, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, i32, F32) {
    point->Set(GuestFloat(30), GuestFloat(45), GuestFloat(4));
  });
  // A bearing of 0 with sine 0 and cosine 1 points straight along z, so the distance to stop
  // short, (1 + 1) * 1 from the two radii and the factor, comes off z alone: 4 - 2 = 2.
  Stub(FloatArcTangent2, [](F32, F32) { return GuestFloat(0); });
  Stub(FloatSine, [](F32) { return GuestFloat(0); });
  Stub(FloatCosine, [](F32) { return GuestFloat(1); });
  Stub(TurnAngleToward, [](F32, F32 target, F32) { return target; });
  const auto& approaches = Stub(AddVerticalVelocityLimited);
  const auto& damping = Stub(DampHorizontalVelocity);
  StubAllBut(RunHomingAttackState, RequestHomingFollowUp, VectorCopy, VectorSubtract);
  machine->spec->homing_attack_wind_up = 1;
  machine->spec->air_speed_limit = GuestFloat(5);
  machine->spec->fall_acceleration = GuestFloat(2);
  machine->spec->fall_speed = GuestFloat(8);
  machine->spec->thrust_acceleration = GuestFloat(0.5);
  machine->height = GuestFloat(10);
  machine->radius = GuestFloat(1);
  HomingStopFactor = GuestFloat(1);
  HomingBearingHigh = GuestFloat(4);
  PlantFloats(machine->position, {0, 50, 0, 1});
  const Ptr<ObjectRecord> target = New<ObjectRecord>();
  target->radius = GuestFloat(1);
  PlantFloats(target->position, {30, 40, 6, 1});
  machine->locked_target = target;
  machine->target_flags = 2;

  Frame(RunHomingAttackState, 8);  // set-up: the frame number does not count
  EXPECT_EQ(machine->phase, 1);
  EXPECT_EQ(machine->next_state, 8);
  EXPECT_EQ(machine->state_words[1], 50);
  // The point lies 2 short along z of (30, 45, 4): x limited to 5, z to 2; 0 rises 45 - 45.
  EXPECT_THAT(HostFloats(machine->velocity), ElementsAre(5, 0, 2, 0));
  // The stored aim is the target's own position, not the predicted point.
  EXPECT_THAT(HostFloats(machine->last_target_aim), ElementsAre(30, 40, 6, 1));
  EXPECT_TRUE(approaches.empty());
  Frame(RunHomingAttackState, 0);  // the count reaches the wind-up length
  EXPECT_EQ(machine->phase, 1);

  // Far below the machine's aim point: the vertical approach to at most the fall speed.
  Stub(PredictIntercept, [](Ptr<Vec4> point, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, i32, F32) {
    point->Set(GuestFloat(1), GuestFloat(50), GuestFloat(2));
  });
  Frame(RunHomingAttackState, 0);
  EXPECT_EQ(machine->phase, 2);
  // The predicted y of 50 is 5 past the machine's aim height, 50 - 10 / 2 = 45. That is less than
  // the fall speed 8, so the limit passed is 5. As the helper is stubbed, the velocity's y stays
  // 0.
  EXPECT_THAT(approaches, ElementsAre(FieldsAre(machine, GuestFloat(2), GuestFloat(5))));
  EXPECT_THAT(HostFloats(machine->velocity), ElementsAre(1, 0, 0, 0));

  // No target: falling, and slowed by a quarter of the air acceleration.
  machine->target_flags = 0;
  machine->spec->air_acceleration = GuestFloat(4);
  // The phases run on without a target. Each of these three frames asks for one more vertical
  // approach, which with the earlier one makes four.
  for (const u16 f : {10, 13, 19}) Frame(RunHomingAttackState, f);
  EXPECT_EQ(machine->phase, 4);
  EXPECT_THAT(damping.back(), FieldsAre(machine, GuestFloat(1)));
  EXPECT_EQ(approaches.size(), 4u);

  EXPECT_EQ(RequestHomingFollowUp(machine), 13);
  EXPECT_EQ(machine->next_state, 13);
}

}  // namespace
}  // namespace lifted
