// The state routines over a made-up machine whose neighbours are stubbed and recorded.

#include "lifted/machine/actions/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/render/animation/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Steps the routines of single machine states and checks the animations, pushes, brakes and state
// changes they ask for. The setup gives one machine an object and 30 parts and puts the tuning on
// a second, current machine, so a number read from the wrong spec shows up. Animation, damping,
// turning, pushing and state setting are stubbed, and their call lists are shared by the whole
// test. The lists keep growing, so later checks include earlier calls. Since setting a state is
// only recorded, a test sets phase, frames and buttons itself.
class MachineStates : public GameTest {
 protected:
  static constexpr i32 kParts = 30;
  Ptr<MachineRecord> machine = PlayerRecords[0];
  Ptr<MachineRecord> current = PlayerRecords[1];  // whose tuning the routines read
  Ptr<ObjectRecord> object = New<ObjectRecord>();
  Ptr<ModelPart> parts = New<ModelPart>(kParts);
  // Each pointer is set to the call list of its stub in the setup, so it must not be used before
  // that.
  const Calls<Ptr<ModelRecord>, i32, i32, i32>* plays = nullptr;
  const Calls<Ptr<MachineRecord>, F32>* damps = nullptr;
  const Calls<Ptr<MachineRecord>, F32, F32>* turns = nullptr;
  const Calls<Ptr<MachineRecord>, i32, F32, F32>* pushes = nullptr;
  const Calls<Ptr<MachineRecord>, i32>* states = nullptr;

  void SetUp() override {
    GameTest::SetUp();
    machine->object = object;
    machine->parts = parts;
    object->part_count = kParts;
    CurrentMachine = current;
    // Three different lengths let a part's blend length show which entry it was taken from.
    const Ptr<i16> lengths = New<i16>(32);
    lengths[0] = 10;
    lengths[1] = 12;
    lengths[2] = 14;
    current->spec->animation_parameters = lengths;
    const Ptr<MachineSpec> spec = current->spec;
    // All of these differ, so the recorded arguments identify the field. A quarter of the air
    // acceleration, 8 / 4 = 2, is the stronger brake seen in several tests.
    spec->damping = GuestFloat(0.5);
    spec->turn_acceleration = GuestFloat(0.1);
    spec->turn_rate_limit = GuestFloat(0.2);
    spec->push_scale = GuestFloat(3);
    spec->speed_limit = GuestFloat(4);
    spec->air_acceleration = GuestFloat(8);
    spec->air_speed_limit = GuestFloat(9);
    spec->thrust_acceleration = GuestFloat(6);
    spec->launch_speed = GuestFloat(5);
    // The button masks, unlike the tuning above, are read from the moving machine's own spec.
    machine->spec->move_w_binding = 0x1;
    machine->spec->move_z_binding = 0x2;
    machine->spec->turn_negative_binding = 0x4;
    plays = &Stub(PlayAnimation);
    damps = &Stub(DampHorizontalVelocity);
    turns = &Stub(ApplyTurnInput);
    pushes = &Stub(PushAlongFacing);
    states = &Stub(SetMachineState);
    StubPending();
  }

  std::vector<i32> Lengths() {
    std::vector<i32> lengths;
    for (i32 i = 0; i < kParts; ++i) lengths.push_back(parts[i]->blend_length);
    return lengths;
  }
};

TEST_F(MachineStates, StandingPlaysAnimationZeroSetsTheTypesLengthsAndBrakes) {
  machine->spec->movement_class = 2;
  // Part 2 decides whether lengths are written: its step is 0 and its length 5, so its animation
  // is still running.
  parts[2]->blend_length = 5;  // part 2 has not played to its end
  StandStateStep(machine);
  EXPECT_THAT(*plays, ElementsAre(FieldsAre(Ptr<ModelRecord>(object), 0, 120, 0)));
  EXPECT_THAT(*damps, ElementsAre(FieldsAre(machine, GuestFloat(0.5))));
  std::vector<i32> expected(kParts, 0);
  // For this class parts 1, 21 and 23 to 28 take entry 1, part 3 entry 0 and part 22 entry 2. Part
  // 29, the last, stays at 0.
  expected[2] = 5;
  expected[1] = 12;
  expected[3] = 10;
  expected[21] = 12;
  expected[22] = 14;
  for (i32 i = 23; i < kParts - 1; ++i) expected[i] = 12;  // not the last part
  EXPECT_EQ(Lengths(), expected);

  // Once part 2 has played to its end, no length is written.
  for (i32 i = 0; i < kParts; ++i) parts[i]->blend_length = 0;
  // Step and length are equal, which counts as played to the end, so the call below writes no
  // lengths.
  parts[2]->blend_step = 7;
  parts[2]->blend_length = 7;
  StandStateStepAlt(machine);
  std::vector<i32> none(kParts, 0);
  none[2] = 7;
  EXPECT_EQ(Lengths(), none);
  // A length that no longer equals the step opens the writing again.
  parts[2]->blend_length = 5;
  StandStateStepAlt(machine);  // the twin: parts 3 and 22 only, and a quarter of the push
  std::vector<i32> twin(kParts, 0);
  twin[2] = 5;
  twin[3] = 10;
  twin[22] = 14;
  EXPECT_EQ(Lengths(), twin);
  EXPECT_THAT(*damps,
              ElementsAre(FieldsAre(machine, GuestFloat(0.5)), FieldsAre(machine, GuestFloat(2)),
                          FieldsAre(machine, GuestFloat(2))));
  EXPECT_THAT(*plays, testing::Contains(FieldsAre(Ptr<ModelRecord>(object), 0, 120, 1)));
}

TEST_F(MachineStates, WalkingPushesAlongTheHeldDirectionOrBrakes) {
  // The tables are indexed by direction, where 8 stands for none held. The second table belongs to
  // the twin routine.
  Ptr<i32>(0x4483E8)[3] = 40;
  Ptr<i32>(0x4483E8)[8] = 48;
  Ptr<i32>(0x448AA0)[3] = 60;
  machine->motion_events = 0x100;
  // Only the low half of the argument is the direction, so 0x10003 walks in direction 3. The
  // result is the motion word with bit 1 added to the 0x100 already there.
  EXPECT_EQ(WalkStateStep(machine, 0x10003), 0x101u);
  WalkStateStep(machine, 8);
  EXPECT_EQ(WalkStateStepAlt(machine, 3), 0x101u);
  EXPECT_THAT(*plays, ElementsAre(FieldsAre(Ptr<ModelRecord>(object), 40, 180, 1),
                                  FieldsAre(Ptr<ModelRecord>(object), 48, 180, 1),
                                  FieldsAre(Ptr<ModelRecord>(object), 60, 180, 1)));
  EXPECT_THAT(*turns, testing::Each(FieldsAre(machine, GuestFloat(0.1), GuestFloat(0.2))));
  EXPECT_EQ(turns->size(), 3u);
  // The first routine pushes with the ground values 3 and 4, the twin with the air values 8 and 9.
  // Direction 8 makes no push and brakes by 0.5 instead.
  EXPECT_THAT(*pushes, ElementsAre(FieldsAre(machine, 3, GuestFloat(3), GuestFloat(4)),
                                   FieldsAre(machine, 3, GuestFloat(8), GuestFloat(9))));
  EXPECT_THAT(*damps, ElementsAre(FieldsAre(machine, GuestFloat(0.5))));

  machine->motion_events = 0;
  // Without a direction the motion bit is not raised.
  WalkStateStep(machine, 8);
  EXPECT_EQ(machine->motion_events, 0);
}

TEST_F(MachineStates, ADirectedStepStartsMovesByItsAnimationAndEnds) {
  const auto& motions = Stub(ApplyRootMotion);
  const auto& replays = Stub(PlayAnimationFrom);
  // Direction 2 selects animation 70, and part 22's channel is set to the same animation with a
  // length of 10.
  Ptr<u8>(0x448730)[2] = 70;
  parts[22]->channel_animation = 70;
  parts[22]->channel_length = 10;
  // The first call, in phase 0, only starts the step: it plays the animation, remembers its
  // number, turns control off and goes to phase 1 without moving.
  DirectedStepStateStep(machine, 2);
  EXPECT_THAT(*plays, ElementsAre(FieldsAre(Ptr<ModelRecord>(object), 70, 8, 0)));
  EXPECT_EQ(machine->state_words[0], 70);
  EXPECT_EQ(machine->phase, 1);
  EXPECT_EQ(machine->control_enabled, 0);
  EXPECT_EQ(machine->motion_events, 1);
  EXPECT_THAT(motions, IsEmpty());

  for (const i32 frame : {6, 7, 8, 9}) {
    machine->state_frames = frame;
    // Set before each call, so a 0 afterwards comes from the routine. It still takes control away
    // on frame 6 and leaves it alone from frame 7 on.
    machine->control_enabled = 1;
    DirectedStepStateStep(machine, 2);
    EXPECT_EQ(machine->control_enabled, frame > 6 ? 1 : 0) << frame;
  }
  EXPECT_EQ(motions.size(), 3u);  // the frame counter is below 10 - 1 on frames 6 to 8
  // Frame 9 is the last of 10: it makes no movement and asks for state 3, though the animation is
  // still replayed from that frame.
  EXPECT_THAT(*states, ElementsAre(FieldsAre(machine, 3)));
  EXPECT_EQ(parts[22]->blend_length, 14);
  EXPECT_EQ(parts[3]->blend_length, 10);
  EXPECT_EQ(parts[0]->blend_length, 10);
  EXPECT_THAT(replays, ElementsAre(FieldsAre(Ptr<ModelRecord>(object), 70, 6, 15, 0),
                                   FieldsAre(Ptr<ModelRecord>(object), 70, 7, 15, 0),
                                   FieldsAre(Ptr<ModelRecord>(object), 70, 8, 15, 0),
                                   FieldsAre(Ptr<ModelRecord>(object), 70, 9, 15, 0)));

  machine->next_state = 11;
  // Still on frame 9, but with no direction held, the step ends in next_state instead of state 3.
  DirectedStepStateStep(machine, 8);
  EXPECT_THAT(*states, ElementsAre(FieldsAre(machine, 3), FieldsAre(machine, 11)));
}

TEST_F(MachineStates, JumpsAndMovesStartUnlessTheEnergyIsLocked) {
  i32 state7 = 0;
  Stub(TryEnterMachineState7, [&](Ptr<MachineRecord>) { return state7; });
  struct Case {
    i32 state7;
    u16 status, held;
    i16 timer;
    i32 jump, move;
  };
  // Entering state 7 comes first and gives 1 even with the energy locked. After that, status 4 or
  // a timer above 0 refuses both starts, while a negative timer does not. In the last case the
  // held 0x4 is a turn, so the jump starts but the move does not.
  for (const Case c : {Case{1, 4, 0, 1, 1, 1}, Case{0, 4, 1, 0, 0, 0}, Case{0, 0, 1, 1, 0, 0},
                       Case{0, 0, 1, 0, 1, 1}, Case{0, 0, 4, -3, 1, 0}}) {
    state7 = c.state7;
    machine->status = c.status;
    machine->held_buttons = c.held;
    machine->energy_lock_timer = c.timer;
    EXPECT_EQ(TryStartJump(machine), c.jump) << c.status << " " << c.timer;
    EXPECT_EQ(TryStartDirectedMove(machine), c.move) << c.status << " " << c.timer;
  }
  // The calls are the jump and the move of the fourth case and the jump of the last; the entries
  // into state 7 do not go through this stub.
  EXPECT_THAT(*states,
              ElementsAre(FieldsAre(machine, 8), FieldsAre(machine, 5), FieldsAre(machine, 8)));
  // The lift replaces the vertical speed: after two jumps it is still -6 and not -12. Negative y
  // is upward.
  EXPECT_EQ(HostFloat(machine->velocity->y), -6.0f);

  // Queueing returns the state but does not set it; the 5 reaches the state setter from
  // EnterPendingState.
  EXPECT_EQ(QueuePendingState5(machine), 5);
  EnterPendingState(machine);
  EnterState1(machine);
  EXPECT_THAT(*states,
              ElementsAre(FieldsAre(machine, 8), FieldsAre(machine, 5), FieldsAre(machine, 8),
                          FieldsAre(machine, 5), FieldsAre(machine, 1)));
}

TEST_F(MachineStates, TurningStartsFromRestAndPlaysTheAnimationOfTheHeldTurn) {
  machine->turn_rate = GuestFloat(3);
  machine->held_buttons = 0x4 | 0x8;
  // In phase 0 the old turn rate is dropped. The negative turn button selects animation 33, which
  // the extra button 0x8 does not change.
  EXPECT_EQ(TurnStateStep(machine), 2u);
  EXPECT_EQ(HostFloat(machine->turn_rate), 0.0f);
  EXPECT_EQ(machine->phase, 1);
  // The phase is now 1, so this rate must survive; with no turn held the animation is 34.
  machine->turn_rate = GuestFloat(3);
  machine->held_buttons = 0;
  TurnStateStep(machine);
  EXPECT_EQ(HostFloat(machine->turn_rate), 3.0f);  // carried over
  EXPECT_THAT(*plays, ElementsAre(FieldsAre(Ptr<ModelRecord>(object), 33, 120, 0),
                                  FieldsAre(Ptr<ModelRecord>(object), 34, 120, 0)));
  EXPECT_THAT(*damps, testing::Each(FieldsAre(machine, GuestFloat(2))));
}

TEST_F(MachineStates, TheOtherJumpStartsTakeTheirLiftByClassAndHeldDirection) {
  // A speed of 1 before the jump shows that the lift is stored over it, since adding would give
  // -5.
  machine->velocity->y = GuestFloat(1);
  StartJump(machine);
  EXPECT_EQ(HostFloat(machine->velocity->y), -6.0f);
  EXPECT_THAT(*damps, ElementsAre(FieldsAre(machine, GuestFloat(2))));

  machine->energy_lock_timer = 1;
  EXPECT_EQ(TryStartMoveOrJump(machine), 0);
  machine->energy_lock_timer = 0;
  machine->held_buttons = 0x4;  // a turn alone jumps
  machine->velocity->y = GuestFloat(1);
  EXPECT_EQ(TryStartMoveOrJump(machine), 1);
  EXPECT_EQ(HostFloat(machine->velocity->y), -6.0f);
  // A held move button leads to state 5 instead of the jump's state 8.
  machine->held_buttons = 0x2;
  EXPECT_EQ(TryStartMoveOrJump(machine), 1);

  machine->held_buttons = 0;
  EXPECT_EQ(JumpIfDirectionHeld(machine), Ptr<MachineStateDescriptor>(nullptr));
  machine->held_buttons = 0x1;
  machine->status = MachineRecord::kEnergyLocked;  // not looked at
  // Class 3 takes the thrust acceleration 6 as its lift, class 1 the launch speed 5.
  for (const u8 movement_class : {3, 1}) {
    machine->spec->movement_class = movement_class;
    JumpIfDirectionHeld(machine);
    EXPECT_EQ(HostFloat(machine->velocity->y), movement_class == 3 ? -6.0f : -5.0f);
  }
  // In order: the plain jump, the jump on a turn, the move, and the two jumps by class. The
  // refused start and the call without a button add nothing.
  EXPECT_THAT(*states,
              ElementsAre(FieldsAre(machine, 8), FieldsAre(machine, 8), FieldsAre(machine, 5),
                          FieldsAre(machine, 8), FieldsAre(machine, 8)));
}

TEST_F(MachineStates, DirectionCodesBelongTogetherByTheirFlags) {
  // Two codes belong together when their flags share a bit: 3 and 1 share 0x40, while 2 and 3,
  // with 0x20 and 0x50, share none.
  const u16 flags[9] = {0x10, 0x40, 0x20, 0x50, 0x01, 0x10, 0, 0, 0x50};
  for (i32 i = 0; i < 9; ++i) Ptr<u16>(0x448768)[i] = flags[i];
  struct Case {
    u32 first, second;
    i32 expected;
  };
  // The order of the codes matters for 8. As the first code it gives 0, even with itself or with
  // 3, whose flags are the same; as the second it is judged by its flags, so 3 with 8 gives 1.
  for (const Case c : {Case{8, 8, 0}, Case{8, 3, 0}, Case{2, 2, 1}, Case{0, 5, 1}, Case{0, 1, 0},
                       Case{3, 1, 1}, Case{2, 3, 0}, Case{3, 8, 1}, Case{4, 3, 0}}) {
    EXPECT_EQ(DirectionCodesCompatible(c.first, c.second), c.expected) << c.first << c.second;
  }
}

}  // namespace
}  // namespace lifted
