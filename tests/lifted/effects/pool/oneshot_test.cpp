// Effects whose type routine does all their work, and the spawns at a pose.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/task.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

using SpawnArguments = std::tuple<i32, i32, i32, i32, i32, i32, i32, i32, i32, i32>;

// SpawnTask takes its pointers as plain words, so the tests compare such an argument by the
// address of the place it should name.
static i32 Word(const auto& place) { return i32(Ptr<void>(&place).address); }

// The SpawnTask stub logs its ten arguments in call order and answers with one fixed slot, or with
// null once give_task is off, so a test can follow a spawn that finds no task.
class OneShot : public GameTest {
 protected:
  OneShot() {
    StubPending();
    Stub(PlaceEffectAtSpawn);
    Stub(SpawnTask, [this](i32 kind, i32 a1, i32 a2, i32 a3, i32 t0, i32 t1, i32 t2, i32 t3,
                           i32 ninth, i32 tenth) {
      tasks.push_back({kind, a1, a2, a3, t0, t1, t2, t3, ninth, tenth});
      return give_task ? Ptr<TaskRecord>(&TaskPool[7]) : Ptr<TaskRecord>(nullptr);
    });
    DefinitionRecords = definitions;
    definition->type = 1;
    definition->task_kind = 6;
  }
  Ptr<EffectRecord> Spawn(auto type_routine) {
    // Definition 1 has type 1, so planting the routine here makes SpawnEffect call it on the new
    // record.
    EffectTypeTable[1] = Fn<void(Ptr<EffectRecord>)>(type_routine.pc);
    return SpawnEffect(1, 2, 1, NewBytes(8), nullptr, nullptr, nullptr, nullptr, 0x99)
        .As<EffectRecord>();
  }
  const Ptr<EffectDefinition> definitions = New<EffectDefinition>(12);
  const Ptr<EffectDefinition> definition = definitions + 1;
  std::vector<SpawnArguments> tasks;
  bool give_task = true;
};

TEST_F(OneShot, TheTaskTriadSpawnsItsKindsInOrderThenItsChildAndEndsAfterOneUpdate) {
  // A kind of 0 is passed over: kinds 6, 0 and 5 give two spawns, 6 and then 5.
  definition->second_task_kind = 0;
  definition->third_task_kind = 5;
  definition->unk06 = 11;
  // Type 0 keeps the child away from the routine planted for type 1, which would otherwise run for
  // it too.
  definitions[11]->type = 0;
  const Ptr<EffectRecord> e = Spawn(TaskTriadEffectStart);
  const SpawnArguments at = {0, 0, 0, Word(e->position), Word(e->angles), 0, 0, 0, 0, 0};
  SpawnArguments six = at, five = at;
  std::get<0>(six) = 6;
  std::get<0>(five) = 5;
  EXPECT_EQ(tasks, (std::vector<SpawnArguments>{six, five}));
  const Ptr<EffectRecord> child = &EffectPool[1];
  EXPECT_EQ(child->id, 11);
  // The parent was spawned with side 2 and its own damage bytes. Neither is handed down: the child
  // gets side 0 and the damage of its own definition.
  EXPECT_EQ(child->side, 0);
  EXPECT_EQ(child->damage, Ptr<void>(&definitions[11]->damage));
  // The first update counts 2 down to 1 and keeps the record; the second reaches the end of life
  // and clears the tag.
  EXPECT_EQ(e->lifetime, 2);
  UpdateEffects();
  EXPECT_EQ(e->tag, 1);
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);

  tasks.clear();
  const Ptr<EffectRecord> bare = Spawn(BareTaskEffectStart);
  std::get<3>(six) = Word(bare->position);
  std::get<4>(six) = Word(bare->angles);
  // The definition still names kind 5 and child 11, but this routine spawns the first kind alone.
  EXPECT_EQ(tasks, (std::vector<SpawnArguments>{six}));
  EXPECT_EQ(bare->lifetime, 2);
}

TEST_F(OneShot, ThePoseSpawnsSkipAZeroWholeRegisterAndCutTheIdToAHalfword) {
  const auto& effects = Stub(SpawnEffect);
  const Ptr<Vec4> p = NewVector(1, 2, 3), r = NewVector(4, 5, 6);
  EXPECT_EQ(SpawnTaskAtPose(0, p, r), nullptr);
  EXPECT_THAT(tasks, IsEmpty());
  EXPECT_EQ(SpawnTaskAtPose(0x100000000, p, r), &TaskPool[7]);  // not 0 as a whole
  SpawnEffectAtPose(0, p, r);
  // The zero test sees the whole register, the id only its low half: 0x10000 passes the test and
  // spawns id 0, while 0xFFFF is sign-extended to -1.
  SpawnEffectAtPose(0x10000, p, r);
  SpawnEffectAtPose(0xFFFF, p, r);
  EXPECT_THAT(effects, ElementsAre(FieldsAre(0, 0, 0, nullptr, p, r, nullptr, nullptr, 0),
                                   FieldsAre(-1, 0, 0, nullptr, p, r, nullptr, nullptr, 0)));
}

TEST_F(OneShot, TheRepeatedSpawnerAndTheAttachedTask) {
  const auto& effects = Stub(SpawnEffect);
  const auto& attached = Stub(AttachTaskObject);
  const Ptr<EffectRecord> e = New<EffectRecord>();
  SpawnEffectId11Repeated(e, 0);
  // A count of zero or less must end the loop before its first spawn.
  SpawnEffectId11Repeated(e, -2);
  EXPECT_THAT(effects, IsEmpty());
  SpawnEffectId11Repeated(e, 2);
  EXPECT_EQ(effects.size(), 2u);
  EXPECT_EQ(effects[1],
            std::make_tuple(11, 0, 0, Ptr<void>(nullptr), Ptr<Vec4>(&e->position),
                            Ptr<Vec4>(&e->angles), Ptr<Vec4>(nullptr), Ptr<Vec4>(nullptr), 0));

  e->definition = definition.As<u16>();
  e->task = &TaskPool[3];
  SpawnAttachedEffectTask(e);  // no third kind: nothing, the word kept
  EXPECT_EQ(e->task, &TaskPool[3]);
  definition->third_task_kind = 4;
  SpawnAttachedEffectTask(e);
  EXPECT_EQ(tasks.back(),
            (SpawnArguments{4, 0, 0, 0, 0, 0, Word(definition->task_colour), 0, 0, 0}));
  EXPECT_EQ(TaskPool[7]->colour->w, F32(128.0f));
  EXPECT_THAT(attached, ElementsAre(FieldsAre(&TaskPool[7], &e->matrix)));
  EXPECT_EQ(e->task, &TaskPool[7]);
  give_task = false;
  SpawnAttachedEffectTask(e);
  // A failed spawn overwrites the word with null, unlike a missing third kind, and nothing is
  // attached.
  EXPECT_EQ(e->task, nullptr);
  EXPECT_EQ(attached.size(), 1u);
}

}  // namespace
}  // namespace lifted
