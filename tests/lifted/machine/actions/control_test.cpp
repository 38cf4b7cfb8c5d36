// The choice of a state's routine by the buttons, the control lock, placement at rest, and the
// one-frame steps of turning and velocity.

#include "lifted/camera/fire_control/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/profile.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatEq;
using testing::HasSubstr;
using testing::IsEmpty;

// Gives each binding its own bit and each routine slot of the state its own made-up address. The
// address returned by a selection then names the slot that was chosen, and the routine itself need
// not exist.
class Control : public GameTest {
 protected:
  Control() {
    machine->state_descriptor = descriptor;
    const Ptr<MachineSpecification> spec = machine->spec;
    spec->move_w_binding = 0x0001, spec->move_x_binding = 0x0002;
    spec->move_y_binding = 0x0004, spec->move_z_binding = 0x0008;
    spec->turn_negative_binding = 0x0010, spec->turn_positive_binding = 0x0020;
    spec->thrust_binding = 0x0040;
    descriptor->move_routine = MachineRoutine(0x141000);
    descriptor->turn_routine = MachineRoutine(0x142000);
    descriptor->thrust_routine = MachineRoutine(0x143000);
    descriptor->locked_thrust_routine = MachineRoutine(0x144000);
    descriptor->idle_routine = MachineRoutine(0x145000);
    descriptor->special_action_routine = MachineRoutine(0x146000);
    CurrentMachine = machine;
  }
  const Ptr<MachineRecord> machine = &PlayerRecords[0];
  const Ptr<MachineStateDescriptor> descriptor = New<MachineStateDescriptor>();
};

TEST_F(Control, TheHeldButtonsChooseTheRoutineOfTheState) {
  struct Case {
    u16 held;
    bool locked;
    u32 routine;
  };
  // With energy free the order is thrust, moving, turning, idle. Under a lock, moving comes first,
  // then the locked thrust, then turning: 0x0041 gives the move routine and 0x0050 the locked
  // thrust.
  const Case cases[] = {
      {0x0000, false, 0x145000}, {0x0004, false, 0x141000}, {0x0030, false, 0x142000},
      {0x0011, false, 0x141000},  // moving beats turning
      {0x0041, false, 0x143000},  // free thrust beats moving
      {0x0041, true, 0x141000},  {0x0050, true, 0x144000},  {0x0040, false, 0x143000},
  };
  for (const Case& c : cases) {
    machine->held_buttons = c.held;
    machine->status = c.locked ? MachineRecord::kEnergyLocked : 0;
    EXPECT_EQ(SelectControlRoutine(machine).pc, c.routine) << c.held << c.locked;
  }
  // A lock timer at 0 is no lock; an empty thrust slot lets the later tests choose.
  machine->status = 0, machine->energy_lock_timer = 0, machine->held_buttons = 0x0041;
  descriptor->thrust_routine = nullptr;
  EXPECT_EQ(SelectControlRoutine(machine).pc, 0x141000u);
  // The timer alone locks, with the status clear. Only thrust is held and its locked slot is
  // empty, so the choice falls through to the idle routine.
  machine->energy_lock_timer = 1, machine->held_buttons = 0x0040;
  descriptor->locked_thrust_routine = nullptr;
  EXPECT_EQ(SelectControlRoutine(machine).pc, 0x145000u);
}

TEST_F(Control, TheSpecialActionNeedsItsPartEnergyAboveItsCostAndAFreeState) {
  // The energy must exceed the cost: 101 is accepted here, and 100 appears among the refusals.
  machine->spec->special_action_available = 1;
  machine->spec->special_action_cost = 100;
  machine->energy = 101;
  EXPECT_EQ(SelectSpecialActionRoutine(machine).pc, 0x146000u);
  // Each entry spoils one condition and leaves the others good, so a refusal can be put down to
  // that condition alone.
  const std::function<void()> refusals[] = {
      [this] { machine->spec->special_action_available = 0; },
      [this] { machine->status = MachineRecord::kEnergyLocked; },
      [this] { machine->energy_lock_timer = 1; },
      [this] { machine->energy = 100; },
      [this] { machine->swing_lock = 1; },
      [this] { machine->state = 14; },
      [this] { machine->spec->special_action_kind = 3; },
  };
  for (const auto& refuse : refusals) {
    refuse();
    EXPECT_EQ(SelectSpecialActionRoutine(machine).pc, 0u);
    // Every condition changed by a refusal is put back before the next one; a leftover would hide
    // a check that no longer works.
    machine->spec->special_action_available = 1, machine->status = 0,
    machine->energy_lock_timer = 0;
    machine->energy = 101, machine->swing_lock = 0, machine->state = 0;
    machine->spec->special_action_kind = 0;
  }
}

TEST_F(Control, AGuardMachineTogglesItsGuardWhereTheStateAllowsAndChoosesNothing) {
  const auto& toggles = Stub(TogglePartGroupMotion);
  machine->spec->special_action_kind = 2;
  // Part 13 is looked at, so the array needs at least 14 parts.
  machine->parts = New<ModelPart>(14);
  EXPECT_EQ(SelectSpecialActionRoutine(machine).pc, 0u);
  // The first call had no permission, and the two that follow have it but differ in the channel
  // mask of part 13. One toggle for all three calls shows that permission alone is not enough. The
  // selection answers 0 each time, toggled or not.
  descriptor->guard_allowed = 1;
  EXPECT_EQ(SelectSpecialActionRoutine(machine).pc, 0u);
  machine->parts.Load()[13]->channel_mask = 0x40;
  EXPECT_EQ(SelectSpecialActionRoutine(machine).pc, 0u);
  EXPECT_THAT(toggles, ElementsAre(FieldsAre(machine)));
  EXPECT_EQ(TestStateActionFlag(machine), 0);
  machine->parts.Load()[13]->channel_mask = 9;
  EXPECT_EQ(TestStateActionFlag(machine), 1);
}

// The argument 0 locks and a nonzero one, here 7, unlocks. The list of names checks the order of
// the calls as well as their presence, and it is emptied between the halves so that the second
// shows the unlocking alone.
TEST_F(Control, LockingTakesTheWeaponTheActionTheGuardAndTheTargetsAndUnlockingOnlyResumes) {
  const auto& resets = Stub(ResetLockOnTargets);
  Stub(SuspendWeaponSlot);
  Stub(ResumeWeaponSlot);
  Stub(CancelMachineAction);
  Stub(EndPartGroupMotion);
  StubPending();
  LockMachineControl(machine, 0);
  EXPECT_THAT(StubCallNames(), ElementsAre("SuspendWeaponSlot", "CancelMachineAction",
                                           "EndPartGroupMotion", "ResetLockOnTargets"));
  EXPECT_THAT(resets, ElementsAre(FieldsAre(Ptr<void>(machine.address + 0xF0))));
  ForgetStubCalls();
  LockMachineControl(machine, 7);
  EXPECT_THAT(StubCallNames(), ElementsAre("ResumeWeaponSlot"));
}

TEST_F(Control, ClearingTheInputLeavesOnlyTheWordAtBC) {
  // Fills the 14 halfwords from 0xB4 up to 0xD0 with ones, so that a field the routine skips
  // stands out.
  for (u32 offset = 0xB4; offset < 0xD0; offset += 2)
    Ptr<u16>(machine.address + offset)[0] = 0xFFFF;
  ClearMachineInput(machine);
  EXPECT_EQ(machine->input_delay, 0xFFFF);
  // The one surviving field is cleared by hand, so the whole range of 0x1C bytes can be compared
  // with zero at once.
  machine->input_delay = 0;
  EXPECT_THAT(HostBytes(Ptr<void>(machine.address + 0xB4), 0x1C), testing::Each(0));
}

// The probes are stubbed to a support at 5 and a ground at 9. They receive the new position and
// the negated lift and height of the machine, and their answers are stored in its record. The old
// position moves to the previous one, and the velocity is cleared except for its w of 1.
TEST_F(Control, APlacedMachineStandsOrFallsByItsSupport) {
  const auto& supports = Stub(ProbeStandingSurface,
                              [](Ptr<MachineRecord>, Ptr<Vec4>, F32) { return GuestFloat(5.0); });
  const auto& grounds =
      Stub(ProbeGroundHeight, [](Ptr<MachineRecord>, Ptr<Vec4>, F32) { return GuestFloat(9.0); });
  const auto& states = Stub(SetMachineState);
  const auto& standing = Stub(EnterMachineState0);
  machine->support_probe_lift = 2.5f, machine->height = 11.0f;
  PlantFloats(machine->position, {1, 2, 3, 1});
  PlantFloats(machine->velocity, {4, 4, 4, 4});
  const Ptr<Vec4> there = NewVector(7, 5, 8, 1);
  ResetMachineMotion(machine, there);
  EXPECT_THAT(HostFloats(machine->previous_position), ElementsAre(1, 2, 3, 1));
  EXPECT_THAT(HostFloats(machine->position), ElementsAre(7, 5, 8, 1));
  EXPECT_THAT(HostFloats(machine->velocity), ElementsAre(0, 0, 0, 1));
  EXPECT_THAT(supports, ElementsAre(FieldsAre(machine, there, GuestFloat(-2.5))));
  EXPECT_THAT(grounds, ElementsAre(FieldsAre(machine, there, GuestFloat(-11))));
  EXPECT_EQ(HostFloat(machine->support_y), 5.0f);
  EXPECT_EQ(HostFloat(machine->ground_y), 9.0f);
  EXPECT_EQ(standing.size(), 1u);  // y equal to the support: standing
  // At y 4.5 the machine is no longer on the support at 5, so it enters state 8 instead of
  // standing.
  ResetMachineMotion(machine, NewVector(7, 4.5, 8, 1));
  EXPECT_THAT(states, ElementsAre(FieldsAre(machine, 8)));
}

TEST_F(Control, SmallSetters) {
  SetMachineRotation(machine, NewVector(1, 2, 3, 1));
  // The second call is needed to see that the old rotation is kept as the previous one.
  SetMachineRotation(machine, NewVector(4, 5, 6, 1));
  EXPECT_THAT(HostFloats(machine->previous_rotation), ElementsAre(1, 2, 3, 1));
  EXPECT_THAT(HostFloats(machine->rotation), ElementsAre(4, 5, 6, 1));

  // The product is divided by 100 and cut toward zero: 150 * -1 / 100 is -1.5 and gives -1, while
  // 200 * 33 / 100 gives 66.
  const std::tuple<u16, i32, i32> percents[] = {
      {150, 100, 150}, {150, -1, -1}, {0, 50, 0}, {200, 33, 66}};
  for (const auto& [base, percent, value] : percents) {
    machine->spec->percent_base = base;
    EXPECT_EQ(SetValueFromBasePercent(machine, percent), value);
    EXPECT_EQ(machine->percent_value, value);
  }
}

// Without its flags the machine is refused outright. With 0x2000003, a frame past 30 on part 22
// refuses it in state 14: 31 fails and 30 passes. In state 2, frame 40 passes until the part plays
// animation 47. With 0x2000001 the same part no longer matters and the answer is 1.
TEST_F(Control, TheKindGateLooksAtPart22OnlyForGatedKindThreeMachines) {
  machine->parts = New<ModelPart>(23);
  const Ptr<ModelPart> part = machine->parts.Load() + 22;
  machine->spec->movement_class = 3;
  EXPECT_EQ(TestMachineKindGate(machine), 0);
  machine->spec->flags = 0x2000003;
  part->channel_frame = 31;
  machine->state = 14;
  EXPECT_EQ(TestMachineKindGate(machine), 0);
  part->channel_frame = 30;
  EXPECT_EQ(TestMachineKindGate(machine), 1);
  machine->state = 2, part->channel_frame = 40;
  EXPECT_EQ(TestMachineKindGate(machine), 1);
  part->channel_animation = 47;
  EXPECT_EQ(TestMachineKindGate(machine), 0);
  machine->spec->flags = 0x2000001;
  EXPECT_EQ(TestMachineKindGate(machine), 1);
}

TEST_F(Control, VibrationStartsForTheLocalPlayerOrForBothOfTwo) {
  const auto& starts = Stub(StartPadVibration);
  machine->player = 1;
  PlayerProfiles[1]->options->vibration = 1;
  GameModeFlags->local_player = 0;
  // Player 1 is not the local player 0, so nothing starts until the two-player flag is set.
  StartMachineVibration(machine, 0x1FF, 0x12345);
  EXPECT_THAT(starts, IsEmpty());
  GameModeFlags->two_players = 1;
  StartMachineVibration(machine, 0x1FF, 0x12345);
  // The arguments are cut to a byte and a halfword: 0x1FF becomes 0xFF and 0x12345 becomes 0x2345.
  EXPECT_THAT(starts,
              ElementsAre(FieldsAre(Ptr<VibrationRecord>(machine->vibration), 0xFF, 0x2345)));
  // A replay and a switched-off option are tried in turn, each alone, with two players still set.
  // The count of one at the end shows that both prevented a start.
  GameModeFlags->replay = 1;
  StartMachineVibration(machine, 1, 1);
  GameModeFlags->replay = 0, PlayerProfiles[1]->options->vibration = 0;
  StartMachineVibration(machine, 1, 1);
  EXPECT_EQ(starts.size(), 1u);
}

// The mode's word of the table leads on: out of the routine, to what the word names; into it, to
// an ending whose address is not known, which stops the run. Modes 6 and up, and a negative byte,
// answer 0 without the table.
TEST_F(Control, TheModeTableChoosesWhetherTheMachineQualifies) {
  const auto& asked = Stub(Fn<i32(Ptr<MachineRecord>)>(0x2000), [](auto...) { return 1; });
  // This word leads to a stubbed routine outside, whose answer is returned. The word for entry 2
  // points into the routine itself, at a place that is no known ending.
  ModePlayerMachineCases[3] = 0x2000;
  ModePlayerMachineCases[2] = IsModePlayerMachine.pc + 0x40;
  GameModeFlags->mode = GameMode::kSplitVersus;
  EXPECT_EQ(IsModePlayerMachine(machine), 1);
  EXPECT_THAT(asked, ElementsAre(FieldsAre(machine)));
  GameModeFlags->mode = GameMode::kComputerDuel;
  EXPECT_THAT(StopTextOf([&] { IsModePlayerMachine(machine); }), HasSubstr("no known case"));
  for (const i8 mode : {6, 0x7F, -1, -128}) {
    GameModeFlags->mode = static_cast<GameMode>(mode);
    EXPECT_EQ(IsModePlayerMachine(machine), 0) << int{mode};
  }
  EXPECT_EQ(asked.size(), 1u);
}

// Plants a tolerance of 0.25 above the turn-rate limits and starts the heading at 1, so that a
// change of heading can be told from a heading that was merely cleared.
class Turning : public Control {
 protected:
  Turning() {
    PlantFloats(Ptr<void>(0x4D7134), {0.25, 0.25});  // over-limit tolerances
    machine->rotation->y = 1.0f;
  }
  float Rate() const { return HostFloat(machine->turn_rate); }
  float Yaw() const { return HostFloat(machine->rotation->y); }
};

TEST_F(Turning, TheBindingsBuildTheRateWhichDiesAwayWithoutThem) {
  struct Case {
    u16 held;
    double rate, acceleration, limit;
    i32 direction;
    float next;
  };
  // With both turn buttons held, the positive one wins. A rate without input shrinks by the
  // acceleration and stops at 0, and 1.75 + 0.5 is cut to the limit of 2. For the limit of -1, 0.5
  // + 0.25 is still below 1, yet the rate comes out as 1.
  const Case cases[] = {
      {0x0030, 0.5, 0.25, 2, 1, 0.75}, {0x0010, 0.5, 0.25, 2, -1, 0.25},
      {0x0000, 0.5, 0.25, 2, 0, 0.25}, {0x0000, 0.25, 0.25, 2, 0, 0},
      {0x0000, -0.25, 0.25, 2, 0, 0},  {0x0000, -1, 0.25, 2, 0, -0.75},
      {0x0020, 1.75, 0.5, 2, 1, 2},    {0x0020, 0.5, 0.25, -1, 1, 1},  // a negative limit
  };
  for (const Case& c : cases) {
    machine->held_buttons = c.held;
    machine->turn_rate = GuestFloat(c.rate);
    machine->rotation->y = 1.0f;
    EXPECT_EQ(ApplyTurnInput(machine, GuestFloat(c.acceleration), GuestFloat(c.limit)),
              c.direction);
    EXPECT_EQ(Rate(), c.next) << c.held << " " << c.rate;
    // The heading gains the new rate, not the one from before the call.
    EXPECT_EQ(Yaw(), 1.0f + c.next);
  }
  // While a boost turn runs, rate and heading stay.
  machine->turn_boost_frames = 1, machine->turn_rate = 0.5f, machine->held_buttons = 0x20;
  machine->rotation->y = 1.0f;
  EXPECT_EQ(ApplyTurnInput(machine, 0.25f, 2.0f), 1);
  EXPECT_EQ(Rate(), 0.5f);
  EXPECT_EQ(Yaw(), 1.0f);
}

TEST_F(Turning, ABoostTurnSteersByTheSideOfItsAngle) {
  struct Case {
    double side, rate;
    float accelerated, decayed;
  };
  // The step is 0.25, the limit 1 and the tolerance another 0.25. Thus 1.125 is within 1.25 and is
  // set to 1, while 1.5 is beyond it and loses one step. An angle of 0 counts as the negative
  // side.
  const Case cases[] = {
      {1, 0.5, 0.75, 0.5},  // toward +1
      {1, 1.125, 1, 0.75},  // within the tolerance above the limit: held there
      {1, 1.5, 1.25, 1},    // far above: slows by the step
      {-1, 0.5, 0.25, 0},   // toward -1; the decay drops a rate on the wrong side
      {0, -1.5, -1.25, -1},
  };
  for (const Case& c : cases) {
    machine->turn_boost_angle = GuestFloat(c.side);
    machine->turn_rate = GuestFloat(c.rate);
    const F32 change = AccelerateTurnRateByDirection(machine, 0.25f, 1.0f);
    EXPECT_EQ(Rate(), c.accelerated) << c.side << " " << c.rate;
    EXPECT_FLOAT_EQ(HostFloat(change), c.accelerated - static_cast<float>(c.rate));
    machine->rotation->y = 1.0f;
    // The decay starts from the accelerated rate, not from the rate of the case: 0.5 grows to 0.75
    // and falls back to 0.5. Unlike the return value above, its own is 0, and it also turns the
    // heading.
    EXPECT_EQ(DecayTurnRateByDirection(machine, 0.25f, 1.0f), 0);
    EXPECT_EQ(Rate(), c.decayed);
    EXPECT_EQ(Yaw(), 1.0f + c.decayed);
  }
}

// Sets the tolerance above a speed limit to 0.5 and the air acceleration to 1, which is what a
// speed beyond that tolerance loses in one call.
class Velocity : public Control {
 protected:
  Velocity() {
    PlantFloats(Ptr<void>(0x4D712C), {0.5, 0.5});  // tolerances
    machine->spec->air_acceleration = 1.0f;
  }
};

TEST_F(Velocity, BrakingShortensTheHorizontalVelocityAndStopsAtZero) {
  // The horizontal length is 5, so braking by 2.5 halves x and z and leaves the 7 of y alone. The
  // second call takes the remaining 2.5 and ends at exactly 0.
  PlantFloats(machine->velocity, {3, 7, 4, 0});
  EXPECT_EQ(HostFloat(DampHorizontalVelocity(machine, 2.5f)), 2.5f);
  EXPECT_THAT(HostFloats(machine->velocity, 3), ElementsAre(1.5, 7, 2));
  EXPECT_EQ(HostFloat(DampHorizontalVelocity(machine, 2.5f)), 0.0f);
  EXPECT_THAT(HostFloats(machine->velocity, 3), ElementsAre(0, 7, 0));
}

TEST_F(Velocity, APushIsLimitedAndAnOverLimitSpeedComesDownByTheDeceleration) {
  const Ptr<Vec4> push = NewVector(3, 0, 4, 0);
  PlantFloats(machine->velocity, {0, 1, 0, 0});
  // The push alone has length 5 and is cut to 2.5, which halves it. The speed before the push
  // decides whether the gentle slowing applies; here it was 0, so the limit holds at once.
  EXPECT_EQ(HostFloat(AddHorizontalVelocityLimited(machine, push, 2.5f)), 2.5f);
  EXPECT_THAT(HostFloats(machine->velocity, 3), ElementsAre(1.5, 1, 2));
  // 10 is past 4 and its tolerance: it loses 1.
  PlantFloats(machine->velocity, {6, 0, 8, 0});
  PlantFloats(push, {0, 0, 0, 0});
  EXPECT_EQ(HostFloat(AddHorizontalVelocityLimited(machine, push, 4.0f)), 9.0f);
  EXPECT_THAT(HostFloats(machine->velocity, 3),
              testing::Pointwise(testing::FloatNear(1e-5), {5.4f, 0.0f, 7.2f}));
  // Within the tolerance the limit applies at once.
  PlantFloats(machine->velocity, {0, 0, 4.25, 0});
  EXPECT_EQ(HostFloat(AddHorizontalVelocityLimited(machine, push, 4.0f)), 4.0f);
  EXPECT_THAT(HostFloats(machine->velocity, 3),
              testing::Pointwise(testing::FloatNear(1e-5), {0.0f, 0.0f, 4.0f}));
}

TEST_F(Velocity, TheVerticalPushHasOnlyAnUpperBound) {
  // 2.5 + 1 is cut to 3, but 5 is already past 3.5, so it ignores the push and loses 1. Downward,
  // -10 - 5 goes through unlimited.
  const std::tuple<double, double, double, float> cases[] = {
      {1, 1, 3, 2}, {2.5, 1, 3, 3}, {5, 1, 3, 4}, {-10, -5, 3, -15}, {-1, 1, 3, 0}};
  for (const auto& [vy, push, limit, next] : cases) {
    machine->velocity->y = GuestFloat(vy);
    AddVerticalVelocityLimited(machine, GuestFloat(push), GuestFloat(limit));
    EXPECT_NEAR(HostFloat(machine->velocity->y), next, 1e-5) << vy;
  }
}

TEST_F(Velocity, APushAlongTheFacingTurnsTheTableEntryByTheYaw) {
  // Plants an identity matrix, then entry 5 of a table of x and z pairs, 8 bytes each. The entry
  // (0, 1) points along z.
  PlantFloats(Ptr<void>(0x2E9B80), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  PlantFloats(Ptr<void>(0x448030 + 5 * 8), {0, 1});
  const auto& pushes = Stub(AddHorizontalVelocityLimited);
  machine->rotation->y = 0.0f;
  PushAlongFacing(machine, 5, 2.0f, 3.0f);
  // The push vector is built at this fixed address, and the stub records only its pointer. The
  // numbers must therefore be read before the next call overwrites them.
  EXPECT_THAT(HostFloats(Ptr<void>(0x448080)), ElementsAre(0, 0, 2, 0));
  EXPECT_THAT(pushes, ElementsAre(FieldsAre(machine, Ptr<Vec4>(0x448080), GuestFloat(3))));
  // A quarter turn carries the push from z to x. The angle is rounded, so these results are
  // compared with a tolerance.
  machine->rotation->y = GuestFloat(1.5707963);
  PushAlongFacing(machine, 5, 2.0f, 3.0f);
  const std::vector<float> turned = HostFloats(Ptr<void>(0x448080));
  EXPECT_NEAR(turned[0], 2, 1e-3);
  EXPECT_NEAR(turned[2], 0, 1e-3);
}

}  // namespace
}  // namespace lifted
