// The effect pool: taking records from the ring, the update's lifetime rule, and spawning by id.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/script/camera/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

#include <cstring>

namespace lifted {
namespace {

using EffectRoutine = Fn<void(Ptr<EffectRecord>)>;

// Two stand-ins for routines that records hold, and the order in which they ran.
class Pool : public GameTest {
 protected:
  Pool() {
    StubPending();
    // The letter tells which routine ran and the number which record it ran on. The hook runs
    // after the entry is logged, so a test can change the record in the middle of an update.
    Stub(TaskHolderEffectUpdate, [this](Ptr<EffectRecord> e) {
      ran.push_back({'a', Index(e)});
      if (on_first) on_first(e);
    });
    Stub(DriftingTaskEffectUpdate, [this](Ptr<EffectRecord> e) { ran.push_back({'b', Index(e)}); });
  }
  // Records are 256 bytes apart, so the distance from the pool's start gives the index.
  static i32 Index(Ptr<EffectRecord> e) { return i32((e.address - 0x3A5180) / 256); }
  void Occupy(i32 from, i32 to) {
    // A tag of 0 means free, so a taken record carries its index plus one. The range leaves out
    // its upper end.
    for (i32 i = from; i < to; ++i) EffectPool[i]->tag = i16(i + 1);
  }

  const EffectRoutine first{TaskHolderEffectUpdate.pc};
  const EffectRoutine second{DriftingTaskEffectUpdate.pc};
  std::vector<std::pair<char, i32>> ran;
  std::function<void(Ptr<EffectRecord>)> on_first;
};

TEST_F(Pool, RecordsAreTakenFromTheCursorAndComeZeroedAndTagged) {
  PlantFloats(&EffectPool[0], {1, 2, 3, 4, 5, 6, 7, 8});
  EffectPool[0]->state = 9;
  LiveEffectCount = 7;
  ClearEffectPool();
  // Clearing the pool leaves the live count alone; UpdateEffects is what sets it anew.
  EXPECT_EQ(LiveEffectCount, 7);
  EffectAllocCursor = 0;
  EffectPool[0]->state = 9;  // the fill of a new record clears what a freed one left
  EXPECT_EQ(AllocEffectRecord(), &EffectPool[0]);
  EXPECT_EQ(EffectPool[0]->tag, 1);
  EXPECT_EQ(EffectPool[0]->state, 0);
  // No sound is -1, not 0, so the zero fill alone is not enough: FreeEffectRecord would take 0 for
  // a slot to stop.
  EXPECT_EQ(EffectPool[0]->sound_slot, -1);
  EXPECT_EQ(EffectAllocCursor, 1);

  // The last record gets tag 512, and the cursor wraps to 0 instead of resting at 512.
  EffectAllocCursor = 511;
  EXPECT_EQ(AllocEffectRecord(), &EffectPool[511]);
  EXPECT_EQ(EffectPool[511]->tag, 512);
  EXPECT_EQ(EffectAllocCursor, 0);
  // Record 0 is taken, so the search goes on to 1.
  EXPECT_EQ(AllocEffectRecord(), &EffectPool[1]);
  EXPECT_EQ(EffectPool[1]->tag, 2);
}

TEST_F(Pool, AFullPoolGivesNothingButTheCursorMovesOn) {
  Occupy(0, 512);
  // A failed search still moves the cursor one place, and the step wraps: 5 becomes 6, and 511
  // becomes 0.
  for (const auto& [cursor, after] : std::vector<std::pair<i32, i32>>{{5, 6}, {511, 0}}) {
    EffectAllocCursor = cursor;
    EXPECT_EQ(AllocEffectRecord(), nullptr);
    EXPECT_EQ(EffectAllocCursor, after);
  }
}

TEST_F(Pool, TheSearchWrapsFromTheCursorAndTriesTheWholeRingAgain) {
  std::vector<i32> asked;
  // The stub logs each record the search asks about, which shows the order of the passes as well
  // as their result.
  Stub(IsEffectRecordFree, [&](Ptr<EffectRecord> e) {
    asked.push_back(Index(e));
    return e->tag == 0 ? 1 : 0;
  });
  const Fn<i32(Ptr<void>)> free(IsEffectRecordFree.pc);
  const Ptr<i32> cursor = New<i32>();

  Occupy(0, 512);
  EffectPool[3]->tag = 0;
  *cursor = 510;
  EXPECT_EQ(FindFreeSlot(cursor, EffectPool, 256, 512, free), Ptr<void>(&EffectPool[3]));
  // The first pass runs from the cursor to the end, the second from 0.
  EXPECT_EQ(asked, (std::vector<i32>{510, 511, 0, 1, 2, 3}));
  // The cursor is left on the slot that was found. Moving past it is up to AllocEffectRecord,
  // which left 1 after taking record 0.
  EXPECT_EQ(*cursor, 3);

  asked.clear();
  *cursor = 600;  // past the end: the first pass is empty
  EXPECT_EQ(FindFreeSlot(cursor, EffectPool, 256, 512, free), Ptr<void>(&EffectPool[3]));
  EXPECT_EQ(asked, (std::vector<i32>{0, 1, 2, 3}));

  asked.clear();
  EffectPool[3]->tag = 4;
  *cursor = 0;
  EXPECT_EQ(FindFreeSlot(cursor, EffectPool, 256, 512, free), nullptr);
  // From cursor 0 the first pass already covers all 512 records. The second asks them again, so a
  // full pool costs 1024 calls.
  EXPECT_EQ(asked.size(), 1024u);
  EXPECT_EQ(*cursor, 0);
}

TEST_F(Pool, AnUpdateFreesAtTheEndOfLifeAndOtherwiseRunsBothRoutines) {
  Occupy(0, 5);
  // Record 0 counts down to 0 and is freed without running its routines. Records 2 and 3 start at
  // or below 0 and are freed with the value as it stood. Records 1 and 4 live on with 1 and 2.
  const std::vector<i32> lifetimes = {1, 2, -3, 0, 3};
  for (i32 i = 0; i < 5; ++i) {
    EffectPool[i]->lifetime = lifetimes[size_t(i)];
    EffectPool[i]->first_routine = first;
    EffectPool[i]->second_routine = second;
  }
  // An empty first slot must not keep the second routine from running.
  EffectPool[4]->first_routine = nullptr;
  UpdateEffects();
  EXPECT_EQ(ran, (std::vector<std::pair<char, i32>>{{'a', 1}, {'b', 1}, {'b', 4}}));
  const std::vector<i16> numbers = {0, 2, 0, 0, 5};
  const std::vector<i32> after = {0, 1, -3, 0, 2};
  for (i32 i = 0; i < 5; ++i) {
    EXPECT_EQ(EffectPool[i]->tag, numbers[size_t(i)]) << i;
    EXPECT_EQ(EffectPool[i]->lifetime, after[size_t(i)]) << i;
  }
  // The count is rebuilt by the update and covers the records that outlived their countdown, here
  // 1 and 4.
  EXPECT_EQ(LiveEffectCount, 2);
}

TEST_F(Pool, TheSecondSlotIsReadAfterTheFirstRoutineRan) {
  Occupy(0, 2);
  for (i32 i = 0; i < 2; ++i) {
    EffectPool[i]->lifetime = 5;
    EffectPool[i]->first_routine = first;
    EffectPool[i]->second_routine = second;
  }
  on_first = [](Ptr<EffectRecord> e) {
    if (e == &EffectPool[0])
      e->second_routine = nullptr;
    else
      FreeEffectRecord(e);  // frees itself: still counted, its second routine still runs
  };
  UpdateEffects();
  // Record 0 emptied its second slot in time, so no b is logged for it. Record 1 was already free
  // when its b ran, so a second routine cannot rely on its record still being taken.
  EXPECT_EQ(ran, (std::vector<std::pair<char, i32>>{{'a', 0}, {'a', 1}, {'b', 1}}));
  EXPECT_EQ(EffectPool[1]->tag, 0);
  EXPECT_EQ(LiveEffectCount, 2);
}

TEST_F(Pool, FreeingARecordStopsItsSoundOnlyWhenItHasOne) {
  const auto& stops = Stub(StopSoundSlot);
  Occupy(0, 2);
  EffectPool[0]->sound_slot = -1;
  EffectPool[1]->sound_slot = 5;
  FreeEffectRecord(&EffectPool[0]);
  FreeEffectRecord(&EffectPool[1]);
  // Only slot 5 is stopped; the record holding -1 makes no call, yet both tags are cleared.
  EXPECT_THAT(stops, ElementsAre(FieldsAre(5, 0)));
  EXPECT_EQ(EffectPool[0]->tag, 0);
  EXPECT_EQ(EffectPool[1]->tag, 0);
}

// Definitions of every id, a type table whose type 1 names a stand-in type routine.
class Spawning : public Pool {
 protected:
  Spawning() {
    DefinitionRecords = definitions;
    EffectTypeTable[1] = first;
    // Valid ids run from 1 to 384, so the table has 385 entries and entry 0 is not used.
    for (i32 id = 1; id <= 384; ++id) definitions[id]->type = 1;
    // The three defaults share no value, so a filled record shows which of them each field came
    // from.
    PlantFloats(&DefaultEffectExtra, {1, 2, 3, 4});
    PlantFloats(&DefaultEffectVector, {5, 6, 7, 8});
    PlantFloats(&DefaultEffectScale, {9, 10, 11, 12});
    // The copy is taken when the matrix would be built, so it shows which fields were filled by
    // then. Both placement routines write to the same list.
    Stub(PlaceEffectAtSpawn, [this](Ptr<EffectRecord> e) { placed.push_back(Snapshot(e)); });
    Stub(PlaceEffectAtSpawnOnNode, [this](Ptr<EffectRecord> e) { placed.push_back(Snapshot(e)); });
  }
  // What a matrix builder sees: position, angles, scale and colour.
  static std::vector<float> Snapshot(Ptr<EffectRecord> e) { return HostFloats(&e->position, 16); }
  Ptr<void> Spawn(i32 id) {
    return SpawnEffect(id, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  }
  // Updates until the record is freed.
  i32 UpdatesToFree(Ptr<EffectRecord> e) {
    // The loop gives up after nine updates, and 0 then means that the record was never freed.
    for (i32 n = 1; n < 10; ++n) {
      UpdateEffects();
      if (e->tag == 0) return n;
    }
    return 0;
  }

  const Ptr<EffectDefinition> definitions = New<EffectDefinition>(385);
  std::vector<std::vector<float>> placed;
};

TEST_F(Spawning, OnlyTheLowHalfwordOfTheIdCounts) {
  // 0x10005 is cut to 5 and passes, as do 384 and 1. The ids 0, 385, 0xFFFF and -1 fall outside 1
  // to 384 and must not use up a record, so the three good ones sit side by side.
  for (const i32 id : {0, 385, 0x10005, 384, 0xFFFF, -1, 1}) Spawn(id);
  EXPECT_EQ(EffectPool[0]->id, 5);
  EXPECT_EQ(EffectPool[1]->id, 384);
  EXPECT_EQ(EffectPool[2]->id, 1);
  EXPECT_EQ(EffectPool[3]->tag, 0);
  EXPECT_EQ(placed.size(), 3u);
}

TEST_F(Spawning, ASpawnFillsTheRecordBeforeItsMatrixAndType) {
  std::vector<float> seen_by_type;
  on_first = [&](Ptr<EffectRecord> e) { seen_by_type = HostFloats(&e->position, 16); };
  const Ptr<Vec4> p = NewVector(20, 21, 22), r = NewVector(23, 24, 25), s = NewVector(26, 27, 28),
                  x = NewVector(29, 30, 31);
  const Ptr<void> damage = NewBytes(8);
  // Side and owner are kept as signed bytes: 0x102 becomes 2 and 0x1FF becomes -1.
  const Ptr<EffectRecord> e =
      SpawnEffect(7, 0x102, 0x1FF, damage, p, r, s, x, 0x1234).As<EffectRecord>();
  ASSERT_EQ(e, &EffectPool[0]);
  EXPECT_EQ(e->side, 2);
  EXPECT_EQ(e->owner, -1);
  EXPECT_EQ(e->damage, damage);
  EXPECT_EQ(e->spawn_word, 0x1234u);
  EXPECT_EQ(e->Definition(), definitions + 7);
  EXPECT_EQ(e->attach, nullptr);
  EXPECT_THAT(HostFloats(&e->extra), ElementsAre(29, 30, 31, 1));
  const std::vector<float> filled = {20, 21, 22, 1, 23,  24,  25,  1,
                                     26, 27, 28, 1, 128, 128, 128, 128};
  EXPECT_EQ(placed, std::vector<std::vector<float>>{filled});
  // The type routine sees the same sixteen values as the matrix builder, so it can rely on a
  // filled record and may override it.
  EXPECT_EQ(seen_by_type, filled);
  EXPECT_EQ(ran, (std::vector<std::pair<char, i32>>{{'a', 0}}));
  // The type routine left 0 and SpawnEffect added one.
  EXPECT_EQ(e->lifetime, 1);

  // No vectors: the defaults, position and angles from one vector; the definition's damage.
  const Ptr<EffectRecord> d = Spawn(8).As<EffectRecord>();
  EXPECT_EQ(d->damage, Ptr<void>(&definitions[8]->damage));
  EXPECT_THAT(HostFloats(&d->extra), ElementsAre(1, 2, 3, 4));
  EXPECT_EQ(placed[1],
            (std::vector<float>{5, 6, 7, 8, 5, 6, 7, 8, 9, 10, 11, 12, 128, 128, 128, 128}));
}

TEST_F(Spawning, TheTwoSpawnsCountTheTypesLifetimeDifferently) {
  // SpawnEffect adds one to what the type routine sets, so 1 becomes 2 and lasts two updates.
  // SpawnEffectSimple leaves the 1, and the first update frees the record.
  on_first = [](Ptr<EffectRecord> e) { e->lifetime = 1; };
  const Ptr<EffectRecord> full = Spawn(3).As<EffectRecord>();
  EXPECT_EQ(full->lifetime, 2);
  EXPECT_EQ(UpdatesToFree(full), 2);
  const Ptr<EffectRecord> simple =
      SpawnEffectSimple(3, 0, 0, nullptr, nullptr, nullptr, nullptr).As<EffectRecord>();
  EXPECT_EQ(simple->lifetime, 1);
  EXPECT_EQ(UpdatesToFree(simple), 1);

  // A type without a routine: 1 after SpawnEffect, 0 after SpawnEffectSimple.
  definitions[4]->type = 2;
  EXPECT_EQ(Spawn(4).As<EffectRecord>()->lifetime, 1);
  EXPECT_EQ(
      SpawnEffectSimple(4, 0, 0, nullptr, nullptr, nullptr, nullptr).As<EffectRecord>()->lifetime,
      0);
}

TEST_F(Spawning, TheSimpleSpawnSetsTheScaleOnlyAfterItsMatrix) {
  const Ptr<void> attach = NewBytes(0x50);
  const Ptr<ObjectRecord> word(0x4321);
  const Ptr<EffectRecord> e =
      SpawnEffectSimple(0x10009, 0x301, 4, nullptr, attach, nullptr, word).As<EffectRecord>();
  EXPECT_EQ(e->id, 9);
  EXPECT_EQ(e->side, 1);
  EXPECT_EQ(e->owner, 4);
  EXPECT_EQ(e->attach, attach);
  EXPECT_EQ(e->spawn_word, 0x4321u);
  EXPECT_EQ(e->damage, Ptr<void>(&definitions[9]->damage));
  EXPECT_THAT(HostFloats(&e->extra), ElementsAre(1, 2, 3, 4));
  // When the matrix is built, position, angles, scale and colour are all still zero. The scale of
  // 1 and the colour of 128 checked next are written afterwards, so they cannot show in that
  // matrix.
  EXPECT_EQ(placed, std::vector<std::vector<float>>{std::vector<float>(16, 0.0f)});
  EXPECT_THAT(HostFloats(&e->scale, 8), ElementsAre(1, 1, 1, 1, 128, 128, 128, 128));
  EXPECT_EQ(e->lifetime, 0);
}

TEST_F(Spawning, TheWrappersPassTheirBlockAsTheSpawnWord) {
  std::vector<std::vector<u8>> blocks;
  std::vector<std::tuple<i32, i32, i32, u32, u32, u32, u32>> spawns;
  Stub(SpawnEffect, [&](i32 id, i32 side, i32 owner, Ptr<void> damage, Ptr<Vec4> p, Ptr<Vec4> r,
                        Ptr<Vec4> s, Ptr<Vec4> x, i32 word) {
    EXPECT_FALSE(s);
    EXPECT_FALSE(x);
    // The block is copied while the call is running, because the wrapper need not keep it after
    // the spawn returns.
    blocks.push_back(HostBytes(Ptr<void>(u32(word)), 0x80));
    spawns.push_back({id, side, owner, damage.address, p.address, r.address, u32(word)});
    return Ptr<void>(0x5000);
  });
  const Ptr<EffectSpawnBlock> source = New<EffectSpawnBlock>();
  std::vector<double> values(32);
  // Each of the 32 floats differs, so a word copied to the wrong place or left out would show.
  for (size_t i = 0; i < 32; ++i) values[i] = double(i) + 0.5;
  PlantFloats(source, values);
  const std::vector<u8> before = HostBytes(source, 0x80);
  // The wrapper copies 0x80 bytes from the position it is given, so the caller has to pass the
  // head of a whole block and not a lone vector.
  EXPECT_EQ(SpawnEffectId17At(&source->position, Ptr<ObjectRecord>(7), -1, GuestFloat(1.0)),
            Ptr<void>(0x5000));
  std::vector<u8> expected = before;
  // These are the parts of the copy that the wrapper replaces: two words at 0x40 and one float at
  // 0x60. The rest must match the source.
  const u32 words[] = {7, u32(-1)};
  std::memcpy(&expected[0x40], words, 8);
  const float one = 1.0f;
  std::memcpy(&expected[0x60], &one, 4);
  EXPECT_EQ(blocks[0], expected);
  EXPECT_EQ(HostBytes(source, 0x80), before);  // the caller's block is not changed
  const auto& [id, side, owner, damage, p, r, word] = spawns[0];
  EXPECT_EQ(std::make_tuple(id, side, owner, damage, p, r),
            std::make_tuple(17, 0, 0, 0u, word, word + 0x10));

  const Ptr<Vec4> at = NewVector(1, 2, 3);
  SpawnEffectId296At(at, 2, 1, 6);
  // This wrapper passes on the caller's own vector and no angles; its block carries the last
  // argument at 0x40.
  EXPECT_EQ(std::get<4>(spawns[1]), at.address);
  EXPECT_EQ(std::make_tuple(std::get<0>(spawns[1]), std::get<1>(spawns[1]), std::get<2>(spawns[1]),
                            std::get<3>(spawns[1]), std::get<5>(spawns[1])),
            std::make_tuple(296, 2, 1, 0u, 0u));
  EXPECT_EQ(blocks[1][0x40], 6);
}

TEST_F(Spawning, DamageRecordSlotsAreSixteen) {
  const auto& spawns = Stub(SpawnEffect);
  const Ptr<u32> damage = New<u32>(2);
  damage[0] = 0x11;
  damage[1] = 0x22;
  EXPECT_EQ(SetDamageRecordSlot(3, damage), 1);
  // Slots run from 0 to 15, so 16 is refused and nothing is written.
  EXPECT_EQ(SetDamageRecordSlot(16, damage), 0);
  const Ptr<u32> three = GetDamageRecordSlot(3);
  // A slot is two words, 8 bytes, so slot 3 lies 24 bytes past the start.
  EXPECT_EQ(three, Ptr<u32>(0x1CB5F60 + 3 * 8));
  EXPECT_EQ(three[0], 0x11u);
  EXPECT_EQ(three[1], 0x22u);
  // As an unsigned number -1 is far above 15, so a single upper bound turns it away too.
  EXPECT_EQ(GetDamageRecordSlot(u32(-1)), nullptr);
  EXPECT_EQ(GetDamageRecordSlot(15), Ptr<u32>(0x1CB5F60 + 15 * 8));

  const Ptr<Vec4> p = NewVector(1, 2, 3), r = NewVector(4, 5, 6), x = NewVector(7, 8, 9);
  // A bad slot stops the spawn altogether instead of falling back to the definition's damage.
  EXPECT_EQ(SpawnEffectWithDamageSlot(5, 1, 2, 16, p, r, x, 99), nullptr);
  EXPECT_TRUE(spawns.empty());
  SpawnEffectWithDamageSlot(5, 1, 2, 3, p, r, x, 99);
  EXPECT_THAT(spawns, ElementsAre(FieldsAre(5, 1, 2, Ptr<void>(three), p, r, nullptr, x, 99)));
}

TEST_F(Spawning, AnEndRequestIsTakenOnce) {
  const Ptr<EffectRecord> e = &EffectPool[4];
  e->lifetime = 40;
  // The result tells three cases apart: 2 when the request is taken, 1 when it was already taken,
  // and 0 for no record.
  EXPECT_EQ(InitEffectStateOnce(e), 2);
  EXPECT_EQ(e->state, 1);
  EXPECT_EQ(e->lifetime, 2);
  // Raising the lifetime again shows that a repeated request does not shorten it a second time.
  e->lifetime = 40;
  EXPECT_EQ(InitEffectStateOnce(e), 1);
  EXPECT_EQ(e->lifetime, 40);
  EXPECT_EQ(InitEffectStateOnce(nullptr), 0);
}

}  // namespace
}  // namespace lifted
