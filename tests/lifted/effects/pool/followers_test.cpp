// The phase and staged followers: an effect on a node that steers one attached task.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/task.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Drives three kinds of follower through the real pool: Spawn creates a record from a definition,
// the definition's type picks the start routine in EffectTypeTable, and each UpdateEffects call
// advances the records that are live. The task routines are stubbed, so the tests watch which
// tasks are asked for, what they are attached to and how the steered one is changed. The
// definitions and table entries must be in place before a spawn, and the fields a start routine
// reads must be planted before Spawn is called.
class Followers : public GameTest {
 protected:
  Followers() {
    PlantFloats(IdentityMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    DefinitionRecords = definitions;
    EffectTypeTable[7] = Fn<void(Ptr<EffectRecord>)>(PhaseFollowEffectStart.pc);
    EffectTypeTable[8] = Fn<void(Ptr<EffectRecord>)>(StagedFollowEffectStart.pc);
    EffectTypeTable[13] = Fn<void(Ptr<EffectRecord>)>(PhasePulseEffectStart.pc);
    definitions[1]->type = 7;
    definitions[2]->type = 8;
    definitions[3]->type = 13;
  }
  // The fifth argument is the node the effect rides on. Passing null gives an effect with nothing
  // to follow, which starts with lifetime 0.
  Ptr<EffectRecord> Spawn(i32 id, Ptr<void> on) {
    return SpawnEffectSimple(id, 0, 0, nullptr, on, nullptr, nullptr).As<EffectRecord>();
  }
  const Ptr<EffectDefinition> definitions = New<EffectDefinition>(4);
  const Ptr<Matrix4> node = New<Matrix4>(2);  // a matrix, and no parent after it
};

TEST_F(Followers, APhaseFollowerRunsWhileItsPhaseFallsThroughOneAndThenEnds) {
  const auto& attached = Stub(SpawnAttachedEffectTask);
  const auto& bursts = Stub(SpawnRandomEffectBurst);
  const auto& blends = Stub(BlendAttachedTask);
  std::vector<i32> ends;
  Stub(SpawnTask, [&](i32 kind, i32 a1, i32 a2, i32, i32, i32 t1, i32 colour, i32, i32, i32) {
    EXPECT_EQ(std::tie(a1, a2, t1), std::make_tuple(0, 0, 0));
    // The colour travels as the address of the definition's own vector, squeezed into a 32-bit
    // integer argument.
    EXPECT_EQ(colour, i32(Ptr<Vec4>(&definitions[1]->task_colour).address));
    ends.push_back(kind);
    return Ptr<TaskRecord>(nullptr);
  });
  // The third value, 0.25, is the amount the phase falls on an update.
  PlantFloats(Ptr<F32>(0x4D8608), {3.14159, 6.28318, 0.25});
  definitions[1]->spread = 0.4f;  // the burst threshold
  definitions[1]->second_task_kind = 9;
  // The end lasts one update more than this count, so 1 gives two ending updates and two tasks.
  definitions[1]->count = 1;
  EXPECT_EQ(Spawn(1, nullptr)->lifetime, 0);
  EXPECT_THAT(attached, IsEmpty());

  const Ptr<EffectRecord> e = Spawn(1, node);
  EXPECT_THAT(attached, ElementsAre(FieldsAre(e)));
  EXPECT_EQ(e->first_routine.Load().pc, PhaseFollowEffectUpdate.pc);
  // growth holds the phase. An update uses the value first and lowers it afterwards, so the
  // updates that follow see 0.5, 0.25, 0 and then -0.25.
  e->growth = 0.5f;
  UpdateEffects();  // the record without a node is freed
  // Phase 0.5 is not below the threshold of 0.4. The next two phases, 0.25 and 0, are, and they
  // give the two bursts.
  EXPECT_THAT(bursts, IsEmpty());
  UpdateEffects();
  UpdateEffects();  // phase 0: still running
  EXPECT_EQ(bursts.size(), 2u);
  EXPECT_EQ(blends.size(), 3u);
  EXPECT_EQ(e->end_state, 0u);
  UpdateEffects();  // phase -0.25: two updates of ending, a task on each
  EXPECT_EQ(e->end_state, 1u);
  EXPECT_EQ(e->lifetime, 3);
  // The update that finds the phase out of range sets up the end but spawns nothing itself.
  EXPECT_THAT(ends, IsEmpty());
  UpdateEffects();
  UpdateEffects();
  EXPECT_THAT(ends, ElementsAre(9, 9));
  // The attached task is no longer blended once the end has begun.
  EXPECT_EQ(blends.size(), 3u);
  EXPECT_EQ(e->tag, 2);
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);
  // Six updates ran, three in range, one that began the end and two ending: 0.5 - 6 * 0.25 = -1.
  EXPECT_EQ(HostFloat(e->growth), -1);  // it fell on every update it ran
}

TEST_F(Followers, AStagedFollowerWalksItsTaskToTheFirstStageAndOnceAskedToTheSecond) {
  const Ptr<TaskRecord> task = New<TaskRecord>();
  const Ptr<TaskDescriptor> stages = New<TaskDescriptor>();
  // A nonzero slot number marks the task as living. The follower depends on it, as the last part
  // of this test shows.
  task->slot_number = 1;
  task->descriptor = stages;
  // The first stage ends at tick 2 and the second at the cycle length of 4.
  stages->scale_key_times[0] = 2;
  stages->cycle_length = 4;
  Stub(SpawnTask, [&](i32 kind, i32, i32, i32, i32, i32, i32 colour, i32, i32, i32) {
    EXPECT_EQ(kind, 6);
    EXPECT_EQ(colour, i32(Ptr<Vec4>(&definitions[2]->task_colour).address));
    return task;
  });
  const auto& attached = Stub(AttachTaskObject);
  std::vector<u16> steps;
  // The tick is recorded at each call because the same task record is changed again on the next
  // update.
  Stub(AnimateTaskScaleAlpha, [&](Ptr<TaskRecord> t) { steps.push_back(t->sequence_tick); });
  definitions[2]->task_kind = 6;
  PlantFloats(&definitions[2]->task_colour, {1, 2, 3, 4});
  const Ptr<EffectRecord> e = Spawn(2, node);
  EXPECT_THAT(attached, ElementsAre(FieldsAre(task, Ptr<Matrix4>(&e->matrix))));
  EXPECT_THAT(HostFloats(&task->light_colour), ElementsAre(1, 2, 3, 4));
  EXPECT_EQ(e->task, task);
  for (i32 i = 0; i < 4; ++i) UpdateEffects();
  // The tick climbs to the end of the first stage and is held there, while the task is still
  // animated on each update.
  EXPECT_THAT(steps, ElementsAre(1, 2, 2, 2));
  // Requests the end, which lets the tick go on from 2 to 4. The first update after the request
  // still animates at 2.
  InitEffectStateOnce(e);
  for (i32 i = 0; i < 4; ++i) UpdateEffects();
  EXPECT_THAT(steps, ElementsAre(1, 2, 2, 2, 2, 3, 4, 4));
  // The steered task's own lifetime is held at 2 so that it does not run out under the follower.
  EXPECT_EQ(task->lifetime, 2);
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);

  // Without its task's slot the follower runs out.
  const Ptr<EffectRecord> f = Spawn(2, node);
  task->slot_number = 0;
  UpdateEffects();
  UpdateEffects();
  EXPECT_EQ(f->tag, 0);
}

TEST_F(Followers, APhasePulseSteersItsTaskAndPulsesAtItsPeriodUntilThePhaseLeavesOne) {
  const Ptr<TaskRecord> steered = New<TaskRecord>();
  const Ptr<TaskDescriptor> keys = New<TaskDescriptor>();
  // The start and end keys below are what the phase blends between.
  steered->descriptor = keys;
  PlantFloats(keys->colour_start, {0, 0, 0, 0});
  PlantFloats(keys->colour_end, {0, 0, 0, 100});
  PlantFloats(&keys->scale_start, {0, 0, 0, 1});
  PlantFloats(&keys->scale_end, {4, 8, 12, 2});
  std::vector<i32> kinds;
  Stub(SpawnTask, [&](i32 kind, i32, i32, i32, i32, i32, i32 colour, i32, i32, i32) {
    EXPECT_EQ(colour, i32(Ptr<Vec4>(&definitions[3]->task_colour).address));
    kinds.push_back(kind);
    // The pulses and the ending task come back as null, which the effect must accept, since it
    // keeps a hold on the steered task alone.
    return kind == 2 ? steered : Ptr<TaskRecord>(nullptr);
  });
  const auto& attached = Stub(AttachTaskObject);
  PlantFloats(Ptr<F32>(0x4D8634), {3.14159, 6.28318, 0.25});
  definitions[3]->third_task_kind = 2;   // steered
  definitions[3]->task_kind = 4;         // the pulses
  definitions[3]->task_count = 2;        // every second running update
  definitions[3]->spread = 0.7f;         // while the phase is below it
  definitions[3]->second_task_kind = 6;  // at the end
  // A count of 0 still gives one ending update with its task.
  definitions[3]->count = 0;
  EXPECT_EQ(Spawn(3, nullptr)->lifetime, 0);
  const Ptr<EffectRecord> e = Spawn(3, node);
  EXPECT_EQ(HostFloat(steered->colour->w), 128);
  EXPECT_THAT(attached, ElementsAre(FieldsAre(steered, Ptr<Matrix4>(&e->matrix))));
  e->growth = 0.75f;
  for (i32 i = 0; i < 4; ++i) UpdateEffects();  // phases 0.75, 0.5, 0.25, 0
  // The leading 2 is the steered task made at the spawn. The pulse due on count 0 is held back
  // because its phase, 0.75, is not below 0.7. On count 2 the phase is 0.25, so kind 4 is spawned.
  EXPECT_THAT(kinds, ElementsAre(2, 4));  // pulses on the counts 0 and 2, the first above the limit
  // At phase 0, x, y and z stand at the start key's 0, while w has the end key's 2.
  EXPECT_THAT(HostFloats(&steered->scale), ElementsAre(0, 0, 0, 2));
  EXPECT_EQ(HostFloat(steered->colour->w), 0);
  EXPECT_EQ(steered->lifetime, 2);
  UpdateEffects();  // the phase leaves: one ending update, with its task
  EXPECT_EQ(e->end_state, 1u);
  UpdateEffects();
  EXPECT_THAT(kinds, ElementsAre(2, 4, 6));
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);
  // The count grew on the four running updates and not during the end.
  EXPECT_EQ(e->pulse_count, 4);
}

}  // namespace
}  // namespace lifted
