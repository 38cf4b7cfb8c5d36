// Steering by held buttons, weighed against the machine's own dynamics, and the movement buttons
// of the machine's states.

#include "lifted/machine/movement/tuning.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/pilot/movement/routines.h"
#include "lifted/pilot/perception/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks the buttons held to turn, pitch and rise, which depend on where the machine would end up
// if they were let go after the hands' delay. The first test covers the prediction of a turn with
// real arithmetic, and the next replaces it to test the decision built on it. The rest set the
// machine's state and the pad, call one routine and compare the pad. Both machine globals name the
// same record, so a state set there is seen through either.
class Steering : public GameTest {
 public:
  Steering() {
    CurrentPilot = pilot;
    CurrentPilotMachine = machine;
    CurrentMachine = machine;
    CurrentPilotTarget = &PlayerRecords[0];
    HeadingRangeTop = 3.0f;
    HeadingRangeTopTurn = 6.0f;
    HeadingRangeBottom = -3.0f;
    HeadingRangeBottomTurn = 6.0f;
    AngleRangeTop = 3.0f;
    AngleRangeTopTurn = 6.0f;
    AngleRangeBottom = -3.0f;
    AngleRangeBottomTurn = 6.0f;
  }
  const Ptr<AiPilotRecord> pilot = &AiPilotRecords[0];
  const Ptr<MachineRecord> machine = &PlayerRecords[1];
};

TEST_F(Steering, TheTurnIsPredictedHeldThenCoastedAndWrapped) {
  machine->state = 1;
  machine->rotation->y = 0.0f;
  machine->turn_rate = 0.0f;
  // Held 3 frames at +0.25 a frame up to 0.5: 0.25, 0.5, 0.5; coasting 0.25 (then within a step).
  EXPECT_EQ(HostFloat(PredictTurnHeading(3, 1.0f, 0.25f, 0.5f)), 1.5f);
  EXPECT_EQ(HostFloat(PredictTurnHeading(0, -1.0f, 0.25f, 0.5f)), -0.25f);  // once at least
  // At rest the stored rate does not count; otherwise it does.
  machine->turn_rate = 0.5f;
  // The stored 0.5 is already at the limit, so the held frame travels 0.5 and the coast 0.25. In
  // state 0 the rate starts from nothing and one frame gives 0.25.
  EXPECT_EQ(HostFloat(PredictTurnHeading(1, 1.0f, 0.25f, 0.5f)), 0.5f + 0.25f);
  machine->state = 0;
  EXPECT_EQ(HostFloat(PredictTurnHeading(1, 1.0f, 0.25f, 0.5f)), 0.25f);
  machine->rotation->y = 2.75f;
  machine->state = 1;
  EXPECT_EQ(HostFloat(PredictTurnHeading(1, 1.0f, 0.25f, 0.5f)), 3.5f - 6.0f);
  // A step of nothing cannot coast down: the prediction ends all the same.
  machine->rotation->y = 0.0f;
  EXPECT_EQ(HostFloat(PredictTurnHeading(1, 1.0f, 0.0f, 0.5f)), 0.5f);
}

TEST_F(Steering, ATurnIsPressedOnlyWhenItShortensTheErrorAndIsLargeEnough) {
  F32 predicted = 0.0f;
  const auto& predictions = Stub(PredictTurnHeading, [&](i32, F32, F32, F32) { return predicted; });
  u32 busy = 0;
  Stub(PendingSequencerButtons, [&](Ptr<ButtonSequencer>) { return busy; });
  Stub(WrapAngle, [](F32 a, F32 b) { return a + b; });
  pilot->sequencers[2]->release_delay = 4;
  machine->spec->turn_acceleration = 0.125f;
  machine->spec->turn_rate_limit = 0.5f;
  pilot->long_turn_travel = 1.0f;
  pilot->short_turn_travel = 0.25f;
  pilot->target_yaw = 2.0f;
  struct Case {
    const char* name;
    double heading, predicted;
    u32 busy, pad;
  };
  // The prediction is measured against the target yaw of 2, not the heading: 1.75 misses by 0.25,
  // less than the present 0.5, so it counts as nearer. Ending past the aim, or a heading below the
  // long travel of 1, needs free hands as well. Below the short travel of 0.25 nothing is pressed
  // even when the prediction is exact.
  for (const Case& c : {
           Case{"short of the aim, far enough", 2.0, 1.0, 0, kButtonRight},
           Case{"short of the aim, left", -2.0, -1.0, 0, kButtonLeft},
           Case{"no nearer", 2.0, -0.5, 0, 0},
           Case{"nothing to turn", 0.0, 0.0, 0, 0},
           Case{"past the aim, hands free", 2.0, 3.0, 0, kButtonRight},
           Case{"past the aim, hands busy", 2.0, 3.0, 1, 0},
           Case{"below the long travel, hands free", 0.5, 1.75, 0, kButtonRight},
           Case{"below the long travel, hands busy", 0.5, 1.75, 1, 0},
           Case{"below the short travel", 0.125, 2.0, 0, 0},
       }) {
    SCOPED_TRACE(c.name);
    machine->rotation->y = 0.0f;
    pilot->pad = 0;
    predicted = GuestFloat(c.predicted);
    busy = c.busy;
    pilot->target_yaw = GuestFloat(c.heading >= 0 ? 2.0 : -2.0);
    SteerTowardHeading(GuestFloat(c.heading));
    EXPECT_EQ(pilot->pad, c.pad);
  }
  // The hold is the release delay of 4 and one frame more.
  EXPECT_THAT(predictions[0], FieldsAre(5, F32(2.0f), F32(0.125f), F32(0.5f)));
}

TEST_F(Steering, TheAimPitchIsPressedWhileTheHoldFallsShortOfTheElevation) {
  // Keeps the turn buttons out of the pad, which then shows the pitch alone.
  Stub(SteerTowardAimOffset);
  AimRateStep = 0.25f;
  AimRateDecay = 0.25f;
  AimRateLimit = 1.0f;
  machine->aim->x = 0.0f;
  struct Case {
    double pitch, rate, elevation;
    u32 pad;
  };
  // From rest, up: 0.25 held, then none: a travel of 0.25 * 2 - 0.25 * 1 = 0.25.
  for (const Case& c :
       {Case{1, 0, 0.5, kButtonL2}, Case{1, 0, 0.25, 0}, Case{1, -0.5, 5, 0},
        Case{-1, 0, -0.5, kButtonR2}, Case{-1, 0, -0.25, 0}, Case{-1, 0.5, -5, 0}}) {
    pilot->pad = 0;
    pilot->target_pitch = GuestFloat(c.pitch);
    machine->aim_rate->x = GuestFloat(c.rate);
    pilot->target_elevation = GuestFloat(c.elevation);
    // A travel equal to the elevation is enough, so 0.25 presses nothing. A rate running against
    // the wanted pitch also presses nothing, even with 5 still to go.
    TrackAimPoint();
    EXPECT_EQ(pilot->pad, c.pad) << c.pitch << ", " << c.rate << ", " << c.elevation;
  }
}

TEST_F(Steering, TheAimOffsetSteersFromTheBearingOfTheAim) {
  const auto& wraps = Stub(WrapAngle, [](F32 a, F32 b) { return a + b; });
  const auto& steers = Stub(SteerTowardHeading);
  machine->rotation->y = 1.0f;
  pilot->target_bearing = 0.5f;
  SteerTowardAimOffset(0.25f);
  EXPECT_THAT(wraps, ElementsAre(FieldsAre(F32(1.0f), F32(0.75f))));
  EXPECT_THAT(steers, ElementsAre(FieldsAre(F32(1.75f))));
}

TEST_F(Steering, TheCrossGoesWithMovesOrInPlaceByTheMachinesState) {
  struct Case {
    const char* name;
    u16 state;
    u8 mode;
    u32 pad, previous, in_place;
  };
  // Class 0 strips the movement bits from 0x00F1 in state 1 and leaves 0x0001, but state 5 keeps
  // them. There a previous frame with 0x4000 makes this one let go, so the button alternates.
  for (const Case& c : {
           Case{"moves dropped", 1, 0, 0x00F1, 0, 0x4001},
           Case{"moves kept in state 8", 8, 3, 0x00F1, 0, 0x40F1},
           Case{"let go in state 5 after a held frame", 5, 0, 0x4010, 0x4000, 0x0010},
           Case{"held in state 5", 5, 0, 0x0010, 0, 0x4010},
           Case{"another mode only adds", 1, 1, 0x00F1, 0, 0x40F1},
           Case{"R3 tapped in state 16", 16, 0, 0x0010, 0, 0x4004},
           Case{"not two frames running", 16, 0, 0x0010, 0x0004, 0x4000},
       }) {
    SCOPED_TRACE(c.name);
    machine->state = c.state;
    machine->spec->movement_class = c.mode;
    pilot->pad = c.pad;
    pilot->previous_pad = c.previous;
    PressButton4000InPlace();
    EXPECT_EQ(pilot->pad, c.in_place);
  }

  machine->spec->movement_class = 0;
  // The button is added only to a movement: 0x0400 gets it, 0x0020 alone does not. State 16 taps 4
  // even with an empty pad.
  for (const auto& [state, pad, after] : std::vector<std::tuple<u16, u32, u32>>{
           {1, 0x0400, 0x4400}, {8, 0x0400, 0x0400}, {1, 0x0020, 0x0020}, {16, 0x0000, 0x0004}}) {
    machine->state = state;
    pilot->pad = pad;
    pilot->previous_pad = 0;
    AddButton4000ToMoves();
    EXPECT_EQ(pilot->pad, after) << state;
  }
  // The previous pad is still 0 from the loop, which the tap needs, as it is not repeated on two
  // frames running.
  machine->state = 16;
  pilot->pad = 0;
  TapButton4UnlessState16();
  EXPECT_EQ(pilot->pad, 0u);
  TapButton4WhenState16();
  EXPECT_EQ(pilot->pad, 4u);
  machine->state = 2;
  pilot->pad = 0;
  TapButton4WhenState16();
  TapButton4UnlessState16();
  EXPECT_EQ(pilot->pad, 4u);
}

TEST_F(Steering, TheVerticalTravelDecidesTheCrossForHeightAndTheOvershoot) {
  // Rising at 1 a frame, slowed by 0.25: four frames, 4 - 0.25 * 10 = 1.5 of travel.
  machine->velocity->y = 1.0f;
  // The speed drops before each step, so the frames travel 0.75, 0.5, 0.25 and 0.
  machine->spec->thrust_acceleration = 0.25f;
  machine->position->y = -10.0f;
  machine->state = 1;
  machine->spec->movement_class = 1;
  // Both stand at the same height, so the argument alone makes the gap.
  CurrentPilotTarget->position->y = -10.0f;
  PressButton4000ForHeight(-1.5f);  // the gap is -1.5, its negative not below the travel
  EXPECT_EQ(pilot->pad, 0u);
  PressButton4000ForHeight(-1.25f);
  EXPECT_EQ(pilot->pad, u32(kButtonCross));

  machine->support_y = -8.5f;                // 1.5 of room: not exceeded
  EXPECT_EQ(PredictVerticalOvershoot(), 0);  // and not in motion
  machine->state_flags = 1;
  EXPECT_EQ(PredictVerticalOvershoot(), 0);
  // The room is the support's height less the machine's: -8.75 + 10 = 1.25, less than the travel
  // of 1.5. The flag set next suppresses the result although nothing else changes.
  machine->support_y = -8.75f;
  EXPECT_EQ(PredictVerticalOvershoot(), 1);
  machine->spec->flags = 0x400000;
  EXPECT_EQ(PredictVerticalOvershoot(), 0);
}

TEST_F(Steering, TheFlagPressWaitsForTheMovesToPlay) {
  u32 pending = 0x10;
  Stub(QuerySequencerButtons, [&](Ptr<ButtonSequencer>) { return pending; });
  EXPECT_EQ(PressButton4000OnFlag(), 0u);
  machine->spec->flags = 0x10000;
  machine->state_flags = 1;
  // The result has several meanings: 1 for the state flag, which is tested before the pending
  // buttons, then those buttons themselves, and the whole pad once the press is made.
  EXPECT_EQ(PressButton4000OnFlag(), 1u);
  machine->state_flags = 0;
  EXPECT_EQ(PressButton4000OnFlag(), 0x10u);
  EXPECT_EQ(pilot->pad, 0u);
  pending = 0;
  pilot->pad = 0x20000;
  EXPECT_EQ(PressButton4000OnFlag(), 0x24000u);
}

}  // namespace
}  // namespace lifted
