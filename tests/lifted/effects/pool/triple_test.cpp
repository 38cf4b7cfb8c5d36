// Tasks on the effect's matrix: three that keep it alive, and four slots refilled in a cycle.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/task.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Runs two effect types that hang tasks on a matrix, through the real spawn and update routines,
// with only the task spawn, the attachment and the random draws replaced. Each spawn is noted in a
// list together with the position it was given, and hands back a task from a planted array. The
// tests then end tasks by clearing their slot number and count the updates until the effect itself
// is released.
struct Made {
  i32 kind, a1, a2, position, colour, side, owner;
  std::vector<float> at;
};

class OnTheMatrix : public GameTest {
 protected:
  OnTheMatrix() {
    PlantFloats(IdentityMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    DefinitionRecords = definitions;
    EffectTypeTable[11] = Fn<void(Ptr<EffectRecord>)>(AttachedTasksEffectStart.pc);
    EffectTypeTable[12] = Fn<void(Ptr<EffectRecord>)>(SlotCycleEffectStart.pc);
    definitions[1]->type = 11;
    definitions[2]->type = 12;
    Stub(SpawnTask, [this](i32 kind, i32 a1, i32 a2, i32 position, i32 angles, i32 t1, i32 colour,
                           i32 side, i32 owner, i32 damage) {
      EXPECT_EQ(std::tie(angles, t1, damage), std::make_tuple(0, 0, 0));
      // The position is read at once, since the caller may reuse its memory. The first test passes
      // none, and its list stays empty.
      made.push_back({kind, a1, a2, position, colour, side, owner,
                      position ? HostFloats(Ptr<Vec4>(u32(position))) : std::vector<float>{}});
      if (kind == 0 || kind == 99) return Ptr<TaskRecord>(nullptr);
      // Failed spawns are counted too, so a task's index is that of its call: kinds 3, 99 and 5
      // give tasks + 0, null and tasks + 2.
      const Ptr<TaskRecord> task = tasks + i32(made.size() - 1);
      task->slot_number = 1;
      return task;
    });
  }
  const Ptr<EffectDefinition> definitions = New<EffectDefinition>(3);
  const Ptr<TaskRecord> tasks = New<TaskRecord>(40);
  const Ptr<Matrix4> node = New<Matrix4>(2);
  const Calls<Ptr<TaskRecord>, Ptr<Matrix4>>& attached = Stub(AttachTaskObject);
  std::vector<Made> made;
};

TEST_F(OnTheMatrix, ThreeTasksFollowTheMatrixAndTheEffectLivesWhileOneDoes) {
  definitions[1]->task_kind = 3;
  definitions[1]->second_task_kind = 99;  // finds no task
  definitions[1]->third_task_kind = 5;
  const Ptr<EffectRecord> e =
      SpawnEffect(1, -1, 6, nullptr, NewVector(1, 2, 3), nullptr, nullptr, nullptr, 0)
          .As<EffectRecord>();
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(
      std::tie(made[0].kind, made[0].a1, made[0].a2, made[0].position, made[0].colour, made[0].side,
               made[0].owner),
      std::make_tuple(3, i32(Ptr<void>(&definitions[1]->task_parameters).address), i32(e.address),
                      0, i32(Ptr<Vec4>(&definitions[1]->task_colour).address), -1, 6));
  EXPECT_EQ(std::tie(made[2].a1, made[2].colour, made[2].side), std::make_tuple(0, 0, 0));
  // The attachment is called even for the spawn that found no task, with null in its place.
  EXPECT_THAT(attached, ElementsAre(FieldsAre(tasks, Ptr<Matrix4>(&e->matrix)),
                                    FieldsAre(nullptr, Ptr<Matrix4>(&e->matrix)),
                                    FieldsAre(tasks + 2, Ptr<Matrix4>(&e->matrix))));
  EXPECT_EQ(e->task_triple[1], nullptr);
  // A slot number of 0 marks a task as ended. The third task still lives, and that alone keeps the
  // lifetime at 2 through three updates.
  tasks[0]->slot_number = 0;
  for (i32 i = 0; i < 3; ++i) UpdateEffects();
  EXPECT_EQ(e->lifetime, 2);
  EXPECT_EQ(HostFloat(e->matrix->translation->z), 3);
  tasks[2]->slot_number = 0;
  UpdateEffects();
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);
}

TEST_F(OnTheMatrix, SlotsAreFilledInTheirWindowsAndWaitedForOnceAnEndIsAsked) {
  // The kind is 20 plus the remainder of draw >> 14 on division by the count of 3: 5 gives 0,
  // 0x7FFFFFFF gives 131071 and so 1, 3 << 14 gives 0 and 2 << 14 gives 2.
  std::vector<i32> draws = {5, 0x7FFFFFFF, 3 << 14, 2 << 14};
  size_t drawn = 0;
  Stub(RandomNext, [&] { return draws.at(drawn++); });
  PlantFloats(Ptr<F32>(0x4D8648), {3.14159, 6.28318, 2, 0.5});
  definitions[2]->task_kind = 20;
  definitions[2]->task_count = 3;  // kinds 20 to 22
  // These floats are used twice, as the offset of the spawned tasks and, by address, as the colour
  // argument.
  PlantFloats(&definitions[2]->task_colour, {-1, 4, 10, 0});
  // Without a matrix to follow, the effect is left with a lifetime of 0.
  EXPECT_EQ(
      SpawnEffectSimple(2, 0, 0, nullptr, nullptr, nullptr, nullptr).As<EffectRecord>()->lifetime,
      0);
  const Ptr<EffectRecord> e =
      SpawnEffectSimple(2, 0, 0, nullptr, node, nullptr, nullptr).As<EffectRecord>();
  EXPECT_THAT(made, IsEmpty());
  std::vector<size_t> after;
  for (i32 i = 0; i < 24; ++i) {
    UpdateEffects();
    after.push_back(made.size());
  }
  // The first slot is filled on the first update and the others on updates 8, 16 and 24, one draw
  // for each.
  EXPECT_EQ(after[0], 1u);
  EXPECT_EQ(after[6], 1u);
  EXPECT_EQ(after[7], 2u);
  EXPECT_EQ(after[15], 3u);
  EXPECT_EQ(after[23], 4u);
  EXPECT_EQ(drawn, 4u);
  EXPECT_EQ(made[0].kind, 20);
  EXPECT_EQ(made[1].kind, 21);
  EXPECT_EQ(made[2].kind, 20);
  EXPECT_EQ(made[3].kind, 22);
  EXPECT_THAT(attached, testing::SizeIs(4));
  // Each slot further along the matrix's z, and a negative x moves every one by the extra depth.
  EXPECT_THAT(made[1].at, ElementsAre(-1, 4, 10 + 2 + 0.5, 1));
  EXPECT_EQ(made[1].colour, i32(Ptr<Vec4>(&definitions[2]->task_colour).address));

  // Asked to end with only the fourth slot's task living: it is not waited for.
  for (i32 i = 0; i < 3; ++i) e->task_slots[i].Load()->slot_number = 0;
  InitEffectStateOnce(e);
  UpdateEffects();
  // The request takes effect over three updates: the first moves the state to 2, the second leaves
  // the record in use, and the third releases it. No slot is refilled on the way.
  EXPECT_EQ(e->state, 2);
  UpdateEffects();
  EXPECT_NE(e->tag, 0);
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);
  EXPECT_EQ(made.size(), 4u);
}

}  // namespace
}  // namespace lifted
