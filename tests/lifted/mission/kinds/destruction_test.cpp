// Destruction into the type's death state and a restart through a full set-up.
#include "kinds_fixture.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

// Runs the destruction and the restart of an entity with routines they call replaced by stubs,
// then compares the order of the logged calls and the fields left in the record. Both fixtures
// plant a type table entry and an entity, and keep pointers to the call logs of some stubs. The
// destruction tests follow an entity into its type's death state, or into a drawn animation when
// the type has none. The restart tests overwrite the record inside the stubbed set-up, so a field
// that still holds its old value must have been put back afterwards.
struct Destruction : KindsFixture {
  Destruction() {
    Stub(EndEntityWeaponMotion);
    // Keeps the flags as they stand during the step, because their value at the end would not show
    // whether bit 0 was cleared before or after this call.
    Stub(StepMissionEntity, [this](Ptr<EntityRecord> e, Ptr<ObjectRecord>) {
      feedback_at_step = e->feedback_flags;
      // What the calls before the pair leave in the first float register.
      context.fpr[12] = GuestFloat(7.5).bits;
    });
    // The handler is written to the record so that the test can read back which state was asked
    // for.
    Stub(SetObjectState, [](Ptr<EntityRecord> e, EntityState handler) {
      e->state_handler = handler;
      return 0;
    });
    pairs = &Stub(SpawnObjectEffectPair);
    animations = &Stub(PlayAnimation);
    draws = &Stub(RandomNext, [this] { return next_draw; });
    EntityTypeStateTable[4]->death = EntityState(0x190200);
    entity->type = 4;
    entity->feedback_flags = 0x03;
    entity->hit_points = 50;
  }
  const Ptr<EntityRecord> entity = Entity(1);
  // Starts at a value other than the expected 0x02, so a step that did not run cannot pass.
  u8 feedback_at_step = 0xFF;
  const Calls<Ptr<ObjectRecord>, i32, i32, F32>* pairs = nullptr;
  const Calls<Ptr<ModelRecord>, i32, i32, i32>* animations = nullptr;
  const Calls<>* draws = nullptr;
  i32 next_draw = 0;
};

TEST_F(Destruction, TheEntityTakesALastStepAndGoesToItsTypesDeathState) {
  // The 12 is followed to three places: the countdown and both integers of the effect pair.
  DestroyMissionEntity(entity, 12);
  EXPECT_THAT(StubCallNames(), ElementsAre("EndEntityWeaponMotion", "StepMissionEntity",
                                           "SetObjectState", "SpawnObjectEffectPair"));
  // The fixture plants 0x03 and the step sees 0x02, so bit 0 is already cleared by then.
  EXPECT_EQ(feedback_at_step, 0x02);
  EXPECT_EQ(entity->life_flags, EntityRecord::kDying);
  EXPECT_EQ(entity->state_handler.Load().pc, 0x190200u);
  EXPECT_EQ(entity->destruction_countdown, 12);
  EXPECT_EQ(entity->hit_points, 0);
  // The pair's float is whatever the step left.
  EXPECT_THAT(*pairs, ElementsAre(FieldsAre(Object(1), 12, 12, GuestFloat(7.5))));
  EXPECT_TRUE(animations->empty());

  ForgetStubCalls();
  DestroyMissionEntity(entity, 12);  // already dying
  EXPECT_TRUE(StubCallNames().empty());
}

TEST_F(Destruction, WithoutADeathStateOneOfTwoAnimationsIsDrawn) {
  EntityTypeStateTable[4]->death = nullptr;
  Spawn(1)->options = 0x20;  // the second effect without a parameter
  next_draw = 0x7FFF4000;    // mod 32768 is 0x4000: the second animation
  DestroyMissionEntity(entity, 3);
  // Option 0x20 turns the second integer into -1, while the first still carries the 3.
  EXPECT_THAT(*pairs, ElementsAre(FieldsAre(Object(1), 3, -1, GuestFloat(7.5))));
  EXPECT_EQ(draws->size(), 1u);
  EXPECT_THAT(*animations, ElementsAre(FieldsAre(Object(1), 29, 30, 0)));
}

TEST_F(Destruction, NoCauseMeansNoEffectsAndAProtectedEntityOrObjectIsLeftAlone) {
  EntityTypeStateTable[4]->death = nullptr;
  DestroyMissionEntity(entity, -2);
  // The -2 is kept in sixteen bits and reads back unsigned, as 65536 - 2 = 0xFFFE.
  EXPECT_EQ(entity->destruction_countdown, 0xFFFE);
  EXPECT_EQ(entity->life_flags, EntityRecord::kDying);
  EXPECT_TRUE(pairs->empty());
  EXPECT_TRUE(animations->empty());

  ForgetStubCalls();
  Entity(2)->life_flags = EntityRecord::kDead;
  DestroyMissionEntity(Entity(2), 5);
  // Flag 0x0004 on the object stops this call. The low feedback bit is planted because a
  // destruction that went ahead would clear it, as in the first test.
  Object(0)->flags = 0x0004;
  Entity(0)->feedback_flags = 0x01;
  DestroyMissionEntity(Entity(0), 5);
  EXPECT_TRUE(StubCallNames().empty());
  EXPECT_EQ(Entity(0)->feedback_flags, 0x01);
}

struct Restart : KindsFixture {
  Restart() {
    Stub(StopSoundSlot);
    Stub(finaliser);
    // Zeroes 0x200 bytes of the record, then raises the type by one: 5 goes in and 6 is stored.
    // The start state is planted for type 6, so a restart that looked it up by the old type would
    // miss it.
    Stub(InitMissionEntity, [](i32, Ptr<EntityRecord> e, Ptr<ObjectRecord> o, i32 type, Ptr<Vec4>) {
      for (u32 n = 0; n < 0x200 / 4; ++n) e.As<u32>()[n] = 0;
      e->object = o;
      e->type = static_cast<u16>(type + 1);  // the state comes from the type set up
    });
    switches = &Stub(SwitchObjectState);
    EntityTypeStateTable[6]->start = EntityState(0x190300);
    entity->type = 5;
    entity->held_sound = 14;
    entity->finaliser = finaliser;
    entity->assigned_target = Object(2);
    PlantFloats(entity->route_goal, {1, 2, 3, 4});
  }
  const Fn<void(Ptr<EntityRecord>)> finaliser{0x190400};
  const Ptr<EntityRecord> entity = Entity(1);
  const Calls<Ptr<EntityRecord>, EntityState>* switches = nullptr;
};

TEST_F(Restart, TheEntityIsSetUpAfreshKeepingItsPreferenceAndGoal) {
  const Ptr<Vec4> where = NewVector(5, 6, 7);
  entity->index = 9;
  // Takes the place of the constructor's stub so that the arguments can be checked. It spoils one
  // float of the goal, the assigned target and the flags, which shows that the restart writes
  // these after the set-up.
  const auto& inits =
      Stub(InitMissionEntity, [](i32, Ptr<EntityRecord> e, Ptr<ObjectRecord>, i32 type, Ptr<Vec4>) {
        e->route_goal->x = GuestFloat(0.0);
        e->assigned_target = nullptr;
        e->flag_bits = 0;
        e->type = static_cast<u16>(type + 1);
      });
  RestartMissionEntity(entity, where);
  EXPECT_THAT(StubCallNames(),
              ElementsAre("StopSoundSlot", "F_00190400", "InitMissionEntity", "SwitchObjectState"));
  EXPECT_THAT(inits, ElementsAre(FieldsAre(9, entity, Object(1), 5, where)));
  EXPECT_EQ(entity->flag_bits, kResetMark);
  EXPECT_EQ(entity->assigned_target, Object(2));
  EXPECT_THAT(HostFloats(entity->route_goal), ElementsAre(1.0f, 2.0f, 3.0f, 4.0f));
  EXPECT_EQ(std::get<1>((*switches)[0]).pc, 0x190300u);
}

TEST_F(Restart, AnEndedEntityDoesNotRunItsEndRoutineAgain) {
  // A dead entity skips the finaliser alone; the sound stop, the set-up and the state switch still
  // run.
  entity->life_flags = EntityRecord::kDead;
  RestartMissionEntity(entity, NewVector(0, 0, 0));
  EXPECT_THAT(StubCallNames(),
              ElementsAre("StopSoundSlot", "InitMissionEntity", "SwitchObjectState"));
}

}  // namespace
}  // namespace lifted
