// The behaviours that return to the area's centre and flank the target.

#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/movement/routines.h"
#include "lifted/records/mission.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Calls each behaviour directly and checks the point it moves to, the buttons it leaves in the pad
// and the flags it passes to the mode choice. The stubbed MoveTowardPoint collects every goal in
// one vector, so an index into it counts the moves of that test. Most goals are built from the
// history record the pilot reads, not from the live target. Behaviours that keep a phase, side or
// counter store them in the entry, so their tests rely on the sequence of calls.
class Manoeuvres : public GameTest {
 public:
  Manoeuvres() {
    CurrentPilot = pilot;
    CurrentPilotMachine = &PlayerRecords[1];
    Stub(TrackAimPoint);
    Stub(MoveTowardPoint, [this](Ptr<Vec4> point) { points.push_back(HostFloats(point, 3)); });
    Stub(WrapAngle, [](F32 a, F32 b) { return a + b; });
    Stub(FloatSine, [](F32 a) { return a; });
    Stub(FloatCosine, [](F32) { return F32(1.0f); });
    FlankTurn = 0.5f;
    pilot->history_read = &pilot->history[4];
    // With the sine equal to its angle and the cosine 1, a point d ahead of yaw a is (x + a * d,
    // y, z + d). From this record, 8 ahead at yaw 0.25 gives (12, -2, 28).
    pilot->history[4]->position->Set(10.0f, -2.0f, 20.0f);
    pilot->history[4]->yaw = 0.25f;
    pilot->engagement_distance = 8.0f;
  }
  const Ptr<AiPilotRecord> pilot = &AiPilotRecords[0];
  const Ptr<PilotBehaviourEntry> entry = &pilot->behaviours[1];
  const Ptr<FlankParameters> flank = entry->parameters.As<FlankParameters>();
  std::vector<std::vector<float>> points;
};

TEST_F(Manoeuvres, TheCentreOfTheInnerBoxIsTheGoal) {
  const auto& modes = Stub(ChooseMovementMode);
  CurrentMission = NewBytes(0x1000).As<MissionHeader>();
  CurrentMission->area_boxes[0]->upper->Set(100.0f, 10.0f, 50.0f);
  CurrentMission->area_boxes[0]->lower->Set(-20.0f, -10.0f, -30.0f);
  // Each coordinate is the mean of the two corners: (100 - 20) / 2 = 40, (10 - 10) / 2 = 0 and (50
  // - 30) / 2 = 10.
  MoveToAreaCentre(entry, entry->parameters);
  EXPECT_THAT(points, ElementsAre(ElementsAre(40.0f, 0.0f, 10.0f)));
  EXPECT_THAT(modes, ElementsAre(FieldsAre(entry, 1u)));
}

TEST_F(Manoeuvres, TheFlankSideFollowsTheBearingAndTurnsOverWhenStalled) {
  const auto& modes = Stub(ChooseMovementMode);
  flank->side = 0.0f;
  FlankTarget(entry, flank);  // a new run: the countdown starts, the side stays
  EXPECT_EQ(entry->run_phase, 1);
  // The first call both sets the countdown to 120 and takes one off. Side 0 adds no turn, so the
  // goal lies straight along the yaw.
  EXPECT_EQ(flank->countdown, 119);
  EXPECT_THAT(points[0], ElementsAre(10.0f + 0.25f * 8.0f, -2.0f, 28.0f));

  flank->countdown = 0;
  // Only with the countdown at 0 does the bearing choose the side: 0 gives -1, a negative bearing
  // gives 1. The side multiplies the turn of 0.5, so the yaw becomes 0.25 - 0.5 = -0.25 and the
  // goal's x is 8.
  pilot->own_bearing = 0.0f;
  FlankTarget(entry, flank);
  EXPECT_EQ(HostFloat(flank->side), -1.0f);
  EXPECT_EQ(flank->countdown, 0);
  EXPECT_THAT(points[1], ElementsAre(10.0f + (0.25f - 0.5f) * 8.0f, -2.0f, 28.0f));
  pilot->own_bearing = -0.125f;
  FlankTarget(entry, flank);
  EXPECT_EQ(HostFloat(flank->side), 1.0f);

  // Stalled longer than the hands' release delay and ten: the other side, for 120 frames.
  pilot->sequencers[0]->release_delay = 5;
  pilot->stalled_frames = 15;
  FlankTarget(entry, flank);
  EXPECT_EQ(HostFloat(flank->side), 1.0f);  // still by the bearing: 15 is not beyond
  // The limit is 5 + 10 = 15 and must be exceeded. The bearing of -0.125 asks for side 1, and the
  // stall then turns it to -1.
  pilot->stalled_frames = 16;
  FlankTarget(entry, flank);
  EXPECT_EQ(HostFloat(flank->side), -1.0f);
  EXPECT_EQ(flank->countdown, 120);
  // While the countdown runs, neither the bearing nor the stall, still at 16, changes the side
  // again.
  FlankTarget(entry, flank);
  EXPECT_EQ(HostFloat(flank->side), -1.0f);
  EXPECT_EQ(flank->countdown, 119);
  EXPECT_EQ(modes.size(), 6u);

  // Any other phase only aims.
  entry->run_phase = 2;
  FlankTarget(entry, flank);
  EXPECT_EQ(points.size(), 6u);
  EXPECT_EQ(modes.size(), 6u);
}

TEST_F(Manoeuvres, HalfAReachAheadOfTheTargetAndASidestepBeforeItsNose) {
  const auto& modes = Stub(ChooseMovementMode);
  const auto& steers = Stub(SteerTowardAimOffset);
  AheadTurnOffset = 0.125f;
  NoseWindow = 0.5f;
  NoseWindowNegative = 0.25f;
  AimWindow = 0.5f;
  AimWindowNegative = 0.5f;
  pilot->own_range = 40.0f;
  pilot->target_range = 100.0f;
  struct Case {
    const char* name;
    double distance, bearing, elevation;
    u32 pad;
  };
  // The sidestep needs all three: a distance below the target's range, a bearing inside the nose
  // window and an elevation inside the aim window. Reaching a limit already counts as outside, as
  // 100 and -0.25 show. When it applies, one of 0x0400 and 0x0800 is left of the two; otherwise
  // the pad stays as it was, and bit 0x10000 survives either way.
  for (const Case& c : {Case{"in front, to one side", 50, 0.0, 0.0, 0x10400},
                        Case{"in front, to the other", 50, -0.125, 0.0, 0x10800},
                        Case{"beyond its reach", 100, 0.0, 0.0, 0x10C00},
                        Case{"off its nose", 50, -0.25, 0.0, 0x10C00},
                        Case{"above its aim", 50, 0.0, 0.5, 0x10C00}}) {
    SCOPED_TRACE(c.name);
    pilot->pad = 0x10C00;
    pilot->target_distance = GuestFloat(c.distance);
    pilot->own_bearing = GuestFloat(c.bearing);
    pilot->own_elevation = GuestFloat(c.elevation);
    HalfReachAheadAction(entry, entry->parameters);
    EXPECT_EQ(pilot->pad, c.pad);
  }
  // The sine is stubbed to its angle and the cosine to 1.
  EXPECT_THAT(points[0], ElementsAre(10.0f + 0.5f * (0.25f * 40.0f), -2.0f, 20.0f + 20.0f));
  EXPECT_THAT(steers[0], FieldsAre(F32(0.125f)));
  EXPECT_THAT(modes[0], FieldsAre(entry, 0u));

  // The plain move goes to the history position itself, with nothing added ahead of it.
  MoveToTargetAction(entry, entry->parameters);
  EXPECT_THAT(points.back(), ElementsAre(10.0f, -2.0f, 20.0f));
}

TEST_F(Manoeuvres, AChargeGoesAtTheTargetAsItIsAndStepsAsideWhileItHoldsALock) {
  const auto& modes = Stub(ChooseMovementMode);
  const Ptr<MachineRecord> target = &PlayerRecords[0];
  CurrentPilotTarget = target;
  target->position->Set(1.0f, 2.0f, 3.0f);
  pilot->target_distance = 50.0f;
  pilot->target_range = 100.0f;
  pilot->own_bearing = -0.5f;
  pilot->pad = 0x0400;
  ChargeAction(entry, entry->parameters);
  EXPECT_EQ(pilot->frame_flags & 1, 1u);
  // The goal is the live target's position, not the history record's (10, -2, 20).
  EXPECT_THAT(points[0], ElementsAre(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(pilot->pad, 0x0400u);  // no lock: no sidestep
  target->locked_target = Ptr<ObjectRecord>(0x8000);
  ChargeAction(entry, entry->parameters);
  EXPECT_EQ(pilot->pad, 0x0800u);
  EXPECT_EQ(modes.size(), 2u);

  // Without this the calls made by the two charges would still be in the list of names.
  ForgetStubCalls();
  AimOnlyActionCopy(entry, entry->parameters);
  EXPECT_THAT(StubCallNames(), ElementsAre("TrackAimPoint"));
}

TEST_F(Manoeuvres, AheadOfTheTargetTheThirdWeightIsSoftenedOnlyForTheMovementChoice) {
  std::vector<float> weights_seen;
  Stub(ChooseMovementMode, [&](Ptr<PilotBehaviourEntry> e, u32 flags) {
    EXPECT_EQ(flags, 0u);
    weights_seen.push_back(HostFloat(e->traits[2]));
  });
  InterceptSideLimit = 0.5f;
  InterceptSideLimitNegative = 0.25f;
  InterceptElevationLimit = 0.5f;
  InterceptElevationLimitNegative = 0.5f;
  InterceptThirdWeightCentre = 0.5f;
  InterceptThirdWeightWidth = 0.5f;  // the falloff from 0 to 1
  pilot->target_range = 100.0f;
  entry->traits[2] = 0.8f;
  struct Case {
    const char* name;
    double distance, side, elevation;
    u32 pad;
    float weight;
  };
  // The weight is scaled by a factor falling from 1 at bearing 0 to 0 at bearing 1: 0.5 gives 0.8
  // * 0.5 = 0.4 and 0.25 gives 0.8 * 0.75 = 0.6. Negative bearings keep the full 0.8.
  for (const Case& c : {Case{"in its cone, one side", 50, 0.0, 0.0, 0x10400, 0.8f},
                        Case{"in its cone, the other", 50, -0.125, 0.25, 0x10800, 0.8f},
                        Case{"on the side limit", 50, 0.5, 0.0, 0x10C00, 0.4f},
                        Case{"on the other side limit", 50, -0.25, 0.0, 0x10C00, 0.8f},
                        Case{"at the reach", 100, 0.25, 0.0, 0x10C00, 0.6f},
                        Case{"above its aim", 50, 0.0, 0.5, 0x10C00, 0.8f}}) {
    SCOPED_TRACE(c.name);
    pilot->pad = 0x10C00;
    pilot->target_distance = GuestFloat(c.distance);
    pilot->own_bearing = GuestFloat(c.side);
    pilot->own_elevation = GuestFloat(c.elevation);
    InterceptAheadAction(entry, entry->parameters);
    EXPECT_EQ(pilot->pad, c.pad);
    EXPECT_FLOAT_EQ(weights_seen.back(), c.weight);
    // The entry must get its weight back after the choice, or the scaling would compound from one
    // frame to the next.
    EXPECT_EQ(HostFloat(entry->traits[2]), 0.8f);
  }
  // The sine is stubbed to its angle and the cosine to 1: the engagement distance ahead.
  EXPECT_THAT(points[0], ElementsAre(10.0f + 0.25f * 8.0f, -2.0f, 28.0f));
}

TEST_F(Manoeuvres, AStrafeKeepsLastFramesMovementExceptOnceInSixty) {
  const auto& modes = Stub(ChooseMovementMode);
  i32 next_draw = 0;
  const auto& draws = Stub(RandomNext, [&] { return next_draw; });
  pilot->engagement_distance = 50.0f;
  pilot->target_distance = 50.0f;  // not farther: the request
  pilot->target_ground_distance = 60.0f;
  struct Case {
    const char* name;
    i32 draw;
    double ground, side;
    u32 pad;
  };
  // The previous frame held back, a sidestep and the special action; this one holds forward.
  for (const Case& c : {Case{"kept", 61, 60, 0.0, 0x8440},
                        Case{"anew, nearer than the distance", 120, 40, -1.0, 0x8050},
                        Case{"anew, at the distance", 0, 50, -1.0, 0x8410},
                        Case{"anew, beyond it, the other side", 60, 60, 0.0, 0x8810}}) {
    SCOPED_TRACE(c.name);
    pilot->previous_pad = 0x4000 | 0x0440;
    pilot->pad = 0x8010;
    next_draw = c.draw;
    pilot->target_ground_distance = GuestFloat(c.ground);
    pilot->own_bearing = GuestFloat(c.side);
    // A draw divisible by 60 chooses anew; 61 is not, so 0x0440 comes over from the previous pad
    // and replaces this frame's 0x0010, without the old 0x4000. A new choice adds to the current
    // pad: 0x0040 when nearer than 50, otherwise a sidestep. Here a negative bearing gives 0x0400,
    // the reverse of the other sidesteps in these tests.
    RandomStrafeAction(entry, entry->parameters);
    EXPECT_EQ(pilot->pad, c.pad) << std::hex << pilot->pad;
  }
  EXPECT_EQ(draws.size(), 4u);
  EXPECT_EQ(pilot->frame_flags & 1, 1u);
  EXPECT_THAT(modes, ElementsAre(FieldsAre(entry, 1u), FieldsAre(entry, 1u), FieldsAre(entry, 1u),
                                 FieldsAre(entry, 1u)));
  pilot->frame_flags = 0;
  // The request follows the full distance, while the ground distance above decides only the
  // buttons.
  pilot->target_distance = 51.0f;
  RandomStrafeAction(entry, entry->parameters);
  EXPECT_EQ(pilot->frame_flags, 0u);
}

TEST_F(Manoeuvres, AnOrbitHoldsTheDistanceAndPulsesItsButtonOnceTheMachineActs) {
  const Ptr<OrbitWork> orbit = entry->parameters.As<OrbitWork>();
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  pilot->engagement_distance = 50.0f;
  struct Distance {
    double ground, side;
    u32 pad;
  };
  m->state = 8;  // withdrawing: the counter is left alone
  orbit->press_frames = 7;
  // There is slack around the distance of 50: at 51 and 49 only the sidestep is pressed, at 52
  // 0x0010 is added to close in and at 48.5 0x0040 to back off.
  for (const Distance& c : {Distance{52, 0.0, 0x0410}, Distance{51, -0.5, 0x0800},
                            Distance{49, 0.5, 0x0400}, Distance{48.5, 0.5, 0x0440}}) {
    pilot->pad = 0;
    pilot->target_ground_distance = GuestFloat(c.ground);
    pilot->own_bearing = GuestFloat(c.side);
    OrbitAction(entry, orbit);
    EXPECT_EQ(pilot->pad, c.pad) << c.ground;
  }
  EXPECT_EQ(entry->run_phase, 1);
  EXPECT_EQ(orbit->press_frames, 0);  // the first call set it up
  EXPECT_EQ(HostFloat(orbit->side), 1.0f);

  // Phase 0 starts a new run, so the side is chosen again, this time with a target bearing of
  // 0.25.
  entry->run_phase = 0;
  pilot->target_bearing = 0.25f;
  pilot->target_ground_distance = 50.0f;
  pilot->own_bearing = 0.0f;
  std::vector<bool> pressed;
  // Index 2 is the first frame in state 5; 19 more held frames reach index 21, index 22 lets go
  // and index 23 presses again.
  const u16 states[] = {0, 0, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  for (const u16 state : states) {
    m->state = state;
    pilot->pad = 0;
    OrbitAction(entry, orbit);
    pressed.push_back(pilot->pad & 0x4000);
  }
  EXPECT_EQ(HostFloat(orbit->side), -1.0f);
  // Held until the machine acts, then 19 frames more, let go for one, and pressed again.
  std::vector<bool> expected(24, true);
  expected[22] = false;
  EXPECT_EQ(pressed, expected);
  EXPECT_EQ(orbit->press_frames, 20);
}

}  // namespace
}  // namespace lifted
