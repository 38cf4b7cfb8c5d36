// The control step of a player's machine: the pad words through the delay ring and scripted input,
// the carrier, and the order in which the dispatcher runs the machine's routines.

#include <algorithm>

#include "lifted/camera/control/routines.h"
#include "lifted/camera/fire_control/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/input/records.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/machine/weapons/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/lock_on.h"
#include "lifted/records/machine.h"
#include "lifted/render/animation/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;
using testing::FloatNear;
using testing::IsEmpty;
using testing::Pointwise;

// Tests the control step of one frame, from the pad word down to the routines that move and draw
// the machine. MapPlayerInput chooses the word, passes it through the delay ring of
// UpdatePadHistory and then calls DispatchMachineControl, so the dispatcher works with buttons
// already brought up to date. Most tests keep one or two routines real with StubAllBut and judge
// them by the record and by the recorded calls. Those calls pile up until ForgetStubCalls, so a
// test that compares frames has to clear them in between.
class Control : public GameTest {
 protected:
  Control() {
    machine->object = body;
    // Without armour the buttons read as released and the dispatcher takes the path of a defeated
    // machine, so the tests start with some and take it away where they need to.
    machine->ap = 100;
  }

  const Ptr<MachineRecord> machine = &PlayerRecords[0];
  const Ptr<ObjectRecord> body = New<ObjectRecord>();
};

// Frame n of a run in which the pad holds button 0x10 in frames 2 and 3, and 0x20 in frame 3.
u16 PadOfFrame(i32 n) { return n == 2 ? 0x10 : n == 3 ? 0x30 : 0; }

TEST_F(Control, APressReachesTheCurrentWordDelayFramesLaterAndIsNewOnlyOnce) {
  // Both stay real because the word chosen by the first is stored and delayed by the second.
  StubAllBut(MapPlayerInput, UpdatePadHistory);
  // From no delay at all to 7, the furthest back that a ring of eight words can reach.
  for (const u16 delay : {0, 1, 3, 7}) {
    // Sixteen bytes are the eight words of the ring, cleared so that a run does not see presses of
    // the run before. Starting at index 5 makes each run pass the end of the ring.
    MoveBlock(machine->button_ring, New<u16>(8), 16);
    machine->button_ring_index = 5;
    machine->held_buttons = 0;
    machine->input_delay = delay;
    for (i32 n = 0; n < 12; ++n) {
      MapPlayerInput(0, 0xFFFF0000u | PadOfFrame(n));  // only the low half counts
      // With a delay of 3 the press of frame 2 arrives in frame 5. In frame 6 the held word is
      // 0x30 and the one before it 0x10, so only 0x20 counts as newly pressed.
      const u16 held = n >= delay ? PadOfFrame(n - delay) : 0;
      const u16 before = n >= delay + 1 ? PadOfFrame(n - delay - 1) : 0;
      EXPECT_EQ(machine->held_buttons, held) << delay << " " << n;
      EXPECT_EQ(machine->previous_buttons, before) << delay << " " << n;
      EXPECT_EQ(machine->pressed_buttons, held & ~before) << delay << " " << n;
    }
  }
}

// The ring goes on recording without armour, but the held word is forced to zero. The old held
// word still moves into the previous one, so the release can be seen.
TEST_F(Control, TheRingKeepsTheRawWordsOfAMachineWithoutArmour) {
  machine->ap = 0;
  machine->held_buttons = 0x0040;
  // The last place of the ring, so the index must wrap to 0 after the write.
  machine->button_ring_index = 7;
  UpdatePadHistory(machine, 0x1234);
  EXPECT_EQ(machine->button_ring[7], 0x1234);
  EXPECT_EQ(machine->button_ring_index, 0);
  EXPECT_EQ(machine->held_buttons, 0);
  EXPECT_EQ(machine->previous_buttons, 0x0040);
  EXPECT_EQ(machine->pressed_buttons, 0);
}

// The word is written at 1 and read three places back: 1 - 3 is -2, which wraps to 6 in a ring of
// eight.
TEST_F(Control, TheDelayWrapsAroundTheRing) {
  machine->button_ring[6] = 0x0808;
  machine->button_ring_index = 1;
  machine->input_delay = 3;
  UpdatePadHistory(machine, 0x0001);
  EXPECT_EQ(machine->held_buttons, 0x0808);
  EXPECT_EQ(machine->button_ring[1], 0x0001);
}

// A match state other than 0 takes the script in either mode tried. A lock of 1 does so in a
// mission but not in the computer's duel, and a lock of 2 does not. Being out of the area blanks
// the pad only in the split game with results, and there the script still wins.
TEST_F(Control, ScriptedInputReplacesThePadWordAndIsUsedUp) {
  StubAllBut(MapPlayerInput, UpdatePadHistory);
  struct Case {
    i8 match_state;
    GameMode mode;
    i8 input_locked;
    u8 out_of_area;
    u16 ring_word;
  };
  // The pad gives 0x0010 and the script 0x0800.
  for (const Case c : {Case{0, GameMode::kMission, 0, 0, 0x0010},
                       {0, GameMode::kMission, 1, 0, 0x0800},
                       {0, GameMode::kMission, 2, 0, 0x0010},
                       {0, GameMode::kComputerDuel, 1, 0, 0x0010},
                       {4, GameMode::kComputerDuel, 0, 0, 0x0800},
                       {0, GameMode::kSplitWithResults, 0, 1, 0x0000},
                       {0, GameMode::kSplitVersus, 0, 1, 0x0010},
                       {1, GameMode::kSplitWithResults, 0, 1, 0x0800}}) {
    GameModeFlags->match_state = c.match_state;
    GameModeFlags->mode = c.mode;
    GameModeFlags->input_locked = c.input_locked;
    machine->out_of_area = c.out_of_area;
    machine->scripted_buttons = 0x0800;
    // Back to the start for each case, so place 0 holds the word that this case chose.
    machine->button_ring_index = 0;
    MapPlayerInput(0, 0x0010);
    EXPECT_EQ(machine->button_ring[0], c.ring_word)
        << static_cast<int>(c.match_state) << " " << static_cast<int>(c.mode);
    // The script is cleared even in the cases where the pad word was used, so an old press cannot
    // turn up in a later frame.
    EXPECT_EQ(machine->scripted_buttons, 0);
  }
}

// The pad history comes before the dispatcher, which reads the buttons, and the camera comes after
// everything that can move the machine.
TEST_F(Control, TheStepRunsItsPartsInOrderAndThePlayersCameraLast) {
  const auto& pitch = Stub(UpdateAimPitch);
  const auto& cameras = Stub(UpdatePlayerCamera);
  StubAllBut(MapPlayerInput);
  const Ptr<MachineRecord> second = &PlayerRecords[1];
  second->object = body;
  MapPlayerInput(1, 0);
  // The step makes its own player's machine current, which matters because the dispatcher takes
  // some values from CurrentMachine and not from its argument.
  EXPECT_EQ(CurrentMachine, second);
  EXPECT_EQ(StubCallNames(),
            std::vector<std::string>({"TrackCarrierMotion", "VectorCopy", "VectorCopy",
                                      "UpdatePadHistory", "ExchangeMachineHeat", "UpdateAimPitch",
                                      "DispatchMachineControl", "UpdateGroundSpeed",
                                      "UpdatePlayerCamera"}));
  EXPECT_THAT(cameras, ElementsAre(FieldsAre(1, CameraMatrix.As<Matrix4>())));

  MapPlayerInput(0, 0);
  // The list goes on growing across calls, so it still holds the one for player 1.
  EXPECT_THAT(pitch, ElementsAre(FieldsAre(second), FieldsAre(Ptr<MachineRecord>(0x306F40))));
}

// Each condition is tried alone, with the one before it undone first, and each is enough to keep
// the camera from being updated. Only the last call, with all three out of the way, reaches it.
TEST_F(Control, TheCameraIsLeftToOthersInTwoPlayerPlayTheSecondModeAndTheReplayViews) {
  const auto& cameras = Stub(UpdatePlayerCamera);
  StubAllBut(MapPlayerInput);
  GameModeFlags->two_players = 1;
  MapPlayerInput(0, 0);
  GameModeFlags->two_players = 0;
  machine->aim_mode = 2;
  MapPlayerInput(0, 0);
  machine->aim_mode = 1;
  GameModeFlags->view = 2;
  MapPlayerInput(0, 0);
  EXPECT_THAT(cameras, IsEmpty());
  GameModeFlags->view = 1;
  MapPlayerInput(0, 0);
  EXPECT_THAT(cameras, ElementsAre(FieldsAre(0, CameraMatrix.As<Matrix4>())));
}

// The flag 0x1000 follows the count after it has been lowered: 2 becomes 1 and the flag is set, 1
// becomes 0 and it is gone. The other bits of the word stay as they were.
TEST_F(Control, TheTimersCountDownAndTheBodyShowsTheFlagWhileOneRuns) {
  StubAllBut(MapPlayerInput);
  machine->timed_effect_countdown = 2;
  machine->swing_lock = 1;
  body->unk8E = 0x0001;
  MapPlayerInput(0, 0);
  EXPECT_EQ(machine->timed_effect_countdown, 1);
  EXPECT_EQ(machine->swing_lock, 0);
  EXPECT_EQ(body->unk8E, 0x1001);
  MapPlayerInput(0, 0);
  EXPECT_EQ(machine->timed_effect_countdown, 0);
  EXPECT_EQ(body->unk8E, 0x0001);
  // A negative count is left alone and does not raise the flag; only counts above zero run down.
  machine->timed_effect_countdown = -3;
  MapPlayerInput(0, 0);
  EXPECT_EQ(machine->timed_effect_countdown, -3);
  EXPECT_EQ(machine->swing_lock, 0);
}

// Bit 0x0004 is dropped first when the rest value is below the threshold, and bit 0 is then set if
// anything is left. So 0x0024 at 0.4 becomes 0x0020 and then 0x0021, while 0x0004 alone becomes 0.
// A value equal to the threshold passes.
TEST_F(Control, AnyEventOfTheFrameSetsTheSummaryBitAndTheProximityBitNeedsTheThreshold) {
  PlantFloats(&ProximityEventThreshold, {0.5});
  struct Case {
    double rest;
    u16 events, after;
  };
  for (const Case c : {Case{0.4, 0x0004, 0x0000},
                       {0.5, 0x0004, 0x0005},
                       {0.4, 0x0024, 0x0021},
                       {0.9, 0x0000, 0x0000},
                       {0.9, 0x0100, 0x0101}}) {
    StubAllBut(MapPlayerInput);
    // The events are written from inside the dispatcher's stub because the step forms the summary
    // only after the dispatcher has returned.
    Stub(DispatchMachineControl, [&](Ptr<MachineRecord> m) { m->timer_events = c.events; });
    PlantFloats(&machine->spec->proximity_rest_value, {c.rest});
    MapPlayerInput(0, 0);
    EXPECT_EQ(machine->timer_events, c.after) << c.rest << " " << c.events;
  }
}

// Starts with a machine that stood on the same carrier last frame and still does, which is the
// case where it is carried along. The sevens in the extra velocity show whether a test's call
// really wrote the result.
class Carrier : public Control {
 protected:
  Carrier() {
    body->ground = carrier;
    machine->carrier = carrier;
    PlantFloats(machine->position, {10, 2, 5, 1});
    PlantFloats(machine->rotation, {0, 0.25, 0, 0});
    PlantFloats(machine->extra_velocity, {7, 7, 7, 7});
  }

  std::vector<float> Displacement() const { return HostFloats(machine->extra_velocity); }

  const Ptr<ObjectRecord> carrier = New<ObjectRecord>();
};

// Variant 0 stands on nothing, 1 stands on a different object from last frame's, and 2 has the
// right carrier but the lowest state flag set. Each gives a displacement of zero with w 1 and
// leaves the rotation alone.
TEST_F(Carrier, NoCarrierOrAnotherOneGivesNoDisplacement) {
  for (const i32 variant : {0, 1, 2}) {
    PlantFloats(machine->extra_velocity, {7, 7, 7, 7});
    body->ground = variant == 0 ? Ptr<ObjectRecord>(nullptr) : carrier;
    machine->carrier = variant == 1 ? New<ObjectRecord>() : Ptr<ObjectRecord>(carrier);
    machine->state_flags = variant == 2 ? 1 : 0;
    TrackCarrierMotion(machine);
    EXPECT_THAT(Displacement(), ElementsAre(0, 0, 0, 1)) << variant;
    EXPECT_EQ(HostFloat(machine->rotation->y), 0.25f);
  }
}

TEST_F(Carrier, ACarrierThatOnlyMovesCarriesItsTranslation) {
  // The angles equal those remembered from last frame, so the carrier has not turned and only the
  // difference of the translations counts.
  PlantFloats(carrier->angles, {0.1, 0.2, 0.3, 0});
  PlantFloats(machine->carrier_rotation, {0.1, 0.2, 0.3, 0});
  PlantFloats(carrier->matrix->translation, {4, 5, 6, 9});
  PlantFloats(machine->carrier_matrix->translation, {1, 1, 1, 1});
  TrackCarrierMotion(machine);
  // The w is the carrier's 9 taken over as it is, not the difference 8.
  EXPECT_THAT(Displacement(), ElementsAre(3, 4, 5, 9));
  EXPECT_EQ(HostFloat(machine->rotation->y), 0.25f);
}

TEST_F(Carrier, ATurningCarrierTurnsTheMachineAboutItself) {
  // Last frame the carrier stood at (0, 0, 0) turned a quarter one way; now it is turned a
  // quarter the other way and stands at (1, 0, 1). The machine at (10, 2, 5) has (5, 2, -10) on
  // the carrier, which now puts it at (1 - 10, 2, 1 - 5).
  PlantFloats(machine->carrier_matrix, {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1});
  PlantFloats(machine->carrier_position, {0, 0, 0, 1});
  PlantFloats(machine->carrier_rotation, {0, 0.5, 0, 0});
  PlantFloats(carrier->angles, {0, 2.0, 0, 0});
  PlantFloats(carrier->matrix, {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1});
  PlantFloats(carrier->position, {1, 0, 1, 1});
  // A plain sum without wrapping, so that the angle expected below can be worked out by hand.
  const auto& wraps = Stub(WrapAngle, [](F32 angle, F32 step) { return angle + step; });
  // This stub has to do real work: the transpose of a pure rotation undoes it, and the step needs
  // that to find where the machine stood on the carrier. Element 1 comes from element 4, and so
  // on.
  Stub(TransposeMatrix, [](Ptr<Matrix4> to, Ptr<Matrix4> from) {
    const std::vector<float> m = HostFloats(from, 16);
    std::vector<double> t(16);
    for (i32 i = 0; i < 16; ++i) t[i] = m[i % 4 * 4 + i / 4];
    PlantFloats(to, t);
  });
  TrackCarrierMotion(machine);
  // The machine goes from (10, 2, 5) to (-9, 2, -4), a displacement of (-19, 0, -9). The tolerance
  // allows for rounding in the matrix products.
  EXPECT_THAT(Displacement(), Pointwise(FloatNear(1e-5), {-19.0f, 0.0f, -9.0f, 0.0f}));
  // The carrier's new angle goes in first, and the step is the machine's angle less the carrier's
  // old one: 2.0 + (0.25 - 0.5) = 1.75.
  EXPECT_THAT(wraps, ElementsAre(FieldsAre(GuestFloat(2.0), GuestFloat(0.25 - 0.5))));
  EXPECT_EQ(HostFloat(machine->rotation->y), 1.75f);
}

// Height is left out of the movement, so 3 and 4 across make 5. That is less than the velocity's
// 10, and halfway from the old 1 to 5 is 3. Then the velocity's 2 is the smaller, and halfway from
// 3 to 2 is 2.5.
TEST_F(Control, TheGroundSpeedFollowsTheSlowerOfVelocityAndMovement) {
  PlantFloats(&GroundSpeedSmoothing, {0.5});
  PlantFloats(machine->previous_position, {0, 0, 0, 1});
  PlantFloats(machine->position, {3, 9, 4, 1});  // moved 5 across
  PlantFloats(machine->velocity, {6, 0, 8, 0});  // 10
  machine->ground_speed = GuestFloat(1.0);
  UpdateGroundSpeed(machine);
  EXPECT_EQ(HostFloat(machine->ground_speed), 3.0f);
  PlantFloats(machine->velocity, {0, 0, 2, 0});
  UpdateGroundSpeed(machine);
  EXPECT_EQ(HostFloat(machine->ground_speed), 2.5f);
}

// The difference from the machine's heat is multiplied by the gain and then limited: 12 - 10 gives
// 1, 30 - 10 gives 10 and is cut to 4, 0 - 10 gives -5 and is raised to -2.
TEST_F(Control, TheEnvironmentsHeatIsExchangedWithinItsLimits) {
  PlantFloats(&EnvironmentHeatGain, {0.5});
  PlantFloats(&EnvironmentHeatMax, {4});
  PlantFloats(&EnvironmentHeatMin, {-2});
  // As a stub it adds nothing, so the machine's heat is still 10 in each round.
  const auto& heat = Stub(AddPendingHeat);
  StubAllBut(ExchangeMachineHeat);
  machine->heat = GuestFloat(10.0);
  for (const double environment : {12.0, 30.0, 0.0}) {
    body->zone_level = GuestFloat(environment);
    ExchangeMachineHeat(machine);
  }
  EXPECT_THAT(heat,
              ElementsAre(FieldsAre(machine, GuestFloat(1.0)), FieldsAre(machine, GuestFloat(4.0)),
                          FieldsAre(machine, GuestFloat(-2.0))));
  // The level is refreshed before it is read; a later refresh would leave the exchange working
  // with the last frame's level.
  EXPECT_EQ(StubCallNames()[0], "UpdateObjectZoneLevel");
}

// The stubs switch the suspended flag themselves, because that flag is what keeps a second call
// from leaving or entering the slot again.
TEST_F(Control, ASlotIsLeftAndEnteredOnlyOnceAndNotWhileScripted) {
  const auto& leaves = Stub(LeaveWeaponSlot, [this](Ptr<MachineRecord>, i32) {
    machine->weapon_slot_suspended = 1;
    return 0;
  });
  const auto& enters = Stub(EnterWeaponSlot, [this](Ptr<MachineRecord>, i32) {
    machine->weapon_slot_suspended = 0;
    return 7;
  });
  machine->weapon_slot = 2;
  EXPECT_EQ(SuspendWeaponSlot(machine), 0);
  // Already suspended, so the answer is 1 and no second leave is recorded.
  EXPECT_EQ(SuspendWeaponSlot(machine), 1);
  EXPECT_THAT(leaves, ElementsAre(FieldsAre(machine, 2)));

  GameModeFlags->match_state = 3;
  // While a script is in control the call returns the value that holds it back, here the match
  // state 3 and below the lock 1, and the slot stays suspended.
  EXPECT_EQ(ResumeWeaponSlot(machine), 3);
  GameModeFlags->match_state = 0;
  GameModeFlags->input_locked = 1;
  EXPECT_EQ(ResumeWeaponSlot(machine), 1);
  EXPECT_THAT(enters, IsEmpty());
  GameModeFlags->input_locked = 2;
  // A lock of 2 does not hold the slot back, so this is the result of entering it; the next call
  // finds nothing suspended and returns 0.
  EXPECT_EQ(ResumeWeaponSlot(machine), 7);
  EXPECT_EQ(ResumeWeaponSlot(machine), 0);
  EXPECT_THAT(enters, ElementsAre(FieldsAre(machine, 2)));
}

// Adds what the dispatcher's optional calls depend on, so that a call missing from a test's list
// is due to the state under test and not to an empty field.
class Dispatcher : public Control {
 protected:
  Dispatcher() {
    CurrentMachine = machine;
    machine->spec->part_action = Ptr<PartActionDefinition>(0x1000);
    // The routine is reached through the record, by its address, so the stub of
    // BrakeWithIdleAnimation shows when that pointer is followed.
    machine->control_routine = MachineRoutine(BrakeWithIdleAnimation.pc);
    machine->frame_model = NewBytes(0x1680).As<MachineFrameModel>();
    machine->frame_model->node = New<ModelPart>();
    // Part numbers other than zero mean that the part is there, which the two-player frame needs
    // for its attachments.
    for (const i32 part : {9, 10, 11, 12, 13}) machine->spec->part_ids[part] = 1;
  }
};

// The values below bring in nearly every conditional call. No armour in state 2 leads to defeat
// and ends the sustained action, the two status timers bring the target reset and the hit, and
// two-player play adds the matrices.
TEST_F(Dispatcher, TheMachinesRoutinesRunInTheirFixedOrder) {
  StubAllBut(DispatchMachineControl);
  GameModeFlags->two_players = 1;
  GameModeFlags->mode = GameMode::kSplitWithResults;
  machine->ap = 0;
  machine->state = 2;
  machine->guard_up = 1;
  machine->status_timer_a = 1;
  machine->status_timer_b = 1;
  // The counter becomes 150 in this frame, the point at which the machine is withdrawn; the mode
  // with results also adds the last four calls.
  machine->destroyed = 149;
  // Well above the ground at 0, so the surface counts as well and the pair of ground calls appears
  // twice.
  PlantFloats(&machine->position->y, {5});
  const std::vector<std::string> frame = {"UpdateActionState",
                                          "UpdatePartAction",
                                          "StepMachineState",
                                          "RespondToTrackedObjects",
                                          "LockAndEnterState19",
                                          "StepMachineMotion",
                                          "GetGroundTypeEntry",
                                          "ApplyGroundHazard",
                                          "GetGroundTypeEntry",
                                          "ApplyGroundHazard",
                                          "AddVerticalVelocityLimited",
                                          "ScaleWeaponItemValues",
                                          "UpdateMachineEnergy",
                                          "UpdateMachineHeat",
                                          "EndPartGroupMotion",
                                          "UpdateWeaponSwitch",
                                          "UpdateProximityGauge",
                                          "ResetLockOnTargets",
                                          "ApplyHitDamage",
                                          "ClassifyAreaPosition",
                                          "EvaluateAnimationAllParts",
                                          "UpdateRootNodeMatrix",
                                          "BrakeWithIdleAnimation",
                                          "RunCallbackSlot",
                                          "RunCallbackSlot",
                                          "UpdateNodeTree",
                                          "AnimateBodyModel",
                                          "AnimateArmModel",
                                          "AnimateArmModel",
                                          "EvaluateAnimationAllParts",
                                          "EvaluateAnimationAllParts",
                                          "UpdateAttachmentMatrix",
                                          "UpdateAttachmentMatrix",
                                          "AlignAttachmentMatrix",
                                          "AlignAttachmentMatrix",
                                          "UpdateAttachmentMatrix",
                                          "UpdateAttachmentMatrix",
                                          "RunWeaponSlots",
                                          "UpdateGroundMotionEffects",
                                          "UpdateMachineLoopSounds",
                                          "UpdateMachineVibration",
                                          "SuspendWeaponSlot",
                                          "EndPartGroupMotion",
                                          "ResetLockOnTargets",
                                          "HudClearPlayerTimers"};
  DispatchMachineControl(machine);
  EXPECT_EQ(StubCallNames(), frame);
  EXPECT_EQ(machine->withdrawn, 1);
}

// The two-player frame hangs the tree below its node from its matrix; with no node there is no
// tree, and the update is left out.
TEST_F(Dispatcher, TheTwoPlayerFrameUpdatesTheTreeBelowItsNodeOnlyWhenThereIsOne) {
  StubAllBut(DispatchMachineControl);
  const auto& trees = Stub(UpdateNodeTree);
  GameModeFlags->two_players = 1;
  const Ptr<MachineFrameModel> frame = machine->frame_model;
  DispatchMachineControl(machine);
  ASSERT_EQ(trees.size(), 1u);
  // The tree hangs from the matrix stored in the frame model itself, not from a copy of it.
  EXPECT_EQ(trees[0], std::make_tuple(frame->node.Load(), Ptr<Matrix4>(frame->frame)));
  frame->node = nullptr;
  DispatchMachineControl(machine);
  // Still one call after two frames, so the frame without a node made none.
  EXPECT_EQ(trees.size(), 1u);
}

TEST_F(Dispatcher, ScriptedInputLeavesOutTheResponsesAndTheWeaponChoiceOnly) {
  StubAllBut(DispatchMachineControl);
  DispatchMachineControl(machine);
  std::vector<std::string> played = StubCallNames();
  // Without this the second list would begin with the calls of the first frame.
  ForgetStubCalls();
  GameModeFlags->match_state = 1;
  DispatchMachineControl(machine);
  // The rest of the normal frame is compared as a whole, so a call that went missing, was added or
  // changed places would also fail.
  std::erase(played, "RespondToTrackedObjects");
  std::erase(played, "UpdateWeaponSwitch");
  EXPECT_EQ(StubCallNames(), played);
}

// The negative binding is applied after the positive one, so 0x0300 ends at 0 whatever the value
// was. With neither held, as in 0x0400, the mode stays as it was.
TEST_F(Dispatcher, TheControlModeEndsOffWhenBothBindingsArePressed) {
  StubAllBut(DispatchMachineControl);
  machine->spec->turn_positive_binding = 0x0100;
  machine->spec->turn_negative_binding = 0x0200;
  struct Case {
    u16 held;
    i8 before, after;
  };
  for (const Case c :
       {Case{0x0100, 0, 1}, {0x0200, 1, 0}, {0x0300, 1, 0}, {0x0300, 0, 0}, {0x0400, 1, 1}}) {
    machine->held_buttons = c.held;
    machine->last_turn_positive = c.before;
    DispatchMachineControl(machine);
    EXPECT_EQ(machine->last_turn_positive, c.after) << c.held;
  }
}

TEST_F(Dispatcher, TheStateDecidesDefeatGravityAndTheEndOfTheChargedState) {
  StubAllBut(DispatchMachineControl);
  // Armour is gone throughout, so whether defeat follows depends on the state alone. State 19 is
  // the one that defeat leads to and must not enter itself again.
  machine->ap = 0;
  struct Case {
    u16 state;
    bool defeat, gravity, charged_end;
  };
  for (const Case c : {Case{0, true, true, false},
                       {2, true, true, false},
                       {14, true, true, false},
                       {19, false, true, false},
                       {7, false, false, false},
                       {8, false, false, false},
                       {13, false, false, false},
                       {16, false, false, true},
                       {5, false, true, false}}) {
    ForgetStubCalls();
    machine->state = c.state;
    DispatchMachineControl(machine);
    const std::vector<std::string> calls = StubCallNames();
    // Exactly one call counts, so a routine that ran twice in a frame would fail as well.
    const auto has = [&](const char* name) { return std::ranges::count(calls, name) == 1; };
    EXPECT_EQ(has("LockAndEnterState19"), c.defeat) << c.state;
    EXPECT_EQ(has("AddVerticalVelocityLimited"), c.gravity) << c.state;
    EXPECT_EQ(has("CancelMachineAction"), c.charged_end) << c.state;
  }
}

// The dispatcher acts on the machine it is given but reads these figures through CurrentMachine.
// Two different machines are used so that a mix-up of the two would show.
TEST_F(Dispatcher, GravityAndTheHeatOfTheSustainedActionComeFromTheCurrentMachine) {
  const auto& gravity = Stub(AddVerticalVelocityLimited);
  const auto& heat = Stub(AddPendingHeat);
  StubAllBut(DispatchMachineControl);
  const Ptr<MachineRecord> current = &PlayerRecords[1];
  CurrentMachine = current;
  // The two floats fill this field and the one after it; the call expected below passes them the
  // other way round, acceleration first.
  PlantFloats(&current->spec->fall_speed, {3, 0.25});  // then the acceleration
  // Above 32767, so a read as a signed sixteen-bit number would give a negative heat.
  current->spec->thrust_heat = 40000;
  machine->guard_up = 1;
  DispatchMachineControl(machine);
  EXPECT_THAT(gravity, ElementsAre(FieldsAre(machine, GuestFloat(0.25), GuestFloat(3))));
  EXPECT_THAT(heat, ElementsAre(FieldsAre(machine, GuestFloat(40000))));
}

TEST_F(Dispatcher, TheSustainedActionEndsWithoutArmourWhenExhaustedOrLockedOut) {
  const auto& heat = Stub(AddPendingHeat);
  StubAllBut(DispatchMachineControl);
  struct Case {
    i32 ap;
    u16 status;
    i16 lock;
  };
  // No armour, status bit 4 and a running energy lock are tried one at a time, and each ends the
  // action alone.
  for (const Case c : {Case{0, 0, 0}, {10, 4, 0}, {10, 0, 1}}) {
    ForgetStubCalls();
    machine->guard_up = 1;
    machine->ap = c.ap;
    machine->status = c.status;
    machine->energy_lock_timer = c.lock;
    DispatchMachineControl(machine);
    EXPECT_EQ(std::ranges::count(StubCallNames(), "EndPartGroupMotion"), 1) << c.ap;
  }
  // The frame that ends the action adds no heat for it.
  EXPECT_THAT(heat, IsEmpty());
}

// A timer of 3 covers three frames: each has the event bit 8 and the lock-on bit 4, and the fourth
// has neither. The targets are cleared only in the first of them, not again while the bit stays
// set.
TEST_F(Dispatcher, AJammedMachineLosesItsTargetsOnceAndItsFlagWhenTheTimerEnds) {
  const auto& resets = Stub(ResetLockOnTargets);
  StubAllBut(DispatchMachineControl);
  machine->status_timer_a = 3;
  std::vector<u16> jammed_events;
  for (i32 frame = 0; frame < 4; ++frame) {
    DispatchMachineControl(machine);
    jammed_events.push_back(machine->timer_events & 8);
    EXPECT_EQ(machine->lock_on->state & 4, frame < 3 ? 4 : 0) << frame;
  }
  EXPECT_THAT(jammed_events, ElementsAre(8, 8, 8, 0));
  EXPECT_THAT(resets, ElementsAre(FieldsAre(machine->lock_on.As<LockOnBlock>())));
  EXPECT_EQ(machine->status_timer_a, 0);
}

// A timer of 2 gives two hits in three frames and then rests at zero.
TEST_F(Dispatcher, TheHitTimerAppliesTheHitEachFrameItRuns) {
  StubAllBut(DispatchMachineControl);
  machine->status_timer_b = 2;
  for (i32 frame = 0; frame < 3; ++frame) DispatchMachineControl(machine);
  EXPECT_EQ(std::ranges::count(StubCallNames(), "ApplyHitDamage"), 2);
  EXPECT_EQ(machine->status_timer_b, 0);
}

TEST_F(Dispatcher, OnlyTheLowHalfOfTheAreaClassCountsAndMarksTheCurrentMachine) {
  StubAllBut(DispatchMachineControl);
  const Ptr<MachineRecord> current = &PlayerRecords[1];
  // The high half is set on purpose: compared as a whole, neither value would match a class.
  for (const i32 area : {0x10001, 0x10002}) {
    Stub(ClassifyAreaPosition, [area](Ptr<Vec4>) { return area; });
    CurrentMachine = current;
    DispatchMachineControl(machine);
    EXPECT_EQ(machine->area_class, area & 0xFFFF);
  }
  EXPECT_EQ(machine->out_of_area, 0);
  // The second value is class 2, outside both boxes. The class is stored in the machine passed in,
  // but the mark goes to the current one.
  EXPECT_EQ(current->out_of_area, 1);
}

// The landing bit 0x0200 needs a height above the ground of more than 1 and less than 10. At 6 and
// 15 the differences are 1 and 10, and both bounds are excluded; at 7 and 14 they are 2 and 9, so
// the bit is set. Each frame's word then appears as the last argument of the next call.
TEST_F(Dispatcher, TheFrameEventsStartClearAndTheGroundStepGetsTheLastFramesWord) {
  const auto& ground = Stub(UpdateGroundMotionEffects);
  StubAllBut(DispatchMachineControl);
  PlantFloats(&LandingMargin, {1});
  machine->height = GuestFloat(10.0);
  machine->ground_y = GuestFloat(5.0);
  machine->action_events = 0x0401;
  machine->motion_events = 0x00FF;
  machine->timer_events = 0xFFFF;
  machine->action_event_kind = 3;
  for (const double y : {6.0, 7.0, 15.0, 14.0}) {  // the landing test needs 1 < y - 5 < 10
    PlantFloats(&machine->position->y, {y});
    DispatchMachineControl(machine);
  }
  EXPECT_THAT(ground,
              ElementsAre(FieldsAre(machine, 0x0000u, 0x0401u), FieldsAre(machine, 0x0200u, 0u),
                          FieldsAre(machine, 0u, 0x0200u), FieldsAre(machine, 0x0200u, 0u)));
  // These words were planted with bits that no routine here sets again, so zero means that the
  // frame cleared them.
  EXPECT_EQ(machine->motion_events, 0);
  EXPECT_EQ(machine->timer_events, 0);
  EXPECT_EQ(machine->action_event_kind, 0);
}

// The first frame is exactly the margin of 2 above the ground, which is not enough, so only type 3
// is looked up. At 12.5 the surface's type 7 follows it.
TEST_F(Dispatcher, TheGroundUnderTheBodyHurtsAndTheSurfaceOnlyWhenTheMachineIsAboveIt) {
  // Each type gets its own address, so the hazard calls show which entry reached them.
  const auto& entries = Stub(GetGroundTypeEntry,
                             [](i32 type) { return Ptr<GroundTypeEntry>(0x447A80 + type * 0x34); });
  const auto& hazards = Stub(ApplyGroundHazard);
  StubAllBut(DispatchMachineControl);
  PlantFloats(&SurfaceMargin, {2});
  body->ground_type = 3;
  body->contact_ground_type = 7;
  machine->ground_y = GuestFloat(10.0);
  for (const double y : {12.0, 12.5}) {
    PlantFloats(&machine->position->y, {y});
    DispatchMachineControl(machine);
  }
  EXPECT_THAT(entries, ElementsAre(FieldsAre(3), FieldsAre(3), FieldsAre(7)));
  EXPECT_THAT(hazards, ElementsAre(FieldsAre(machine, Ptr<GroundTypeEntry>(0x447A80 + 3 * 0x34)),
                                   FieldsAre(machine, Ptr<GroundTypeEntry>(0x447A80 + 3 * 0x34)),
                                   FieldsAre(machine, Ptr<GroundTypeEntry>(0x447A80 + 7 * 0x34))));
}

// The fixture has planted the frame model, its node and the part numbers, so only the mode keeps
// these calls away.
TEST_F(Dispatcher, OutsideTwoPlayerPlayNoMatrixOrNodeTreeIsUpdated) {
  StubAllBut(DispatchMachineControl);
  DispatchMachineControl(machine);
  for (const char* name : {"UpdateRootNodeMatrix", "UpdateNodeTree", "UpdateAttachmentMatrix",
                           "AlignAttachmentMatrix"}) {
    EXPECT_EQ(std::ranges::count(StubCallNames(), name), 0) << name;
  }
}

TEST_F(Dispatcher, AWreckedMachineIsStrippedEveryFrameOnlyInTheGameWithResults) {
  StubAllBut(DispatchMachineControl);
  machine->destroyed = 1;
  // 148 frames take the counter from 1 to 149; the next one makes it 150 and withdraws the
  // machine.
  for (i32 frame = 1; frame < 149; ++frame) DispatchMachineControl(machine);
  EXPECT_EQ(machine->destroyed, 149);
  EXPECT_EQ(machine->withdrawn, 0);
  DispatchMachineControl(machine);
  EXPECT_EQ(machine->withdrawn, 1);
  // Outside the game with results, withdrawal does not clear the player's display.
  EXPECT_EQ(std::ranges::count(StubCallNames(), "HudClearPlayerTimers"), 0);

  GameModeFlags->mode = GameMode::kSplitWithResults;
  // A number other than 0, so the display call shows that it uses this machine's player.
  machine->player = 1;
  machine->status = 0xFFFF;
  body->flags = 0x0100;
  const auto& hud = Stub(HudClearPlayerTimers);
  // The events are written late in the frame, so the cleared low byte below proves that the
  // stripping comes after this call.
  Stub(UpdateMachineVibration, [this](Ptr<MachineRecord>, Ptr<VibrationRecord>) {
    machine->timer_events = 0x1234;
    return 0;
  });
  DispatchMachineControl(machine);
  DispatchMachineControl(machine);
  EXPECT_THAT(hud, ElementsAre(FieldsAre(1), FieldsAre(1)));
  // The bits of 0x73 are taken away and the others kept; the body's flags gain 3 and keep their
  // 0x0100.
  EXPECT_EQ(machine->status, 0xFF8C);
  EXPECT_EQ(machine->timer_events, 0x1200);
  EXPECT_EQ(body->flags, 0x0103);
  EXPECT_EQ(machine->destroyed, 152);
}

// The counter has sixteen bits, so one more than 0xFFFF is 0. Zero means not destroyed, so the
// next frame does not count again.
TEST_F(Dispatcher, TheCounterOfADestroyedMachineWrapsToZeroAndStops) {
  StubAllBut(DispatchMachineControl);
  machine->destroyed = 0xFFFF;
  DispatchMachineControl(machine);
  EXPECT_EQ(machine->destroyed, 0);
  DispatchMachineControl(machine);
  EXPECT_EQ(machine->destroyed, 0);
}

}  // namespace
}  // namespace lifted
