// The sequence helpers of the task types: ticks and steps, the model of a step, the spin of the
// angles with their random start, and the key curves.

#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "task_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;
using testing::FloatNear;
using testing::Pointwise;

// Exercises the small helpers the task types are built from, called directly with hand-set
// descriptor and record fields. A tick counter becomes a step, a step becomes a model number, and
// the descriptor's spin becomes either a random fixed angle or a rate added each frame. The wrap
// limits are read from guest memory, so the fixture plants them for both motion routines first.
// KeyCurve evaluates curves on bare arrays, without a task.
class FrameMotion : public TaskTest {
 protected:
  FrameMotion() {
    task->descriptor = descriptor;
    // Each axis of both routines: above 3 take 6 off, below -3 add 6.
    for (const u32 at : {0x4D7E98u, 0x4D7EC8u}) {
      PlantFloats(Ptr<void>(at), {3, 6, -3, 6, 3, 6, -3, 6, 3, 6, -3, 6});
    }
  }

  std::vector<i32> Steps(u16 ticks_per_step, i32 count) {
    descriptor->ticks_per_step = ticks_per_step;
    task->sequence_tick = 0;
    std::vector<i32> steps;
    for (i32 i = 0; i < count; ++i) steps.push_back(StepTaskFrame(task, descriptor));
    return steps;
  }

  const Ptr<TaskRecord> task = &TaskPool[0];
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
};

// The step is tick / ticks_per_step % cycle_length, with 0 ticks per step treated as 1; tick 5 at
// 2 per step gives 2.
TEST_F(FrameMotion, TicksBecomeStepsOfTheCycle) {
  descriptor->cycle_length = 4;
  EXPECT_THAT(Steps(0, 10), ElementsAre(0, 1, 2, 3, 0, 1, 2, 3, 0, 1));
  EXPECT_THAT(Steps(1, 10), ElementsAre(0, 1, 2, 3, 0, 1, 2, 3, 0, 1));
  EXPECT_THAT(Steps(2, 10), ElementsAre(0, 0, 1, 1, 2, 2, 3, 3, 0, 0));
  EXPECT_EQ(context.gpr[reg::v1], 4u);
  descriptor->ticks_per_step = 1;
  task->sequence_tick = 0xFFFF;
  descriptor->cycle_length = 7;
  EXPECT_EQ(StepTaskFrame(task, descriptor), 0xFFFF % 7);
  // The 16-bit tick wraps, so the sequence jumps from step 1 (0xFFFF % 7) to step 0 instead of 2.
  EXPECT_EQ(task->sequence_tick, 0);
  EXPECT_EQ(StepTaskFrame(task, descriptor), 0);
}

TEST_F(FrameMotion, ACycleOfNoStepsStaysAtTheFirstInsteadOfTrapping) {
  descriptor->cycle_length = 0;
  task->sequence_tick = 5;
  EXPECT_EQ(StopTextOf([&] { EXPECT_EQ(StepTaskFrame(task, descriptor), 0); }), "");
  EXPECT_EQ(task->sequence_tick, 6);
}

TEST_F(FrameMotion, AStepNamesAModelThatLoopsOrHoldsTheLast) {
  descriptor->first_model = 10;
  descriptor->model_count = 3;
  std::vector<i32> held, looped;
  for (const i32 step : {0, 1, 2, 3, 7}) held.push_back(LookupTaskFrame(descriptor, step));
  descriptor->play_flags = TaskDescriptor::kLoopsModels;
  for (const i32 step : {0, 1, 2, 3, 4}) looped.push_back(LookupTaskFrame(descriptor, step));
  EXPECT_THAT(held, ElementsAre(10, 11, 12, 12, 12));
  EXPECT_THAT(looped, ElementsAre(10, 11, 12, 10, 11));
}

TEST_F(FrameMotion, FixedAnglesAreDrawnWithinTheSpinAndWrapped) {
  // Only the low 16 bits count: the angle is spin * (1 - 2 * low / 65536). The high halves differ
  // to show that they are ignored.
  const std::vector<u32> draws = {0x7FFF0000, 0x00018000, 0x0000FFFF};
  size_t next = 0;
  const auto& randoms = Stub(RandomNext, [&] { return static_cast<i32>(draws[next++]); });
  descriptor->play_flags = TaskDescriptor::kFixedAngles;
  PlantFloats(descriptor->spin, {5, 2, 2});
  RandomizeTaskMotion(task);
  EXPECT_EQ(randoms.size(), 3u);
  // Low halves 0, 0x8000 and 0xFFFF: +spin (5 wrapped to -1), 0 and just above -spin.
  EXPECT_THAT(HostFloats(task->rotation, 3),
              Pointwise(FloatNear(1e-6f), {-1.0f, 0.0f, 2.0f * (1 - 2 * 65535 / 65536.0f)}));
  EXPECT_THAT(HostFloats(task->spin_rate, 3), ElementsAre(0, 0, 0));
  StepTaskMotion(task);  // fixed: no spin
  EXPECT_EQ(task->rotation->y, GuestFloat(0));
}

// Without fixed angles the spin becomes a rate and the given rotation is kept. One step takes x to
// 3.5, wrapped to -2.5, and y to -4.5, wrapped to 1.5; the fourth float is untouched.
TEST_F(FrameMotion, SpinCopiesTheRateThenTurnsAndWrapsEachFrame) {
  const auto& randoms = Stub(RandomNext);
  PlantFloats(descriptor->spin, {1, -2, 0.5});
  PlantFloats(task->rotation, {2.5, -2.5, 0, 7});
  RandomizeTaskMotion(task);
  EXPECT_TRUE(randoms.empty());
  EXPECT_THAT(HostFloats(task->spin_rate, 3), ElementsAre(1, -2, 0.5));
  StepTaskMotion(task);
  EXPECT_THAT(HostFloats(task->rotation), ElementsAre(-2.5, 1.5, 0.5, 7));
  PlantFloats(task->rotation, {20, -20, 0, 7});  // several periods out
  // x goes to 21 and loses 6 three times. It stops at 3, as only values above the limit wrap; y
  // goes from -22 up to 2.
  StepTaskMotion(task);
  EXPECT_THAT(HostFloats(task->rotation), ElementsAre(3, 2, 0.5, 7));
}

// A period of 0, or one of the wrong sign, would loop for ever if the wrap only watched the limit.
// The routine must give up and leave the plain sum: 10, then 10 - 30 = -20.
TEST_F(FrameMotion, AWrapThatCannotBringTheAngleBackEnds) {
  PlantFloats(Ptr<void>(0x4D7EC8), {3, 0, -3, -1});  // x: no period to take off or add
  PlantFloats(task->spin_rate, {10, 0, 0});
  StepTaskMotion(task);
  EXPECT_EQ(task->rotation->x, GuestFloat(10));
  PlantFloats(task->spin_rate, {-30, 0, 0});
  StepTaskMotion(task);
  EXPECT_EQ(task->rotation->x, GuestFloat(-20));
}

class KeyCurve : public TaskTest {
 protected:
  // One component with start 0, middle 10 and end 0 over 11 steps, its middle key at `key`.
  float At(double t, i32 shape, u16 key = 5) {
    *times = key;
    EvaluateKeyCurve(out, times, starts, middles, ends, 11, 0, 1, GuestFloat(t), shape);
    return HostFloat(out[0]);
  }

  void SetUp() override {
    PlantFloats(starts, {0, 1, 2, 3});
    PlantFloats(middles, {10, 11, 12, 13});
    PlantFloats(ends, {0, 5, 6, 7});
  }

  const Ptr<F32> out = New<F32>(4), starts = New<F32>(4), middles = New<F32>(4), ends = New<F32>(4);
  const Ptr<u16> times = New<u16>(4);
};

// Key 5 of 11 steps lies at time 0.5. Shape 0 is two straight lines, shape 1 the parabola 40t(1 -
// t), and shape 2 rises with the root of its segment's time and falls with the square: 10 * (1 -
// 0.25) = 7.5.
TEST_F(KeyCurve, TheShapesPassThroughTheMiddleKey) {
  EXPECT_FLOAT_EQ(At(0.25, 0), 5.0f);
  EXPECT_FLOAT_EQ(At(0.75, 0), 5.0f);
  EXPECT_FLOAT_EQ(At(0.25, 1), 7.5f);
  EXPECT_NEAR(At(0.25, 2), 7.0710678f, 1e-5);
  EXPECT_FLOAT_EQ(At(0.75, 2), 7.5f);
  EXPECT_FLOAT_EQ(At(0.5, 0), 10.0f);
  EXPECT_FLOAT_EQ(At(0.5, 1), 10.0f);
  EXPECT_FLOAT_EQ(At(0.0, 1), 0.0f);
  EXPECT_FLOAT_EQ(At(1.0, 0), 0.0f);
}

// A key at step 0, or at the last step or beyond, drops the middle value: one stretch from 0 to 8
// remains, and shape 1 turns straight.
TEST_F(KeyCurve, AMiddleKeyAtAnEndLeavesOneSegment) {
  PlantFloats(ends, {8});
  EXPECT_FLOAT_EQ(At(0.5, 0, 0), 4.0f);
  EXPECT_FLOAT_EQ(At(0.5, 1, 10), 4.0f);
  EXPECT_FLOAT_EQ(At(0.5, 2, 0), 2.0f);      // eased in: t squared
  EXPECT_NEAR(At(0.25, 2, 10), 4.0f, 1e-6);  // eased out: the root of t
  EXPECT_FLOAT_EQ(At(0.5, 0, 30), 4.0f);     // past the cycle
}

TEST_F(KeyCurve, OnlyTheNamedComponentsAreReadAndWritten) {
  PlantFloats(out, {-1, -1, -1, -1});
  const std::vector<u16> keys = {5, 5, 5, 5};
  for (i32 i = 0; i < 4; ++i) times[i] = keys[i];
  // Components run from the first index up to, not including, the second: 1, 3 writes y and z, and
  // 2, 2 writes nothing.
  EvaluateKeyCurve(out, times, starts, middles, ends, 11, 1, 3, GuestFloat(0.0), 0);
  EXPECT_THAT(HostFloats(out), ElementsAre(-1, 1, 2, -1));
  EvaluateKeyCurve(out, times, starts, middles, ends, 11, 2, 2, GuestFloat(1.0), 0);
  EXPECT_THAT(HostFloats(out), ElementsAre(-1, 1, 2, -1));
  // Starting at the alpha: index 0 of arrays that begin at the fourth component.
  EvaluateKeyCurve(out + 3, times, starts + 3, middles + 3, ends + 3, 11, 0, 1, GuestFloat(1.0), 0);
  EXPECT_THAT(HostFloats(out), ElementsAre(-1, 1, 2, 7));
}

}  // namespace
}  // namespace lifted
