// The collision pulse and the task trail.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/task.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Runs the collision pulse and the task trail through SpawnEffect and UpdateEffects, with task
// spawning and sound replaced by stubs. Each test fills in a definition, spawns it by index and
// steps updates, checking the effect's lifetime and tag between steps. The stubbed SpawnTask
// checks the side, owner and damage handed down, and returns one shared carrier task, or null for
// kind 0. A task counts as present while its slot_number is not zero, which the tests use to make
// one vanish.
class Pulses : public GameTest {
 protected:
  Pulses() {
    DefinitionRecords = definitions;
    EffectTypeTable[9] = Fn<void(Ptr<EffectRecord>)>(CollisionPulseEffectStart.pc);
    EffectTypeTable[10] = Fn<void(Ptr<EffectRecord>)>(TaskTrailEffectStart.pc);
    definitions[1]->type = 9;
    definitions[2]->type = 10;
    Stub(SpawnTask,
         [this](i32 kind, i32, i32, i32 position, i32, i32, i32, i32 side, i32 owner, i32 damage) {
           EXPECT_EQ(std::tie(side, owner, damage), std::make_tuple(-2, 5, 0x4800));
           // Keeps the guest address of the position, not its coordinates, so the tests can tell
           // whose position field was passed.
           spawned.push_back({kind, position});
           return kind == 0 ? Ptr<TaskRecord>(nullptr) : carrier;
         });
    carrier->slot_number = 1;
  }
  Ptr<EffectRecord> Spawn(i32 id) {
    return SpawnEffect(id, -2, 5, Ptr<void>(0x4800), nullptr, nullptr, nullptr, nullptr, 0)
        .As<EffectRecord>();
  }
  const Ptr<EffectDefinition> definitions = New<EffectDefinition>(3);
  const Ptr<TaskRecord> carrier = New<TaskRecord>();
  const Calls<Ptr<EffectRecord>, i32>& sounds = Stub(PlayEffectSound);
  std::vector<std::pair<i32, i32>> spawned;
};

TEST_F(Pulses, APulsesFirstPairTaskHitsByContactOnItsTwoCountsThenTheEffectEnds) {
  const auto& areas = Stub(StartEffectAreaEffect);
  const Ptr<TaskRecord> first = New<TaskRecord>();
  first->slot_number = 1;
  std::vector<i32> pairs;
  // Recording type_word at the call checks two things with one list: the pair is requested once,
  // and at the value 1 set as count.
  Stub(SpawnOpposedTaskPair, [&](Ptr<EffectRecord> e) {
    pairs.push_back(e->type_word);
    e->task_pair[0] = first;
    return 0;
  });
  const auto& contacts = Stub(EnableTaskContactHit);
  const auto& collisions = Stub(SetTaskCollision);
  definitions[1]->task_kind = 3;
  definitions[1]->count = 1;  // the pair on the second update
  definitions[1]->contact_counts[0] = 2;
  definitions[1]->contact_counts[1] = 3;
  const Ptr<EffectRecord> e = Spawn(1);
  EXPECT_THAT(spawned, ElementsAre(FieldsAre(3, i32(Ptr<Vec4>(&e->position).address))));
  EXPECT_EQ(e->lifetime, 3);
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(e, 1)));
  EXPECT_EQ(areas.size(), 1u);
  // Five updates outlast the starting lifetime of 3, so the effect must be holding itself alive
  // until its last contact count has passed.
  for (i32 i = 0; i < 5; ++i) UpdateEffects();
  EXPECT_THAT(pairs, ElementsAre(1));
  EXPECT_EQ(contacts.size(), 2u);
  EXPECT_THAT(collisions, ElementsAre(FieldsAre(first, 0), FieldsAre(first, 0)));
  EXPECT_EQ(e->tag, 1);
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);

  // Once the first task is gone the count no longer ends it.
  const Ptr<EffectRecord> f = Spawn(1);
  for (i32 i = 0; i < 2; ++i) UpdateEffects();
  first->slot_number = 0;
  for (i32 i = 0; i < 10; ++i) UpdateEffects();
  EXPECT_NE(f->tag, 0);
  // Twelve updates have run from a starting lifetime of 3, so 2 means the lifetime is being held
  // rather than counted down.
  EXPECT_EQ(f->lifetime, 2);
}

TEST_F(Pulses, ATrailDropsFourTasksAnUpdateBehindItsCarrierInItsLast49Frames) {
  const auto& trail_sounds = Stub(PlaySoundEffectAt);
  definitions[2]->task_kind = 4;
  definitions[2]->count = 51;  // also the trail's kind
  definitions[2]->sound = 12;
  const Ptr<EffectRecord> e = Spawn(2);
  EXPECT_EQ(e->carrier, carrier);
  EXPECT_EQ(e->lifetime, 52);
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(e, 0)));
  UpdateEffects();
  UpdateEffects();
  EXPECT_EQ(spawned.size(), 1u);
  // Two updates take the lifetime from 52 to 50, and the next 49 take it to 1. Each adds four
  // tasks, so 196 join the carrier's own spawn.
  for (i32 i = 0; i < 49; ++i) UpdateEffects();
  EXPECT_EQ(spawned.size(), 1u + 4 * 49);
  const i32 at_carrier = i32(Ptr<Vec4>(&carrier->position).address);
  EXPECT_EQ(spawned.back(), std::make_pair(51, at_carrier));
  EXPECT_EQ(trail_sounds.size(), 4u * 49);
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);

  // Without a carrier it ends at once, silently.
  definitions[2]->task_kind = 0;
  const Ptr<EffectRecord> f = Spawn(2);
  EXPECT_EQ(f->lifetime, 1);
  EXPECT_FALSE(f->first_routine.Load());
  EXPECT_EQ(sounds.size(), 1u);
}

}  // namespace
}  // namespace lifted
