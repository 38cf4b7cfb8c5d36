// The split task effect, and the level effect with its two random emitters.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/areas/routines.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/task.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

using SpawnArguments = std::tuple<i32, i32, i32, i32, i32, i32, i32, i32, i32, i32>;

// Exercises the split effect, which replaces a main task with several aimed ones, and the level
// effect, which emits tasks by its scale and may burst. A shared fixture records each SpawnTask
// call and hands out living tasks from TaskPool in call order. Split adds stubs that fix the
// spread angles and direction, so targets can be worked out by hand. Level plants the emitters'
// constants and a repeating draw sequence, and copies each task's spec and parameter block as it
// is spawned. Where a spawn passes an address, this helper gives the expected argument word.
static i32 Word(const auto& place) { return i32(Ptr<void>(&place).address); }

class Effects : public GameTest {
 protected:
  Effects() {
    StubPending();
    Stub(PlaceEffectAtSpawn);
    Stub(PlayEffectSound);
    Stub(AttachTaskObject);
    Stub(SpawnTask, [this](i32 kind, i32 a1, i32 a2, i32 a3, i32 t0, i32 t1, i32 t2, i32 t3,
                           i32 ninth, i32 tenth) {
      // Recorded before the kind is looked at, so the number of calls, kind 0 included, picks the
      // TaskPool entry. The main task, spawned first, is therefore TaskPool[1].
      spawns.push_back({kind, a1, a2, a3, t0, t1, t2, t3, ninth, tenth});
      if (kind == 0) return Ptr<TaskRecord>(nullptr);
      const Ptr<TaskRecord> task = &TaskPool[i32(spawns.size())];
      // The effects treat a task as living only while its slot_number is set, so without this the
      // main task would seem to have ended.
      task->slot_number = 1;
      return task;
    });
    DefinitionRecords = definitions;
    definition->type = 1;
    definition->task_kind = 6;
  }
  Ptr<EffectRecord> Spawn(auto type_routine) {
    // Both effects share type 1, so the routine under test is put in the table just before each
    // spawn.
    EffectTypeTable[1] = Fn<void(Ptr<EffectRecord>)>(type_routine.pc);
    return SpawnEffect(1, 2, 1, damage, nullptr, nullptr, nullptr, nullptr, 0).As<EffectRecord>();
  }

  const Ptr<EffectDefinition> definitions = New<EffectDefinition>(2);
  const Ptr<EffectDefinition> definition = definitions + 1;
  const Ptr<void> damage = NewBytes(8);
  const Calls<Ptr<TaskRecord>, i32>& kills = Stub(KillTask);
  std::vector<SpawnArguments> spawns;
};

// The main task is TaskPool[1]; with no further kinds the split comes on the L-th update.
class Split : public Effects {
 protected:
  Split() {
    // This factor scales the definition's spread: 0.5 * 4 gives the 2 that the angle stub expects
    // on both axes.
    PlantFloats(Ptr<void>(0x4D856C), {0.5});
    definition->spread = 4.0f;
    definition->task_count = 2;
    Stub(RandomSpreadAngles, [this](Ptr<F32> out, Ptr<F32> in, F32 x, F32 y) {
      order.push_back("angles");
      EXPECT_EQ(in, (&main->rotation).As<F32>());
      EXPECT_EQ(x, F32(2.0f));
      EXPECT_EQ(y, F32(2.0f));
      out[0] = 0.125f;
      out[1] = 0.25f;
    });
    Stub(SpreadDirection, [this](Ptr<Vec4> out, Ptr<Vec4> in, F32, F32) {
      order.push_back("direction");
      // Copies the vector at the call, because the caller may reuse its storage for the next task.
      directions.push_back(HostFloats(in));
      // A fixed direction straight along y makes the resulting target easy to predict.
      out->Set(0.0f, 1.0f, 0.0f, 1.0f);
    });
  }
  const Ptr<TaskRecord> main = &TaskPool[1];
  std::vector<std::string> order;
  std::vector<std::vector<float>> directions;
};

TEST_F(Split, TheMainTaskSplitsOnTheLastUpdateAndIsKilled) {
  definition->count = 0;  // at least 2
  const Ptr<EffectRecord> e = Spawn(SplitTaskEffectStart);
  EXPECT_EQ(spawns, (std::vector<SpawnArguments>{
                        {6, Word(definition->task_parameters), Word(e->extra), Word(e->position),
                         Word(e->angles), 0, 0, 2, 1, i32(damage.address)}}));
  EXPECT_EQ(e->main_task, main);
  // The count of 0 is raised to 2, and one is added for the spawn.
  EXPECT_EQ(e->lifetime, 3);
  // From the main task at (0, 4, 0) to this target is (3, 0, 12), with length sqrt(153). The equal
  // heights make the expected y component exactly 0.
  PlantFloats(&e->extra, {3, 4, 12, 1});
  PlantFloats(&main->position, {0, 4, 0, 1});
  main->collision_active = 1;
  UpdateEffects();
  EXPECT_THAT(order, IsEmpty());
  UpdateEffects();  // the last: the lifetime falls to 1
  EXPECT_EQ(order, (std::vector<std::string>{"angles", "direction", "angles", "direction"}));
  // (3, 0, 12) over its length of 12.369317.
  ASSERT_EQ(directions.size(), 2u);
  EXPECT_NEAR(directions[0][0], 3 / 12.369317, 1e-6);
  EXPECT_EQ(directions[0][1], 0);
  EXPECT_NEAR(directions[0][2], 12 / 12.369317, 1e-6);
  ASSERT_EQ(spawns.size(), 3u);
  // Both split tasks get the address of the same extra vector, which is rewritten for each, so
  // only the last target can be read afterwards.
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(std::get<2>(spawns[i]), Word(e->extra));
    EXPECT_EQ(std::get<3>(spawns[i]), Word(main->position));
  }
  // The target lies one unit along the stubbed direction from the main task: (0, 4, 0) + (0, 1,
  // 0). The old distance of about 12.37 is not carried over.
  EXPECT_THAT(HostFloats(&e->extra), ElementsAre(0, 5, 0, 1));  // the last target
  // The main task's collision is switched off as well as the task being killed.
  EXPECT_EQ(main->collision_active, 0);
  EXPECT_THAT(kills, ElementsAre(FieldsAre(main, 0)));
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);
}

TEST_F(Split, ADyingOrEndedMainTaskIsNotSplit) {
  definition->count = 2;
  Ptr<EffectRecord> e = Spawn(SplitTaskEffectStart);
  // Two updates reach the moment of the split, but a task already dying is neither split nor
  // killed again.
  main->flags = TaskRecord::kDying;
  UpdateEffects();
  UpdateEffects();
  EXPECT_THAT(order, IsEmpty());
  EXPECT_THAT(kills, IsEmpty());

  // Without a living task the effect ends at the next update.
  spawns.clear();
  // Clearing the recorded calls first makes this spawn's main task TaskPool[1] once more.
  e = Spawn(SplitTaskEffectStart);
  TaskPool[1]->slot_number = 0;
  UpdateEffects();
  // A lifetime starting at 3 would stand at 2 after one update; 0 shows that it was cut short.
  EXPECT_EQ(e->lifetime, 0);
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);
}

TEST_F(Split, NoCountStillKillsAndAnAttachedTaskKeepsTheMatrixFollowing) {
  definition->count = 3;
  definition->task_count = 0;
  definition->second_task_kind = 4;
  PlantFloats(Ptr<void>(0x4D8564), {0, 100});
  const auto& turns = Stub(Vu0MatrixRotateZ);
  const Ptr<EffectRecord> e = Spawn(SplitTaskEffectStart);
  // The attached task comes from the second SpawnTask call, hence TaskPool[2].
  EXPECT_EQ(e->kept_tasks[0], &TaskPool[2]);
  main->slot_number = 0;  // only the attached task lives
  UpdateEffects();
  // One rotation per update shows that the matrix still follows, although the main task is gone.
  EXPECT_EQ(turns.size(), 1u);
  EXPECT_EQ(e->lifetime, 3);  // not raised: 3 + 1 less one update
  main->slot_number = 1;
  UpdateEffects();
  UpdateEffects();
  EXPECT_EQ(turns.size(), 3u);
  // A task_count of 0 spawns nothing at the split, so no angles are drawn, yet the main task is
  // still killed once.
  EXPECT_THAT(order, IsEmpty());
  EXPECT_THAT(kills, ElementsAre(FieldsAre(main, 0)));
}

// The spread emitters with constants that make each step exact, and draws whose low halves are
// 0x8000, 0x4000, 0xC000, ... in turn.
class Level : public Effects {
 protected:
  Level() {
    // W, V, U, P, L, Q, S1, S0, E1, E0
    PlantFloats(Ptr<void>(0x4D8578), {1, 0.5, 3, 6, -3, -6, 2, 1, 4, 8});
    PlantFloats(Ptr<void>(0x4D85A0), {2, 1, 3, 6, -3, -6, 4, 0.5});
    PlantFloats(Ptr<void>(0x4D8570), {10, 5});  // G, H
    Stub(RandomNext, [this] {
      const i32 lows[] = {0x8000, 0x4000, 0xC000};
      const i32 low = lows[drawn % 3];
      ++drawn;
      // The high half changes with every draw while the low half cycles through the fractions 0.5,
      // 0.25 and 0.75, so a result that used the high half would miss its expected value.
      return 0x10000 * i32(drawn) + low;
    });
    Stub(SpawnTaskFromSpec, [this](Ptr<TaskSpec> spec, Ptr<void> block, Ptr<void> damage) {
      EXPECT_EQ(spec, Ptr<TaskSpec>(0x1CB5F50));  // the one shared spec
      EXPECT_FALSE(damage);
      // Every spawn uses the same spec record, so its bytes must be copied here before the next
      // spawn overwrites them.
      specs.push_back(HostBytes(spec, 10));
      blocks.push_back(HostFloats(block, 32));
      return Ptr<TaskRecord>(nullptr);
    });
    definition->unk06 = 9;
  }
  // Some words of the block hold integers although it is read as floats; this returns their raw
  // bits for comparison.
  static u32 Bits(float f) { return __builtin_bit_cast(u32, f); }
  size_t drawn = 0;
  std::vector<std::vector<u8>> specs;
  std::vector<std::vector<float>> blocks;
  const Calls<i32, i32, Ptr<Vec4>, i32, F32, F32, F32, F32>& areas = Stub(StartAreaEffect);
  const Calls<i32, i32, Ptr<Vec4>, F32>& sounds = Stub(PlaySoundEffectAt);
};

TEST_F(Level, EachUpdateSpawnsThreeSpreadTasksAndOneScaledTask) {
  const Ptr<EffectRecord> e = Spawn(LevelEffectStart);
  EXPECT_EQ(e->words[2], 9u);
  EXPECT_EQ(e->lifetime, 3);
  EXPECT_THAT(specs, IsEmpty());
  PlantFloats(&e->angles, {0.25, 2.75, 7, 7});
  PlantFloats(&e->scale, {2, 7, 7, 0.5});
  UpdateEffects();
  // Five draws for each of the three spread tasks; the scaled task draws none.
  EXPECT_EQ(drawn, 15u);
  ASSERT_EQ(blocks.size(), 4u);
  const std::vector<u8> spread = {65, 0, 0, 0, 2, 39, 72, 0, 0, 0};
  const std::vector<u8> scaled = {66, 0, 0, 0, 1, 40, 72, 0, 0, 0};
  EXPECT_EQ(specs, (std::vector<std::vector<u8>>{spread, spread, spread, scaled}));
  // First task: size (1 + 0.5 * 2) * 10; turn x 0.25 + (0.5 - 0.25); turn y 2.75 + (0.5 - 0.75)
  // is 2.5; B+0x60 = 8 + 0.5 * 4 (the fourth draw's low half is 0x8000 again); B+0x68 =
  // (0.25 * 64 + 128) / 35.
  const std::vector<float>& b = blocks[0];
  EXPECT_EQ(std::vector<float>(b.begin() + 4, b.begin() + 16),
            (std::vector<float>{0.5f, 2.5f, 0, 1, 20, 20, 20, 0.5f, 96, 144, 192, 0}));
  EXPECT_EQ(Bits(b[16]), 35u);
  EXPECT_EQ(b[24], 10.0f);
  // The quotient, 144 / 35, has no exact float value, so the expected side is computed with
  // GuestFloat arithmetic as well, to be rounded alike.
  EXPECT_EQ(GuestFloat(b[26]),
            (GuestFloat(0.25) * GuestFloat(64) + GuestFloat(128)) / GuestFloat(35));
  // The second task's draws go on: size 0xC000, turn x 0x8000, turn y 0x4000.
  EXPECT_EQ(blocks[1][8], (1 + 0.75f * 2) * 10);
  EXPECT_EQ(blocks[1][4], 0.25f + (0.5f - 0.5f));
  // This comes to exactly 3, the upper bound, so it is not wrapped.
  EXPECT_EQ(blocks[1][5], 2.75f + (0.5f - 0.25f));
  // The scaled task: 2.5 times the level on all three axes, the effect's scale w.
  EXPECT_EQ(std::vector<float>(blocks[3].begin() + 8, blocks[3].begin() + 12),
            (std::vector<float>{5, 5, 5, 0.5f}));
  EXPECT_THAT(areas, ElementsAre(FieldsAre(3, 0, &e->position, 1, F32(40.0f), F32(128.0f),
                                           F32(128.0f), F32(160.0f))));
  // One update off the starting lifetime of 3.
  EXPECT_EQ(e->lifetime, 2);
  // A level of 2 is below the burst threshold of 5.
  EXPECT_THAT(sounds, IsEmpty());
}

TEST_F(Level, TheLevelWindowDecidesLifeAndBurst) {
  struct Case {
    double level;
    bool lives, bursts;
  };
  // The effect lives for levels from 0 to 10, both ends included. It bursts from 5 upward, even
  // above 10 where it no longer lives.
  for (const Case& c : std::vector<Case>{{0, true, false},
                                         {4.5, true, false},
                                         {5, true, true},
                                         {10, true, true},
                                         {10.5, false, true},
                                         {-1, false, false}}) {
    const Ptr<EffectRecord> e = Spawn(LevelEffectStart);
    e->scale->x = GuestFloat(c.level);
    // A lifetime of 5 tells the outcomes apart: a living effect is set back to 2, while one
    // outside the window merely counts down to 4.
    e->lifetime = 5;
    const size_t sounded = sounds.size();
    UpdateEffects();
    EXPECT_EQ(e->lifetime, c.lives ? 2 : 4) << c.level;
    EXPECT_EQ(sounds.size() - sounded, c.bursts ? 1u : 0u) << c.level;
    // Frees the effect and rewinds the cursor. Otherwise the next UpdateEffects would run it
    // again, and its burst would be counted in the wrong case.
    EffectPool[0]->tag = 0;
    EffectAllocCursor = 0;
  }
}

TEST_F(Level, ABurstSpawnsItsTaskFortyEightSpreadTasksASoundAndAnAreaEffect) {
  const Ptr<EffectRecord> e = Spawn(LevelEffectStart);
  PlantFloats(&e->angles, {0.25, 2.75, 7, 7});
  e->scale->x = 20.0f;
  // Restarts the cycle so that the first burst task gets the fractions 0.5, 0.25 and 0.75.
  drawn = 0;
  LevelEffectBurst(e);
  EXPECT_EQ(spawns.back(),
            (SpawnArguments{6, Word(definition->task_parameters), Word(e->extra), Word(e->position),
                            Word(e->angles), 0, 0, 2, 1, i32(damage.address)}));
  // Four draws for each of the 48 tasks, one fewer than a level spread task takes.
  EXPECT_EQ(drawn, 192u);
  ASSERT_EQ(blocks.size(), 48u);
  EXPECT_EQ(specs[0], (std::vector<u8>{65, 0, 0, 0, 2, 38, 72, 0, 0, 0}));
  // size 0.5 + 0.5 * 4; turn x 0.25 + (1 - 0.5); turn y 2.75 + (1 - 1.5) = 2.25.
  const std::vector<float>& b = blocks[0];
  // The size stays 2.5 although the level is 20, so the burst's tasks are not scaled by the level.
  EXPECT_EQ(std::vector<float>(b.begin() + 4, b.begin() + 16),
            (std::vector<float>{0.75f, 2.25f, 0, 1, 2.5f, 2.5f, 2.5f, 0, 96, 144, 192, 128}));
  EXPECT_EQ(Bits(b[16]), 72u);
  EXPECT_EQ(Bits(b[17]), 0u);
  // The fourth draw has the fraction 0.5 again, giving 0.25 + 0.5 * 1.75 = 1.125.
  EXPECT_EQ(b[24], 0.25f + 0.5f * 1.75f);
  EXPECT_EQ(GuestFloat(b[25]), GuestFloat(128) / GuestFloat(72));
  EXPECT_EQ(Bits(b[26]), 0u);
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(7, 0x41007F, &e->position, F32(1800.0f))));
  EXPECT_THAT(areas, ElementsAre(FieldsAre(3, 0, &e->position, 30, F32(35.0f), F32(128.0f),
                                           F32(128.0f), F32(160.0f))));
  drawn = 0;
  SpawnBurstSpreadTasks(e, 0);
  // Zero and negative counts must spawn nothing and take no draws.
  SpawnBurstSpreadTasks(e, -3);
  EXPECT_EQ(drawn, 0u);
  EXPECT_EQ(blocks.size(), 48u);
}

TEST_F(Level, AnAngleIsWrappedOnceAndOnlyBeyondItsBounds) {
  const Ptr<EffectRecord> e = Spawn(LevelEffectStart);
  // x 13.25 + 0.25 is above 3: less 6 once, still above; y -9.75 - 0.25 below -3: plus 6 once.
  PlantFloats(&e->angles, {13.25, -9.75, 0, 0});
  SpawnLevelSpreadTasks(e);
  // The fraction 0.25 adds 0.25 to x, making 13.5. One wrap leaves 7.5, still above the bound of
  // 3, so repeated wrapping would show.
  EXPECT_EQ(blocks[0][4], 13.5f - 6);
  EXPECT_EQ(blocks[0][5], -10.0f + 6);
  // Exactly on a bound: unchanged.
  PlantFloats(&e->angles, {2.75, -2.25, 0, 0});
  // Drops the earlier blocks so that index 0 is the first task of the second call.
  blocks.clear();
  drawn = 0;
  SpawnLevelSpreadTasks(e);
  EXPECT_EQ(blocks[0][4], 3.0f);
  EXPECT_EQ(blocks[0][5], -2.5f);
}

}  // namespace
}  // namespace lifted
