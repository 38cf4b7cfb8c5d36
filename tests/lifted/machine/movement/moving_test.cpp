// The moving, braking, animation-timed and countdown states, with their neighbours stubbed.

#include "lifted/machine/actions/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/records/machine.h"
#include "lifted/render/animation/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Runs the state routines one call at a time and checks the animations, pushes and state changes
// they ask for. The machine being moved is player 0, while CurrentMachine is player 1 with a spec
// of its own. Speeds and animation parameters are planted in the current machine's spec and button
// bindings in the moved one's, so a value read from the wrong record makes a test fail.
class Moving : public GameTest {
 public:
  Moving() {
    machine->object = object;
    // The tests reach up to part 22. The object and the machine share this one array, so a change
    // made through either is seen by both.
    machine->parts = New<ModelPart>(24);
    object->parts = machine->parts;
    CurrentMachine = other;
    other->spec->animation_parameters = parameters;
  }

  Ptr<MachineRecord> machine = PlayerRecords[0];
  Ptr<MachineRecord> other = PlayerRecords[1];
  Ptr<ObjectRecord> object = New<ObjectRecord>();
  Ptr<i16> parameters = New<i16>(16);
  // The object's address under the type the animation routines take. It has to be declared after
  // object, since members are initialized in the order of their declaration.
  Ptr<ModelRecord> model = object;
};

TEST_F(Moving, TheTimedMoveGoesTheHeldWayUntilNothingIsHeldForLongThenLeavesForState6) {
  const auto& played = Stub(PlayAnimation);
  const auto& pushes = Stub(PushAlongFacing);
  const auto& states = Stub(SetMachineState, [](Ptr<MachineRecord> m, i32 s) {
    m->state = static_cast<u16>(s);
    return Ptr<MachineStateDescriptor>(nullptr);
  });
  // The direction lookup stays real, so the tables planted below decide the way when nothing is
  // held.
  StubAllBut(RunDirectionalTimedState, DirectionCodeOfPart1Animation);
  const Ptr<i32> animations(0x447DD0), directions(0x447DF8);
  for (i32 i = 0; i < 9; ++i) animations[i] = 100 + i;
  directions[40] = 6;
  (machine->parts + 1)->channel_animation = 40;
  other->spec->timed_move_frames = GuestFloat(2);
  parameters[3] = 12;
  // The frames that the state step would count, with the direction held in each.
  const std::vector<i32> held = {3, 8, 8, 3, 3};
  std::vector<i32> ways;
  for (size_t frame = 0; frame < held.size(); ++frame) {
    machine->state_frames = static_cast<i32>(frame);
    RunDirectionalTimedState(machine, held[frame]);
    ways.push_back(std::get<1>(pushes.back()));
  }
  EXPECT_EQ(machine->next_state, 5);
  EXPECT_EQ(ways, (std::vector<i32>{3, 6, 6, 6, 6}));  // the counter stays at its limit
  // Entry 6 of the animation table is 100 + 6, and the blend of 12 is parameter 3.
  EXPECT_THAT(played.back(), FieldsAre(model, 106, 12, 0));
  EXPECT_TRUE(states.empty());  // too young to leave
  // From frame 16 on the exit counter runs: at 3 it passes the limit of 2.
  for (i32 frame = 16; frame < 19; ++frame) {
    machine->state_frames = frame;
    // Set again before each call, so that the 0 found after the loop was written by the last call.
    machine->control_enabled = 1;
    RunDirectionalTimedState(machine, 3);
  }
  EXPECT_THAT(states, ElementsAre(FieldsAre(machine, 6)));
  EXPECT_EQ(machine->control_enabled, 0);
  EXPECT_EQ(machine->state_words[1], 3);

  // An animation beyond the table has no direction.
  (machine->parts + 1)->channel_animation = 78;
  EXPECT_EQ(DirectionCodeOfPart1Animation(machine), 8);
  (machine->parts + 1)->channel_animation = 77;
  // 77 is the last animation whose direction is read from the table.
  directions[77] = 2;
  EXPECT_EQ(DirectionCodeOfPart1Animation(machine), 2);
}

TEST_F(Moving, InTheAirTheAnimationFollowsTheBindingsAndTheTakeOffShowsTheRise) {
  const auto& played = Stub(PlayAnimation);
  const auto& damping = Stub(DampHorizontalVelocity);
  const auto& pushes = Stub(PushAlongFacing);
  StubAllBut(RunAirMoveState);
  const Ptr<i32> animations(0x447F30);
  animations[2] = 36;
  animations[5] = 44;
  machine->spec->turn_negative_binding = 0x1;
  machine->spec->turn_positive_binding = 0x2;
  machine->spec->thrust_binding = 0x4;
  other->spec->air_acceleration = GuestFloat(8);
  other->spec->air_speed_limit = GuestFloat(3);
  parameters[5] = 15;
  struct Case {
    bool took_off;
    i32 direction;
    u16 held, status;
    double vertical;
    i32 animation, blend;
  };
  // Up is negative. Without direction or turn, 36 is played while the machine rises after a
  // take-off or thrusts, and 37 otherwise. A held turn gives 69 or 70, and a held direction takes
  // its entry from the table: 2 gives 36 and 5 gives 44.
  const std::vector<Case> cases = {
      {true, 8, 0, 0, -1, 36, 15},    {true, 8, 0, 0, 1, 37, 180},
      {false, 8, 0, 0, -1, 37, 180},  {true, 8, 0x4, 0, 1, 36, 15},
      {false, 8, 0x4, 4, 1, 37, 180}, {true, 8, 0x1, 0, -1, 69, 180},
      {true, 8, 0x2, 0, -1, 70, 180}, {true, 2, 0, 0, 1, 36, 15},
      {true, 5, 0, 0, -1, 44, 180},
  };
  for (const Case& c : cases) {
    machine->state_frames = 0;
    (machine->parts + 22)->channel_animation = c.took_off ? 35 : 0;
    machine->held_buttons = c.held;
    machine->status = c.status;
    machine->velocity->y = GuestFloat(c.vertical);
    RunAirMoveState(machine, c.direction);
    EXPECT_THAT(played.back(), FieldsAre(model, c.animation, c.blend, 0)) << &c - cases.data();
    // Animation 36 is blended with parameter 5, which is 15, and sets the byte; the others get
    // 180. The byte is not cleared between cases, so the routine has to write the 0 itself.
    EXPECT_EQ(machine->state_bytes[0], c.blend == 15 ? 1 : 0);
  }
  // An air_acceleration of 8 arrives as a damping of 2, but goes into the push unchanged.
  EXPECT_THAT(damping.back(), FieldsAre(machine, GuestFloat(2)));
  EXPECT_THAT(pushes.back(), FieldsAre(machine, 5, GuestFloat(8), GuestFloat(3)));
}

TEST_F(Moving, BrakingWaitsFor21FramesAndASlowMachineThenStopsIntoState0) {
  Stub(DampHorizontalVelocity);
  Stub(BrakeAnimationOfPart22, [](Ptr<MachineRecord>) { return 27; });
  const auto& kept = Stub(PlayAnimationKeep);
  const auto& started = Stub(PlayAnimationFrom);
  const auto& states = Stub(SetMachineState);
  StubAllBut(RunBrakeToStopState);
  StoppedSpeed = GuestFloat(0.5);
  parameters[4] = 9;
  PlantFloats(machine->velocity, {0.3, 0, 0.4, 0});  // exactly at the limit
  machine->state_frames = 20;
  RunBrakeToStopState(machine, 0);
  EXPECT_EQ(machine->phase, 0);
  machine->state_frames = 21;
  // Old enough now, but 0.6 is above the limit of 0.5, so the phase stays 0.
  PlantFloats(machine->velocity, {0.6, 0, 0, 0});
  RunBrakeToStopState(machine, 0);
  EXPECT_EQ(machine->phase, 0);
  EXPECT_EQ(StubCallNames().back(), "SetEvent4ForKind0");
  // sqrt(0.09 + 0.16) = 0.5 is not above the limit, so the same speed that was too early at frame
  // 20 now ends the braking.
  PlantFloats(machine->velocity, {0.3, 0, 0.4, 0});
  RunBrakeToStopState(machine, 0);
  EXPECT_EQ(machine->phase, 1);
  EXPECT_EQ(machine->state_frames, 0);
  EXPECT_THAT(started, ElementsAre(FieldsAre(model, 27, 0, 9, 0)));
  // One call for each of the three frames begun in phase 0, including the one that moved on. The
  // closing phase adds none, as the last check shows.
  EXPECT_EQ(kept.size(), 3u);
  machine->state_frames = 16;
  RunBrakeToStopState(machine, 0);
  EXPECT_TRUE(states.empty());
  // The frame count was set back to 0 at the change of phase, so these 17 frames are counted from
  // there.
  machine->state_frames = 17;
  RunBrakeToStopState(machine, 0);
  EXPECT_THAT(states, ElementsAre(FieldsAre(machine, 0)));
  EXPECT_EQ(kept.size(), 3u);
}

TEST_F(Moving, TheBrakeMapFollowsTheGamesJumpsThroughTheRoutinesOwnReturns) {
  const Ptr<u32> table(0x4C9D80);
  // The 99 cannot be mistaken for one of the map's own animations. It shows that the last jump
  // runs on into this routine and hands back its result.
  const auto& take_offs = Stub(RunTakeOffState, [](Ptr<MachineRecord>, i32) { return 99; });
  const std::vector<std::pair<u32, i32>> jumps = {{0x141C20, 25}, {0x141C28, 26}, {0x141C58, 32},
                                                  {0x141C60, 25}, {0x141C1C, 25}, {0x141C24, 26},
                                                  {0x141C5C, 25}, {0x141C64, 99}};
  for (const auto& [jump, value] : jumps) {
    // Animation 20 reads entry 3, so planting a jump target there picks the path to be followed.
    table[3] = jump;
    (machine->parts + 22)->channel_animation = 20;
    EXPECT_EQ(BrakeAnimationOfPart22(machine), value) << std::hex << jump;
  }
  EXPECT_EQ(take_offs.size(), 1u);
  // These two do not go by the planted entry, which still holds the jump that gave 99: both come
  // back as 25.
  for (const u8 animation : {16, 33}) {
    (machine->parts + 22)->channel_animation = animation;
    EXPECT_EQ(BrakeAnimationOfPart22(machine), 25);
  }
  // Lies between two of the targets above and matches none, so the call has to stop with a message
  // instead of returning a value.
  table[3] = 0x141C22;
  (machine->parts + 22)->channel_animation = 20;
  EXPECT_NE(StopTextOf([&] { BrakeAnimationOfPart22(machine); }), "");
}

TEST_F(Moving, Animation0KeepsTheHandlersOffForEightFramesAndEndsAt40) {
  const auto& entries = Stub(EnterMachineState0);
  const auto& played = Stub(PlayAnimation);
  StubAllBut(RunAnimation0State);
  // The frame counts stand on both sides of each limit: 7 and 8 for the handlers, 39 and 40 for
  // the end.
  for (const auto& [frames, enabled, entered] :
       std::vector<std::tuple<i32, u8, size_t>>{{7, 0, 0}, {8, 1, 0}, {39, 1, 0}, {40, 1, 1}}) {
    machine->state_frames = frames;
    machine->control_enabled = 1;
    RunAnimation0State(machine, 0);
    EXPECT_EQ(machine->control_enabled, enabled) << frames;
    EXPECT_EQ(entries.size(), entered) << frames;
  }
  EXPECT_THAT(played.back(), FieldsAre(model, 0, 500, 0));
}

TEST_F(Moving, TheAnimationTimedStatesEndWhenTheirAnimationHas) {
  // The stubs read both variables by reference, so the test decides between two calls whether an
  // animation has started or ended.
  i32 finished = 0, started = 0;
  Stub(IsFirstChannelFinished, [&](Ptr<ModelRecord>) { return finished; });
  Stub(IsFirstChannelAnimationFinished, [&](Ptr<ModelRecord>, i32) { return finished; });
  const auto& played =
      Stub(PlayAnimation, [&](Ptr<ModelRecord>, i32, i32, i32) { return started; });
  const auto& states = Stub(SetMachineState);
  const auto& vibrations = Stub(StartMachineVibration);
  StubAllBut(RunAnimation38State, RunAnimation51State, RunAnimation75State, StartAnimation75,
             RunChainedAnimationState, StartFollowUpAnimation);
  parameters[7] = -2;
  parameters[8] = 5;
  parameters[9] = 6;

  // 38: nothing asked for in the first frame.
  RunAnimation38State(machine, 0);
  // The frame count is still 0 here; the request comes with frame 1.
  EXPECT_TRUE(played.empty());
  machine->state_frames = 1;
  RunAnimation38State(machine, 0);
  // Parameters 7, 8 and 9 go to parts 3, 1 and 22, in that order. The negative length has to keep
  // its sign.
  EXPECT_EQ((machine->parts + 3)->blend_length, -2);
  EXPECT_EQ((machine->parts + 1)->blend_length, 5);
  EXPECT_EQ((machine->parts + 22)->blend_length, 6);
  EXPECT_EQ(machine->motion_events, 0x0001);
  EXPECT_TRUE(states.empty());

  // 51: the feedback and the first request in one frame.
  Animation51FeedbackStrength = GuestFloat(300.7);
  Animation51FeedbackLength = GuestFloat(-1.5);
  RunAnimation51State(machine, 0);
  EXPECT_EQ(machine->phase, 1);
  // The strength is cut to 300 and then to its low byte, 300 - 256 = 44. The length loses its
  // fraction toward zero, from -1.5 to -1.
  EXPECT_THAT(vibrations, ElementsAre(FieldsAre(machine, 44, -1)));
  started = 1;
  RunAnimation51State(machine, 0);
  // Phase 1 lasts until the animation request returns nonzero; phase 2 then waits for the end of
  // the animation.
  EXPECT_EQ(machine->phase, 2);
  finished = 1;
  RunAnimation51State(machine, 0);
  EXPECT_THAT(states, ElementsAre(FieldsAre(machine, 0)));
  EXPECT_EQ(machine->control_enabled, 0);

  // 75 moves on once its animation counts as ended.
  machine->phase = 0;
  Stub(ApplyTurnInput, [](Ptr<MachineRecord>, F32, F32) { return -1; });
  // Clears the 0x0001 left by state 38, so that the 0x0004 below belongs to this state.
  machine->motion_events = 0;
  RunAnimation75State(machine, 0);
  EXPECT_EQ(machine->phase, 1);
  EXPECT_EQ(machine->motion_events, 0x0004);

  // The chained animation follows what part 1 plays.
  for (const auto& [playing, follow_up] :
       std::vector<std::pair<u8, i32>>{{56, 57}, {58, 59}, {75, 76}, {57, 0}}) {
    (machine->parts + 1)->channel_animation = playing;
    machine->phase = 0;
    RunChainedAnimationState(machine, 0);
    EXPECT_THAT(played.back(), FieldsAre(model, follow_up, 30, 0));
    EXPECT_EQ(machine->phase, 1);
  }
  RunChainedAnimationState(machine, 0);
  // One change came from state 51 and one from this last call. State 75 made none.
  EXPECT_EQ(states.size(), 2u);
}

TEST_F(Moving, TheDirectionalMoveStartsAtItsStartSpeedAndThrustsWhileTheBindingIsHeld) {
  const auto& pushes = Stub(PushAlongFacing);
  const auto& played = Stub(PlayAnimation);
  const auto& clamps = Stub(AddClampMin);
  const auto& approaches = Stub(AddVerticalVelocityLimited);
  StubAllBut(RunDirectionalMoveState);
  const Ptr<u16> animations(0x447F70), indices(0x447F88);
  animations[8] = 90;
  indices[8] = 4;
  other->spec->dash_start_speed = GuestFloat(3);
  other->spec->dash_speed = GuestFloat(2);
  other->spec->dash_follow_rate = GuestFloat(0.5);
  other->spec->thrust_acceleration = GuestFloat(2);
  other->spec->thrust_speed_limit = GuestFloat(5);
  other->spec->fall_acceleration = GuestFloat(0.25);
  other->spec->fall_speed = GuestFloat(6);
  machine->spec->thrust_binding = 0x4;
  // The direction is the low part, 8, which picks animation 90 and push direction 4. With the bit
  // 0x10000 the push has the start speed 3; the plain 8 below gets the dash speed 2.
  RunDirectionalMoveState(machine, 0x10008);
  machine->held_buttons = 0x4;
  RunDirectionalMoveState(machine, 8);
  EXPECT_THAT(pushes, ElementsAre(FieldsAre(machine, 4, GuestFloat(3), GuestFloat(0.5)),
                                  FieldsAre(machine, 4, GuestFloat(2), GuestFloat(0.5))));
  EXPECT_THAT(played.back(), FieldsAre(model, 90, 300, 1));
  EXPECT_THAT(approaches, ElementsAre(FieldsAre(machine, GuestFloat(0.25), GuestFloat(6))));
  // Thrust goes upward, so the acceleration of 2 and the limit of 5 are passed negated. The
  // unthrusted first call made the one fall request checked above.
  EXPECT_THAT(clamps,
              ElementsAre(FieldsAre(&machine->velocity->y, GuestFloat(-2), GuestFloat(-5))));
}

TEST_F(Moving, TheCountdownsLeaveWhenTheCountPassesZero) {
  const auto& damping = Stub(DampHorizontalVelocity);
  const auto& states = Stub(SetMachineState);
  StubAllBut(CountDownToState0, CountDownToState8, DampVelocityState);
  other->spec->damping = GuestFloat(1.5);
  other->spec->air_acceleration = GuestFloat(8);
  machine->state_parameter = 3;
  std::vector<std::pair<i32, u8>> seen;
  for (i32 frame = 0; frame < 4; ++frame) {
    machine->control_enabled = 1;
    CountDownToState8(machine, 0);
    seen.emplace_back(machine->state_parameter, machine->control_enabled);
  }
  // A count of 3 lasts four calls, because the state is left at -1 and not at 0. The handlers stay
  // off until then, and the call that leaves does not touch them.
  EXPECT_EQ(seen, (std::vector<std::pair<i32, u8>>{{2, 0}, {1, 0}, {0, 0}, {-1, 1}}));
  EXPECT_THAT(states, ElementsAre(FieldsAre(machine, 8)));
  EXPECT_THAT(damping.back(), FieldsAre(machine, GuestFloat(2)));
  machine->state_parameter = 0;
  machine->control_enabled = 1;
  CountDownToState0(machine, 0);
  EXPECT_EQ(machine->state_parameter, -1);
  EXPECT_EQ(machine->control_enabled, 1);
  EXPECT_THAT(states.back(), FieldsAre(machine, 0));
  DampVelocityState(machine, 0);
  // Here the spec's damping is passed on as it is, while the countdown to state 8 turned an
  // air_acceleration of 8 into 2.
  EXPECT_THAT(damping.back(), FieldsAre(machine, GuestFloat(1.5)));
}

}  // namespace
}  // namespace lifted
