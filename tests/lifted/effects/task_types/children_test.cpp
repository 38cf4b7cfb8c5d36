// The aimed shot's launch and the children spawned for a key.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Checks how an aimed shot gets its speed, life and routines from its parameters, and how a task
// spawns the children that a table lists under a key. Pool slot 0 is the running task and slot 1
// is what the stubbed SpawnTask hands back, so the child's fields can be read after the call. Each
// stub records the arguments it is called with, and the list that Stub returns grows while the
// tested routine runs. The derived fixture adds the table, the attach record and its target to the
// base one.
class Children : public GameTest {
 protected:
  Children() {
    task->slot_number = 1;
    task->descriptor = descriptor;
  }
  const Ptr<TaskRecord> task = &TaskPool[0], child = &TaskPool[1];
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
};

TEST_F(Children, AnAimedShotIsLaunchedWithThreeDrawsAndTheRoutinesItIsGiven) {
  const auto& draws = Stub(RandomNext, [] { return 20; });  // j = 10 each time
  const Fn<void(Ptr<TaskRecord>)> update(0x123450);
  const Fn<void(Ptr<TaskRecord>, i32)> hit(0x123460);
  task->update_routine = Fn<void(Ptr<TaskRecord>)>(0x99990);
  LaunchAimedShot(task, update, hit);  // no spec: nothing changes
  EXPECT_THAT(draws, IsEmpty());
  EXPECT_EQ(task->update_routine.Load().pc, 0x99990u);

  const Ptr<LaunchParams> params = New<LaunchParams>();
  const Ptr<LaunchAim> aim = New<LaunchAim>();
  task->spawn_params = params;
  task->spawn_target = aim;
  // A draw of 20 gives the top step, 10 of 10, so the whole spread is added: 2 + 1 × 10 / 10 = 3.
  // The range then gives a life of 90 / 3 = 30 frames.
  params->base_speed = 2.0f;
  params->speed_spread = 1.0f;
  params->range = 90.0f;
  aim->impact_effect_id = 33;
  Stub(AnglesToDirection, [](Ptr<Vec4> d, Ptr<Vec4>) { PlantFloats(d, {0, 0, 1, 1}); });
  Stub(CastTaskSegment);
  LaunchAimedShot(task, update, hit);
  EXPECT_EQ(draws.size(), 3u);
  EXPECT_EQ(task->speed, GuestFloat(3));
  EXPECT_EQ(task->lifetime, 30);  // the range at that speed
  EXPECT_EQ(task->impact_effect, 33u);
  EXPECT_THAT(HostFloats(task->velocity), ElementsAre(0, 0, 3, 1));
  EXPECT_EQ(task->update_routine.Load().pc, update.pc);
  EXPECT_EQ(task->hit_routine.Load().pc, hit.pc);
  EXPECT_EQ(task->second_pass_routine.Load().pc, 0u);
}

class KeyedChildren : public Children {
 protected:
  KeyedChildren() {
    attach->target = target;
    target->matrix = Ptr<Matrix4>(0x7000);
    task->side = -1;
    // The owner must reach SpawnTask as 200, which a signed byte could not hold, while the side
    // beside it must stay -1.
    task->owner = 200;
    task->damage_record = Ptr<void>(0x8800);
    Stub(SpawnTask, [this](i32, i32, i32, i32, i32, i32, i32, i32, i32, i32) { return child; });
  }
  const Ptr<KeyedSpawnTable> table = New<KeyedSpawnTable>();
  const Ptr<AttachRecord> attach = New<AttachRecord>();
  const Ptr<AttachTarget> target = New<AttachTarget>();
};

TEST_F(KeyedChildren, EachSlotOfTheKeySpawnsItsKindAtTheParentAndIsAttached) {
  const auto& spawns =
      Stub(SpawnTask, [this](i32, i32, i32, i32, i32, i32, i32, i32, i32, i32) { return child; });
  // The three slots share key 3, but the middle one has kind 0 and must be skipped, so two spawns
  // are expected.
  const u16 kinds[] = {12, 0, 7}, keys[] = {3, 3, 3};
  for (i32 i = 0; i < 3; ++i) {
    table->kinds[i] = kinds[i];
    table->keys[i] = keys[i];
  }
  EXPECT_EQ(SpawnKeyedChildTasks(task, table, attach, 4), 0);
  EXPECT_THAT(spawns, IsEmpty());
  SpawnKeyedChildTasks(task, table, attach, 3);
  const auto word = [](Ptr<Vec4> v) { return static_cast<i32>(v.address); };
  const i32 p = word(&task->position), r = word(&task->rotation), s = word(&task->scale),
            c = word(&task->colour);
  EXPECT_THAT(spawns, ElementsAre(FieldsAre(12, 0, 0, p, r, s, c, -1, 200, 0x8800),
                                  FieldsAre(7, 0, 0, p, r, s, c, -1, 200, 0x8800)));
  // The child is attached to the matrix that the target points at, not to the target record
  // itself.
  EXPECT_EQ(child->attach_target, Ptr<Matrix4>(0x7000));
  EXPECT_EQ(child->attach_mode, TaskRecord::kRelativeToTarget);
}

TEST_F(KeyedChildren, AParentOnAMatrixSpawnsNoneAndOneOnAnObjectSpawnsAtItsWorldPlace) {
  const auto& spawns =
      Stub(SpawnTask, [this](i32, i32, i32, i32, i32, i32, i32, i32, i32, i32) { return child; });
  table->kinds[0] = 5;
  // Neither 0x80 nor 0x20 spawns, and 0x42 shows that the extra bit 0x02 stops what 0x40 alone
  // allows below.
  for (const u8 mode : {0x80, 0x20, 0x42}) {
    task->attach_mode = mode;
    SpawnKeyedChildTasks(task, table, attach, 0);
  }
  EXPECT_THAT(spawns, IsEmpty());

  Stub(BuildObjectMatrix);
  const auto& products = Stub(MatrixMultiply);
  const auto& parts = Stub(DecomposeMatrix, [](Ptr<Matrix4>, Ptr<Vec4> t, Ptr<Vec4>, Ptr<Vec4>) {
    PlantFloats(t, {1, 2, 3, 1});
  });
  task->attach_mode = 0x40;
  task->attach_target = Ptr<Matrix4>(0x7100);
  SpawnKeyedChildTasks(task, table, attach, 0);
  ASSERT_EQ(products.size(), 1u);
  EXPECT_EQ(std::get<1>(products[0]), Ptr<Matrix4>(0x7100));
  ASSERT_EQ(spawns.size(), 1u);
  const Ptr<Vec4> position(static_cast<u32>(std::get<3>(spawns[0])));
  // The spawn gets the address of the vector that DecomposeMatrix filled, not that of the task's
  // own position, which is only relative to its object here.
  EXPECT_EQ(position, std::get<1>(parts[0]));
  EXPECT_THAT(HostFloats(position), ElementsAre(1, 2, 3, 1));
}

}  // namespace
}  // namespace lifted
