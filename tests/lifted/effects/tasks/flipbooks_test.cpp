// The task types that play their descriptor: the sequence player, the static task, the flipbook
// and the synced flipbook, alone and through spawning and the runner.

#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/game_mode.h"
#include "lifted/system/sound/routines.h"
#include "task_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Plays descriptors through four task types and checks model, scale, colour, light and remaining
// life. Most tests call a routine directly on a pool record; one goes through SpawnTask and
// RunTasks, where the runner does the countdown that direct calls lack. The sequence player and
// the plain flipbook advance with each call, while the synced flipbook reads BattleFrameCounter.
// Endless descriptors stay alive because the update raises lifetime again.
class Flipbooks : public TaskTest {
 protected:
  Flipbooks() {
    task->slot_number = 1;
    task->scale_factor = 1.0f;
    task->descriptor = descriptor;
    // Eleven steps give ten intervals, so step n is at time n / 10.
    descriptor->cycle_length = 11;
    descriptor->ticks_per_step = 1;
    descriptor->first_model = 20;
    descriptor->model_count = 4;
    Stub(ApplyTaskSpin);
    Stub(StopSoundSlot);
  }

  static Ptr<ModelRecord> Model(u32 number) { return Ptr<ModelRecord>(0x372900 + number * 0x180); }

  const Ptr<TaskRecord> task = &TaskPool[0];
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
};

// Scale keys at step 5 split the run into 1 to 3 in steps of 0.4, then 3 to 0 in steps of 0.6.
// Colour keys at 0 leave one stretch from start to end, with the middle colour skipped.
TEST_F(Flipbooks, TheSequenceDrivesScaleAndColourFromTheFirstStepToTheLast) {
  for (i32 i = 0; i < 3; ++i) descriptor->scale_key_times[i] = 5;
  for (i32 i = 0; i < 4; ++i) descriptor->colour_key_times[i] = 0;
  PlantFloats(descriptor->scale_start, {1, 1, 1, 9});
  PlantFloats(descriptor->scale_middle, {3, 3, 3, 9});
  PlantFloats(descriptor->scale_end, {0, 0, 0, 9});
  PlantFloats(descriptor->colour_start, {0, 0, 0, 0});
  PlantFloats(descriptor->colour_end, {100, 50, 10, 128});
  PlantFloats(task->scale, {0, 0, 0, 4});
  const auto& spins = Stub(ApplyTaskSpin);
  std::vector<float> scales;
  for (i32 frame = 0; frame < 11; ++frame) {
    PlayTaskSequence(task, 0);
    scales.push_back(HostFloat(task->scale->y));
  }
  const std::vector<float> expected = {1, 1.4f, 1.8f, 2.2f, 2.6f, 3, 2.4f, 1.8f, 1.2f, 0.6f, 0};
  EXPECT_THAT(scales, testing::Pointwise(testing::FloatNear(1e-5f), expected));
  EXPECT_EQ(task->scale->w, GuestFloat(4));
  EXPECT_THAT(HostFloats(task->colour), ElementsAre(100, 50, 10, 128));
  EXPECT_EQ(task->model, Model(23));  // held at the last of four models
  EXPECT_EQ(spins.size(), 11u);
  EXPECT_EQ(task->lifetime, 0);  // not endless

  task->sequence_tick = 2;
  // Shape 1 runs one parabola through all three keys instead of two straight lines. Steps 2 and 7
  // lie at times 0.2 and 0.7, either side of its peak, and both give 2.4; shape 0 would give 1.8
  // at each.
  PlayTaskSequence(task, 1);
  EXPECT_NEAR(HostFloat(task->scale->x), 2.4f, 1e-5);
  task->sequence_tick = 7;
  PlayTaskSequence(task, 1);
  EXPECT_NEAR(HostFloat(task->scale->x), 2.4f, 1e-5);
}

// A direct call adds one to lifetime, 5 to 6, to offset the runner's countdown; a dying task gets
// nothing back, so it can run out.
TEST_F(Flipbooks, AnEndlessSequenceHoldsItsLifeUntilItIsDying) {
  descriptor->play_flags = TaskDescriptor::kEndless;
  task->lifetime = 5;
  PlayTaskSequence(task, 0);
  EXPECT_EQ(task->lifetime, 6);
  task->flags = TaskRecord::kDying;
  PlayTaskSequence(task, 0);
  EXPECT_EQ(task->lifetime, 6);
}

// A static task starts with at least 2, also without a descriptor, whereas a flipbook takes
// cycle_length as it is, 0 included. The flipbook init is only tried with a descriptor.
TEST_F(Flipbooks, StaticAndFlipbookTasksStartWithTheirCycleAsLife) {
  struct Case {
    bool descriptor;
    u16 cycle, static_life, flipbook_life;
  };
  for (const Case c : {Case{false, 0, 2, 0}, Case{true, 0, 2, 0}, Case{true, 1, 2, 1},
                       Case{true, 300, 300, 300}}) {
    descriptor->cycle_length = c.cycle;
    task->descriptor = c.descriptor ? descriptor : Ptr<TaskDescriptor>(nullptr);
    EXPECT_EQ(InitStaticTask(task), UpdateStaticTask.pc);
    EXPECT_EQ(task->lifetime, c.static_life) << c.cycle;
    EXPECT_EQ(task->update_routine.Load().pc, UpdateStaticTask.pc);
    if (!c.descriptor) continue;
    EXPECT_EQ(InitFlipbookTask(task), UpdateFlipbookTask.pc);
    EXPECT_EQ(task->lifetime, c.flipbook_life) << c.cycle;
    EXPECT_EQ(task->update_routine.Load().pc, UpdateFlipbookTask.pc);
  }
}

TEST_F(Flipbooks, AStaticTaskOfCycleNGetsNUpdatesThroughSpawnAndRunner) {
  const Ptr<TaskDescriptor> table = New<TaskDescriptor>(4);
  TaskDescriptors = table;
  table[2]->kind_bytes = 5 << 8;  // type 5
  table[2]->cycle_length = 3;
  taskTypeTable[5]->init_routine = Fn<i32(Ptr<TaskRecord>, Ptr<TaskRecord>)>(InitStaticTask.pc);
  task->slot_number = 0;
  const Ptr<TaskRecord> spawned = SpawnTask(2, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  ASSERT_EQ(spawned, task);
  std::vector<u16> seen;
  for (i32 frame = 0; frame < 5; ++frame) {
    RunTasks();
    // A freed slot is left out, so the list holds one entry for each update the task got.
    if (task->slot_number != 0) seen.push_back(task->lifetime);
  }
  EXPECT_THAT(seen, ElementsAre(3, 2, 1));
  EXPECT_EQ(task->free_cooldown, 1);

  // Endless: held at 2 after every update.
  table[2]->play_flags = TaskDescriptor::kEndless;
  const Ptr<TaskRecord> endless = SpawnTask(2, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (i32 frame = 0; frame < 6; ++frame) RunTasks();
  EXPECT_NE(endless->slot_number, 0);
  EXPECT_EQ(endless->lifetime, 2);
}

TEST_F(Flipbooks, AFlipbookStepsItsModelsScalesAndLightsItsFirstPlainFrame) {
  const auto& lights = Stub(StartTaskAreaEffect);
  PlantFloats(descriptor->scale_start, {1, 2, 3, 9});
  descriptor->light_strength = 2.0f;
  descriptor->play_flags = TaskDescriptor::kLoopsModels;
  task->spawn_flags = TaskRecord::kFirstFrame | TaskRecord::kPlainSpawn;
  std::vector<u32> models;
  for (i32 frame = 0; frame < 5; ++frame) {
    UpdateFlipbookTask(task);
    // Drops the first-frame flag by hand; while it is set on a plain spawn, an update starts the
    // light.
    task->spawn_flags = TaskRecord::kPlainSpawn;
    models.push_back(task->model.Load().address);
  }
  EXPECT_THAT(models, ElementsAre(Model(20).address, Model(21).address, Model(22).address,
                                  Model(23).address, Model(20).address));
  EXPECT_THAT(lights, ElementsAre(FieldsAre(task, Ptr<F32>(&descriptor->colour_middle[0]), 11,
                                            GuestFloat(2))));
  EXPECT_THAT(HostFloats(task->scale), ElementsAre(0, 0, 0, 0));  // factor 1: untouched
  task->scale_factor = 2.0f;
  task->spawn_flags = TaskRecord::kFirstFrame | TaskRecord::kFullSpawn;
  UpdateFlipbookTask(task);
  EXPECT_THAT(HostFloats(task->scale), ElementsAre(2, 4, 6, 9));
  EXPECT_EQ(lights.size(), 1u);
  EXPECT_EQ(task->lifetime, 0);
  descriptor->play_flags = TaskDescriptor::kEndless;
  UpdateFlipbookTask(task);
  // From 0 straight to 2, so the flipbook does more than add one as the sequence player does.
  EXPECT_EQ(task->lifetime, 2);
}

// The counter alone picks the model, frame % 4 from model 20, so two tasks agree whatever their
// age, and the wrap from 0xFFFFFFFF to 0 does not break the order.
TEST_F(Flipbooks, SyncedFlipbooksShowTheBattleFramesModel) {
  const auto& lights = Stub(StartTaskAreaEffect);
  InitSyncedFlipbookTask(task);
  EXPECT_EQ(task->lifetime, 11);
  EXPECT_EQ(task->update_routine.Load().pc, UpdateSyncedFlipbookTask.pc);
  const Ptr<TaskRecord> later = &TaskPool[1];
  later->descriptor = descriptor;
  descriptor->light_strength = 1.0f;
  task->spawn_flags = TaskRecord::kFirstFrame | TaskRecord::kPlainSpawn;
  std::vector<u32> first, second;
  for (u32 frame : {0xFFFFFFFEu, 0xFFFFFFFFu, 0u, 1u}) {
    BattleFrameCounter = frame;
    UpdateSyncedFlipbookTask(task);
    UpdateSyncedFlipbookTask(later);
    task->spawn_flags = 0;
    first.push_back(task->model.Load().address);
    second.push_back(later->model.Load().address);
  }
  // 0xFFFFFFFE is 2 past a multiple of 4, as an unsigned number.
  EXPECT_THAT(first, ElementsAre(Model(22).address, Model(23).address, Model(20).address,
                                 Model(21).address));
  EXPECT_EQ(first, second);
  EXPECT_THAT(lights, ElementsAre(FieldsAre(task, Ptr<F32>(&descriptor->colour_start[0]), 11,
                                            GuestFloat(1))));
  // No models: the first one is shown rather than dividing by zero.
  descriptor->model_count = 0;
  descriptor->play_flags = TaskDescriptor::kEndless;
  UpdateSyncedFlipbookTask(task);
  EXPECT_EQ(task->model, Model(20));
  EXPECT_EQ(task->lifetime, 2);
}

}  // namespace
}  // namespace lifted
