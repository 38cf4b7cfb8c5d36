// The tween effect's steps of scale and colour.

#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "task_test.h"

namespace lifted {
namespace {

// The keys are chosen so that each component takes a different way: a key inside the cycle, at
// zero, at its end or beyond it.
class Tween : public TaskTest {
 protected:
  Tween() {
    task->slot_number = 1;
    task->descriptor = descriptor;
    // Set so that the clearing done by the init can be seen.
    task->collision_mode = 3;
    task->collision_active = 1;
    descriptor->cycle_length = 10;
    descriptor->ticks_per_step = 1;
    // x changes by 5 - 1 over 4 frames, so 1 a frame; y has no frames and gets a step of 0; z
    // changes by 20 over 20 frames, longer than the cycle of 10.
    const u16 scale_frames[] = {4, 0, 20};
    for (i32 i = 0; i < 3; ++i) descriptor->scale_key_times[i] = scale_frames[i];
    const u16 delays[] = {0, 5, 10, 2};
    for (i32 i = 0; i < 4; ++i) descriptor->colour_key_times[i] = delays[i];
    PlantFloats(descriptor->scale_start, {1, 1, 1, 1});
    PlantFloats(descriptor->scale_end, {5, 9, 21, 3});
    PlantFloats(descriptor->colour_start, {0, 100, 50, 80});
    PlantFloats(descriptor->colour_end, {300, 0, 60, 0});
    // The damping factors, which halve a scale step each frame once its key time has come.
    PlantFloats(Ptr<void>(0x4D8078), {0.5, 0.5, 0.5});
    Stub(RandomizeTaskMotion);
    Stub(StepTaskMotion);
  }

  const Ptr<TaskRecord> task = &TaskPool[0];
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
};

TEST_F(Tween, TheInitSpreadsEachChangeOverItsFrames) {
  const auto& spins = Stub(RandomizeTaskMotion);
  PlantFloats(task->colour, {7, 7, 7, 7});
  InitTweenEffect(task);
  EXPECT_EQ(task->lifetime, 10);
  EXPECT_EQ(task->update_routine.Load().pc, UpdateTweenEffect.pc);
  EXPECT_EQ(task->collision_mode, 0);
  EXPECT_EQ(task->collision_active, 0);
  EXPECT_THAT(HostFloats(task->velocity), ElementsAre(1, 0, 1, 3));  // per frame; w kept
  // Divisors: 10, 10 - 5, 10 (a delay at the lifetime), 10 - 2.
  EXPECT_THAT(HostFloats(&task->target_point), ElementsAre(30, -20, 1, -10));
  // Only alpha takes its start value here; red, green and blue keep what they held.
  EXPECT_THAT(HostFloats(task->colour), ElementsAre(7, 7, 7, 80));
  EXPECT_EQ(spins.size(), 1u);
}

TEST_F(Tween, EachFrameStepsDampsAndClampsAfterItsDelay) {
  InitTweenEffect(task);
  // Planted after the init, so that the steps start from known values whatever the init wrote.
  PlantFloats(task->scale, {1, 1, 1, 6});
  PlantFloats(task->colour, {0, 100, 50, 80});
  std::vector<float> x_scales, reds, greens, alphas;
  for (i32 frame = 0; frame < 10; ++frame) {
    UpdateTweenEffect(task);
    x_scales.push_back(HostFloat(task->scale->x));
    reds.push_back(HostFloat(task->colour->x));
    greens.push_back(HostFloat(task->colour->y));
    alphas.push_back(HostFloat(task->colour->w));
  }
  // x: four full steps, then halved each frame from phase 4 on.
  EXPECT_THAT(x_scales, ElementsAre(2, 3, 4, 5, 6, 6.5, 6.75, 6.875, 6.9375, 6.96875));
  // 240 + 30 passes the top of the range and is held at 255.
  EXPECT_THAT(reds, ElementsAre(30, 60, 90, 120, 150, 180, 210, 240, 255, 255));
  // With a delay of 5 the first five frames leave green at 100; then 20 goes each frame until it
  // reaches 0.
  EXPECT_THAT(greens, ElementsAre(100, 100, 100, 100, 100, 80, 60, 40, 20, 0));
  EXPECT_THAT(alphas, ElementsAre(80, 80, 70, 60, 50, 40, 30, 20, 10, 0));
  EXPECT_EQ(task->scale->y, GuestFloat(1));
  // The fourth velocity component is 3, yet it is never added to the scale.
  EXPECT_EQ(task->scale->w, GuestFloat(6));
  EXPECT_EQ(task->colour->z, GuestFloat(50));  // its delay is never reached
}

}  // namespace
}  // namespace lifted
