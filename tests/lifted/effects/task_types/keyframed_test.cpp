// The keyframed, fading and tumbling task types.
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Covers task types whose set-up stores an update routine in the record for the frames that
// follow. Tests run a set-up, look at the fields it wrote, and then call the update either through
// the record or by name. Keyframed and tumbling updates hand their work to stubbed routines, so
// the calls themselves are checked; the fading update is checked by the colours it leaves.
class TaskTypes : public GameTest {
 protected:
  TaskTypes() {
    task->slot_number = 1;
    task->descriptor = descriptor;
  }
  const Ptr<TaskRecord> task = &TaskPool[0];
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
};

TEST_F(TaskTypes, AKeyframedTaskLivesItsFrameCountAndPlaysItsKeysInItsMode) {
  const auto& plays = Stub(PlayTaskSequence);
  descriptor->cycle_length = 24;
  // Collision settings and routine addresses are planted to see the set-up clear them. The
  // addresses are never called.
  task->collision_mode = 3;
  task->collision_active = 1;
  task->hit_routine = Fn<void(Ptr<TaskRecord>, i32)>(0x123450);
  task->second_pass_routine = Fn<void(Ptr<TaskRecord>)>(0x123460);
  InitKeyframedTaskCurved(task);
  EXPECT_EQ(task->lifetime, 24);
  EXPECT_EQ(task->collision_mode, 0);
  EXPECT_EQ(task->collision_active, 0);
  EXPECT_EQ(task->hit_routine.Load().pc, 0u);
  EXPECT_EQ(task->second_pass_routine.Load().pc, 0u);
  task->update_routine.Load()(task);
  InitKeyframedTaskLinear(task);
  task->update_routine.Load()(task);
  // The two set-ups differ in the mode their update passes on: 1 for the curved one, 0 for the
  // linear one.
  EXPECT_THAT(plays, ElementsAre(FieldsAre(task, 1), FieldsAre(task, 0)));
}

TEST_F(TaskTypes, AFadingTaskChangesItsColourOrItsAlphaAndStopsAtZero) {
  InitFadingTask(task);
  EXPECT_EQ(task->update_routine.Load().pc, UpdateFadingTask.pc);
  PlantFloats(task->colour, {10, 1, 0, 5});
  PlantFloats(task->velocity, {-4, -2, -1, -8});
  task->update_routine.Load()(task);
  // The velocity serves as the change per frame. 10 - 4 = 6, the negative sums stop at 0, and
  // alpha keeps its 5.
  EXPECT_THAT(HostFloats(task->colour), ElementsAre(6, 0, 0, 5));
  EXPECT_EQ(task->colour->y.Load().bits, 0u);  // +0, not a negative sum
  // In this draw mode alpha alone changes: 5 - 8 stops at 0, and the rate of 3 later brings it up
  // to 3.
  task->draw_mode = 0x44;
  task->update_routine.Load()(task);
  EXPECT_THAT(HostFloats(task->colour), ElementsAre(6, 0, 0, 0));
  PlantFloats(task->velocity, {-4, -2, -1, 3});
  task->update_routine.Load()(task);
  EXPECT_THAT(HostFloats(task->colour), ElementsAre(6, 0, 0, 3));
}

TEST_F(TaskTypes, ATumblingTaskIsLaunchedWithFourDrawsForItsAnglesAndItsSpin) {
  const Ptr<MotionParams> params = New<MotionParams>();
  task->spawn_params = params;
  params->lifetime = 10;
  params->speed_low = 2.0f;
  params->speed_high = 2.0f;
  Stub(AnglesToDirection, [](Ptr<Vec4> d, Ptr<Vec4>) { PlantFloats(d, {0, 0.6, 0.8, 1}); });
  // Above 1 an angle is brought down by 2, below -1 it is raised by 2. The first angle, 4, needs
  // two such steps to reach 0.
  for (i32 axis = 0; axis < 3; ++axis) PlantFloats(&TumbleAngleWraps[axis], {1, 2, -1, 2});
  TumbleSpinFast = 0.5f;
  TumbleSpinSlow = 0.25f;
  PlantFloats(descriptor->spin, {4, 0, 0.5});
  task->colour->w = 80.0f;
  // The speed's limits are equal, so the first draw is taken without effect. 0xC000 / 0x8000 is
  // the 1.5 of the third angle.
  std::vector<i32> draws = {7, 0, 0x8000, 0xC000, 149};
  size_t drawn = 0;
  Stub(RandomNext, [&] { return draws.at(drawn++); });
  InitTumbleTask(task);
  EXPECT_EQ(drawn, 5u);  // the speed, then pitch, yaw, the third angle and the spin
  EXPECT_THAT(HostFloats(task->velocity), ElementsAre(0, 1.2f, 1.6f, 1));
  // The starting alpha of 80 spread over a lifetime of 10 frames.
  EXPECT_EQ(task->alpha_rate, GuestFloat(8));
  // 4 is taken down to 0; 0 stays; 0.5 × (1 − 1.5) = −0.25.
  EXPECT_THAT(HostFloats(task->rotation, 3), ElementsAre(0, 0, -0.25));
  EXPECT_THAT(HostFloats(task->spin_rate, 3), ElementsAre(0, 0, 0.25));  // 149 mod 100 < 50
  EXPECT_EQ(task->update_routine.Load().pc, UpdateTumbleTask.pc);

  // A last draw of 50 is just outside the lower half of the hundred and selects the fast spin,
  // where 49 gave the slow one.
  draws = {7, 0, 0, 0, 50};
  drawn = 0;
  InitTumbleTask(task);
  EXPECT_EQ(task->spin_rate[2], GuestFloat(0.5));
}

TEST_F(TaskTypes, ATumblingTaskMovesByItsRecordsPushesAndThenPlaysItsDescriptor) {
  const auto& moves = Stub(MoveDriftingParticle);
  const auto& plays = Stub(AnimateDriftingParticle);
  const Ptr<MotionParams> params = New<MotionParams>();
  task->spawn_params = params;
  UpdateTumbleTask(task);
  // The task's MotionParams are handed on as DriftParams, so the two layouts have to agree in what
  // the mover reads.
  EXPECT_THAT(moves, ElementsAre(FieldsAre(task, params.As<DriftParams>())));
  EXPECT_THAT(plays, ElementsAre(FieldsAre(task, descriptor)));
  EXPECT_EQ(StubCallNames(),
            (std::vector<std::string>{"MoveDriftingParticle", "AnimateDriftingParticle"}));
}

}  // namespace
}  // namespace lifted
