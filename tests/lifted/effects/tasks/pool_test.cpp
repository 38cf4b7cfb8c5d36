// The task pool: the ring search for free slots, a new task's defaults, kill requests and the
// small setters.

#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/task.h"
#include "lifted/render/tasks/routines.h"
#include "task_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

using TaskPoolTest = TaskTest;

// Exercises the task pool's allocator and the small routines that mark tasks, called directly on
// records in TaskPool. A slot counts as in use while its slot_number, the index plus one, is not
// zero, and a freed slot stays unavailable until its free_cooldown has run out. The allocation
// cursor holds the index where the next search starts and wraps after 511. A task marked for its
// end refuses a second kill and a new collision mode.
TEST_F(TaskPoolTest, InitClearsThePoolAndTheCounters) {
  activeTaskCount = 7;
  taskAllocCursor = 9;
  const auto& clears = Stub(ClearWords);
  InitTasks();
  // 0xC000 words are 0x30000 bytes, which is 512 slots of 0x180 bytes.
  EXPECT_THAT(clears, ElementsAre(FieldsAre(Ptr<void>(0x342900), 0xC000u)));
  EXPECT_EQ(activeTaskCount, 0);
  EXPECT_EQ(taskAllocCursor, 0);
}

TEST_F(TaskPoolTest, ANewTaskIsClearedAndGetsTheDefaults) {
  BattleFrameCounter = 0x12345;
  taskAllocCursor = 3;
  TaskPool[3]->lifetime = 9;  // left over from the slot's last task
  TaskPool[3]->sound_slot = 4;
  const Ptr<TaskRecord> task = AllocTask();
  ASSERT_EQ(task, &TaskPool[3]);
  EXPECT_EQ(task->slot_number, 4);
  EXPECT_EQ(task->lifetime, 0);
  EXPECT_EQ(task->sound_slot, 80);
  EXPECT_EQ(task->draw_routine.Load().pc, DrawTaskModel.pc);
  // The spawn frame keeps the low 16 bits of the counter 0x12345.
  EXPECT_EQ(task->spawn_frame, 0x2345);
  EXPECT_EQ(task->scale_factor, GuestFloat(1.0));
  EXPECT_EQ(taskAllocCursor, 4);
}

TEST_F(TaskPoolTest, TheSearchWrapsAndPassesOverSlotsInUseOrCoolingDown) {
  FillPool();
  TaskPool[2]->slot_number = 0;
  TaskPool[2]->free_cooldown = 1;
  TaskPool[5]->slot_number = 0;
  taskAllocCursor = 511;
  // Slot 511 is in use, so the search wraps to 0, passes slot 2 for its cooldown and stops at 5.
  EXPECT_EQ(AllocTask(), &TaskPool[5]);
  EXPECT_EQ(TaskPool[5]->slot_number, 6);

  TaskPool[511]->slot_number = 0;
  taskAllocCursor = 100;
  EXPECT_EQ(AllocTask(), &TaskPool[511]);
  EXPECT_EQ(TaskPool[511]->slot_number, 512);
  EXPECT_EQ(taskAllocCursor, 0);
}

TEST_F(TaskPoolTest, AFullPoolGivesNoTaskButTheCursorMovesOn) {
  FillPool();
  TaskPool[8]->slot_number = 0;
  TaskPool[8]->free_cooldown = 2;  // ended a frame ago: not free yet
  taskAllocCursor = 511;
  EXPECT_EQ(AllocTask(), Ptr<TaskRecord>(nullptr));
  // A failed search moves the start on by one: 511 to 0, then 0 to 1.
  EXPECT_EQ(taskAllocCursor, 0);
  EXPECT_EQ(AllocTask(), Ptr<TaskRecord>(nullptr));
  EXPECT_EQ(taskAllocCursor, 1);
  EXPECT_EQ(TaskPool[8]->slot_number, 0);
}

TEST_F(TaskPoolTest, ATaskIsKilledOnceAndItsKillRoutineHearsTheReason) {
  const Ptr<TaskRecord> task = &TaskPool[0];
  u64 reason = 0;
  // The stub's signature has one parameter, so the reason, passed as the second argument, is read
  // from register a1.
  const auto& kills =  // stands in for a kill routine
      Stub(ApplyTaskDamage, [&](Ptr<TaskRecord>) { reason = context.gpr[reg::a1]; });
  task->kill_routine = Fn<void(Ptr<TaskRecord>, i32)>(ApplyTaskDamage.pc);
  // Being frozen neither stops a kill nor is lost by it.
  task->flags = TaskRecord::kFrozen;
  EXPECT_EQ(KillTask(task, 5), 1);
  EXPECT_EQ(task->flags, TaskRecord::kFrozen | TaskRecord::kKillRequested);
  EXPECT_THAT(kills, ElementsAre(FieldsAre(task)));
  EXPECT_EQ(reason, 5u);
  EXPECT_EQ(KillTask(task, 0), 0);
  task->flags = TaskRecord::kDying;
  EXPECT_EQ(KillTask(task, 0), 0);
  EXPECT_EQ(kills.size(), 1u);
  EXPECT_EQ(task->flags, TaskRecord::kDying);

  const Ptr<TaskRecord> plain = &TaskPool[1];
  EXPECT_EQ(KillTask(plain, 0), 1);
  EXPECT_EQ(plain->flags, TaskRecord::kKillRequested);
  EXPECT_EQ(KillTask(Ptr<TaskRecord>(nullptr), 0), 0);
}

TEST_F(TaskPoolTest, TheTwoAttachmentsSetTheirOwnBits) {
  const Ptr<TaskRecord> task = &TaskPool[0];
  const Ptr<Matrix4> a = New<Matrix4>(), b = New<Matrix4>();
  task->attach_mode = 0xBF;
  // From 0xBF to 0x7F: bit 0x40 is set and bit 0x80 cleared.
  EXPECT_EQ(AttachTaskObject(task, a), 0x7F);
  EXPECT_EQ(task->attach_target, a);
  // From 0x7F to 0xFF: bit 0x80 is set and 0x40 is left alone. Both routines share one target
  // field, so b replaces a.
  EXPECT_EQ(AttachTaskMatrix(task, b), 0xFF);
  EXPECT_EQ(task->attach_target, b);
  task->attach_mode = 0x01;
  EXPECT_EQ(AttachTaskMatrix(task, a), 0x81);
  EXPECT_EQ(AttachTaskObject(Ptr<TaskRecord>(nullptr), a), 0);
}

TEST_F(TaskPoolTest, CollisionIsSetOnlyOnATaskThatIsNotEnding) {
  const Ptr<TaskRecord> task = &TaskPool[0];
  // The mode is stored as its low byte: 0x105 becomes 5.
  SetTaskCollision(task, 0x105);
  EXPECT_EQ(task->collision_mode, 5);
  EXPECT_EQ(task->collision_active, 1);
  SetTaskCollision(task, 0);
  EXPECT_EQ(task->collision_active, 0);
  SetTaskCollision(task, 2);
  for (const u8 flags : {TaskRecord::kKillRequested, TaskRecord::kDying}) {
    task->flags = flags;
    SetTaskCollision(task, 0);
    // The mode stays at 2 and active at 1, because either flag makes the setter leave the task as
    // it was.
    EXPECT_EQ(task->collision_mode, 2);
    EXPECT_EQ(task->collision_active, 1);
  }
  SetTaskCollision(Ptr<TaskRecord>(nullptr), 1);
}

TEST_F(TaskPoolTest, SidesCompareOwnersAsNumbersOrThroughAnotherRecord) {
  const Ptr<TaskRecord> task = &TaskPool[0], other = &TaskPool[1];
  task->owner = 4;
  other->owner = 4;
  task->side = 1;
  EXPECT_EQ(IsTaskSameSide(task, 1, 4), 1);
  EXPECT_EQ(IsTaskSameSide(task, 1, 5), 0);
  EXPECT_EQ(IsTaskSameSide(task, 2, 4), 0);
  task->side = 3;
  // With side 3 the third argument is the address of another task, whose owner is compared with
  // this one's.
  EXPECT_EQ(IsTaskSameSide(task, 3, other.address), 1);
  other->owner = 5;
  EXPECT_EQ(IsTaskSameSide(task, 3, other.address), 0);
  // As a signed byte, -128 widens to 0xFFFFFF80, which does not equal 128.
  task->side = static_cast<i8>(-128);  // compared sign-extended
  EXPECT_EQ(IsTaskSameSide(task, 128, 4), 0);
  EXPECT_EQ(IsTaskSameSide(task, -128, 4), 1);
}

}  // namespace
}  // namespace lifted
