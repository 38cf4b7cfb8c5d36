// The fan and the ring: tasks laid out by angle around the effect.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/task.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Checks two effects that lay out tasks by heading: a fan spread about the effect's own heading,
// and a ring that alternates between flat and tilted from one spawn to the next. SpawnTask is
// stubbed to log its arguments with the position and angles read out at once. The fan also
// attaches up to two further tasks to the effect's matrix and lives as long as one of them does.
// The ring's alternation and its sound depend on two guest words that outlast the single effect,
// so the order of the calls matters.
struct LaidOut {
  i32 kind, a1, a2;
  std::vector<float> position, angles;
  i32 side, owner, damage;
};

class LaidOutTasks : public GameTest {
 protected:
  LaidOutTasks() {
    Stub(SpawnTask, [this](i32 kind, i32 a1, i32 a2, i32 position, i32 angles, i32 t1, i32 t2,
                           i32 side, i32 owner, i32 damage) {
      EXPECT_EQ(std::tie(t1, t2), std::make_tuple(0, 0));
      spawned.push_back({kind, a1, a2,
                         position ? HostFloats(Ptr<Vec4>(u32(position))) : std::vector<float>{},
                         angles ? HostFloats(Ptr<Vec4>(u32(angles))) : std::vector<float>{}, side,
                         owner, damage});
      const Ptr<TaskRecord> task = tasks + i32(spawned.size() - 1);
      task->slot_number = 1;
      // The log entry is made before kind 99 is refused, so a test can see the attempt as well as
      // the null result.
      return kind == 99 ? Ptr<TaskRecord>(nullptr) : task;
    });
    effect->definition = definition.As<u16>();
    effect->side = -1;
    effect->owner = 4;
    effect->damage = Ptr<void>(0x4400);
    effect->spawn_word = 0x1234;
    PlantFloats(effect->position, {10, 20, 30, 1});
    PlantFloats(effect->angles, {0.25, 1, 0.5, 1});
    // The top bit is set on purpose: type_word must come out as 0xFFFE, which shows that the value
    // is widened without its sign.
    definition->unk06 = 0xFFFE;
    definition->count = 7;
  }
  // What both inits carry over from the spawn word and the definition, whether or not they lay out
  // any task.
  void ExpectKept() {
    EXPECT_EQ(effect->words[0], 0x1234u);
    EXPECT_EQ(effect->words[1], u32(definition->count));
    EXPECT_EQ(effect->type_word, 0xFFFE);
  }
  i32 Address(auto& place) { return i32(Ptr<void>(&place).address); }

  const Ptr<EffectDefinition> definition = New<EffectDefinition>();
  const Ptr<EffectRecord> effect = New<EffectRecord>();
  const Ptr<TaskRecord> tasks = New<TaskRecord>(40);
  const Calls<Ptr<EffectRecord>, i32>& sounds = Stub(PlayEffectSound);
  const Calls<Ptr<TaskRecord>, Ptr<Matrix4>>& attached = Stub(AttachTaskObject);
  std::vector<LaidOut> spawned;
};

TEST_F(LaidOutTasks, AFanSpreadsItsTasksEvenlyAboutTheHeadingThenAttachesItsPair) {
  PlantFloats(Ptr<F32>(0x4D8678), {0.5});
  definition->task_kind = 12;
  definition->task_count = 5;
  definition->spread = 90.0f;
  // Kind 0 is skipped without a spawn or an attach, whereas kind 99 below is tried and its null
  // result still goes to AttachTaskObject. That is why there are six spawns and one attach.
  definition->second_task_kind = 0;
  definition->third_task_kind = 99;  // finds no task, attached all the same
  InitTaskFanEffect(effect);
  ExpectKept();
  ASSERT_EQ(spawned.size(), 6u);
  // The spread of 90 times the planted 0.5 is 45, shared by the four gaps between five tasks:
  // 11.25 apart. The first lies half the spread below the heading of 1, at 1 - 22.5 = -21.5, and
  // the middle one on the heading itself.
  const std::vector<float> headings = {-21.5, -10.25, 1, 12.25, 23.5};
  for (size_t i = 0; i < 5; ++i) {
    const LaidOut& s = spawned[i];
    EXPECT_EQ(std::tie(s.kind, s.a1, s.a2, s.side, s.owner, s.damage),
              std::make_tuple(12, Address(definition->task_parameters), Address(effect->extra), -1,
                              4, 0x4400));
    EXPECT_THAT(s.position, ElementsAre(10, 20, 30, 1));
    EXPECT_THAT(s.angles, ElementsAre(0.25, headings[i], 0.5, 1));
  }
  EXPECT_EQ(spawned[5].kind, 99);
  EXPECT_THAT(attached, ElementsAre(FieldsAre(nullptr, Ptr<Matrix4>(&effect->matrix))));
  EXPECT_EQ(effect->kept_tasks[0], nullptr);
  EXPECT_EQ(effect->kept_tasks[1], nullptr);
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(effect, 0)));
  EXPECT_EQ(effect->lifetime, 2);
  EXPECT_EQ(effect->first_routine.Load().pc, UpdateTaskFanEffect.pc);

  // A single task takes the effect's own angles; no kind or no count, no fan.
  spawned.clear();
  // With one task there is no gap to divide the spread by, so the heading stays 1.
  definition->task_count = 1;
  SpawnEffectTaskFan(effect);
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_THAT(spawned[0].angles, ElementsAre(0.25, 1, 0.5, 1));
  definition->task_count = 0;
  SpawnEffectTaskFan(effect);
  definition->task_count = 3;
  definition->task_kind = 0;
  // Cleared so that ExpectKept proves the words are written again even when no fan is laid out.
  effect->words[0] = 0;
  SpawnEffectTaskFan(effect);
  EXPECT_EQ(spawned.size(), 1u);
  ExpectKept();
}

// A nonzero slot number marks a living task. The lifetime is set to 1 before each update: it goes
// back to 2 while either slot holds a living task, with the other null or dead, and stays 1 once
// both are dead.
TEST_F(LaidOutTasks, AFanLivesWhileEitherAttachedTaskDoes) {
  PlantFloats(IdentityMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  effect->kept_tasks[1] = tasks + 1;
  tasks[1]->slot_number = 3;
  effect->lifetime = 1;
  UpdateTaskFanEffect(effect);
  EXPECT_EQ(effect->lifetime, 2);
  // The update also rebuilds the matrix, so the attached tasks follow the effect's position.
  EXPECT_EQ(HostFloat(effect->matrix->translation->y), 20);
  tasks[1]->slot_number = 0;
  effect->kept_tasks[0] = tasks;
  tasks[0]->slot_number = 1;
  effect->lifetime = 1;
  UpdateTaskFanEffect(effect);
  EXPECT_EQ(effect->lifetime, 2);
  tasks[0]->slot_number = 0;
  effect->lifetime = 1;
  UpdateTaskFanEffect(effect);
  EXPECT_EQ(effect->lifetime, 1);
}

// Builds on the base fixture with planted draws and a fixed direction along z. The stub for
// AnglesToDirection notes the heading it is given, so a test sees the headings apart from the
// positions they lead to.
class Ring : public LaidOutTasks {
 protected:
  Ring() {
    Stub(RandomNext, [this] { return draws.at(drawn++); });
    Stub(AnglesToDirection, [this](Ptr<Vec4> direction, Ptr<Vec4> angles) {
      headings.push_back(HostFloat(angles->y));
      PlantFloats(direction, {0, 0, 1, 1});
    });
    // The centre's and a tilted ring's elevations, the span, then the heading's bounds and steps.
    PlantFloats(Ptr<F32>(0x4D86B4), {-0.5, 0.25, 3, 2, 4, -2, 4});
    definition->task_kind = 30;
    definition->count = 3;  // kinds 30 to 32
    definition->task_count = 3;
    effect->definition = definition.As<u16>();
  }
  std::vector<i32> draws;
  size_t drawn = 0;
  std::vector<float> headings;
};

TEST_F(Ring, RingsAlternateFlatWithACentreTaskAndTilted) {
  // One draw picks the kind for a whole ring, as the remainder by the count of 3: 8 gives 30 + 2 =
  // 32, and 4 gives 31 for the second ring.
  draws = {8, 4};
  InitTaskRingEffect(effect);
  ASSERT_EQ(spawned.size(), 4u);
  EXPECT_EQ(drawn, 1u);
  // The centre task below the base point, at the centre's elevation and the effect's heading.
  EXPECT_THAT(spawned[0].position, ElementsAre(10, 7, 30, 1));
  EXPECT_THAT(spawned[0].angles, ElementsAre(-0.5, 1, 0.5, 1));
  // Then the flat ring, 35 out, one step of the span over three apart, kept within the bounds.
  EXPECT_THAT(headings, ElementsAre(1, 2, 3 - 4));
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(spawned[i].kind, 32);
    // The fixed direction puts all three at z = 30 + 35 = 65, with y 5 below the effect's 20.
    EXPECT_THAT(spawned[i].position, ElementsAre(10, 15, 65, 1));
    EXPECT_EQ(spawned[i].angles[0], 0);
    EXPECT_EQ(std::tie(spawned[i].a1, spawned[i].a2, spawned[i].side, spawned[i].owner,
                       spawned[i].damage),
              std::make_tuple(Address(definition->task_parameters), Address(effect->extra), -1, 4,
                              0x4400));
  }
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(effect, 0)));
  EXPECT_EQ(effect->lifetime, 2);
  EXPECT_EQ(HostFloat(effect->extra->w), 0);
  ExpectKept();

  InitTaskRingEffect(effect);
  ASSERT_EQ(spawned.size(), 7u);
  EXPECT_EQ(spawned[4].kind, 31);
  EXPECT_EQ(spawned[4].angles[0], 0.25);  // tilted, and no centre task
  // Two rings have flipped the flat or tilted word back to 0, while the ring counter has gone on
  // to 2.
  EXPECT_EQ(*Ptr<u32>(0x4D971C), 0u);
  EXPECT_EQ(*Ptr<i32>(0x4D9718), 2);
  EXPECT_EQ(sounds.size(), 1u);  // every third ring sounds
}

TEST_F(Ring, WithoutAKindOrVariantsNothingIsDrawnButTheTurnStillPasses) {
  *Ptr<i32>(0x4D9718) = 2;
  // With no variants there is nothing to take a remainder by, so the draw must be skipped along
  // with the tasks.
  definition->count = 0;
  InitTaskRingEffect(effect);
  EXPECT_THAT(spawned, IsEmpty());
  EXPECT_EQ(drawn, 0u);
  // The turn passes even when no ring is laid out, so the next effect gets the other form.
  EXPECT_EQ(*Ptr<u32>(0x4D971C), 1u);
  EXPECT_THAT(sounds, IsEmpty());
  ExpectKept();
  definition->count = 3;
  definition->task_kind = 0;
  InitTaskRingEffect(effect);  // the third: it sounds
  EXPECT_THAT(spawned, IsEmpty());
  EXPECT_EQ(*Ptr<u32>(0x4D971C), 0u);
  EXPECT_EQ(sounds.size(), 1u);
  // Clearing the counter starts the sound's cycle of three again, as a ring that finds it at 0
  // sounds.
  ClearEffectSpawnCounter();
  EXPECT_EQ(*Ptr<i32>(0x4D9718), 0);
}

}  // namespace
}  // namespace lifted
