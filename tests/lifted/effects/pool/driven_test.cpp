// The driven pair: two tasks on the effect's matrix that a mode word fades, sizes and spins.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/task.h"
#include "lifted/render/host_matrices.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using namespace host;
using testing::IsEmpty;

// Checks the driven pair from spawn to removal, then its drive routines one level at a time. The
// fixture registers the pair's init routine as effect type 4, so a spawn by id and UpdateEffects
// reach it through the effect tables, while SpawnTask and AttachTaskObject are stubbed and logged.
// The effect's type_word is the mode: an update hands it to DriveAttachedTask for both slots,
// which passes it on to SpinTaskByMode and DriveTaskScaleAndAlpha. The Drive fixture calls those
// three directly on one hand-made task with planted rates and sizes.
class DrivenPair : public GameTest {
 protected:
  DrivenPair() {
    Stub(SpawnTask, [this](i32 kind, i32 a1, i32 a2, i32 a3, i32 t0, i32 t1, i32 t2, i32 t3,
                           i32 ninth, i32 tenth) {
      EXPECT_THAT(std::vector<i32>({a1, a2, a3, t0, t1, t2, t3, ninth, tenth}), testing::Each(0));
      // The kind is logged before the null return, so a refused kind 0 still uses up an index:
      // kinds 0 and 5 give null and tasks + 1.
      kinds.push_back(kind);
      if (kind == 0) return Ptr<TaskRecord>(nullptr);
      const Ptr<TaskRecord> task = tasks + i32(kinds.size() - 1);
      task->slot_number = 1;
      task->descriptor = descriptor;
      // A nonzero starting alpha lets a test tell whether the spawn cleared it or left it alone.
      task->colour->w = 64.0f;
      return task;
    });
    PlantFloats(IdentityMatrix, Flat(Identity()));
    for (u32 wrap : {0x4D8668u, 0x4D8710u}) PlantFloats(Ptr<F32>(wrap), {kPi, 2 * kPi});
    DefinitionRecords = definitions;
    // Definition 1 below has type 4, so spawning id 1 looks up this entry and runs
    // InitDrivenPairEffect.
    EffectTypeTable[4] = Fn<void(Ptr<EffectRecord>)>(InitDrivenPairEffect.pc);
    definitions[1]->type = 4;
    // Kind 0 makes the stub return null, so the first slot of the pair stays empty while the
    // second holds a task.
    definitions[1]->task_kind = 0;
    definitions[1]->second_task_kind = 5;
    PlantFloats(node, Flat(Identity()));
  }
  Ptr<EffectRecord> SpawnOnNode(Ptr<void> on) {
    return SpawnEffectSimple(1, 0, 0, nullptr, on, nullptr, nullptr).As<EffectRecord>();
  }

  const Ptr<EffectDefinition> definitions = New<EffectDefinition>(2);
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
  const Ptr<TaskRecord> tasks = New<TaskRecord>(2);
  const Ptr<Matrix4> node = New<Matrix4>(2);
  const Calls<Ptr<TaskRecord>, Ptr<Matrix4>>& attached = Stub(AttachTaskObject);
  std::vector<i32> kinds;
};

// The init leaves a lifetime of 1 and no update routine, so a single UpdateEffects releases the
// record, seen as tag 0.
TEST_F(DrivenPair, WithoutANodeItEndsAtOnceWithoutTasks) {
  const Ptr<EffectRecord> e =
      SpawnEffect(1, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0).As<EffectRecord>();
  EXPECT_EQ(e->lifetime, 1);
  EXPECT_FALSE(e->first_routine.Load());
  EXPECT_THAT(kinds, IsEmpty());
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);
  EXPECT_EQ(SpawnOnNode(nullptr)->lifetime, 0);
}

// A pass refreshes the lifetime to 2 while no end is requested, which is what keeps the effect in
// the pool. After the request nothing is driven any more, and the record is gone by the second
// update.
TEST_F(DrivenPair, ItDrivesItsTasksByTheModeUntilAnEndIsRequested) {
  const auto& drives = Stub(DriveAttachedTask);
  const Ptr<EffectRecord> e = SpawnOnNode(node);
  EXPECT_THAT(kinds, ElementsAre(0, 5));
  EXPECT_EQ(e->task_pair[0], nullptr);
  EXPECT_EQ(e->task_pair[1], tasks + 1);
  EXPECT_THAT(attached, ElementsAre(FieldsAre(tasks + 1, Ptr<Matrix4>(&e->matrix))));
  EXPECT_EQ(HostFloat(tasks[1]->colour->w), 0);  // starts invisible
  EXPECT_EQ(e->lifetime, 2);

  e->type_word = -1;
  UpdateEffects();
  e->type_word = 4;
  UpdateEffects();
  // The empty slot is passed on as null too, in slot order, so DriveAttachedTask has to accept a
  // null task.
  EXPECT_THAT(drives, ElementsAre(FieldsAre(nullptr, -1), FieldsAre(tasks + 1, -1),
                                  FieldsAre(nullptr, 4), FieldsAre(tasks + 1, 4)));
  EXPECT_EQ(e->lifetime, 2);
  InitEffectStateOnce(e);
  UpdateEffects();
  EXPECT_EQ(drives.size(), 4u);
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);

  // A task without a matrix to go on keeps its kind's alpha.
  EXPECT_EQ(SpawnDrivenTask(5, nullptr), tasks + 2);
  EXPECT_EQ(HostFloat(tasks[2]->colour->w), 64);
  EXPECT_EQ(attached.size(), 1u);
}

class Drive : public GameTest {
 protected:
  Drive() {
    // at() throws once the planted draws run out, so a routine that draws more often than a test
    // expects fails instead of reading past the vector.
    Stub(RandomNext, [this] { return draws.at(drawn++); });
    task->slot_number = 1;
    task->descriptor = descriptor;
    task->lifetime = 40;
    PlantFloats(&descriptor->grow_rate, {0.5, 0.25, 0.5, -0.25});  // the four rates
    PlantFloats(&descriptor->scale_start, {2, 4, 8, 1});           // the grown size
    PlantFloats(&descriptor->scale_middle, {1, 2, 4, 1});          // the other limit
    PlantFloats(&descriptor->scale_end, {0, 0, 0, 1});             // the off size
    // 0.125 is the margin below the full size at which a task counts as grown; 2048 matches the
    // range of the 11 bits taken from a draw.
    PlantFloats(Ptr<F32>(0x4D8748), {0.125, 2048});
  }
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
  const Ptr<TaskRecord> task = New<TaskRecord>();
  std::vector<i32> draws;
  size_t drawn = 0;
};

// Null, slot number 0 and a null descriptor are three separate early exits, and none of them
// touches the lifetime. A driven task has its lifetime set to 3, whatever it was, so it must be
// driven again before that runs out.
TEST_F(Drive, OnlyALivingTaskWithAKindIsDrivenAndKept) {
  const auto& spins = Stub(SpinTaskByMode);
  const auto& sizes = Stub(DriveTaskScaleAndAlpha);
  DriveAttachedTask(nullptr, 1);
  task->slot_number = 0;
  DriveAttachedTask(task, 1);
  task->slot_number = 1;
  task->descriptor = nullptr;
  DriveAttachedTask(task, 1);
  EXPECT_EQ(task->lifetime, 40);
  EXPECT_THAT(StubCallNames(), IsEmpty());
  task->descriptor = descriptor;
  DriveAttachedTask(task, -3);
  EXPECT_THAT(spins, ElementsAre(FieldsAre(task, descriptor, -3)));
  EXPECT_THAT(sizes, ElementsAre(FieldsAre(task, descriptor, -3)));
  EXPECT_EQ(task->lifetime, 3);
}

// Both values move a quarter of the way to their off values: alpha 50 - 50 * 0.25 = 37.5 and size
// 4 - 4 * 0.25 = 3. The w of the scale stays 1.
TEST_F(Drive, OffTheTaskFadesAndShrinks) {
  PlantFloats(&task->colour, {0, 0, 0, 50});
  PlantFloats(&task->scale, {4, 4, 4, 1});
  DriveTaskScaleAndAlpha(task, descriptor, 0);
  EXPECT_EQ(HostFloat(task->colour->w), 37.5);  // the rate -0.25 counts as 0.25
  EXPECT_THAT(HostFloats(&task->scale), ElementsAre(3, 3, 3, 1));
  EXPECT_EQ(drawn, 0u);
}

TEST_F(Drive, OnTheTaskGrowsToItsSizeThenJittersBetweenTheLimits) {
  // No alpha yet: the size starts again from nothing.
  PlantFloats(&task->colour, {0, 0, 0, -0.0});
  // These nines must leave no trace. Starting from 0, half the way to 2, 4 and 8 gives 1, 2 and 4;
  // starting from 9 it would not.
  PlantFloats(&task->scale, {9, 9, 9, 9});
  DriveTaskScaleAndAlpha(task, descriptor, 1);
  EXPECT_THAT(HostFloats(&task->scale), ElementsAre(1, 2, 4, 1));
  EXPECT_EQ(HostFloat(task->colour->w), 64);
  EXPECT_EQ(task->drive_grown, 0u);

  // Within the margin in x only: not yet grown. Within it (or beyond the size) in all three: grown,
  // though this frame still moves toward the size.
  PlantFloats(&task->scale, {1.9375, 3.75, 8, 1});
  DriveTaskScaleAndAlpha(task, descriptor, 1);
  EXPECT_EQ(task->drive_grown, 0u);
  // With the margin of 0.125 the thresholds are 1.875, 3.875 and 7.875. So 3.875 just passes where
  // 3.75 above did not, and 11, beyond the size, passes as well.
  PlantFloats(&task->scale, {1.9375, 3.875, 11, 1});
  DriveTaskScaleAndAlpha(task, descriptor, 1);
  EXPECT_EQ(task->drive_grown, 1u);
  EXPECT_THAT(HostFloats(&task->scale), ElementsAre(1.96875, 3.9375, 9.5, 1));
  EXPECT_EQ(drawn, 0u);

  // Grown: a target between the limits for each of x, y and z, from the low 11 bits of a draw.
  PlantFloats(&task->scale, {1, 1, 1, 1});
  // The low 11 bits are 0x400, 0 and 0x7FF, or 0.5, 0 and 2047/2048 of the way from scale_middle
  // to scale_start. The size then goes half the way from 1 to each target, so x becomes 1.25.
  draws = {0x7FFFF400, 0x800, 0x7FF};
  DriveTaskScaleAndAlpha(task, descriptor, -1);
  EXPECT_EQ(drawn, 3u);
  // Targets 1.5, 2 and 4 + 4 * 2047 / 2048.
  EXPECT_THAT(HostFloats(&task->scale, 3),
              ElementsAre(1.25, 1.5, (1 + 4 + 4 * 2047.0f / 2048) / 2));
}

// The sign of the mode picks direction and bounds, not its size: 1 and 7 act alike. A positive
// mode subtracts the speed of -0.5, so 2.5 becomes 3.0, which still lies within the bound, while
// 2.75 becomes 3.25 and wraps to -2.75. From 14.75 the period comes off three times: 15.25, 9.25,
// 3.25, -2.75. Mode 0 leaves even an angle outside the bounds as it is.
TEST_F(Drive, TheSpinTurnsBackForAPositiveModeAndIsBroughtIntoItsBounds) {
  // Turning back: bounds 3 and -3 with a period of 6; turning forward: bounds 1 and -1, period 2.
  PlantFloats(Ptr<F32>(0x4D8750), {3, 6, -3, 6, 1, 2, -1, 2});
  descriptor->spin_speed = -0.5f;
  struct Case {
    i32 mode;
    float from, to;
  };
  const std::vector<Case> cases = {
      {1, 2.5, 3.0},  {7, 2.5, 3.0},      {1, 2.75, -2.75},  {1, 14.75, 3.25 - 6},
      {-1, 0.5, 0.0}, {-1, -0.25, -0.75}, {-1, -0.75, 0.75}, {0, 5, 5},
  };
  for (const Case& c : cases) {
    task->rotation->z = GuestFloat(c.from);
    SpinTaskByMode(task, descriptor, c.mode);
    EXPECT_EQ(HostFloat(task->rotation->z), c.to) << c.mode << " " << c.from;
  }
}

}  // namespace
}  // namespace lifted
