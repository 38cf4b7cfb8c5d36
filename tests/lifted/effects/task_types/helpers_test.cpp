// The shared steps: the spawn variant, held lifetimes, the scale factor, the kind's spin, the hit
// report, the type names and the child task link.
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/machine.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Checks the small routines that the task types share, most of them by planting fields in a task,
// calling one routine and reading the fields back. Slot 0 is the task under test and slot 1 stands
// in for the task linked to it, as a child or as the far end of a span. Where callers could see a
// register left behind, the tests check that too. The child link has an order to keep: it is made
// by a spawn, carried from frame to frame and cleared by the kill, after which carrying does
// nothing.
class Helpers : public GameTest {
 protected:
  Helpers() {
    task->slot_number = 1;
    task->descriptor = descriptor;
    child->slot_number = 2;
  }
  const Ptr<TaskRecord> task = &TaskPool[0], child = &TaskPool[1];
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
};

TEST_F(Helpers, TheSpawnVariantIsStoredAsGivenAndReset) {
  SetSpawnVariant(7);
  EXPECT_EQ(SpawnVariant, 7);
  ResetSpawnVariant();
  EXPECT_EQ(SpawnVariant, 0);
}

TEST_F(Helpers, APersistentTaskHoldsItsLifetimeAtTwoThroughTheSecondEntry) {
  const Fn<void(Ptr<TaskRecord>, i32)> hit(0x123450);
  task->hit_routine = hit;
  InitPersistentTask(task);
  EXPECT_EQ(task->lifetime, 2);
  EXPECT_EQ(task->update_routine.Load().pc, 0x199530u);
  EXPECT_EQ(task->hit_routine.Load().pc, hit.pc);
  // Each update lifts the lifetime from 1 back to 2, so the countdown cannot reach zero while the
  // updates go on. The routine is called through the record, which proves the stored address can
  // be run.
  for (i32 frame = 0; frame < 3; ++frame) {
    task->lifetime = 1;  // as the runner counts it down
    task->update_routine.Load()(task);
    EXPECT_EQ(task->lifetime, 2);
  }
  EXPECT_EQ(RefreshTaskLifetime(task), 2);
}

TEST_F(Helpers, TheScaleFactorIsSetUnlessThereIsNoTask) {
  SetTaskScale(task, GuestFloat(2.5));
  EXPECT_EQ(task->scale_factor, GuestFloat(2.5));
  SetTaskScale(nullptr, GuestFloat(3));
}

TEST_F(Helpers, TheKindsSpinTurnsTheAnglesAndBringsThemBackIntoTheirRanges) {
  // For each axis: above 3 take off 6, below -3 add 6, repeated until the angle is in range.
  for (i32 axis = 0; axis < 3; ++axis) {
    PlantFloats(&KindSpinWraps[axis], {3, 6, -3, 6});
  }
  PlantFloats(descriptor->spin, {1, 0, 0.5});
  PlantFloats(task->rotation, {2, 3, 13.5, 7});
  ApplyTaskSpin(task);
  // 3 stays at its bound; 3 + 0 likewise; 14 is taken down twice.
  EXPECT_THAT(HostFloats(task->rotation), ElementsAre(3, 3, 2, 7));
  // -4 + 6 = 2 needs one step, while -20 goes through -14 and -8 to -2. The fourth component, 7,
  // is not an angle and must stay.
  PlantFloats(task->rotation, {-4, -20, 0, 7});
  PlantFloats(descriptor->spin, {0, 0, 0});
  ApplyTaskSpin(task);
  EXPECT_THAT(HostFloats(task->rotation), ElementsAre(2, -2, 0, 7));
}

TEST_F(Helpers, AHitIsReportedToTheFiringPlayersMachineUnlessItsTargetRefusesIt) {
  const Ptr<EntityRecord> entities = New<EntityRecord>(4);
  MissionEntities = entities;
  // Bit 55 marks entity 3 as one that refuses the report.
  entities[3]->flag_bits = u64{1} << 55;
  struct Case {
    i8 side, target_kind;
    u8 target_index;
    u16 expected;
  };
  // Sides 1 and 3 report nothing. On side 2 the entity's bit counts only for target kind 1: kind 2
  // with index 3 still reports, kind 1 with index 3 does not, and kind 1 with index 2 does.
  const Case cases[] = {{1, 2, 0, 0}, {3, 2, 0, 0}, {2, 2, 3, 1}, {2, 1, 3, 0}, {2, 1, 2, 1}};
  for (const Case& c : cases) {
    PlayerRecords[1]->status = 0x10;
    task->side = c.side;
    task->owner = 1;
    task->target_kind = static_cast<u8>(c.target_kind);
    task->target_index = c.target_index;
    ReportHitToOwner(task);
    // The report is one bit added to the status, so the 0x10 already there has to survive.
    EXPECT_EQ(PlayerRecords[1]->status, 0x10 | c.expected) << int{c.side} << int{c.target_kind};
  }
}

TEST_F(Helpers, AnOwnerPastTheMachinesWritesNothing) {
  task->side = 2;
  task->owner = 200;
  task->target_kind = 2;
  // Where the status of machine 200 would lie if the owner were used as an index unchecked.
  const Ptr<u16> past((&PlayerRecords[0]->status).address + 200 * SizeOf<MachineRecord>());
  ReportHitToOwner(task);
  EXPECT_EQ(*past, 0);
}

TEST_F(Helpers, ATypeNameIsCopiedWithItsTerminatorOrAsAWholeField) {
  const Ptr<char> name = New<char>(40);
  PlantString(taskTypeTable[3]->type_name, "smoke");
  EXPECT_EQ(CopyTaskTypeName(name, 3), 0);
  EXPECT_EQ(HostString(name), "smoke");

  // A name that fills its 32 bytes has no terminator. The copy must stop there, return -1 and
  // leave byte 32 of the buffer as it was.
  for (i32 i = 0; i < 32; ++i) taskTypeTable[4]->type_name[i] = 'a';
  taskTypeTable[4]->init_routine = Fn<i32(Ptr<TaskRecord>, Ptr<TaskRecord>)>(0x44000000);
  for (i32 i = 0; i < 40; ++i) name[i] = 0x7F;
  EXPECT_EQ(CopyTaskTypeName(name, 4), -1);
  EXPECT_EQ(name[31], 'a');
  EXPECT_EQ(name[32], 0x7F);

  for (const u32 type : {48u, 0xFFFFFFFFu}) {
    // Planted so that the empty name is seen to be written, not just left over.
    name[0] = 'x';
    EXPECT_EQ(CopyTaskTypeName(name, type), 0);
    EXPECT_EQ(name[0], 0);
  }
}

TEST_F(Helpers, AChildTaskIsSpawnedAtTheCarrierCarriedAndKilledWithTheLink) {
  const auto& spawns =
      Stub(SpawnTask, [this](i32, i32, i32, i32, i32, i32, i32, i32, i32, i32) { return child; });
  task->linked_task = Ptr<TaskRecord>(0x1234);
  EXPECT_EQ(SpawnChildTask(task), nullptr);  // no child kind
  EXPECT_THAT(spawns, IsEmpty());
  // A spawn that does not happen leaves the old link in place instead of clearing it.
  EXPECT_EQ(task->linked_task, Ptr<TaskRecord>(0x1234));

  descriptor->child_kind = 9;
  EXPECT_EQ(SpawnChildTask(task), child);
  EXPECT_EQ(task->linked_task, child);
  const i32 position = static_cast<i32>((&task->position).address);
  const i32 rotation = static_cast<i32>((&task->rotation).address);
  // Only the addresses of the position and rotation are passed on; the scale, colour, side, owner
  // and damage record are zero.
  EXPECT_THAT(spawns, ElementsAre(FieldsAre(9, 0, 0, position, rotation, 0, 0, 0, 0, 0)));

  PlantFloats(task->position, {1, 2, 3, 4});
  PlantFloats(task->rotation, {0.5, 1, 0, 1});
  task->scale_factor = GuestFloat(1.5);
  child->lifetime = 1;
  CarryScaledChildTask(task);
  EXPECT_THAT(HostFloats(child->position), ElementsAre(1, 2, 3, 4));
  // The scaled carry leaves the rotation out, although the carrier has one; the plain carry below
  // copies it.
  EXPECT_THAT(HostFloats(child->rotation), ElementsAre(0, 0, 0, 0));
  EXPECT_EQ(child->lifetime, 3);
  EXPECT_EQ(child->scale_factor, GuestFloat(1.5));

  child->lifetime = 1;
  context.gpr[reg::v0] = 77;
  CarryChildTask(task);
  EXPECT_THAT(HostFloats(child->rotation), ElementsAre(0.5, 1, 0, 1));
  EXPECT_EQ(child->lifetime, 3);
  // The plain carry leaves the new lifetime in v0. With no link, v0 keeps the 77 planted before
  // the call, as the end of this test checks.
  EXPECT_EQ(context.gpr[reg::v0], 3u);

  task->trail_previous = Ptr<TaskRecord>(0x5678);
  KillChildTask(task);
  EXPECT_EQ(child->flags, TaskRecord::kKillRequested);
  EXPECT_EQ(task->linked_task, nullptr);
  EXPECT_EQ(task->trail_previous, nullptr);

  // Without a link nothing is touched, not even the word cleared with it.
  task->trail_previous = Ptr<TaskRecord>(0x5678);
  KillChildTask(task);
  EXPECT_EQ(task->trail_previous, Ptr<TaskRecord>(0x5678));
  context.gpr[reg::v0] = 77;
  CarryChildTask(task);
  CarryScaledChildTask(task);
  EXPECT_EQ(context.gpr[reg::v0], 77u);
}

TEST_F(Helpers, ASpanIsTwoAcrossAndTheDistanceOverOneAndAHalfAlong) {
  task->trail_link = child;
  const Ptr<Vec4> scale = New<Vec4>();
  PlantFloats(task->position, {1, 0, 0, 1});
  PlantFloats(child->position, {1, 0, 0, 1});
  // The returned value is the length along z, also when the two places coincide and it is 0.
  EXPECT_EQ(SpanScaleToTarget(task, scale), GuestFloat(0));
  EXPECT_THAT(HostFloats(scale), ElementsAre(2, 2, 0, 1));
  PlantFloats(child->position, {1, 3, 0, 1});
  // The tasks are 3 apart, and 3 / 1.5 = 2.
  EXPECT_EQ(SpanScaleToTarget(task, scale), GuestFloat(2));
  PlantFloats(child->position, {1, 0, 1, 1});
  SpanScaleToTarget(task, scale);
  // Compared by its bits, because rounding to nearest would give the next float up, 0x3F2AAAAB.
  EXPECT_EQ(scale->z, F32::FromBits(0x3F2AAAAA));  // 0.66666663, toward zero
}

}  // namespace
}  // namespace lifted
