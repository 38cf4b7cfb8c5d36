// The ramping task's rates and its frame.
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// The key times mean different things for the two ramps. For the scale they are lengths: x covers
// 3 − 1 in 2 frames and z covers 5 − 1 in 4, both at rate 1. For the colours they are delays taken
// off the cycle of 4.
class Ramp : public GameTest {
 protected:
  Ramp() {
    task->slot_number = 1;
    task->descriptor = descriptor;
    task->spawn_params = params;
    descriptor->cycle_length = 4;
    descriptor->play_flags = TaskDescriptor::kFixedAngles;  // the rates stay the ramp's
    PlantFloats(&descriptor->scale_start, {1, 1, 1});
    PlantFloats(&descriptor->scale_middle, {3, 1, 5});
    PlantFloats(descriptor->colour_start, {0, 100, 200, 40});
    PlantFloats(descriptor->colour_end, {240, 100, 0, 80});
    descriptor->scale_key_times[0] = 2;
    descriptor->scale_key_times[2] = 4;
    descriptor->colour_key_times[0] = 1;  // R waits a frame: 3 frames for 240
    descriptor->colour_key_times[3] = 9;  // A never changes
    PlantFloats(RampDecay, {0.5, 0.5, 0.5});
  }
  const Ptr<TaskRecord> task = &TaskPool[0];
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
  const Ptr<MotionParams> params = New<MotionParams>();
};

// Blue covers −200 in 4 frames, −50 each. Alpha's delay lies beyond the cycle, so its rate is
// taken over all 4 frames, 40 / 4 = 10, yet it is not applied.
TEST_F(Ramp, TheRatesRunTheStartToTheEndOverEachRampAndTheColoursAreHeldInRange) {
  Stub(RandomNext);  // the one random orientation
  InitRampTask(task);
  EXPECT_EQ(task->lifetime, 4);
  EXPECT_EQ(task->update_routine.Load().pc, UpdateRampTask.pc);
  EXPECT_THAT(HostFloats(task->spin_rate, 3), ElementsAre(1, 0, 1));  // y has no ramp length
  EXPECT_THAT(HostFloats(task.As<RampWords>()->colour_rate), ElementsAre(80, 0, -50, 10));
  EXPECT_EQ(task->colour->w, GuestFloat(40));

  // The loop sets no tick, so the ramp must advance its own phase. The fifth call is phase 0
  // again, where red waits.
  PlantFloats(task->scale, {1, 1, 1});
  PlantFloats(task->colour, {0, 100, 200, 40});
  std::vector<float> x, red, blue;
  for (i32 frame = 0; frame < 5; ++frame) {
    RampTaskScaleAndColour(task, descriptor);
    x.push_back(HostFloat(task->scale->x));
    red.push_back(HostFloat(task->colour->x));
    blue.push_back(HostFloat(task->colour->z));
  }
  EXPECT_THAT(x, ElementsAre(2, 3, 4, 4.5, 4.75));  // halved from phase 2 on, until it wraps
  EXPECT_THAT(red, ElementsAre(0, 80, 160, 240, 240));
  EXPECT_THAT(blue, ElementsAre(150, 100, 50, 0, 0));  // held at 0
  EXPECT_EQ(task->colour->w, GuestFloat(40));
}

// The ramp reads its scale rates from spin_rate, so the descriptor's spin takes the place of the
// computed 1, 0, 1 here.
TEST_F(Ramp, WithoutTheOneOrientationTheSpinRatesAreTheScaleRates) {
  descriptor->play_flags = 0;
  PlantFloats(descriptor->spin, {0.25, 0.5, 0});
  InitRampTask(task);
  EXPECT_THAT(HostFloats(task->spin_rate, 3), ElementsAre(0.25, 0.5, 0));
}

TEST_F(Ramp, AFrameRampsThenDriftsByItsFactorAndPushes) {
  // With the ramp replaced, the velocity shows the motion alone: z is scaled to 4 × 0.5 = 2 and
  // the weighted pushes are added afterwards, while the position has moved by the old 4.
  const auto& ramps = Stub(RampTaskScaleAndColour);
  PlantFloats(FirstPushDirection, {0, 1, 0, 0});
  PlantFloats(SecondPushDirection, {1, 0, 0, 0});
  params->drift_y = 2.0f;  // the first push's weight
  params->drift_x = 3.0f;
  PlantFloats(task->velocity, {0, 0, 4, 0});
  task->speed = 0.5f;
  task->acceleration = 0.0f;
  UpdateRampTask(task);
  EXPECT_EQ(ramps.size(), 1u);
  EXPECT_THAT(HostFloats(task->position), ElementsAre(0, 0, 4, 0));
  EXPECT_THAT(HostFloats(task->velocity), ElementsAre(3, 2, 2, 0));
}

}  // namespace
}  // namespace lifted
