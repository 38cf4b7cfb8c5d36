// The pilot's tasks: the target windows, the threat response and the aim cone.

#include "lifted/library/math/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/movement/routines.h"
#include "lifted/pilot/tasks/routines.h"
#include "lifted/records/task.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Tests the tasks that watch the target and press buttons: an attack once the target has stayed in
// a window, and a guard raised against a threat. Start routines fill a state block from the
// parameters and store the task routine, which then runs once a frame, keeps its counts in that
// block and adds buttons to the pad word. The window block and the threat state are views of the
// pilot's own task memory, not separate objects. The geometry and scores beneath the tasks are
// tested by themselves and stubbed where a task is under test.
class PilotTasks : public GameTest {
 public:
  PilotTasks() {
    CurrentPilot = pilot;
    CurrentPilotMachine = machine;
    CurrentPilotTarget = target;
  }
  const Ptr<AiPilotRecord> pilot = &AiPilotRecords[0];
  const Ptr<MachineRecord> machine = &PlayerRecords[1];
  const Ptr<MachineRecord> target = &PlayerRecords[0];
  const Ptr<TargetWindowBlock> block = pilot->task.As<TargetWindowBlock>();
};

TEST_F(PilotTasks, TheWindowHoldsTheTargetInSightWithinHeightDistanceAndBearing) {
  pilot->line_of_sight = 1;
  pilot->to_target->y = -2.0f;
  pilot->target_ground_distance = 50.0f;
  pilot->target_bearing = 0.25f;
  struct Case {
    const char* name;
    std::function<void(PilotTasks&)> set_up;
    i32 inside;
  };
  // The limits differ in kind. Height and bearing must stay below theirs, so 3.0 against 3.0
  // fails, and bearing counts by size, so -0.5 fails against 0.5. Both distances, 40 and 60, still
  // belong to the window.
  const std::vector<Case> cases = {
      {"inside", [](PilotTasks&) {}, 1},
      {"out of sight", [](PilotTasks& t) { t.pilot->line_of_sight = 0; }, 0},
      {"height at the limit", [](PilotTasks& t) { t.pilot->to_target->y = 3.0f; }, 0},
      {"at the farthest", [](PilotTasks& t) { t.pilot->target_ground_distance = 60.0f; }, 1},
      {"at the nearest", [](PilotTasks& t) { t.pilot->target_ground_distance = 40.0f; }, 1},
      {"beyond", [](PilotTasks& t) { t.pilot->target_ground_distance = 60.5f; }, 0},
      {"bearing at the limit", [](PilotTasks& t) { t.pilot->target_bearing = -0.5f; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case spoils one value, so all four are put back first; otherwise the lost sight of the
    // second case would fail those after it.
    pilot->line_of_sight = 1;
    pilot->to_target->y = -2.0f;
    pilot->target_ground_distance = 50.0f;
    pilot->target_bearing = 0.25f;
    c.set_up(*this);
    EXPECT_EQ(TargetInWindow(3.0f, 40.0f, 60.0f, 0.5f), c.inside);
  }
}

TEST_F(PilotTasks, TheStartWritesDefaultsAndFillsTheWindows) {
  const Ptr<PilotTaskParameters> t = PilotParameters[0]->task_arguments.As<PilotTaskParameters>();
  WindowDegreesToRadians = 180.0f;  // degrees stay as they are
  // A count left by an earlier task must not carry over, or the first attack would come too soon.
  block->near_count = 5;
  StartTargetWindowTask(pilot->task, t, pilot->task->arguments);
  EXPECT_EQ(t->set, 0);
  EXPECT_EQ(block->near_count, 0);
  EXPECT_EQ(block->near_frames, 0);
  EXPECT_FLOAT_EQ(HostFloat(block->near_energy), 0.1f);
  EXPECT_EQ(HostFloat(block->near_bearing), 25.0f);
  EXPECT_EQ(HostFloat(block->near_distance), 50.0f);
  EXPECT_EQ(HostFloat(block->near_height), 5.0f);
  EXPECT_EQ(HostFloat(block->far_bearing), 20.0f);
  EXPECT_EQ(HostFloat(block->far_nearest), 40.0f);
  EXPECT_EQ(HostFloat(block->far_farthest), 300.0f);
  EXPECT_EQ(HostFloat(block->far_height), 3.0f);
  EXPECT_EQ(pilot->task->routine.Load().pc, TargetWindowTask.pc);

  // Set data is taken as it stands, signed.
  t->set = 1;
  // A negative number shows that the field is read as signed: it arrives as -7.0, not as a large
  // positive distance.
  t->near_distance = -7;
  t->far_frames = 9;
  StartTargetWindowTask(pilot->task, t, pilot->task->arguments);
  EXPECT_EQ(HostFloat(block->near_distance), -7.0f);
  EXPECT_EQ(block->far_frames, 9);

  // Cleared so that the routine seen below must come from the bare start and not from the start
  // before it.
  pilot->task->routine = nullptr;
  StartBareTargetWindowTask(pilot->task, t, pilot->task->arguments);
  EXPECT_EQ(pilot->task->routine.Load().pc, TargetWindowTask.pc);
}

TEST_F(PilotTasks, AWindowHeldLongEnoughWithEnergyAndFreeHandsAttacks) {
  i32 inside = 1;
  // The stub reads its answer from a local variable at the time of the call, so the target can
  // enter and leave the window between frames. The busy stub below works the same way.
  const auto& windows = Stub(TargetInWindow, [&](F32, F32, F32, F32) { return inside; });
  u32 busy = 0;
  Stub(PendingSequencerButtons, [&](Ptr<ButtonSequencer>) { return busy; });
  // The count has to exceed this number: the first frame brings it to 1, which is not yet enough.
  block->near_frames = 1;
  block->near_energy = 0.5f;
  block->near_height = 5.0f;
  block->near_distance = 50.0f;
  block->near_bearing = 0.25f;
  pilot->energy_fraction = 0.5f;  // equal is enough near
  TargetWindowTask(pilot->task, pilot->task->arguments);
  EXPECT_EQ(block->near_count, 1);
  EXPECT_EQ(pilot->pad, 0u);
  busy = 0x2000;
  TargetWindowTask(pilot->task, pilot->task->arguments);
  // Busy hands hold the attack back but not the count, so the press follows in the first frame in
  // which they are free.
  EXPECT_EQ(block->near_count, 2);
  EXPECT_EQ(pilot->pad, 0u);
  busy = 0;
  TargetWindowTask(pilot->task, pilot->task->arguments);
  EXPECT_EQ(pilot->pad, 0x2010u);
  // The count starts again after an attack, so the window has to be held anew before the next one.
  EXPECT_EQ(block->near_count, 0);
  // The near window has no lower distance, so 0 is passed as its nearest limit.
  EXPECT_THAT(windows[0], FieldsAre(F32(5.0f), F32(0.0f), F32(50.0f), F32(0.25f)));
  inside = 0;
  // One frame outside drops the whole count of 4; time in the window has to be unbroken.
  block->near_count = 4;
  TargetWindowTask(pilot->task, pilot->task->arguments);
  EXPECT_EQ(block->near_count, 0);
  EXPECT_EQ(windows.size(), 4u);  // class 0 and no far part

  // Class 1: only the far window, where an equal energy is not enough.
  machine->spec->special_action_kind = 1;
  inside = 1;
  // The far frames are 0, so a count of 1 is already enough and the energy alone blocks the first
  // frame. At 0.5 against 0.5 nothing is pressed, at 0.625 the attack goes out.
  block->far_energy = 0.5f;
  pilot->pad = 0;
  TargetWindowTask(pilot->task, pilot->task->arguments);
  EXPECT_EQ(block->far_count, 1);
  EXPECT_EQ(pilot->pad, 0u);
  pilot->energy_fraction = 0.625f;
  TargetWindowTask(pilot->task, pilot->task->arguments);
  EXPECT_EQ(pilot->pad, 0x6000u);
  EXPECT_EQ(block->far_count, 0);

  // In state 11 cross alone, whatever the window.
  machine->state = 11;
  pilot->pad = 0;
  // Outside the window the count would normally be cleared. That it keeps its 3 shows that the
  // windows are passed over in this state.
  inside = 0;
  block->far_count = 3;
  TargetWindowTask(pilot->task, pilot->task->arguments);
  EXPECT_EQ(pilot->pad, u32(kButtonCross));
  EXPECT_EQ(block->far_count, 3);
  pilot->pad = 0;
  PressInStateEleven();
  EXPECT_EQ(pilot->pad, u32(kButtonCross));
}

TEST_F(PilotTasks, TheFarWindowAlsoWatchesForAMachineOnFootAtRest) {
  const auto& windows = Stub(TargetInWindow);
  // Kind 3 has neither window of its own. The far one is watched when the spec flag is set and the
  // state flag is clear, so the three runs below add up to a single query.
  machine->spec->special_action_kind = 3;
  TargetWindowTask(pilot->task, pilot->task->arguments);
  EXPECT_TRUE(windows.empty());
  machine->spec->flags = 0x4000000;
  machine->state_flags = 1;
  TargetWindowTask(pilot->task, pilot->task->arguments);
  EXPECT_TRUE(windows.empty());
  machine->state_flags = 0;
  TargetWindowTask(pilot->task, pilot->task->arguments);
  EXPECT_EQ(windows.size(), 1u);
}

class ThreatResponse : public PilotTasks {
 public:
  ThreatResponse() {
    machine->spec->special_action_kind = 2;
    // The guard starts above 0.4 and is given up at 0.2. The gap between the two keeps it from
    // flickering while energy hovers around one value.
    state->start_energy = 0.4f;
    state->low_energy = 0.2f;
    state->frames = 3;
    LowThreatLevel = 0.25f;
    HighThreatLevel = 0.75f;
    Stub(ThreatTaskScore, [this](Ptr<TaskRecord>) { return task_score; });
    Stub(TargetThreatScore, [this] { return target_score; });
    Stub(PendingSequencerButtons, [this](Ptr<ButtonSequencer>) { return busy; });
  }
  const Ptr<ThreatResponseState> state = pilot->task->arguments.As<ThreatResponseState>();
  F32 task_score = 1.0f;
  F32 target_score = 0.5f;
  u32 busy = 0;
};

TEST_F(ThreatResponse, AGuardStartsWithEnergyAndAHighThreatAndEndsLowOnEitherLater) {
  pilot->energy_fraction = 0.4f;  // equal to the start threshold: no
  ThreatResponseTask(pilot->task, state);
  EXPECT_EQ(pilot->pad, 0u);
  pilot->energy_fraction = 0.5f;
  ThreatResponseTask(pilot->task, state);  // (1 + 0.5) / 2 is the high level
  EXPECT_EQ(pilot->pad, u32(kButtonCircle));
  pilot->pad = 0;
  // Energy and threat would still start a guard here, so the silent pad is due to the buttons that
  // are pending.
  busy = 1;
  ThreatResponseTask(pilot->task, state);
  EXPECT_EQ(pilot->pad, 0u);
  busy = 0;

  // Guarding: the count runs; low energy ends it at once, a passed threat after the count.
  machine->guard_up = 1;
  // An average of 0 lies under the low level of 0.25. The count then runs 1, 2, 3, and the third
  // frame reaches the set 3 and presses circle, the same button that raised the guard.
  task_score = 0.0f;
  target_score = 0.0f;
  ThreatResponseTask(pilot->task, state);
  ThreatResponseTask(pilot->task, state);
  EXPECT_EQ(pilot->pad, 0u);
  EXPECT_EQ(state->count, 2);
  ThreatResponseTask(pilot->task, state);
  EXPECT_EQ(pilot->pad, u32(kButtonCircle));
  pilot->pad = 0;
  state->count = 0;
  // Energy equal to the low threshold is enough to end the guard, even in the first frame of the
  // count and with the threat at its highest.
  pilot->energy_fraction = 0.2f;
  task_score = 1.0f;
  target_score = 1.0f;
  ThreatResponseTask(pilot->task, state);
  EXPECT_EQ(pilot->pad, u32(kButtonCircle));

  // With the guard down the count is cleared, so the next guard gets its full time.
  machine->guard_up = 0;
  ThreatResponseTask(pilot->task, state);
  EXPECT_EQ(state->count, 0);
  // For another kind of machine the task leaves at once: the planted 7 is neither cleared nor
  // raised.
  machine->spec->special_action_kind = 1;
  state->count = 7;
  pilot->pad = 0;
  ThreatResponseTask(pilot->task, state);
  EXPECT_EQ(state->count, 7);
  EXPECT_EQ(pilot->pad, 0u);
}

TEST_F(PilotTasks, TheThreatStartFillsItsStateWithDefaultsWhenUnset) {
  const Ptr<PilotTaskParameters> t = PilotParameters[0]->task_arguments.As<PilotTaskParameters>();
  const Ptr<ThreatResponseState> state = pilot->task->arguments.As<ThreatResponseState>();
  state->count = 9;
  StartThreatResponseTask(pilot->task, t, state);
  EXPECT_FLOAT_EQ(HostFloat(state->start_energy), 0.4f);
  EXPECT_FLOAT_EQ(HostFloat(state->low_energy), 0.2f);
  EXPECT_EQ(state->count, 0);
  EXPECT_EQ(state->frames, 30);
  EXPECT_EQ(pilot->task->routine.Load().pc, ThreatResponseTask.pc);
  // Once the data is filled in, a low percentage of 0 is a value like any other and gives 0.0
  // instead of the default 0.2.
  t->threat_start_percent = 50;
  t->threat_low_percent = 0;
  t->threat_frames = 5;
  StartThreatResponseTask(pilot->task, t, state);
  EXPECT_EQ(HostFloat(state->low_energy), 0.0f);
  EXPECT_EQ(state->frames, 5);
}

TEST_F(PilotTasks, TheAimConeIncludesItsWidenedLimits) {
  std::vector<std::vector<float>> directions;
  F32 pitch = 0.0f, yaw = 0.0f;
  Stub(DirectionToPitchYaw, [&](Ptr<F32> angles, Ptr<Vec4> direction) {
    directions.push_back(HostFloats(direction, 3));
    angles[0] = pitch;
    angles[1] = yaw;
  });
  // Adds without wrapping, so both the arguments and the sum compared with the limit stay easy to
  // follow.
  const auto& wraps = Stub(WrapAngle, [](F32 a, F32 b) { return a + b; });
  machine->position->Set(1.0f, -2.0f, 3.0f);
  machine->height = 4.0f;
  machine->rotation->y = 0.5f;
  machine->spec->guard_pitch_limit = 0.25f;
  machine->spec->guard_half_width = 0.5f;
  AimConeYawOffset = 0.0f;
  // The direction runs from half the machine's height above its position, with up as negative y:
  // -2 - 4 / 2 = -4, and -10 - -4 = -6. The other two are 2 - 1 = 1 and 5 - 3 = 2.
  const Ptr<Vec4> point = NewVector(2.0, -10.0, 5.0);
  // The limits are 0.25 + 1 for pitch and 0.5 + 1 for yaw. Pitch is compared by size, so -1.25
  // just passes.
  pitch = -1.25f;  // on the widened limit
  yaw = 2.0f;      // 2 - 0.5 is the widened yaw limit
  EXPECT_EQ(PointInAimCone(point, 1.0f, 1.0f), 1);
  EXPECT_THAT(directions[0], ElementsAre(1.0f, -6.0f, 2.0f));
  EXPECT_THAT(wraps[0], FieldsAre(F32(2.0f), F32(-0.5f)));
  pitch = -1.5f;
  EXPECT_EQ(PointInAimCone(point, 1.0f, 1.0f), 0);
  pitch = 0.0f;
  // 2.25 - 0.5 = 1.75 lies beyond the yaw limit of 1.5, while the pitch of 0 is well inside.
  yaw = 2.25f;
  EXPECT_EQ(PointInAimCone(point, 1.0f, 1.0f), 0);

  // The task rating: nothing for no task, else the cone.
  Stub(PointInAimCone, [](Ptr<Vec4>, F32, F32) { return 1; });
  EXPECT_EQ(HostFloat(ThreatTaskScore(nullptr)), 0.0f);
  EXPECT_EQ(HostFloat(ThreatTaskScore(New<TaskRecord>())), 1.0f);
}

TEST_F(PilotTasks, TheTargetRatesByNearnessAndHowSquarelyItFaces) {
  i32 in_cone = 1;
  Stub(PointInAimCone, [&](Ptr<Vec4>, F32, F32) { return in_cone; });
  // A divisor of 2 turns the bearing of -0.5 into 1 - 0.5 / 2 = 0.75. This is multiplied by a
  // nearness of 1 at distance 9, one half at 12 and 0 at 15, hence 0.75, 0.375 and 0.
  FacingBearingDivisor = GuestDouble(2.0);
  pilot->target_ground_distance = 9.0f;
  pilot->own_bearing = -0.5f;
  EXPECT_EQ(HostFloat(TargetThreatScore()), 0.75f);
  pilot->target_ground_distance = 12.0f;
  EXPECT_EQ(HostFloat(TargetThreatScore()), 0.375f);
  pilot->target_ground_distance = 15.0f;
  EXPECT_EQ(HostFloat(TargetThreatScore()), 0.0f);
  // At distance 0 the nearness is no longer what makes the rating 0; first the target's kind does
  // it, then the cone.
  pilot->target_ground_distance = 0.0f;
  target->spec->special_action_kind = 1;
  EXPECT_EQ(HostFloat(TargetThreatScore()), 0.0f);
  target->spec->special_action_kind = 0;
  in_cone = 0;
  EXPECT_EQ(HostFloat(TargetThreatScore()), 0.0f);
}

TEST_F(PilotTasks, PendingButtonsAreTheNewestStepsOrTheFirstStillToPlay) {
  const Ptr<ButtonSequencer> s = &pilot->sequencers[5];
  EXPECT_EQ(PendingSequencerButtons(s), 0u);
  // The read place 1 lies behind the write place 3, so the step at place 2 is recorded but not yet
  // played.
  s->write_place = 3;
  s->read_place = 1;
  s->ring[2]->frames = 2;
  s->ring[2]->buttons = 0x2000;
  EXPECT_EQ(QuerySequencerButtons(s), 0x2000u);
  s->ring[3]->buttons = 0x4000;  // the newest, but of no frames: passed over
  EXPECT_EQ(PendingSequencerButtons(s), 0x2000u);
  s->ring[3]->frames = 1;
  // A newest step that has both frames and buttons is answered with 1, not with its buttons.
  // Callers can rely on zero or non-zero, not on the bits.
  EXPECT_EQ(PendingSequencerButtons(s), 1u);
  // Only the steps from the read place up to the write place are looked at.
  s->ring[3]->buttons = 0;
  // With the read place equal to the write place the search goes round the whole ring and finds
  // place 6. Moving the write place to 5 limits it to places 3 to 5, and the same step is no
  // longer seen.
  s->read_place = 3;
  s->ring[2]->frames = 0;
  s->ring[6]->frames = 1;
  s->ring[6]->buttons = 0x10;
  EXPECT_EQ(PendingSequencerButtons(s), 0x10u);
  s->write_place = 5;
  EXPECT_EQ(PendingSequencerButtons(s), 0u);
}

TEST_F(PilotTasks, ProgressIsAMovementOfHalfAUnit) {
  // The length is 0.5 by the 3-4-5 triangle, so the limit itself counts as progress. The move
  // straight up that follows counts for the full length but not for the horizontal one.
  const Ptr<Vec4> v = NewVector(0.3, 0.0, 0.4);
  EXPECT_EQ(LengthAtLeastHalf(nullptr, v), 1);
  EXPECT_EQ(HorizontalLengthAtLeastHalf(nullptr, v), 1);
  v->Set(0.0f, 9.0f, 0.0f);
  EXPECT_EQ(LengthAtLeastHalf(nullptr, v), 1);
  EXPECT_EQ(HorizontalLengthAtLeastHalf(nullptr, v), 0);
  v->Set(0.0f, 0.0f, 0.0f);
  EXPECT_EQ(LengthAtLeastHalf(nullptr, v), 0);
}

}  // namespace
}  // namespace lifted
