// The scatter effect's schedule and widening radius, and the chance effect's draws.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/flow/boot/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/task.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Draws are planted in order; each spawned task's position is kept as it was at the call.
class Scatter : public GameTest {
 protected:
  Scatter() {
    StubPending();
    Stub(PlaceEffectAtSpawn);
    // The at() call throws when a routine draws more numbers than were planted, so an extra draw
    // fails the test instead of passing unseen.
    Stub(RandomNext, [this] { return draws.at(drawn++); });
    Stub(SpawnTask,
         [this](i32 kind, i32, i32, i32 a3, i32 t0, i32, i32, i32 t3, i32 ninth, i32 tenth) {
           // The angles must be those of EffectPool[0], so a test that spawns several effects has
           // to free that slot in between.
           EXPECT_EQ(std::make_tuple(t0, t3, ninth, tenth),
                     std::make_tuple(i32(Ptr<Vec4>(&EffectPool[0]->angles).address), 2, 1,
                                     i32(damage.address)));
           points.push_back(HostFloats(Ptr<void>(u32(a3))));
           kinds.push_back(kind);
           // The size is read after the push, so the first task is TaskPool[1] and entry 0 is
           // never handed out.
           return &TaskPool[i32(points.size())];
         });
    DefinitionRecords = definitions;
    EffectTypeTable[1] = Fn<void(Ptr<EffectRecord>)>(ScatterTaskEffectStart.pc);
    definition->type = 1;
    definition->task_kind = 6;
    definition->task_count = 3;
    definition->count = 4;  // 2 to 5 updates apart
    definition->task_scale = 2.0f;
    definition->spread = 0.5f;
  }
  Ptr<EffectRecord> Spawn() {
    const Ptr<Vec4> at = NewVector(10, 20, 30);
    return SpawnEffect(1, 2, 1, damage, at, nullptr, nullptr, nullptr, 0).As<EffectRecord>();
  }
  // A draw whose step from 0 to 4 is k, with other bits set to show that only the step counts.
  static i32 Step(i32 k, i32 steps) {
    // Rounds 0x20000000 down to a multiple of steps * 16384, then adds k. Step(4, 5) gives 32765 +
    // 4 = 32769 units of 16384, and 32769 % 5 is 4. The 77 sits below the unit and must not
    // matter.
    return 0x20000000 / (steps * 16384) * (steps * 16384) + k * 16384 + 77;
  }

  const Ptr<EffectDefinition> definitions = New<EffectDefinition>(2);
  const Ptr<EffectDefinition> definition = definitions + 1;
  const Ptr<void> damage = NewBytes(8);
  const Calls<Ptr<EffectRecord>, i32>& sounds = Stub(PlayEffectSound);
  const Calls<Ptr<EffectRecord>>& areas = Stub(StartEffectAreaEffect);
  std::vector<i32> draws;
  size_t drawn = 0;
  std::vector<std::vector<float>> points;
  std::vector<i32> kinds;
};

TEST_F(Scatter, TasksComeAtDrawnIntervalsEverWider) {
  // Countdowns 2 + 1 and 2 + 0; directions (1, 0, 0) and (0, -0.5, 0).
  draws = {Step(1, 4), Step(4, 5), Step(2, 5), Step(2, 5),
           Step(0, 4), Step(2, 5), Step(1, 5), Step(2, 5)};
  const Ptr<EffectRecord> e = Spawn();
  EXPECT_EQ(points, (std::vector<std::vector<float>>{{10, 20, 30, 1}}));
  // The drawn countdown is 2 + 1, and the spawn adds one more. Re-arming later adds nothing, which
  // is why the second countdown of 2 + 0 shows as a plain 2.
  EXPECT_EQ(e->lifetime, 3 + 1);
  EXPECT_EQ(e->scatter_radius, F32(2.0f));
  // The first growth is the start radius times the spread, 2 * 0.5.
  EXPECT_EQ(e->scatter_step, F32(1.0f));
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(e, 1)));
  EXPECT_EQ(areas.size(), 1u);
  for (i32 i = 0; i < 2; ++i) UpdateEffects();
  EXPECT_EQ(points.size(), 1u);
  UpdateEffects();  // the countdown reaches 1
  ASSERT_EQ(points.size(), 2u);
  // The radius in force before the growth is used: 10 + 1 * 2. The third task then lies at 20 -
  // 0.5 * 3 = 17.
  EXPECT_EQ(points[1], (std::vector<float>{12, 20, 30, 1}));
  EXPECT_EQ(e->lifetime, 2);
  EXPECT_EQ(e->scatter_radius, F32(3.0f));  // 2 + 1, then the step halves
  EXPECT_EQ(e->scatter_step, F32(0.5f));
  UpdateEffects();
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[2], (std::vector<float>{10, 17, 30, 1}));
  // Two countdowns and two directions use up all eight draws, so the last task draws no further
  // countdown.
  EXPECT_EQ(drawn, draws.size());
  EXPECT_EQ(e->lifetime, 1);
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);
}

TEST_F(Scatter, ASingleTaskOrNoneNeedsNoUpdateAndTheChildEffectFollows) {
  definitions[0]->type = 0;
  // The field is unsigned, so -1 has to be written as 0xFFFF.
  definition->unk06 = 0x10000 - 1;  // id -1: no child
  for (const u16 count : {0, 1}) {
    definition->task_count = count;
    points.clear();
    const Ptr<EffectRecord> e = Spawn();
    EXPECT_EQ(points.size(), count);
    EXPECT_FALSE(e->first_routine.Load());
    EXPECT_EQ(e->lifetime, 3);
    // Frees the slot and rewinds the cursor so that the next effect lands in EffectPool[0] again,
    // where the SpawnTask stub expects its angles.
    e->tag = 0;
    EffectAllocCursor = 0;
  }
  // With no second task to wait for, neither a countdown nor a direction is drawn.
  EXPECT_EQ(drawn, 0u);
  // The sound plays once per spawn, even for the definition with no tasks.
  EXPECT_EQ(sounds.size(), 2u);
}

TEST_F(Scatter, WithoutASpreadOfIntervalsEveryUpdateSpawnsAndTheZeroPointStaysPut) {
  definition->count = 0;
  definition->task_scale = 0.0f;
  definition->spread = 3.0f;
  // Two directions and no countdown draws, since a count of 0 leaves nothing to choose. The first
  // direction is (0, 0, 0) and the second (1, 1, 1), so only the zero radius can keep the third
  // task at the centre.
  draws = {Step(2, 5), Step(2, 5), Step(2, 5), Step(4, 5), Step(4, 5), Step(4, 5)};
  const Ptr<EffectRecord> e = Spawn();
  // The shortest countdown of 2, plus the one added at spawn. Re-arming to 2 then makes a task due
  // on the very next update.
  EXPECT_EQ(e->lifetime, 3);
  UpdateEffects();
  EXPECT_EQ(points.size(), 1u);
  UpdateEffects();  // the second task on the second update, the third on the next
  EXPECT_EQ(points.size(), 2u);
  UpdateEffects();
  // A start radius of 0 stays 0 whatever the growth.
  EXPECT_EQ(points,
            (std::vector<std::vector<float>>{{10, 20, 30, 1}, {10, 20, 30, 1}, {10, 20, 30, 1}}));
  EXPECT_EQ(drawn, 6u);
}

TEST_F(GameTest, AChanceEffectTriesOnEachOfItsUpdates) {
  StubPending();
  Stub(PlaceEffectAtSpawn);
  // The deciding part is the draw's remainder by 32768: 983 passes and 984 does not. The multiples
  // of 32768 added to both show that higher bits are ignored. The 5 feeds the second draw that a
  // successful try makes.
  std::vector<i32> draws = {32768 + 983, 5, 0x7FFF0000 + 984};
  size_t drawn = 0;
  Stub(RandomNext, [&] { return draws.at(drawn++); });
  std::vector<std::vector<float>> at;
  const auto& spawns = Stub(SpawnTask, [&](i32, i32, i32, i32 a3, i32 t0, i32, i32, i32, i32, i32) {
    // The angles follow the position directly in memory, so reading eight floats from the
    // position's address captures both vectors.
    at.push_back(HostFloats(Ptr<void>(u32(a3)), 8));
    EXPECT_EQ(u32(t0), u32(a3) + 16);
    return Ptr<TaskRecord>(nullptr);
  });
  const Ptr<EffectDefinition> definitions = New<EffectDefinition>(2);
  DefinitionRecords = definitions;
  definitions[1]->type = 1;
  definitions[1]->task_kind = 8;
  EffectTypeTable[1] = Fn<void(Ptr<EffectRecord>)>(ChanceTaskEffectStart.pc);
  const Ptr<EffectRecord> e =
      SpawnEffect(1, 2, 1, nullptr, NewVector(1, 2, 3), NewVector(4, 5, 6), nullptr, nullptr, 0)
          .As<EffectRecord>();
  // The routine is an empty function, not null as in the scatter effect with one task or none.
  EXPECT_EQ(e->first_routine.Load().pc, EmptyFunctionAt1B3CA0.pc);
  EXPECT_EQ(e->lifetime, 3);
  UpdateEffects();  // 983: a task, and one more draw
  UpdateEffects();  // 984: none
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);
  // Two draws on the first update and one on the second; the third update ends the effect without
  // drawing.
  EXPECT_EQ(drawn, 3u);
  EXPECT_THAT(spawns, ElementsAre(FieldsAre(8, 0, 0, testing::_, testing::_, 0, 0, 0, 0, 0)));
  EXPECT_EQ(at, (std::vector<std::vector<float>>{{1, 2, 3, 1, 4, 5, 6, 1}}));
}

}  // namespace
}  // namespace lifted
