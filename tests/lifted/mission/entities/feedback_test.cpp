// The feedback step, the attached effects, the weapon's part motion and the special action mode.
#include "entity_fixture.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// The planted 99 is none of the values the feedback step writes (1, -1 and 0), so a record it left
// alone can be told apart. The StopEntitySound stub plants 80 in held_sound so that a test can see
// whether the step overwrites it afterwards.
struct Feedback : EntityFixture {
  Feedback() {
    Stub(StartObjectSoundOnce);
    Stub(PlayObjectSoundA);
    Stub(StopEntitySound, [](Ptr<EntityRecord> e) { e->held_sound = 80; });
    for (i32 id : {3, 4, 5, 6}) EffectRecordsByTag[id]->type_word = 99;
  }
};

TEST_F(Feedback, OnTheEffectsAlternateAndTheStartSoundOnlyWhenItComesOn) {
  const Ptr<EntityRecord> e = Entity(0);
  e->effects[0] = 3;
  e->effects[1] = 4;
  e->effects[2] = 5;
  e->effects[3] = 0;
  // Bit 0 says the feedback is on and bit 1 that it was on before. 0x01 is therefore the moment it
  // comes on, 0x03 means it stays on, and 0x02 that it has just gone off.
  e->feedback_flags = 0x01;
  StepMissionEntity(e, Object(0));
  EXPECT_THAT(StubCallNames(), ElementsAre("StartObjectSoundOnce", "PlayObjectSoundA"));
  // The sign follows the place in effects, not the id: even places get 1 and odd ones -1.
  EXPECT_EQ(EffectRecordsByTag[3]->type_word, 1);
  EXPECT_EQ(EffectRecordsByTag[4]->type_word, -1);
  EXPECT_EQ(EffectRecordsByTag[5]->type_word, 1);
  EXPECT_EQ(EffectRecordsByTag[6]->type_word, 99);  // id 0: nothing written
  ForgetStubCalls();
  e->feedback_flags = 0x03;
  e->effects[3] = 6;
  StepMissionEntity(e, Object(0));
  EXPECT_THAT(StubCallNames(), ElementsAre("StartObjectSoundOnce"));
  EXPECT_EQ(EffectRecordsByTag[6]->type_word, -1);
}

TEST_F(Feedback, OffTheSoundStopsAndEveryAttachedEffectGetsZero) {
  const Ptr<EntityRecord> e = Entity(0);
  e->effects[0] = 3;
  e->effects[1] = -1;
  e->effects[3] = 6;
  e->held_sound = 7;
  e->feedback_flags = 0x02;
  StepMissionEntity(e, Object(0));
  EXPECT_THAT(StubCallNames(), ElementsAre("StopEntitySound"));
  // The 80 is the stub's value, so the step leaves held_sound to StopEntitySound and does not
  // write it again.
  EXPECT_EQ(e->held_sound, 80);
  EXPECT_EQ(EffectRecordsByTag[3]->type_word, 0);
  EXPECT_EQ(EffectRecordsByTag[6]->type_word, 0);
}

TEST_F(Feedback, AttachedEffectsAreSpawnedInSlotsSixteenToNineteenAndAllSixEnd) {
  i32 next = 10;
  // Entry 18 fails without using up a number, so entries 16, 17 and 19 get 10, 11 and 12. A failed
  // spawn must not stop the ones after it, and its place holds 0.
  const auto& spawns = Stub(SpawnEntityEffectId, [&](Ptr<EntityRecord>, i32, i32 entry) {
    return entry == 18 ? 0 : next++;
  });
  const Ptr<EntityRecord> e = Entity(1);
  EXPECT_EQ(SpawnObjectAttachedEffects(e, Object(1), 44), 12);
  EXPECT_THAT(spawns, ElementsAre(FieldsAre(e, 44, 16), FieldsAre(e, 44, 17), FieldsAre(e, 44, 18),
                                  FieldsAre(e, 44, 19)));
  EXPECT_EQ(e->effects[0], 10);
  EXPECT_EQ(e->effects[1], 11);
  EXPECT_EQ(e->effects[2], 0);
  EXPECT_EQ(e->effects[3], 12);

  const auto& ends = Stub(InitEffectStateOnce);
  e->more_effects[1] = 20;
  EndObjectAttachedEffects(e);
  std::vector<u32> ended;
  for (const auto& [effect] : ends) ended.push_back(effect.address);
  const u32 base = Ptr<EffectRecord>(&EffectRecordsByTag[0]).address;
  // The four effects come first and then the two more_effects. An id becomes the address of its
  // 256-byte record, so id 10 lies at base + 10 * 256, while an id of 0 is passed on as null. All
  // the places are cleared afterwards.
  EXPECT_THAT(
      ended, ElementsAre(base + 10 * 256, base + 11 * 256, 0, base + 12 * 256, 0, base + 20 * 256));
  for (i32 n = 0; n < 4; ++n) EXPECT_EQ(e->effects[n], 0);
  EXPECT_EQ(e->more_effects[1], 0);
}

TEST_F(Feedback, TheWeaponMotionEndsThroughItsRowOfTheMotionTable) {
  const Ptr<WordPair> row = New<WordPair>();
  row->first = 0x1234560;
  row->second = 3;
  // Motion 24 is the first without a row, so ending it must return 0 and leave the parts alone.
  Stub(GetWordPairEntry, [&](u32 k) { return k < 24 ? row : Ptr<WordPair>(nullptr); });
  const auto& parts = Stub(AnimateEntityParts, [](Ptr<EntityRecord>, Ptr<ObjectRecord>, Ptr<void>,
                                                  i32, i32) { return 7; });
  const Ptr<EntityRecord> e = Entity(2);
  e->weapon = 3;
  Spawn(2)->weapons[3]->motion = 24;
  EXPECT_EQ(EndEntityWeaponMotion(e), 0);
  EXPECT_THAT(parts, IsEmpty());
  Spawn(2)->weapons[3]->motion = 5;
  EXPECT_EQ(EndEntityWeaponMotion(e), 7);
  // The entity's weapon number picks weapons[3], whose motion 5 picks the row. The row's first
  // word is passed on as an address and its second as the number after it.
  EXPECT_THAT(parts, ElementsAre(FieldsAre(e, Object(2), Ptr<void>(0x1234560), 3, 0)));
}

TEST_F(Feedback, TheSpecialWeaponsKindDecidesTheActionMode) {
  const auto& lists = Stub(SpawnEntityEffectSeries);
  const Ptr<EntityRecord> e = Entity(0);
  const Ptr<SpawnParameters> p = Spawn(0);
  // Kind 3 gives mode 8 only when the entity is in mode 3; from mode 5 it gives mode 7, as kind 4
  // does from mode 0. Entering mode 7 clears bit 0x40 of the weapon flags, 0xFF to 0xBF, while
  // mode 8 keeps it. Kind 7 counts down from 10 instead of 15 and does nothing from mode 3, and
  // kind 5 changes nothing.
  struct Case {
    u8 kind;
    i8 mode_before, mode_after;
    u8 countdown, flags_after;
    bool spawns;
  } cases[] = {
      {3, 3, 8, 15, 0xFF, true}, {4, 0, 7, 15, 0xBF, true}, {3, 5, 7, 15, 0xBF, true},
      {7, 0, 7, 10, 0xBF, true}, {7, 3, 3, 0, 0xFF, false}, {5, 0, 0, 0, 0xFF, false},
  };
  for (const Case& c : cases) {
    p->weapons[4]->kind = c.kind;
    e->action_mode = c.mode_before;
    e->action_countdown = 0;
    e->weapon_flags = 0xFF;
    // The recorded calls pile up over the cases, so each case counts only what it added.
    const size_t before = lists.size();
    StartEntityActionMode(e, Object(0), p);
    // The kind is a byte, and the int conversion makes a failure print it as a number instead of a
    // character.
    EXPECT_EQ(e->action_mode, c.mode_after) << int{c.kind};
    EXPECT_EQ(e->action_countdown, c.countdown) << int{c.kind};
    EXPECT_EQ(e->weapon_flags, c.flags_after) << int{c.kind};
    EXPECT_EQ(lists.size() - before, c.spawns ? 1u : 0u) << int{c.kind};
  }
  // The weapon's own record is passed as the effect list, with neither a position nor a target.
  EXPECT_THAT(lists[0], FieldsAre(e, p->weapons[4].As<EffectList>(), nullptr, nullptr));
}

}  // namespace
}  // namespace lifted
