// The pool of small effects: where a spawn lands, what a frame runs and counts, and the paths of
// the two rising kinds.

#include "lifted/effects/mini/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Exercises a pool of 1024 effect records from spawn to release. A spawn searches from the cursor
// for a free record, fills it, stores the update routine of its kind and runs the matching init; a
// frame then calls the stored updates in pool order and counts the records still in use. The
// fixture fills both routine tables for kinds 0 and 1, which has to happen before a spawn of
// either kind. Pool, cursor and live count are shared state, so the tests empty the pool first
// where they depend on a clean start.
class MiniEffects : public GameTest {
 protected:
  MiniEffects() {
    MiniEffectInitRoutines[0] = MiniEffectRoutine(InitShortMiniEffect.pc);
    MiniEffectUpdateRoutines[0] = MiniEffectRoutine(UpdateShortMiniEffect.pc);
    MiniEffectInitRoutines[1] = MiniEffectRoutine(InitLongMiniEffect.pc);
    MiniEffectUpdateRoutines[1] = MiniEffectRoutine(UpdateLongMiniEffect.pc);
  }

  i32 Spawn(i32 kind, i32 a = 5, i32 b = 16) { return SpawnMiniEffect(at, a, b, kind); }

  // A record in use holds its index plus one, so record 0 holds 1 and the value 0 is left to mean
  // free.
  static void Occupy(i32 first, i32 last) {
    for (i32 i = first; i <= last; ++i) MiniEffectPool[i]->in_use = static_cast<i16>(i + 1);
  }

  const Ptr<Vec4> at = NewVector(10, 20, 30, 1);
};

TEST_F(MiniEffects, InitEmptiesThePoolAndTheOptionsButKeepsTheLiveCount) {
  Occupy(0, 1023);
  MiniEffectPool[1023]->variant = 9;
  MiniEffectCursor = 700;
  LiveMiniEffects = 12;
  // Both arguments are cut to their low byte, 0x1234 to 0x34 and 0x1FF to 0xFF.
  SetMiniEffectBytes(0x1234, 0x1FF);
  EXPECT_EQ(MiniEffectOptions[0], 0x34);
  EXPECT_EQ(MiniEffectOptions[1], 0xFF);
  // The last option byte is set as well, so that clearing just the first two would be noticed.
  MiniEffectOptions[127] = 7;

  InitMiniEffects();
  for (i32 i = 0; i < kMiniEffectRecords; ++i) ASSERT_EQ(MiniEffectPool[i]->in_use, 0) << i;
  EXPECT_EQ(MiniEffectPool[1023]->variant, 0);
  EXPECT_EQ(MiniEffectOptions[0], 0);
  EXPECT_EQ(MiniEffectOptions[127], 0);
  EXPECT_EQ(MiniEffectCursor, 0);
  EXPECT_EQ(LiveMiniEffects, 12);
}

// Kind 0 runs its real init, which sets the 12 frames, while the init of kind 1 is a stub. The
// second record still has its update routine, so the spawn itself stores that and does not leave
// it to the init.
TEST_F(MiniEffects, ASpawnFillsTheRecordAndRunsTheTypesInit) {
  const auto& inits = Stub(InitLongMiniEffect);
  InitMiniEffects();
  EXPECT_EQ(Spawn(0, -3, 0x7FFFFFFF), 1);
  const Ptr<MiniEffectRecord> first = &MiniEffectPool[0];
  EXPECT_THAT(HostFloats(first->position), ElementsAre(10, 20, 30, 1));
  EXPECT_EQ(first->in_use, 1);
  EXPECT_EQ(first->parameter_a, -3);
  EXPECT_EQ(first->parameter_b, 0x7FFFFFFF);
  EXPECT_EQ(first->update.Load().pc, UpdateShortMiniEffect.pc);
  EXPECT_EQ(first->frames_left, 12);
  EXPECT_EQ(MiniEffectCursor, 1);

  EXPECT_EQ(Spawn(0x101), 1);  // Only the low byte is the type.
  EXPECT_THAT(inits, ElementsAre(FieldsAre(&MiniEffectPool[1])));
  EXPECT_EQ(MiniEffectPool[1]->update.Load().pc, UpdateLongMiniEffect.pc);
  EXPECT_EQ(MiniEffectPool[1]->in_use, 2);
  EXPECT_EQ(MiniEffectCursor, 2);
}

// The search runs forward from the cursor and then once from the start up to the cursor.
TEST_F(MiniEffects, TheSearchWrapsOnceAndAFullPoolTakesNothing) {
  struct Case {
    i32 cursor;
    std::vector<std::pair<i32, i32>> occupied;
    i32 taken;  // -1: none
  };
  // A cursor of 1024 is valid: it is what a spawn into record 1023 leaves behind, and the next
  // search then begins at record 0. With the cursor at 500, records 500 to 1023 and 0 to 2 are
  // taken, so the wrapped search ends at 3.
  const Case cases[] = {
      {1023, {}, 1023},        {1024, {}, 0},
      {1024, {{0, 5}}, 6},     {500, {{0, 2}, {500, 1023}}, 3},
      {0, {{0, 1023}}, -1},    {700, {{0, 1023}}, -1},
      {1024, {{0, 1023}}, -1},
  };
  const auto& inits = Stub(InitShortMiniEffect);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor);
    InitMiniEffects();
    for (const auto& [first, last] : c.occupied) Occupy(first, last);
    MiniEffectCursor = c.cursor;
    const size_t before = inits.size();
    if (c.taken < 0) {
      EXPECT_EQ(Spawn(0), 0);
      EXPECT_EQ(MiniEffectCursor, c.cursor);
      EXPECT_EQ(inits.size(), before);
      // The spawn point is (10, 20, 30, 1), so zeros in record 0 show that a refused spawn did not
      // write its position there.
      EXPECT_THAT(HostFloats(MiniEffectPool[0]->position), ElementsAre(0, 0, 0, 0));
    } else {
      EXPECT_EQ(Spawn(0), 1);
      EXPECT_EQ(MiniEffectCursor, c.taken + 1);
      EXPECT_EQ(MiniEffectPool[c.taken]->in_use, c.taken + 1);
      ASSERT_EQ(inits.size(), before + 1);
      EXPECT_EQ(std::get<0>(inits.back()), &MiniEffectPool[c.taken]);
    }
  }
}

// Five records are in use when the frame starts. Record 1 frees itself and record 1000 has no
// routine, which leaves 0, 2 and 900 to be counted.
TEST_F(MiniEffects, AFrameRunsEachUpdateInOrderAndCountsWhatStaysInUse) {
  std::vector<u32> order;
  Stub(UpdateLongMiniEffect, [&](Ptr<MiniEffectRecord> effect) {
    order.push_back(effect.address);
    if (effect->parameter_a == 1) effect->in_use = 0;
  });
  InitMiniEffects();
  // A stale count that the frame has to replace; adding to it would end at 53.
  LiveMiniEffects = 50;
  Spawn(1, 0);
  Spawn(1, 1);  // frees itself in its first frame
  Spawn(1, 0);
  MiniEffectPool[1000]->in_use = 1001;  // in use, no routine
  Occupy(900, 900);
  MiniEffectPool[900]->update = MiniEffectRoutine(UpdateLongMiniEffect.pc);
  // Record 901 has a routine but is not in use, and its absence from the order shows that the
  // in-use field decides.
  MiniEffectPool[901]->update = MiniEffectRoutine(UpdateLongMiniEffect.pc);  // free

  UpdateMiniEffects();
  EXPECT_THAT(order, ElementsAre((&MiniEffectPool[0]).address, (&MiniEffectPool[1]).address,
                                 (&MiniEffectPool[2]).address, (&MiniEffectPool[900]).address));
  EXPECT_EQ(LiveMiniEffects, 3);
  EXPECT_EQ(MiniEffectPool[1000]->in_use, 1001);
}

// A frame adds (4, 64, 4) to the position and then sets the tail (4, 72, 4) ahead of it. After
// twelve frames the height is 12 * 64 = 768 and the tail stands at 840.
TEST_F(MiniEffects, TheShortKindRisesFastForTwelveFrames) {
  InitMiniEffects();
  at->x = 0.0f;
  at->y = 0.0f;
  at->z = 0.0f;
  Spawn(0);
  const Ptr<MiniEffectRecord> effect = &MiniEffectPool[0];
  EXPECT_EQ(effect->variant, 0);
  UpdateMiniEffects();
  EXPECT_THAT(HostFloats(effect->position), ElementsAre(4, 64, 4, 1));
  EXPECT_THAT(HostFloats(effect->tail), ElementsAre(8, 136, 8, 1));
  EXPECT_EQ(effect->frames_left, 11);
  // Eleven frames leave one on the counter, so the record must still be in use before the last
  // update.
  for (i32 frame = 2; frame <= 11; ++frame) UpdateMiniEffects();
  EXPECT_EQ(effect->in_use, 1);
  EXPECT_EQ(LiveMiniEffects, 1);
  UpdateMiniEffects();  // the twelfth still moves, then frees
  EXPECT_EQ(effect->in_use, 0);
  EXPECT_EQ(LiveMiniEffects, 0);
  EXPECT_THAT(HostFloats(effect->position), ElementsAre(48, 768, 48, 1));
  EXPECT_THAT(HostFloats(effect->tail), ElementsAre(52, 840, 52, 1));
}

// A frame adds 4 on each axis, and 64 frames make 256. The tail lies (32, 4, 32) ahead of the new
// position, which gives 36, 8 and 36 after the first frame.
TEST_F(MiniEffects, TheLongKindDriftsForSixtyFourFrames) {
  InitMiniEffects();
  at->x = 0.0f;
  at->y = 0.0f;
  at->z = 0.0f;
  Spawn(1);
  const Ptr<MiniEffectRecord> effect = &MiniEffectPool[0];
  EXPECT_EQ(effect->variant, 1);
  EXPECT_EQ(effect->frames_left, 64);
  UpdateMiniEffects();
  EXPECT_THAT(HostFloats(effect->position), ElementsAre(4, 4, 4, 1));
  EXPECT_THAT(HostFloats(effect->tail), ElementsAre(36, 8, 36, 1));
  EXPECT_EQ(effect->frames_left, 63);
  for (i32 frame = 2; frame <= 63; ++frame) UpdateMiniEffects();
  EXPECT_EQ(effect->in_use, 1);
  UpdateMiniEffects();
  EXPECT_EQ(effect->in_use, 0);
  EXPECT_THAT(HostFloats(effect->position), ElementsAre(256, 256, 256, 1));
}

// The counter drops from 0 to -1 and the record is still freed, so the release does not depend on
// reaching exactly 0. The move comes along as in a normal frame: (10, 20, 30) becomes (14, 84,
// 34).
TEST_F(MiniEffects, ACounterAlreadyRunOutFreesOnTheNextFrame) {
  InitMiniEffects();
  Spawn(0);
  MiniEffectPool[0]->frames_left = 0;
  UpdateMiniEffects();
  EXPECT_EQ(MiniEffectPool[0]->in_use, 0);
  EXPECT_EQ(MiniEffectPool[0]->frames_left, -1);
  EXPECT_THAT(HostFloats(MiniEffectPool[0]->position), ElementsAre(14, 84, 34, 1));
}

}  // namespace
}  // namespace lifted
