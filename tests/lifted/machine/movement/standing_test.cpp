// Standing, turning, idling, taking off, and the attack slot helpers.

#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/movement/records.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/render/animation/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Makes a different machine current from the one passed in. A test that gives the two specs
// different values can then show which one a routine reads.
class Standing : public GameTest {
 public:
  Standing() {
    machine->object = object;
    machine->parts = New<ModelPart>(24);
    CurrentMachine = other;
  }

  Ptr<MachineRecord> machine = PlayerRecords[0];
  Ptr<MachineRecord> other = PlayerRecords[1];
  Ptr<ObjectRecord> object = New<ObjectRecord>();
};

// Each case sets the whole input state again, because the routine writes `state_frames` and some
// cases share a starting count.
TEST_F(Standing, AnIdleMachineTimesOutAfter1800FramesUnlessSomethingHoldsTheCount) {
  const auto& timeouts = Stub(SuspendSlotEnterState2);
  machine->spec->look_up_binding = 0x1;
  machine->spec->look_down_binding = 0x2;
  machine->spec->binding73C = 0x4;
  machine->spec->binding738 = 0x8;
  struct Case {
    i32 ap, frames;
    u16 held, pressed;
    i8 match_state, locked;
    GameMode mode;
    i32 frames_after;
    size_t timed_out;
  };
  // The count must exceed 1800, so 1800 itself does not time out. With no `ap` the count is
  // neither reset nor acted on. The first three bindings clear it while held, the last one only
  // when newly pressed. Locked input clears it in a mission but not in versus.
  const std::vector<Case> cases = {
      {1, 1801, 0, 0, 0, 0, GameMode::kMission, 1801, 1},
      {1, 1800, 0, 0, 0, 0, GameMode::kMission, 1800, 0},
      {0, 5000, 0, 0, 0, 0, GameMode::kMission, 5000, 0},
      {1, 1801, 0x1, 0, 0, 0, GameMode::kMission, 0, 0},
      {1, 1801, 0x2, 0, 0, 0, GameMode::kMission, 0, 0},
      {1, 1801, 0x4, 0, 0, 0, GameMode::kMission, 0, 0},
      {1, 1801, 0x8, 0, 0, 0, GameMode::kMission, 1801, 1},  // held, not newly pressed
      {1, 1801, 0, 0x8, 0, 0, GameMode::kMission, 0, 0},
      {1, 1801, 0, 0, 3, 0, GameMode::kSplitVersus, 0, 0},
      {1, 1801, 0, 0, 0, 1, GameMode::kMission, 0, 0},
      {1, 1801, 0, 0, 0, 1, GameMode::kSplitVersus, 1801, 1},
  };
  for (const Case& c : cases) {
    machine->ap = c.ap;
    machine->state_frames = c.frames;
    machine->held_buttons = c.held;
    machine->pressed_buttons = c.pressed;
    GameModeFlags->match_state = c.match_state;
    GameModeFlags->input_locked = c.locked;
    GameModeFlags->mode = c.mode;
    const size_t before = timeouts.size();
    CheckIdleTimeout(machine);
    // The pointer difference is the index of the case, printed when an expectation fails.
    EXPECT_EQ(machine->state_frames, c.frames_after) << &c - cases.data();
    // The call list grows over the loop, so the size from before the call is subtracted.
    EXPECT_EQ(timeouts.size() - before, c.timed_out) << &c - cases.data();
  }
}

// Calls the state three times, with a boost, without one, and again in the later phase, to
// separate the reasons a turn rate is kept or cleared.
TEST_F(Standing, TurningStartsFromRestAndUsesTheCurrentMachinesTuning) {
  const auto& turns = Stub(ApplyTurnInput);
  const auto& damping = Stub(DampHorizontalVelocity);
  const auto& played = Stub(PlayAnimation);
  other->spec->turn_acceleration = GuestFloat(0.25);
  other->spec->turn_rate_limit = GuestFloat(0.5);
  other->spec->damping = GuestFloat(2);
  machine->spec->turn_negative_binding = 0x40;
  machine->turn_rate = GuestFloat(3);
  machine->turn_boost_frames = 1;
  RunTurnState(machine, 4);
  EXPECT_EQ(HostFloat(machine->turn_rate), 3.0f);  // a turn boost keeps its rate
  // The first call has moved the phase on, so it is set back to make the next call an entry again.
  // With no boost, that entry clears the rate.
  machine->phase = 0;
  machine->turn_boost_frames = 0;
  machine->held_buttons = 0x40;
  RunTurnState(machine, 4);
  EXPECT_EQ(HostFloat(machine->turn_rate), 0.0f);
  machine->turn_rate = GuestFloat(3);
  RunTurnState(machine, 4);
  // The phase is now 1, so the rate is no longer cleared and a turn in progress is not stopped on
  // each frame.
  EXPECT_EQ(HostFloat(machine->turn_rate), 3.0f);
  EXPECT_EQ(machine->phase, 1);
  const Ptr<ModelRecord> model = object;
  // Animation 33 goes with the held negative binding and 34 without it.
  EXPECT_THAT(played, ElementsAre(FieldsAre(model, 34, 120, 0), FieldsAre(model, 33, 120, 0),
                                  FieldsAre(model, 33, 120, 0)));
  // These numbers were set on the other machine's spec, yet the call still acts on the machine
  // that was passed in.
  EXPECT_THAT(turns.back(), FieldsAre(machine, GuestFloat(0.25), GuestFloat(0.5)));
  EXPECT_THAT(damping.back(), FieldsAre(machine, GuestFloat(2)));
  EXPECT_EQ(machine->motion_events, 0x0002);
}

TEST_F(Standing, TheIdleAnimationPlaysStepSoundsOnThreeFramesUntilAPress) {
  const auto& steps = Stub(PlayMachineSoundFwd);
  const auto& idle = Stub(PlayMachineSoundSlot);
  const auto& played = Stub(PlayAnimation);
  const auto& entries = Stub(EnterMachineState0);
  // The state returns the damping result unchanged, which the 1.5 makes visible.
  Stub(DampHorizontalVelocity, [](Ptr<MachineRecord>, F32) { return GuestFloat(1.5); });
  IdleSoundVolume = 70;
  IdleSoundDistance = 9;
  StepSoundVolume = 80;
  StepSoundDistance = 11;
  machine->spec->binding738 = 0x8;
  // Of these frames 87, 267 and 377 make a step. The repeated 87 plays twice, since a step depends
  // on the current frame alone, which gives four steps in total.
  for (const u16 frame : {86, 87, 87, 267, 377, 378}) {
    (machine->parts + 1)->channel_frame = frame;
    EXPECT_EQ(HostFloat(RunAnimation47State(machine, 0)), 1.5f);
  }
  // The idle sound starts once over the six calls, while the animation is requested on each of
  // them.
  EXPECT_THAT(idle, ElementsAre(FieldsAre(machine, 4, 38, 70, 0, GuestFloat(9))));
  EXPECT_EQ(steps.size(), 4u);
  EXPECT_THAT(steps.back(), FieldsAre(machine, 39, 80, GuestFloat(11)));
  EXPECT_THAT(played.back(), FieldsAre(Ptr<ModelRecord>(object), 47, 30, 1));
  // The standing kind neither loops nor steps.
  machine->spec->movement_class = 3;
  (machine->parts + 1)->channel_frame = 87;
  RunAnimation47State(machine, 0);
  EXPECT_EQ(steps.size(), 4u);
  EXPECT_THAT(played.back(), FieldsAre(Ptr<ModelRecord>(object), 47, 30, 0));
  machine->pressed_buttons = 0x8;
  RunAnimation47State(machine, 0);
  EXPECT_EQ(entries.size(), 1u);
  // Six calls in the loop and one for class 3 make seven. The press leaves the state before it
  // requests the animation again.
  EXPECT_EQ(played.size(), 7u);
}

// Follows one take-off from the wait for its animation to the launch, then the two ways a
// follow-up state changes the outcome.
TEST_F(Standing, ATakeOffLaunchesWhenItsAnimationEndsOrHandsOverToState11) {
  i32 playing = 0, ended = 0;
  Stub(PlayAnimation, [&](Ptr<ModelRecord>, i32, i32, i32) { return playing; });
  Stub(IsFirstChannelFinished, [&](Ptr<ModelRecord>) { return ended; });
  const auto& states = Stub(SetMachineState);
  const auto& state11 = Stub(TryEnterMachineState11, [](Ptr<MachineRecord>) { return 7; });
  // The listed routines run for real, because the take-off reads the follow-up state that the
  // setters store.
  StubAllBut(RunTakeOffState, LaunchIfFollowUpState6, SetFollowUpState6, SetFollowUpState11,
             SetFollowUpState11Copy1429F8);
  other->spec->take_off_speed = GuestFloat(4);
  other->spec->launch_speed = GuestFloat(5);
  other->spec->thrust_acceleration = GuestFloat(6);
  PlantFloats(machine->velocity, {1, 2, 3, 0});
  machine->control_enabled = 1;

  EXPECT_EQ(RunTakeOffState(machine, 0), 0);
  // While the animation request returns 0, control stays with the player and nothing else has
  // begun.
  EXPECT_EQ(machine->control_enabled, 1);
  playing = 1;
  EXPECT_EQ(RunTakeOffState(machine, 0), 0);
  // Control is taken away as soon as the animation plays, but the velocity is untouched until it
  // ends.
  EXPECT_EQ(machine->control_enabled, 0);
  EXPECT_THAT(HostFloats(machine->velocity), ElementsAre(1, 2, 3, 0));
  ended = 1;
  RunTakeOffState(machine, 0);
  // The launch replaces the whole velocity and does not add to it: the sideways speed is lost, and
  // y is negative because up is the smaller y.
  EXPECT_THAT(HostFloats(machine->velocity), ElementsAre(0, -4, 0, 1));
  EXPECT_THAT(states, ElementsAre(FieldsAre(machine, 8)));
  EXPECT_EQ(machine->motion_events, 0x0001);

  EXPECT_EQ(SetFollowUpState11(machine), 11);
  // With 11 stored, the finished animation leads to the attempt to enter state 11, whose result of
  // 7 is passed back in place of a launch.
  EXPECT_EQ(RunTakeOffState(machine, 0), 7);
  EXPECT_EQ(state11.size(), 1u);
  EXPECT_EQ(SetFollowUpState11Copy1429F8(machine), 11);

  // The launch by follow-up state 6, at the kind's speed.
  EXPECT_EQ(LaunchIfFollowUpState6(machine), 11);
  EXPECT_EQ(SetFollowUpState6(machine), 6);
  LaunchIfFollowUpState6(machine);
  EXPECT_EQ(HostFloat(machine->velocity->y), -5.0f);
  // The class is read from the machine that was passed in, while the speeds come from the current
  // one. Class 3 takes `thrust_acceleration` as its launch speed, here 6 in place of 5.
  machine->spec->movement_class = 3;
  LaunchIfFollowUpState6(machine);
  EXPECT_EQ(HostFloat(machine->velocity->y), -6.0f);
  // One launch from the take-off and two from here. The second needs no new call to the setter, so
  // launching does not clear the stored 6.
  EXPECT_EQ(states.size(), 3u);
}

// Checks the arguments that reach the shared velocity helpers; the stubs leave the velocity itself
// alone.
TEST_F(Standing, TheVerticalStepsUseTheCurrentMachinesSpeeds) {
  const auto& clamps = Stub(AddClampMin, [](Ptr<F32>, F32, F32) { return 1; });
  const auto& approaches = Stub(AddVerticalVelocityLimited);
  StubAllBut(ThrustUpward, ApproachVerticalSpeed);
  other->spec->thrust_acceleration = GuestFloat(0.5);
  other->spec->thrust_speed_limit = GuestFloat(6);
  other->spec->fall_speed = GuestFloat(7);
  other->spec->fall_acceleration = GuestFloat(0.25);
  EXPECT_EQ(ThrustUpward(machine), 1);
  EXPECT_THAT(StubCallNames(),
              ElementsAre("PostMachineEvent1", "PostMachineEvent2", "AddClampMin"));
  // Upward thrust is a negative step with a negative floor, so both tuning values are negated. The
  // clamp is called last, and its result is returned.
  EXPECT_THAT(clamps,
              ElementsAre(FieldsAre(&machine->velocity->y, GuestFloat(-0.5), GuestFloat(-6))));
  ApproachVerticalSpeed(machine);
  // Falling goes toward larger y, so these values are passed without a change of sign.
  EXPECT_THAT(approaches, ElementsAre(FieldsAre(machine, GuestFloat(0.25), GuestFloat(7))));
}

// Puts a hit task in slot 1, which the arming and hit tests then pass as their slot index.
class AttackHelpers : public Standing {
 public:
  AttackHelpers() {
    task = New<TaskRecord>();
    (AttackSlots(machine) + 1)->hit_task = task;
    machine->player = 3;
  }
  Ptr<TaskRecord> task;
};

// Arms and disarms the same task in turn, so values left from an earlier step show which fields
// each call writes.
TEST_F(AttackHelpers, AnArmedTaskTravelsAgainstTheSlotAtTwiceTheReach) {
  AttackArmingThreshold = GuestFloat(0.5);
  machine->spec->attack_reach = GuestFloat(2);
  PlantFloats(machine->position, {0, 100, 0, 1});
  const Ptr<AttackSlotRecord> slot = AttackSlots(machine) + 1;
  PlantFloats(slot->direction_source, {0, 0, -1, 7});
  PlantFloats(slot->start, {5, 90, 6, 1});
  ArmAttackHitTask(machine, 1, 1);
  EXPECT_EQ(task->collision_mode, 11);
  EXPECT_EQ(task->side, 2);
  EXPECT_EQ(task->owner, 3);
  EXPECT_EQ(HostFloat(task->speed), 4.0f);
  EXPECT_THAT(HostFloats(task->position), ElementsAre(5, 90, 6, 1));
  // The source direction is negated, and its fourth lane of 7 is replaced by 1.
  EXPECT_THAT(HostFloats(task->direction), ElementsAre(0, 0, 1, 1));
  // Direction times speed, with speed twice the reach: 1 * 4 = 4 along z. The fourth lane is left
  // out of the product and stays 1.
  EXPECT_THAT(HostFloats(task->velocity), ElementsAre(0, 0, 4, 1));

  // A step that would end below the feet is flattened: from 99 down 4 ends 3 below 100, so the
  // descent keeps 1 - (0.5 + 3/4).
  PlantFloats(slot->direction_source, {0, -1, 0, 0});
  PlantFloats(slot->start, {5, 99, 6, 1});
  ArmAttackHitTask(machine, 1, 1);
  // 1 - 1.25 = -0.25, so the descent turns into a slight climb. The velocity is worked out from
  // the corrected direction: -0.25 * 4 = -1.
  EXPECT_THAT(HostFloats(task->direction), ElementsAre(0, -0.25, 0, 1));
  EXPECT_THAT(HostFloats(task->velocity), ElementsAre(0, -1, 0, 1));

  // Disarmed on request, or when the reach is below the threshold; at the threshold it arms.
  task->contact_mode = 2;
  ArmAttackHitTask(machine, 1, 0);
  EXPECT_EQ(task->collision_mode, 0);
  EXPECT_EQ(task->contact_mode, 0);
  EXPECT_EQ(task->side, 0);
  EXPECT_EQ(task->owner, 0);
  // Disarming leaves the speed at its old value, so `collision_mode` tells whether a task is armed
  // and the speed does not.
  EXPECT_EQ(HostFloat(task->speed), 4.0f);
  machine->spec->attack_reach = GuestFloat(0.5);
  ArmAttackHitTask(machine, 1, 1);
  EXPECT_EQ(task->collision_mode, 11);
  machine->spec->attack_reach = GuestFloat(0.25);
  ArmAttackHitTask(machine, 1, 1);
  EXPECT_EQ(task->collision_mode, 0);
}

// The stubs set `contact_mode` as the real checks would, so each row can choose the path taken
// after the target check and again after the damage.
TEST_F(AttackHelpers, AHitSpawnsItsEffectsAndFeedbackByTheTasksHitState) {
  u8 state = 0, after_damage = 0;
  Stub(CheckTaskHitTargets, [&](Ptr<TaskRecord> t) { t->contact_mode = state; });
  Stub(ApplyTaskDamage, [&](Ptr<TaskRecord> t) { t->contact_mode = after_damage; });
  const auto& effects = Stub(SpawnEffect);
  const auto& extras = Stub(SpawnEffectId296At);
  const auto& sounds = Stub(PlaySoundEffect);
  const auto& vibrations = Stub(StartMachineVibration);
  machine->spec->hit_effect = 77;
  AttackHitFeedback = GuestFloat(100.75);
  const Ptr<void> damage = NewBytes(8);
  struct Case {
    u8 state, after_damage;
    u16 machine_state;
    std::vector<std::string> calls;
    i32 strength, length;
  };
  // Mode 0 ends after the check. Mode 2 applies the damage and then goes by the mode that leaves
  // behind: 0 stops, 3 spawns the effects. Mode 1 goes to the effects without applying damage. The
  // feedback 100.75 is cut to 100, and the 300 of the last row is passed as one byte, 300 - 256 =
  // 44.
  const std::vector<Case> cases = {
      {0, 0, 0, {"CheckTaskHitTargets"}, 0, 0},
      {2, 0, 0, {"CheckTaskHitTargets", "ApplyTaskDamage"}, 0, 0},
      {2,
       3,
       0,
       {"CheckTaskHitTargets", "ApplyTaskDamage", "SpawnEffect", "SpawnEffectId296At",
        "StartMachineVibration"},
       100,
       10},
      {1,
       0,
       13,
       {"CheckTaskHitTargets", "SpawnEffect", "SpawnEffectId296At", "PlaySoundEffect",
        "StartMachineVibration"},
       300 & 0xFF,
       15},
  };
  for (const Case& c : cases) {
    state = c.state;
    after_damage = c.after_damage;
    machine->state = c.machine_state;
    // Calls from the previous row are dropped here, so the name list compared below belongs to
    // this row alone.
    ForgetStubCalls();
    ResolveAttackHit(machine, 1, damage);
    EXPECT_EQ(task->damage_record, damage);
    EXPECT_EQ(StubCallNames(), c.calls) << int{c.state};
    // The rows without a vibration come first, when the list is still empty and `back()` would not
    // be valid.
    if (c.length != 0) EXPECT_THAT(vibrations.back(), FieldsAre(machine, c.strength, c.length));
  }
  // The effect gets the address of the task's own position, not of a copy.
  EXPECT_THAT(effects.back(),
              FieldsAre(77, 2, 3, Ptr<void>(nullptr), &task->position, Ptr<Vec4>(nullptr),
                        Ptr<Vec4>(nullptr), Ptr<Vec4>(nullptr), 0));
  EXPECT_THAT(extras.back(), FieldsAre(&task->position, 2, 3, 2));
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(52, 127)));
}

// Checks the origin and the angles handed to the target search, which is itself stubbed.
TEST_F(AttackHelpers, TheLockOnSearchLooksFromTheMachinesMiddleAlongItsHeading) {
  std::vector<std::vector<float>> seen;
  Stub(SelectLockOnTarget,
       [&](Ptr<LockOnBlock> block, Ptr<Vec4> origin, Ptr<F32> look, Ptr<void> p) {
         EXPECT_EQ(block.address, machine.address + 0xF0);
         EXPECT_EQ(p.address, machine.address + 0x840);
         // The vectors are copied during the call, as they may be gone once the routine returns.
         seen = {HostFloats(origin), HostFloats(look, 2)};
       });
  // A plain sum without wrapping keeps the heading readable: 1.25 + 0.5 = 1.75.
  Stub(WrapAngle, [](F32 a, F32 b) { return a + b; });
  LockOnHeadingOffset = GuestFloat(0.5);
  PlantFloats(machine->position, {1, 50, 2, 1});
  PlantFloats(machine->rotation, {0, 1.25, 0, 0});
  machine->aim->x = GuestFloat(-0.125);
  object->height = GuestFloat(8);
  RefreshAttackLockOn(machine);
  // The origin is half the object's height above the machine's position: 50 - 8 / 2 = 46. The look
  // angles are the aim pitch followed by the heading.
  EXPECT_THAT(seen, ElementsAre(std::vector<float>{1, 46, 2, 1}, std::vector<float>{-0.125, 1.75}));
}

// Checks payment, placement and the failure results together, because a failed payment must
// prevent the spawn.
TEST_F(AttackHelpers, TheAttackEffectIsPaidForAndSpawnedAtTheChosenArm) {
  i32 paid = 1;
  const auto& payments = Stub(TryConsumeEnergy, [&](Ptr<MachineRecord>, i32) { return paid; });
  const auto& heat = Stub(AddPendingHeat);
  Stub(WrapAngle, [](F32 a, F32 b) { return a + b; });
  std::vector<std::vector<float>> blocks;
  Ptr<void> made(0x5000);
  const auto& spawns =
      Stub(SpawnEffectAtWithDamage, [&](i32, i32, i32, Ptr<void> block, Ptr<void>) {
        // The block is read while the call runs, so each spawn keeps the sixteen values it was
        // given.
        blocks.push_back(HostFloats(block, 16));
        return made;
      });
  AttackEffectHeadingOffset = GuestFloat(0.25);
  machine->spec->attack_effect_cost = 5;
  other->spec->attack_effect_cost = 9;
  other->spec->attack_heat = 12;
  machine->spec->attack_effect = 200;
  PlantFloats(machine->rotation, {0, 1, 0, 0});
  for (const i32 arm : {22, 23}) {
    const Ptr<Matrix4> matrix = New<Matrix4>();
    // Element 22 gets the identity and 23 twice that, so the position alone shows which one was
    // used.
    for (i32 i = 0; i < 4; ++i) matrix->rows[i]->lanes[i] = GuestFloat(arm == 22 ? 1 : 2);
    (machine->pose_elements + arm)->node_matrix = matrix;
    PlantFloats((machine->pose_elements + arm)->frame->translation, {1, 2, 3, 1});
  }
  EXPECT_EQ(SpawnAttackEffect(machine, 0), 1);
  EXPECT_EQ(SpawnAttackEffect(machine, 7), 1);
  // Position, rotation, a vector of ones and a vector of 128s, four lanes each. The heading is 1 +
  // 0.25 = 1.25.
  EXPECT_THAT(blocks[0], ElementsAre(1, 2, 3, 1, 0, 1.25, 0, 1, 1, 1, 1, 1, 128, 128, 128, 128));
  // Argument 7 selects element 23, whose matrix doubles the translation, fourth lane included.
  EXPECT_THAT(std::vector(blocks[1].begin(), blocks[1].begin() + 4), ElementsAre(2, 4, 6, 2));
  EXPECT_THAT(spawns.back(), FieldsAre(200, 2, 3, testing::_, Ptr<void>(machine.address + 0x8A0)));
  // The amount paid, 9, and the heat, 12, come from the current machine's spec, while the effect
  // number 200 comes from the machine passed in.
  EXPECT_THAT(payments.back(), FieldsAre(machine, 9));
  EXPECT_EQ(HostFloat(std::get<1>(heat.back())), 12.0f);
  made = nullptr;
  // The effect could not be made, so the result is 0, although the payment had already gone
  // through.
  EXPECT_EQ(SpawnAttackEffect(machine, 0), 0);
  paid = 0;
  EXPECT_EQ(SpawnAttackEffect(machine, 0), 0);
  // Three spawns for four calls: the refused payment ended the last one before anything was
  // spawned.
  EXPECT_EQ(spawns.size(), 3u);
  // An attack that costs nothing is not paid for.
  machine->spec->attack_effect_cost = 0;
  made = Ptr<void>(0x5000);
  EXPECT_EQ(SpawnAttackEffect(machine, 0), 1);
  EXPECT_EQ(payments.size(), 4u);
}

}  // namespace
}  // namespace lifted
