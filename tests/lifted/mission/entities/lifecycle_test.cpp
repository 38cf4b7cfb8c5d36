// The attack routine by kind, resets in place, death and the exit animation.
#include "entity_fixture.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using Lifecycle = EntityFixture;

// Follows an entity from the choice of its attack routine, through a reset in place, to its exit.
// The kind in the spawn parameters indexes ObjectKindCases, and the word found there decides the
// routine. A reset stops the held sound, runs the finaliser unless the entity is dead, rebuilds
// the record, puts back the few fields that must survive and switches to the start state of the
// entity's type. The exit state waits for its animation and then takes the hit points to 0.
TEST_F(Lifecycle, TheKindTableChoosesTheAttackRoutineAndKindsBeyondItTakeTheDefault) {
  const u32 cases[] = {0x1807D0, 0x1807E0, 0x1807F0, 0x180800,
                       0x180810, 0x180820, 0x180830, 0x180840};
  const u32 routines[] = {0x18D0D8, 0x181F00, 0x183820, 0x184768,
                          0x187208, 0x1879A8, 0x188C10, 0x18A0F8};
  for (u32 n = 0; n < 8; ++n) {
    ObjectKindCases[69] = cases[n];
    Spawn(0)->kind = 69;
    InitMissionObject(Entity(0), Object(0));
    EXPECT_EQ(Entity(0)->attack_routine.Load().pc, routines[n]);
  }
  // This word would give 0x181F00, so finding 0x18D0D8 shows that kinds 70 and 255 take the
  // default and not the row of kind 69.
  ObjectKindCases[69] = 0x1807E0;
  for (const u8 kind : {70, 255}) {
    Entity(0)->attack_routine = nullptr;
    Spawn(0)->kind = kind;
    InitMissionObject(Entity(0), Object(0));
    EXPECT_EQ(Entity(0)->attack_routine.Load().pc, 0x18D0D8u);
  }
}

// A word outside the known cases is used as an address to continue at, with the same entity and
// object. No attack routine is set on that path, so the field still reads 0.
TEST_F(Lifecycle, AKindWordThatIsNoCaseContinuesThere) {
  const Fn<void(Ptr<EntityRecord>, Ptr<ObjectRecord>)> elsewhere(0x190000);
  const auto& calls = Stub(elsewhere);
  ObjectKindCases[3] = 0x190000;
  Spawn(1)->kind = 3;
  InitMissionObject(Entity(1), Object(1));
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(Entity(1)->attack_routine.Load().pc, 0u);
}

// Writes the calls of a reset into one list, so that their order can be checked across different
// callees. Entity 1 gets a sound, a finaliser, targets and a vector, some of which must outlive
// the rebuild.
struct Reset : EntityFixture {
  Reset() {
    Stub(StopSoundSlot, [this](i32 slot, i32 fade) {
      order.push_back("stop " + std::to_string(slot) + " " + std::to_string(fade));
    });
    Stub(finaliser, [this](Ptr<EntityRecord> e) {
      order.push_back("finaliser");
      EXPECT_EQ(e, Entity(1));
    });
    Stub(InitMissionEntity,
         [this](i32 index, Ptr<EntityRecord> e, Ptr<ObjectRecord> o, i32 type, Ptr<Vec4> start) {
           order.push_back("init " + std::to_string(index) + " " + std::to_string(type));
           EXPECT_EQ(o, Object(1));
           started_at = start;
           // The rebuild clears the whole record first.
           const Ptr<ObjectRecord> object = e->object;
           const u8 row = e->index;
           const u16 kind = e->type;
           // Apart from the object, index and type, the old contents are gone after this. A field
           // that still has its old value after the reset must have been saved before the rebuild
           // and written back.
           for (u32 n = 0; n < 0x200; n += 4) e.As<u32>()[n / 4] = 0;
           e->object = object;
           e->index = row;
           e->type = kind;
           e->hit_points = 77;
         });
    Stub(SwitchObjectState, [this](Ptr<EntityRecord> e, EntityState handler) {
      order.push_back("switch");
      EXPECT_EQ(e, Entity(1));
      switched_to = handler.pc;
      return 0;
    });
    EntityTypeStateTable[5]->start = EntityState(0x190100);
    const Ptr<EntityRecord> e = Entity(1);
    e->type = 5;
    e->held_sound = 12;
    e->finaliser = finaliser;
    e->assigned_target = Object(2);
    PlantFloats(e->route_goal, {1, 2, 3, 4});
    e->chosen_target = Object(0);
  }
  const Fn<void(Ptr<EntityRecord>)> finaliser{0x190200};
  std::vector<std::string> order;
  Ptr<Vec4> started_at;
  u32 switched_to = 0;
};

TEST_F(Reset, TheOldLifeEndsAndTheRebuiltRecordKeepsItsTargetAndVectorAndStartsAtOnce) {
  const Ptr<Vec4> start = NewVector(5, 6, 7);
  ResetMissionEntity(1, start);
  // The finaliser has to run before the rebuild, which clears the record it works on.
  EXPECT_THAT(order, ElementsAre("stop 12 0", "finaliser", "init 1 5", "switch"));
  EXPECT_EQ(started_at, start);
  const Ptr<EntityRecord> e = Entity(1);
  EXPECT_EQ(e->assigned_target, Object(2));
  EXPECT_THAT(HostFloats(e->route_goal), ElementsAre(1, 2, 3, 4));
  // Unlike the assigned target, the chosen one is not carried over.
  EXPECT_EQ(e->chosen_target, nullptr);
  EXPECT_EQ(e->hit_points, 77);
  // The flag is set after the rebuild, which would otherwise have cleared it.
  EXPECT_EQ(e->control_flags, EntityRecord::kWasReset);
  EXPECT_EQ(switched_to, 0x190100u);
}

TEST_F(Reset, ADeadEntityIsRebuiltWithoutItsFinaliser) {
  Entity(1)->life_flags = EntityRecord::kDead;
  ResetMissionEntity(1, nullptr);
  // A dead entity still has its sound slot stopped; just the finaliser is left out.
  EXPECT_THAT(order, ElementsAre("stop 12 0", "init 1 5", "switch"));
  EXPECT_EQ(started_at, nullptr);
  EXPECT_EQ(Entity(1)->life_flags, 0);
}

TEST_F(Lifecycle, ReinitRebuildsFromTheRecordsOwnFields) {
  const auto& inits = Stub(InitMissionEntity);
  Entity(2)->type = 9;
  ReinitMissionEntity(Entity(2));
  EXPECT_THAT(inits, ElementsAre(FieldsAre(2, Entity(2), Object(2), 9, nullptr)));
}

TEST_F(Lifecycle, TheExitAnimationWaitsForTheFirstChannelThenTheEntityIsDead) {
  i32 started = 1, finished = 0;
  const auto& plays = Stub(PlayAnimation, [&](Ptr<ModelRecord>, i32, i32, i32) { return started; });
  Stub(IsFirstChannelFinished, [&](Ptr<ModelRecord>) { return finished; });
  const Ptr<EntityRecord> e = Entity(0);
  e->hit_points = 500;
  // The first step clears bit 3 and keeps bit 0, so 0x09 becomes 0x01.
  e->life_flags = 0x09;
  EXPECT_EQ(PlayExitAnimationState(e, Object(0)), 0);
  EXPECT_EQ(e->life_flags, 0x01);
  started = 0;
  finished = 1;
  EXPECT_EQ(PlayExitAnimationState(e, Object(0)), 0);  // nothing started: no test of the end
  EXPECT_EQ(e->hit_points, 500);
  started = 1;
  // Animation 28 is asked for on every step, not just the first. The end needs both a non-zero
  // answer from that call and a finished channel; then the hit points go to 0 and the result is
  // 0x81.
  EXPECT_EQ(PlayExitAnimationState(e, Object(0)), 0x81);
  EXPECT_EQ(e->hit_points, 0);
  EXPECT_THAT(plays, ElementsAre(FieldsAre(Object(0), 28, 20, 0), FieldsAre(Object(0), 28, 20, 0),
                                 FieldsAre(Object(0), 28, 20, 0)));
}

}  // namespace
}  // namespace lifted
