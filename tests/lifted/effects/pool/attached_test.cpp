// The attached-task effect: its task follows the effect's matrix while the task lives.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/task.h"
#include "lifted/render/host_matrices.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using namespace host;
using testing::IsEmpty;

// Checks an effect that owns one task and hands it the address of its matrix. Spawning goes
// through the type table to the init routine, which spawns and attaches the task; UpdateEffects
// then rebuilds the matrix and keeps the effect alive for as long as the task's slot number is
// nonzero. The stub supplies one fixed task, so a test ends it by writing 0 to that slot number.
class AttachedTask : public GameTest {
 protected:
  AttachedTask() {
    Stub(SpawnTask, [this](i32 kind, i32 a1, i32 a2, i32 a3, i32 t0, i32 t1, i32 t2, i32 t3,
                           i32 ninth, i32 tenth) {
      EXPECT_THAT(std::vector<i32>({a1, a2, a3, t0, t1, t2, t3, ninth, tenth}), testing::Each(0));
      kinds.push_back(kind);
      // Kind 0 yields no task, which gives the tests a way to make the spawn fail.
      if (kind == 0) return Ptr<TaskRecord>(nullptr);
      task->slot_number = 5;
      return task;
    });
    PlantFloats(IdentityMatrix, Flat(Identity()));
    // Each pair is an offset and a period: the offset is added, whole periods are removed and the
    // offset is taken off again. An angle of 0.5 therefore comes back as 0.5.
    for (u32 wrap : {0x4D8660u, 0x4D8708u}) PlantFloats(Ptr<F32>(wrap), {kPi, 2 * kPi});
    DefinitionRecords = definitions;
    EffectTypeTable[3] = Fn<void(Ptr<EffectRecord>)>(InitAttachedTaskEffect.pc);
    definitions[1]->type = 3;
    definitions[1]->task_kind = 12;
  }
  Ptr<EffectRecord> Spawn() {
    return SpawnEffect(1, 0, 0, nullptr, NewVector(1, 2, 3), nullptr, NewVector(2, 2, 2), nullptr,
                       0)
        .As<EffectRecord>();
  }

  const Ptr<EffectDefinition> definitions = New<EffectDefinition>(2);
  const Ptr<TaskRecord> task = &TaskPool[4];
  // These refer to the live call logs, so later calls show up in them without being fetched again.
  const Calls<Ptr<TaskRecord>, Ptr<Matrix4>>& attached = Stub(AttachTaskObject);
  const Calls<Ptr<TaskRecord>, i32>& kills = Stub(KillTask);
  std::vector<i32> kinds;
};

TEST_F(AttachedTask, ItsTaskFollowsTheMatrixThatEachUpdateRebuilds) {
  const Ptr<EffectRecord> e = Spawn();
  EXPECT_THAT(kinds, ElementsAre(12));
  EXPECT_THAT(attached, ElementsAre(FieldsAre(task, Ptr<Matrix4>(&e->matrix))));
  EXPECT_EQ(e->task, task);
  EXPECT_EQ(e->lifetime, 3);
  EXPECT_EQ(e->first_routine.Load().pc, UpdateAttachedTaskEffect.pc);

  // Changed after the spawn, so the expected matrix can only come from an update and not from the
  // one built at the start.
  PlantFloats(e->angles, {0, 0.5, 0, 1});
  PlantFloats(e->position, {7, 8, 9, 1});
  UpdateEffects();
  UpdateEffects();
  // A living task re-arms the lifetime to 3 and the same update takes one off, so it reads 2 after
  // any number of updates. Once the task is gone it runs 2, 1, 0, and the effect is freed at 0.
  EXPECT_EQ(e->lifetime, 2);
  EXPECT_THAT(HostFloats(&e->matrix, 16),
              Is(Placed(Product(Scaled(2, 2, 2), Turn(1, 0.5)), {7, 8, 9})));

  // The task's slot is freed: one more update without re-arming, then the effect ends.
  task->slot_number = 0;
  UpdateEffects();
  EXPECT_EQ(e->tag, 1);
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);
  EXPECT_THAT(kills, IsEmpty());
}

// The request only marks the effect; the kill happens in the next update and the effect is freed
// in the one after. Asking twice must not kill twice.
TEST_F(AttachedTask, AnEndRequestKillsTheLivingTaskOnceAndEndsTheEffect) {
  const Ptr<EffectRecord> e = Spawn();
  UpdateEffects();
  InitEffectStateOnce(e);
  InitEffectStateOnce(e);
  UpdateEffects();
  EXPECT_THAT(kills, ElementsAre(FieldsAre(task, 0)));
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);
  EXPECT_EQ(kills.size(), 1u);

  // A task that has already ended is not killed.
  const Ptr<EffectRecord> f = Spawn();
  // Spawning gave the shared task its slot number back, so it has to be ended again before the
  // request.
  task->slot_number = 0;
  InitEffectStateOnce(f);
  UpdateEffects();
  UpdateEffects();
  EXPECT_EQ(f->tag, 0);
  EXPECT_EQ(kills.size(), 1u);
}

// With no task there is nothing to follow: no update routine is installed, and a lifetime of 1
// runs out on the first update.
TEST_F(AttachedTask, WithoutATaskTheEffectEndsAtTheFirstUpdate) {
  definitions[1]->task_kind = 0;
  const Ptr<EffectRecord> e = Spawn();
  EXPECT_FALSE(e->first_routine.Load());
  EXPECT_EQ(e->lifetime, 1);
  EXPECT_THAT(attached, IsEmpty());
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);
}

}  // namespace
}  // namespace lifted
