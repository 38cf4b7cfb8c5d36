// Sound specs, the objects' effects and the entry chance over made-up entities.
#include <vector>

#include "lifted/effects/pool/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Checks the roll that decides whether a spawn entry is taken, the playing and stopping of sounds,
// and the spawning of effects tied to entities and objects. Each fixture builds its records in
// guest memory and replaces the routine at the end of the path, be it the random source, the sound
// player or the effect spawner. The tests then compare results with the arguments that reached the
// replacement. The random stub reads next_draw at the time of the call, so a test can choose a new
// draw before each roll.
struct EntryChance : GameTest {
  EntryChance() {
    object->spawn_parameters = NewBytes(0x200).As<SpawnParameters>();
    draws = &Stub(RandomNext, [this] { return next_draw; });
  }
  void Chance(i32 entry, u8 percent) {
    object->spawn_parameters.Load()->entries[entry]->chance = percent;
  }
  const Ptr<EntityRecord> entity = New<EntityRecord>();
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  const Calls<>* draws;
  i32 next_draw = 0;
};

TEST_F(EntryChance, CertainAndImpossibleEntriesDrawNothing) {
  // From 100 up an entry is certain, so 255 behaves as 100 does.
  Chance(0, 100);
  Chance(1, 255);
  Chance(3, 50);
  EXPECT_EQ(RollEntryChance(entity, object, 0), 1);
  EXPECT_EQ(RollEntryChance(entity, object, 1), 1);
  EXPECT_EQ(RollEntryChance(entity, object, 2), 0);  // 0 percent
  EXPECT_EQ(RollEntryChance(entity, object, 5), 0);  // there are five entries
  // Each of the two conditions alone overrules a certain entry. The life flags go back to 0 first,
  // so that the second refusal can come only from the mission outcome.
  entity->life_flags = 0x40;
  EXPECT_EQ(RollEntryChance(entity, object, 0), 0);
  entity->life_flags = 0;
  GameModeFlags->mission_outcome = 2;
  EXPECT_EQ(RollEntryChance(entity, object, 0), 0);
  // None of these rolls may use up a random number, since that would shift the draws that come
  // after.
  EXPECT_THAT(*draws, IsEmpty());
}

TEST_F(EntryChance, TheAssistLevelDividesThePercentageAndIsPulledIntoItsRange) {
  // The modulus is (level + 1) * 100 << 14 and the entry is taken below 20 << 14. At level 4 that
  // is 20 in 500, or 4 percent.
  Chance(4, 20);
  struct Case {
    // The level is what the test sets and stored is what the roll leaves behind: 7 is written back
    // as 4, and -3 as 0.
    i32 level, stored, draw, taken;
  } cases[] = {
      // Level 4: the draw is taken modulo 5 * 100 << 14, and 20 << 14 of those take the entry.
      {7, 4, (20 << 14) - 1, 1},
      {4, 4, 20 << 14, 0},
      {4, 4, 5 * (100 << 14) + 5, 1},
      // Level 0: modulo 100 << 14, so the percentage stands.
      {-3, 0, (100 << 14) + (19 << 14), 1},
      {0, 0, 20 << 14, 0},
      // Level 1: modulo 200 << 14, half the percentage.
      {1, 1, (200 << 14) + (19 << 14), 1},
      {1, 1, (199 << 14), 0},
  };
  for (const Case& c : cases) {
    AssistLevel = c.level;
    next_draw = c.draw;
    EXPECT_EQ(RollEntryChance(entity, object, 4), c.taken) << "level " << c.level;
    EXPECT_EQ(AssistLevel.Load(), c.stored);
  }
  EXPECT_EQ(draws->size(), std::size(cases));  // one draw each
}

struct SoundSpecs : GameTest {
  SoundSpecs() {
    spec->id = 0x123;
    spec->volume = 100;
    spec->unk03 = 3;
    spec->unk04 = 0.75f;
    // The third argument of PlaySoundSpec selects an entry of this table. Only entry 1 is filled
    // here, and its stub returns 17 to show that the player's result is passed on.
    SoundPlayerRoutines[1] = kHeld;
    plays = &Stub(kHeld, [](i32, u32, Ptr<Vec4>, i32, F32) { return 17; });
  }
  static constexpr SoundPlayer kHeld{0x190000};
  const Ptr<SoundSpec> spec = New<SoundSpec>();
  const Ptr<Vec4> position = NewVector(1, 2, 3);
  const Calls<i32, u32, Ptr<Vec4>, i32, F32>* plays;
};

TEST_F(SoundSpecs, TheVolumeIsScaledAndHeldAtTheMost) {
  EXPECT_EQ(PlaySoundSpec(spec, position, 1, 0.5f), 17);
  spec->volume = 200;
  EXPECT_EQ(PlaySoundSpec(spec, position, 1, 1.0f), 17);
  spec->volume = 100;
  EXPECT_EQ(PlaySoundSpec(spec, position, 1, -0.5f), 17);
  // The second word holds unk03 from bit 16 up and the scaled volume below. 100 * 0.5 is 50, 0x32;
  // 200 is held at 127, 0x7F. There is no lower limit: -50 is cut to its low 16 bits, 0xFFCE, and
  // unk03 stays intact above it.
  EXPECT_THAT(*plays, ElementsAre(FieldsAre(0x123, 0x30032u, position, 127, F32(0.75f)),
                                  FieldsAre(0x123, 0x3007Fu, position, 127, F32(0.75f)),
                                  FieldsAre(0x123, 0x3FFCEu, position, 127, F32(0.75f))));
}

TEST_F(SoundSpecs, NoSoundNoPlayerAndNoRoutineAreTold) {
  // The two kinds of failure differ: no spec or a volume of 0 gives kNoSoundSlot, while a missing
  // player routine gives 0.
  EXPECT_EQ(PlaySoundSpec(nullptr, position, 1, 1.0f), kNoSoundSlot);
  spec->volume = 0;
  EXPECT_EQ(PlaySoundSpec(spec, position, 1, 1.0f), kNoSoundSlot);
  spec->volume = 100;
  EXPECT_EQ(PlaySoundSpec(spec, position, 2, 1.0f), 0);
  EXPECT_EQ(PlaySoundSpec(spec, position, 0, 1.0f), 0);  // routine 0 is not set
  EXPECT_THAT(*plays, IsEmpty());
}

TEST_F(SoundSpecs, EveryEntitysHeldSoundStopsAtOnce) {
  const auto& stops = Stub(StopSoundSlot);
  CurrentMission = NewBytes(0x100).As<MissionHeader>();
  MissionEntities = New<EntityRecord>(3);
  // No object count has been set yet, so there is no entity to visit.
  StopEntitySounds();
  EXPECT_THAT(stops, IsEmpty());

  // This count bounds the walk over the entities: with 2, entities 0 and 1 are handled and the
  // third keeps its sound.
  CurrentMission.Load()->object_counts[2] = 2;
  MissionEntities.Load()[0]->held_sound = 5;
  // 80 is also the value that a stopped entity is left with, as the check on entity 0 shows. It is
  // not skipped: slot 80 gets its stop call like any other.
  MissionEntities.Load()[1]->held_sound = 80;
  MissionEntities.Load()[2]->held_sound = 6;  // beyond the count
  StopEntitySounds();
  EXPECT_THAT(stops, ElementsAre(FieldsAre(5, 0), FieldsAre(80, 0)));
  EXPECT_EQ(MissionEntities.Load()[0]->held_sound, 80);
  EXPECT_EQ(MissionEntities.Load()[2]->held_sound, 6);
}

struct Effects : GameTest {
  Effects() {
    // Three rows, because the entity's index of 2 selects the row its entries are looked up in.
    EntityEffectSlots = New<EntityEffectSlot[24]>(3);
    entity->index = 2;
    object->part_count = 1;
  }
  Ptr<EntityEffectSlot> Slot(i32 row, i32 entry) {
    // The cast turns the row into a pointer to its first slot, so that adding the entry moves by
    // one slot and not by a whole row of 24.
    return EntityEffectSlots.Load()[row].As<EntityEffectSlot>() + entry;
  }
  const Ptr<EntityRecord> entity = New<EntityRecord>();
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
};

TEST_F(Effects, AnEntityEffectIsTiedToItsAttachmentEntry) {
  const auto& spawns = Stub(SpawnEffectSimple, [](i32, i32, i32, Ptr<void>, Ptr<void>, Ptr<Vec4>,
                                                  Ptr<ObjectRecord>) { return Ptr<void>(0x1234); });
  Slot(2, 3)->defined = 1;
  const Ptr<Vec4> start = NewVector(0, 0, 0);
  const Ptr<void> parameters = NewBytes(16);

  // The id counts with its low 16 bits as a signed number, so 0x1FFFF arrives at the spawner as
  // -1.
  EXPECT_EQ(SpawnEntityEffect(entity, 0x1FFFF, 3, start, object, parameters), Ptr<void>(0x1234));
  EXPECT_EQ(SpawnEntityEffect(entity, 5, 4, start, object, parameters), nullptr);  // empty
  // Entry 3 is defined and worked above, so this null comes from the life flag alone.
  entity->life_flags = 0x80;
  EXPECT_EQ(SpawnEntityEffect(entity, 5, 3, start, object, parameters), nullptr);

  EXPECT_THAT(spawns,
              ElementsAre(FieldsAre(-1, 1, 2, parameters, Ptr<void>(Slot(2, 3)), start, object)));
}

TEST_F(Effects, TheFixedEffectsCarryTheObjectInTheirBlock) {
  std::vector<std::pair<i32, u32>> spawned;  // id, and the block's object
  Stub(SpawnEffect, [&](i32 id, i32 side, i32 owner, Ptr<void> damage, Ptr<Vec4> position,
                        Ptr<Vec4> rotation, Ptr<Vec4> scale, Ptr<Vec4> extra, i32 block) {
    // The OR is 0 only when both the side and the owner are 0.
    EXPECT_EQ(side | owner, 0);
    EXPECT_FALSE(damage || position || rotation || scale || extra);
    // The block arrives as an integer that holds a guest address. It is read here, during the
    // call, so the test need not rely on the block lasting after it.
    const Ptr<u32> words(static_cast<u32>(block));
    EXPECT_EQ(words[0x44 / 4], 0u);
    spawned.emplace_back(id, words[0x40 / 4]);
    return nullptr;
  });
  SpawnEffectId238ForObject(object);
  SpawnEffectId219ForObject(object);
  // With no parts, effect 219 is not spawned, which is why the list below has only two entries.
  object->part_count = 0;
  SpawnEffectId219ForObject(object);
  EXPECT_THAT(spawned, ElementsAre(std::pair(238, object.address), std::pair(219, object.address)));
}

TEST_F(Effects, ThePairStandsAtTheObjectHalfAsLargeAgain) {
  object->position->Set(1.0f, 2.0f, 3.0f, 1.0f);
  object->angles->Set(0.5f, 0.25f, 0.125f, 0.0f);
  object->scale->Set(2.0f, 4.0f, 8.0f);
  std::vector<float> placement;
  const auto& firsts = Stub(SpawnEffectId9At, [&](Ptr<Vec4> block, Ptr<ObjectRecord>, i32) {
    // The eleven floats are the position and the angles, four each, and then three of scale. The
    // scale is multiplied by 1.5: 2, 4, 8 become 3, 6, 12.
    placement = HostFloats(block, 11);
  });
  const auto& seconds = Stub(SpawnEffectId17At);
  SpawnObjectEffectPair(object, 30, -5, 0.0f);
  SpawnObjectEffectPair(object, 30, 0, 0.0f);
  EXPECT_THAT(placement, ElementsAre(1, 2, 3, 1, 0.5f, 0.25f, 0.125f, 0, 3, 6, 12));
  EXPECT_THAT(firsts,
              ElementsAre(FieldsAre(testing::_, object, 30), FieldsAre(testing::_, object, 30)));
  // Both effects of a pair are given the same placement block.
  EXPECT_EQ(std::get<0>(firsts[0]), std::get<0>(seconds[0]));
  // The first effect gets 30 unchanged. For the second, -5 arrives as -1 while 0 stays 0, and the
  // last argument of 0 arrives as 1.
  EXPECT_THAT(seconds, ElementsAre(FieldsAre(testing::_, object, -1, F32(1.0f)),
                                   FieldsAre(testing::_, object, 0, F32(1.0f))));
}

}  // namespace
}  // namespace lifted
