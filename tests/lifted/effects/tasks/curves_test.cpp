// The carrier and the key-curve task types.

#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/system/sound/routines.h"
#include "task_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Checks two ways a task follows its descriptor: a carrier that takes a spawned child along, and
// updates that blend scale and colour between start and end keys. The carrier tests go from
// SpawnTask through the type table to the init routine and then RunTasks, so the descriptor table
// and the init entries must be in place before a spawn. The curve tests call an update directly on
// a pool record, where each call moves one step on and the motion helpers are stubbed.
class Carrier : public TaskTest {
 protected:
  Carrier() {
    TaskDescriptors = table;
    // The task type sits in the second byte, so 9 << 8 selects taskTypeTable[9], filled in below;
    // the child's 5 works the same way.
    carrier->kind_bytes = 9 << 8;
    carrier->cycle_length = 3;
    carrier->child_kind = 2;
    PlantFloats(carrier->spin, {1, 0, 0});
    child->kind_bytes = 5 << 8;
    child->cycle_length = 1;
    taskTypeTable[9]->init_routine = Fn<i32(Ptr<TaskRecord>, Ptr<TaskRecord>)>(InitCarrierTask.pc);
    taskTypeTable[5]->init_routine = Fn<i32(Ptr<TaskRecord>, Ptr<TaskRecord>)>(InitStaticTask.pc);
    // x: above 3 take 6 off; y and z never wrap.
    PlantFloats(Ptr<void>(0x4D7EF8), {3, 6, -3, 6, 100, 1, -100, 1, 100, 1, -100, 1});
    Stub(StopSoundSlot);
  }

  const Ptr<TaskDescriptor> table = New<TaskDescriptor>(4);
  const Ptr<TaskDescriptor> carrier = table + 1, child = table + 2;
};

// Spawned with a life of 4, the carrier is counted down before each update, so a cycle of 3 gives
// updates at 3, 2 and 1. The fourth run frees the slot.
TEST_F(Carrier, TheChildIsCarriedAndKilledInTheCarriersLastFrame) {
  const Ptr<Vec4> position = NewVector(1, 2, 3);
  const Ptr<Vec4> rotation = NewVector(2.5, 0, 0, 0);
  const Ptr<TaskRecord> task =
      SpawnTask(1, 0, 0, position.address, rotation.address, 0, 0, 0, 0, 0);
  ASSERT_EQ(task, &TaskPool[0]);
  const Ptr<TaskRecord> spawned = task->linked_task;
  ASSERT_EQ(spawned, &TaskPool[1]);  // spawned during the carrier's init
  EXPECT_THAT(HostFloats(spawned->position), ElementsAre(1, 2, 3, 1));
  EXPECT_EQ(task->lifetime, 4);
  task->scale_factor = 3.0f;
  task->trail_previous = Ptr<TaskRecord>(0x77);

  RunTasks();                                      // the carrier's update sees 3
  EXPECT_EQ(task->rotation->x, GuestFloat(-2.5));  // 3.5 wrapped
  task->position->x = 50.0f;
  RunTasks();  // sees 2
  EXPECT_THAT(HostFloats(spawned->position), ElementsAre(50, 2, 3, 1));
  EXPECT_EQ(spawned->scale_factor, GuestFloat(3));
  EXPECT_EQ(spawned->lifetime, 2);  // set to 3, then counted down in its own slot
  EXPECT_EQ(spawned->flags, 0);
  RunTasks();  // sees 1: the last frame
  EXPECT_EQ(spawned->flags, TaskRecord::kDying);
  EXPECT_EQ(task->linked_task, Ptr<TaskRecord>(nullptr));
  EXPECT_EQ(task->trail_previous, Ptr<TaskRecord>(nullptr));
  RunTasks();
  EXPECT_EQ(task->slot_number, 0);
}

// A life of 2 is counted down to 1, so each update is a last frame: the child is let go, yet the
// endless flag keeps the carrier itself alive.
TEST_F(Carrier, AnEndlessCarrierOfOneFrameDropsItsChildAndLivesOn) {
  carrier->cycle_length = 1;
  carrier->play_flags = TaskDescriptor::kEndless;
  const Ptr<TaskRecord> task = SpawnTask(1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  const Ptr<TaskRecord> spawned = task->linked_task;
  for (i32 frame = 0; frame < 4; ++frame) RunTasks();
  EXPECT_EQ(task->lifetime, 2);  // each update sees 1 and adds it back
  EXPECT_NE(task->slot_number, 0);
  EXPECT_EQ(spawned->slot_number, 0);
}

TEST_F(Carrier, NoChildKindOrAFullPoolLeavesNoChild) {
  carrier->child_kind = 0;
  const Ptr<TaskRecord> task = SpawnTask(1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(task->linked_task, Ptr<TaskRecord>(nullptr));
  EXPECT_EQ(TaskPool[1]->slot_number, 0);
  // The update has to accept a null linked_task and still turn the carrier: 0 + 1 = 1.
  RunTasks();
  EXPECT_EQ(task->rotation->x, GuestFloat(1));
}

// Five steps put the time at step / 4, so updates see 0, 0.25, 0.5, 0.75 and 1. Start keys of zero
// make a result simply the end key times the (eased) time.
class Curves : public TaskTest {
 protected:
  Curves() {
    task->descriptor = descriptor;
    task->scale_factor = 1.0f;
    descriptor->cycle_length = 5;
    descriptor->ticks_per_step = 1;
    descriptor->first_model = 30;
    descriptor->model_count = 5;
    PlantFloats(descriptor->scale_start, {0, 0, 0, 7});
    PlantFloats(descriptor->scale_end, {4, 8, 12, 7});
    PlantFloats(descriptor->colour_start, {0, 0, 0, 0});
    PlantFloats(descriptor->colour_end, {40, 80, 120, 160});
    PlantFloats(task->colour, {1, 2, 3, 4});
    // The keys carry 7 in w and the record 9, so a w of 9 afterwards proves that the curve writes
    // only x, y and z.
    PlantFloats(task->scale, {0, 0, 0, 9});
    Stub(RandomizeTaskMotion);
    Stub(StepTaskMotion);
  }

  // Runs `updates` updates and gives the scale x and colour after each.
  std::vector<std::vector<float>> Run(Fn<void(Ptr<TaskRecord>)> update, i32 updates) {
    std::vector<std::vector<float>> seen;
    for (i32 i = 0; i < updates; ++i) {
      update(task);
      std::vector<float> row = {HostFloat(task->scale->x)};
      for (const float c : HostFloats(task->colour)) row.push_back(c);
      seen.push_back(row);
    }
    return seen;
  }

  const Ptr<TaskRecord> task = &TaskPool[0];
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
};

TEST_F(Curves, TheInitsInstallTheirUpdateAndRandomizeTheMotion) {
  const auto& randoms = Stub(RandomizeTaskMotion);
  const std::pair<Fn<void(Ptr<TaskRecord>)>, u32> types[] = {
      {InitCurveTask, UpdateCurveTask.pc},
      {InitSequencedCurveTask, UpdateSequencedCurveTask.pc},
      {InitEasedSequenceTask, UpdateEasedSequenceTask.pc},
      {InitAlphaCurveTask, UpdateAlphaCurveTask.pc}};
  for (const auto& [init, update] : types) {
    task->lifetime = 0;
    init(task);
    EXPECT_EQ(task->update_routine.Load().pc, update);
    EXPECT_EQ(task->lifetime, 5);
  }
  EXPECT_EQ(randoms.size(), 4u);
}

TEST_F(Curves, ACurveRunsFromItsStartKeysToItsEndKeysOverTheCycle) {
  const auto& spins = Stub(StepTaskMotion);
  const auto seen = Run(UpdateCurveTask, 5);
  EXPECT_THAT(seen[0], ElementsAre(0, 0, 0, 0, 0));
  EXPECT_THAT(seen[2], ElementsAre(2, 20, 40, 60, 80));
  EXPECT_THAT(seen[4], ElementsAre(4, 40, 80, 120, 160));
  EXPECT_EQ(spins.size(), 5u);
  EXPECT_EQ(task->model, Ptr<ModelRecord>(nullptr));  // keeps its spawn model
  EXPECT_EQ(task->scale->w, GuestFloat(9));
}

// Scale still moves to 2 at t = 0.5 and alpha to 160 * 0.5 = 80, while red, green and blue keep
// the planted 1, 2, 3.
TEST_F(Curves, TheAlphaCurveMovesOnlyTheAlpha) {
  const auto seen = Run(UpdateAlphaCurveTask, 3);
  EXPECT_THAT(seen[2], ElementsAre(2, 1, 2, 3, 80));
}

TEST_F(Curves, SequencedTypesStepModelsAndScaleByTheFactor) {
  task->scale_factor = 2.0f;
  Run(UpdateSequencedCurveTask, 2);
  // The second update is at step 1, hence model 30 + 1; scale is a quarter of (4, 8, 12), doubled.
  EXPECT_EQ(task->model, Ptr<ModelRecord>(0x372900 + 31 * 0x180));
  EXPECT_THAT(HostFloats(task->scale), ElementsAre(2, 4, 6, 9));
}

TEST_F(Curves, TheEasedSequenceEasesAndCanLeaveTheTintAlone) {
  const auto first = Run(UpdateEasedSequenceTask, 3);  // t = 0.5; keys at 0: eased in
  // Eased time is 0.5 squared, 0.25, so 4 becomes 1 and 40 becomes 10.
  EXPECT_THAT(first[2], ElementsAre(1, 10, 20, 30, 40));
  EXPECT_EQ(task->model, Ptr<ModelRecord>(0x372900 + 32 * 0x180));
  PlantFloats(task->colour, {1, 2, 3, 4});
  // A given colour protects the tint only: alpha still becomes 160 * 0.75 * 0.75 = 90.
  task->flags = TaskRecord::kColourGiven;
  const auto second = Run(UpdateEasedSequenceTask, 1);  // t = 0.75
  EXPECT_THAT(second[0], ElementsAre(2.25, 1, 2, 3, 90));
}

TEST_F(Curves, TheLightStartsOnAPlainFirstFrameAndEndlessCurvesHoldTheirLife) {
  const auto& lights = Stub(StartTaskAreaEffect);
  descriptor->light_strength = 3.0f;
  task->spawn_flags = TaskRecord::kFirstFrame | TaskRecord::kPlainSpawn;
  task->lifetime = 4;
  UpdateCurveTask(task);
  task->spawn_flags = TaskRecord::kFirstFrame | TaskRecord::kFullSpawn;
  UpdateSequencedCurveTask(task);
  EXPECT_THAT(lights, ElementsAre(FieldsAre(task, Ptr<F32>(&descriptor->colour_start[0]), 5,
                                            GuestFloat(3))));
  EXPECT_EQ(task->lifetime, 4);
  descriptor->play_flags = TaskDescriptor::kEndless;
  UpdateCurveTask(task);
  UpdateSequencedCurveTask(task);
  UpdateEasedSequenceTask(task);
  UpdateAlphaCurveTask(task);
  // Four endless updates add one each: 4 + 4 = 8. The runner's countdown, absent here, would
  // cancel it.
  EXPECT_EQ(task->lifetime, 8);
}

// With one step there is no interval to divide by, so the time becomes the largest float. Equal
// scale keys hide it, since 0 times a finite number stays 0; the colour keys differ and overflow
// to the clamp.
TEST_F(Curves, ACycleOfOneStepUsesTheLargestTime) {
  descriptor->cycle_length = 1;
  PlantFloats(descriptor->scale_end, {0, 0, 0, 7});  // start equals end
  Run(UpdateCurveTask, 2);
  EXPECT_EQ(task->scale->x, GuestFloat(0));
  EXPECT_EQ(task->colour->y, F32::FromBits(0x7F7FFFFF));  // 0 + huge * 80, clamped
}

}  // namespace
}  // namespace lifted
