// The part emitter: tasks on random parts of a model, every tenth frame.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/model.h"
#include "lifted/records/task.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Random draws are scripted, and the spawns, attachments and printed lines are logged, so each
// test can trace which part an attempt chose and which angles it used.
class PartEmitter : public GameTest {
 protected:
  PartEmitter() {
    // The at call throws when the script runs out, so a draw too many fails the test instead of
    // passing unseen.
    Stub(RandomNext, [this] { return draws.at(drawn++); });
    Stub(PrintFormat, [this](Ptr<char> format, VarArgs values) {
      EXPECT_EQ(format.address, 0x4CB670u);
      // The values must be taken in the order they were passed: chosen part, part count, left-out
      // mark.
      const i32 k = values.Next<i32>(), n = values.Next<i32>(), left_out = values.Next<i32>();
      prints.push_back({k, n, left_out});
      return 0;
    });
    Stub(SpawnTask, [this](i32 kind, i32 a1, i32 a2, i32 a3, i32 angles, i32 t1, i32 t2, i32 t3,
                           i32 ninth, i32 tenth) {
      EXPECT_EQ(std::vector<i32>({a2, a3, t1, t2, t3, ninth, tenth}), std::vector<i32>(7, 0));
      EXPECT_EQ(a1, i32(Ptr<void>(&definition->task_parameters).address));
      // The angles are read during the call, so later writes to the memory behind the pointer
      // cannot change what was logged.
      spawned.push_back({kind, HostFloats(Ptr<Vec4>(u32(angles)))});
      // Kind 99 plays the spawn that finds no task.
      return kind == 99 ? Ptr<TaskRecord>(nullptr) : task;
    });
    effect->definition = definition.As<u16>();
    definition->task_kind = 17;
    model->part_count = 5;
    model->parts = parts;
    PlantFloats(effect->angles, {0.5, 1.5, 2.5, 1});
    PlantFloats(Ptr<F32>(0x4D867C), {0.5, 2});
  }
  // The spawn word of an emitter is the address of such a block: the model's address comes first,
  // then the lifetime.
  Ptr<EffectSpawnBlock> Block(Ptr<ModelRecord> on, i32 lifetime) {
    const Ptr<EffectSpawnBlock> block = New<EffectSpawnBlock>();
    block->first_word = on.address;
    block->second_word = u32(lifetime);
    return block;
  }

  const Ptr<EffectDefinition> definition = New<EffectDefinition>();
  const Ptr<EffectRecord> effect = New<EffectRecord>();
  const Ptr<ModelRecord> model = New<ModelRecord>();
  const Ptr<ModelPart> parts = New<ModelPart>(5);
  const Ptr<TaskRecord> task = New<TaskRecord>();
  const Calls<Ptr<TaskRecord>, Ptr<Matrix4>>& attached = Stub(AttachTaskObject);
  std::vector<i32> draws;
  size_t drawn = 0;
  std::vector<std::vector<i32>> prints;
  std::vector<std::pair<i32, std::vector<float>>> spawned;
};

TEST_F(PartEmitter, ATaskGoesOnARandomPartButNeverPartZeroOrOneLeftOut) {
  parts[1]->left_out = 1;
  draws = {7, 8, 4};
  // With no model, or with a count of 0, the routine returns before it draws, so the script is
  // still untouched below.
  EmitTasksAtRandomParts(effect, 1);  // no model yet
  effect->model = model;
  EmitTasksAtRandomParts(effect, 0);
  EXPECT_EQ(drawn, 0u);
  EmitTasksAtRandomParts(effect, 3);
  EXPECT_EQ(drawn, 3u);
  // The part is 1 + draw % 4 for five parts: 7 gives part 4, while 8 and 4 give part 1, which is
  // left out. A rejected attempt is used up, not drawn again, so three attempts give one task.
  EXPECT_EQ(prints, (std::vector<std::vector<i32>>{{4, 5, 0}, {1, 5, 1}, {1, 5, 1}}));
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_EQ(spawned[0].first, 17);
  EXPECT_THAT(spawned[0].second, ElementsAre(0.5, 1.5, 2.5, 1));  // the effect's own angles
  EXPECT_THAT(attached, ElementsAre(FieldsAre(task, Ptr<Matrix4>(&parts[4]->node_matrix))));
}

TEST_F(PartEmitter, RandomAnglesComeInTwelveAndTwentyFourEvenSteps) {
  effect->model = model;
  definition->burst_flags = 1;
  // Each attempt takes three draws: part, first angle, second angle. The step is the draw shifted
  // right by 14, wrapped at 12 for the first angle and at 24 for the second. Step 0 gives the low
  // end and the last step the high end. The fifth draw is step 23, which wraps to 11 and gives
  // 0.5; the sixth is step 24, which wraps to 0 and gives -2.
  draws = {1, 0, 23 << 14, 2, 0x30000 + (11 << 14), 0x60000};
  EmitTasksAtRandomParts(effect, 2);
  ASSERT_EQ(spawned.size(), 2u);
  EXPECT_THAT(spawned[0].second, ElementsAre(-0.5, 2, 0, 1));
  EXPECT_THAT(spawned[1].second, ElementsAre(0.5, -2, 0, 1));
  EXPECT_EQ(drawn, 6u);

  // A spawn that finds no task is not attached.
  definition->task_kind = 99;
  // The six earlier draws are spent and the index is not reset, so these three are the next to be
  // read.
  draws.insert(draws.end(), {1, 0, 0});
  EmitTasksAtRandomParts(effect, 1);
  EXPECT_EQ(attached.size(), 2u);
}

// The choice divides by the count of parts after part 0: a model without such parts gets nothing,
// with the attempt's draw made all the same, where the division would trap.
TEST_F(PartEmitter, AModelWithoutASecondPartGetsNoTask) {
  effect->model = model;
  // The parts after part 0 number 0 and -1 here, so both sides of the guard are tried.
  for (const u16 count : {1, 0}) {
    model->part_count = count;
    draws = {7};
    drawn = 0;
    EmitTasksAtRandomParts(effect, 1);
    EXPECT_EQ(drawn, 1u);
  }
  EXPECT_THAT(prints, IsEmpty());
  EXPECT_THAT(spawned, IsEmpty());
}

TEST_F(PartEmitter, ALivingEmitterEmitsEveryTenthFrameAndAOneShotOnlyOnItsFrames) {
  const auto& emits = Stub(EmitTasksAtRandomParts);
  effect->spawn_word = Block(model, 180).address;
  InitPartEmitterEffect(effect);
  EXPECT_EQ(effect->model, model);
  EXPECT_EQ(effect->lifetime, 180);
  EXPECT_EQ(effect->first_routine.Load().pc, UpdatePartEmitterEffect.pc);
  EXPECT_THAT(emits, IsEmpty());
  // Frames 10 and 20 are multiples of ten and emit; 11 and 25 are not.
  for (const u32 frame : {10u, 11u, 20u, 25u}) {
    BattleFrameCounter = frame;
    UpdatePartEmitterEffect(effect);
  }
  EXPECT_EQ(emits.size(), 2u);
  EXPECT_EQ(effect->lifetime, 180);  // never re-armed while it has a block

  // The totals run on from the two emissions above: frame 4 adds the third and frame 5 adds none.
  // A lifetime of 1 makes the effect a one-shot, which emits from its start and installs no update
  // routine.
  for (const auto& [frame, emitted] : std::vector<std::pair<u32, size_t>>{{4, 3}, {5, 3}}) {
    const Ptr<EffectRecord> once = New<EffectRecord>();
    once->spawn_word = Block(model, 1).address;
    BattleFrameCounter = frame;
    InitPartEmitterEffect(once);
    EXPECT_FALSE(once->first_routine.Load());
    EXPECT_EQ(emits.size(), emitted) << frame;
  }
  EXPECT_THAT(emits[2], FieldsAre(testing::_, 1));
}

TEST_F(PartEmitter, WithoutABlockItLivesUntilAnEndIsRequested) {
  Stub(EmitTasksAtRandomParts);
  InitPartEmitterEffect(effect);
  EXPECT_EQ(effect->lifetime, 2);
  EXPECT_EQ(effect->model, nullptr);
  // The pool's countdown would leave 1 here. The update lifts it back to 2, so the record outlives
  // the next countdown for as long as no end is requested.
  effect->lifetime = 1;
  UpdatePartEmitterEffect(effect);
  EXPECT_EQ(effect->lifetime, 2);
  effect->state = EffectRecord::kEndRequested;
  effect->lifetime = 1;
  UpdatePartEmitterEffect(effect);
  EXPECT_EQ(effect->lifetime, 1);
}

}  // namespace
}  // namespace lifted
