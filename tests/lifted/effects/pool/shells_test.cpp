// The task burst: a task at the centre, then one on each growing shell, every few frames.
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

struct Released {
  i32 kind, a1, a2;
  std::vector<float> position, angles;
  i32 side, owner, damage;
};

class TaskBurst : public GameTest {
 protected:
  TaskBurst() {
    Stub(RandomNext, [this] { return draws.at(drawn++); });
    Stub(SpawnTask, [this](i32 kind, i32 a1, i32 a2, i32 position, i32 angles, i32 t1, i32 t2,
                           i32 side, i32 owner, i32 damage) {
      EXPECT_EQ(std::tie(t1, t2), std::make_tuple(0, 0));
      released.push_back({kind, a1, a2, HostFloats(Ptr<Vec4>(u32(position))),
                          HostFloats(Ptr<Vec4>(u32(angles))), side, owner, damage});
      return Ptr<TaskRecord>(nullptr);  // not noticed
    });
    PlantFloats(IdentityMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    // x spread and offset, y spread and offset, lower bound and shift: at spawn, then per shell.
    PlantFloats(Ptr<F32>(0x4D8684), {2, 1, 4, 3, -10, 20, 2, 1, 4, 3, -10, 20});
    DefinitionRecords = definitions;
    EffectTypeTable[6] = Fn<void(Ptr<EffectRecord>)>(InitTaskBurstEffect.pc);
    definition->type = 6;
    definition->task_kind = 21;
    definition->task_count = 3;
    definition->task_scale = 10.0f;
    definition->spread = 0.5f;
  }
  Ptr<EffectRecord> Spawn() {
    return SpawnEffect(1, 2, 3, Ptr<void>(0x4000), NewVector(100, 200, 300), NewVector(7, 8, 9),
                       nullptr, nullptr, 0)
        .As<EffectRecord>();
  }

  const Ptr<EffectDefinition> definitions = New<EffectDefinition>(2);
  const Ptr<EffectDefinition> definition = definitions + 1;
  const Calls<Ptr<EffectRecord>, i32>& sounds = Stub(PlayEffectSound);
  const Calls<Ptr<EffectRecord>>& areas = Stub(StartEffectAreaEffect);
  std::vector<i32> draws;
  size_t drawn = 0;
  std::vector<Released> released;
};

TEST_F(TaskBurst, ATaskAtTheCentreThenOneOnEachShellAsTheIntervalRunsDown) {
  // Angles at spawn from fractions 0.25 and 0.5: x = 1 - 0.5, y = 3 - 2. Each shell task: the
  // lattice steps of x, y and z (4, 2, 2: straight along x), then fractions 0 and 0.75.
  draws = {0x4000, 0x8000,  4 << 14, 2 << 14, 81920 + (2 << 14), 0, 0xC000, 2 << 14,
           0,      2 << 14, 0,       0};
  const Ptr<EffectRecord> e = Spawn();
  ASSERT_EQ(released.size(), 1u);
  const i32 parameters = i32(Ptr<void>(&definition->task_parameters).address);
  EXPECT_EQ(std::tie(released[0].kind, released[0].a1, released[0].a2, released[0].side,
                     released[0].owner, released[0].damage),
            std::make_tuple(21, parameters, 0, 2, 3, 0x4000));
  EXPECT_THAT(released[0].position, ElementsAre(100, 200, 300, 1));
  EXPECT_THAT(released[0].angles, ElementsAre(0.5, 1, 0, 1));
  EXPECT_EQ(e->lifetime, 3);  // the interval of 2 without a spread, and the spawn's one
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(e, 1)));
  EXPECT_THAT(areas, ElementsAre(FieldsAre(e)));

  UpdateEffects();
  EXPECT_EQ(released.size(), 1u);
  EXPECT_EQ(drawn, 2u);
  UpdateEffects();
  ASSERT_EQ(released.size(), 2u);
  EXPECT_THAT(released[1].position, ElementsAre(110, 200, 300, 1));
  EXPECT_THAT(released[1].angles, ElementsAre(1, 0, 0, 1));
  EXPECT_EQ(e->lifetime, 2);
  UpdateEffects();
  ASSERT_EQ(released.size(), 3u);
  // Straight down y at the second shell: 10 + 10 * 0.5; the last task, so no re-arming.
  EXPECT_THAT(released[2].position, ElementsAre(100, 185, 300, 1));
  EXPECT_EQ(e->lifetime, 1);
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);
  EXPECT_EQ(drawn, draws.size());
}

TEST_F(TaskBurst, WithoutTasksOnlyTheCompanionTheSoundAndTheAreaEffectStart) {
  const auto& companions = Stub(SpawnEffect);
  definition->task_count = 0;
  definition->unk06 = 0xFFFB;  // a signed id
  const Ptr<EffectRecord> e = New<EffectRecord>();
  e->definition = definition.As<u16>();
  e->side = 2;
  e->owner = 3;
  e->damage = Ptr<void>(0x4000);
  InitTaskBurstEffect(e);
  EXPECT_THAT(companions, ElementsAre(FieldsAre(-5, 2, 3, Ptr<void>(0x4000), &e->position,
                                                &e->angles, nullptr, nullptr, 0)));
  EXPECT_THAT(released, IsEmpty());
  EXPECT_FALSE(e->first_routine.Load());
  EXPECT_EQ(e->lifetime, 2);
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(e, 1)));
  EXPECT_EQ(areas.size(), 1u);
  EXPECT_EQ(drawn, 0u);

  // One task: released at once, and the effect runs out the same way.
  definition->task_count = 1;
  draws = {0, 0};
  InitTaskBurstEffect(e);
  EXPECT_EQ(released.size(), 1u);
  EXPECT_FALSE(e->first_routine.Load());
  EXPECT_EQ(e->lifetime, 2);
}

TEST_F(TaskBurst, TheXAngleIsCorrectedByTheYOffsetAndTheLowerBound) {
  struct Case {
    i32 draw;
    float x;
  };
  // x = offset - spread * u: with offset 5 and spread 16 above the y offset of 3 it loses the
  // y spread, below the bound of -10 the shift of 20; at either it stays.
  PlantFloats(Ptr<F32>(0x4D8684), {16, 5});
  const std::vector<Case> cases = {
      {0, 5 - 4}, {0x2000, 3}, {0x4000, 1}, {0xF000, -10}, {0xF800, -10.5 - 20}};
  definition->task_count = 1;
  const Ptr<EffectRecord> e = New<EffectRecord>();
  e->definition = definition.As<u16>();
  for (const Case& c : cases) {
    draws = {c.draw, 0};
    drawn = 0;
    InitTaskBurstEffect(e);
    EXPECT_EQ(released.back().angles[0], c.x) << c.draw;
  }
}

TEST_F(TaskBurst, TheIntervalIsDrawnFromTheSpread) {
  definition->count = 3;  // 2 to 4 frames
  const Ptr<EffectRecord> e = New<EffectRecord>();
  e->definition = definition.As<u16>();
  for (const auto& [draw, interval] : std::vector<std::pair<i32, i32>>{
           {0, 2}, {(1 << 14) - 1, 2}, {2 << 14, 4}, {3 << 14, 2}, {0x7FFFFFFF, 3}}) {
    draws = {0, 0, draw};
    drawn = 0;
    InitTaskBurstEffect(e);
    EXPECT_EQ(e->lifetime, interval) << draw;
  }
}

}  // namespace
}  // namespace lifted
