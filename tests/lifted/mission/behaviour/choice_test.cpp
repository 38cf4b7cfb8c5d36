// The choice of an entity's action from a table and from its object's list.
#include <cmath>

#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/steps/routines.h"
#include "lifted/records/entity.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// The table stores scores and starts as addresses, and the fixture puts a stub at each. The scores
// have separate addresses so that their calls can be counted one by one, while all entries share
// one start routine and its count.
constexpr ActionScore kScores[3] = {ActionScore{0x1FF000}, ActionScore{0x1FF010},
                                    ActionScore{0x1FF020}};
constexpr ActionRoutine kStart{0x1FF100};
constexpr ActionScore kExtraScore{0x1FF030};

// The score stubs read the scores array when they are called, so a test can change a score between
// two choices without stubbing again. All weights are 1 and ten zero draws are ready, enough for
// tests that don't care about the length of a hold.
struct Choosing : GameTest {
  Choosing() {
    entity->object = object;
    object->spawn_parameters = NewBytes(0x1C0).As<SpawnParameters>();
    object->position->Set(10.0f, 0.0f, 0.0f);  // far from the stuck test's reference point
    for (i32 i = 0; i < 3; ++i) {
      // Each handler captures the address of its own score, since the loop variable is gone by the
      // time the stub runs.
      const double* score = &scores[i];
      score_calls[i] = &Stub(kScores[i], [score](Ptr<EntityRecord>, Ptr<EntitySituation>) {
        return GuestFloat(*score);
      });
      table[i]->weight = 1.0f;
      table[i]->score = kScores[i];
      table[i]->start = kStart;
    }
    starts = &Stub(kStart);
    draws = &Stub(RandomNext, [this] { return drawn.at(draws->size() - 1); });
    // This is the falloff for a centre of 60 and a width of 30 written out, and the other two
    // arguments are ignored. The test that relies on it checks that they really are 60 and 30.
    falloffs = &Stub(LinearFalloff,
                     [](F32 x, F32, F32) { return GuestFloat(1 - (HostFloat(x) - 30) / 60); });
  }

  const Ptr<EntityRecord> entity = New<EntityRecord>();
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  const Ptr<ActionEntry> table = New<ActionEntry>(3);
  const Ptr<EntitySituation> situation = New<EntitySituation>();
  double scores[3] = {0, 0, 0};
  std::vector<i32> drawn = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const Calls<Ptr<EntityRecord>, Ptr<EntitySituation>>* score_calls[3];
  const Calls<Ptr<EntityRecord>, Ptr<EntitySituation>>* starts;
  const Calls<>* draws;
  const Calls<F32, F32, F32>* falloffs;
};

// The hold time is three quarters of the base plus an amount from the draw: 200 gives 150, and the
// draw shifted right by 14 gives 37, so its low 5 is lost. Only a greater score replaces the best
// so far, which is why entry 1 keeps its place against entry 2.
TEST_F(Choosing, TheBestPositiveScoreWinsAndItsStartRunsOnceWithAHoldDrawnFromItsBase) {
  scores[0] = 0.5, scores[1] = 2.0, scores[2] = 2.0;  // a tie goes to the earlier entry
  table[1]->hold_base = 200;
  drawn = {(37 << 14) + 5};
  ChooseObjectAction(entity, table, 3, situation);
  EXPECT_EQ(entity->action_row.Load(), table + 1);
  EXPECT_EQ(entity->action_elapsed, 0);
  EXPECT_EQ(entity->action_duration, 150 + 37);
  EXPECT_THAT(*starts, ElementsAre(std::tuple(entity, situation)));
  EXPECT_EQ(draws->size(), 1u);
  EXPECT_THAT(*score_calls[2], ElementsAre(std::tuple(entity, situation)));

  // Held: nothing is rated until the count reaches the hold time.
  ChooseObjectAction(entity, table, 3, situation);
  EXPECT_EQ(entity->action_elapsed, 1);
  EXPECT_EQ(score_calls[0]->size(), 1u);
  EXPECT_EQ(starts->size(), 1u);
}

// A score has to be above zero to be chosen, so the row stays null and no start or draw happens.
// The elapsed count goes up all the same, also when the table has no entries.
TEST_F(Choosing, ScoresOfZeroOrLessOrNoTableKeepTheCurrentChoiceEvenIfNone) {
  scores[0] = 0.0, scores[1] = -1.0, scores[2] = 0.0;
  ChooseObjectAction(entity, table, 3, situation);
  EXPECT_EQ(entity->action_row.Load(), nullptr);
  EXPECT_EQ(entity->action_elapsed, 1);
  scores[0] = 1.0;
  ChooseObjectAction(entity, table, 0, situation);
  EXPECT_EQ(entity->action_elapsed, 2);
  EXPECT_THAT(*starts, IsEmpty());
  EXPECT_THAT(*draws, IsEmpty());
}

// The current entry's score is multiplied by 1 + sqrt(1 - elapsed / 300), which is 2 at the start,
// about 1.707 at 150 and 1 from 300 on. The 65535 case makes sure that the root is not taken of a
// negative number. Each case tries a rival 0.1 percent above and below the switching point.
TEST_F(Choosing, TheCurrentEntryGetsAFadingBonusAndFallsOffWhileStuck) {
  struct Case {
    u16 elapsed;
    double other;  // the lowest score of the second entry that takes the choice
  } cases[] = {{0, 2.0}, {150, 1.0 + std::sqrt(0.5)}, {300, 1.0}, {65535, 1.0}};
  for (const Case& c : cases) {
    entity->action_row = table;
    entity->action_elapsed = c.elapsed;
    entity->action_duration = 0;
    scores[0] = 1.0;
    scores[1] = c.other * 1.001;
    ChooseObjectAction(entity, table, 2, situation);
    EXPECT_EQ(entity->action_row.Load(), table + 1) << c.elapsed;
    entity->action_row = table;
    entity->action_elapsed = c.elapsed;
    scores[1] = c.other * 0.999;
    ChooseObjectAction(entity, table, 2, situation);
    EXPECT_EQ(entity->action_row.Load(), table) << c.elapsed;
  }

  // Stuck at the reference point: the count grows and from 31 on the score falls off.
  object->position->Set(0.25f, 0.25f, 0.25f);
  // Reset to 300, the elapsed count leaves no bonus, so the entry scores exactly 1.0 against 0.99
  // and only the stuck falloff can change the winner.
  entity->action_row = table;
  entity->action_elapsed = 300;
  scores[0] = 1.0, scores[1] = 0.99;
  entity->stuck_count = 29;
  ChooseObjectAction(entity, table, 2, situation);
  EXPECT_EQ(entity->stuck_count, 30);
  EXPECT_THAT(*falloffs, IsEmpty());
  EXPECT_EQ(entity->action_row.Load(), table);
  ChooseObjectAction(entity, table, 2, situation);  // 31: 1 - 1/60 of 1.0 is below 0.99
  EXPECT_THAT(*falloffs, ElementsAre(std::tuple(F32(31.0f), F32(60.0f), F32(30.0f))));
  EXPECT_EQ(entity->action_row.Load(), table + 1);

  // Leaving the spot resets the count; it also wraps from 255 to 0.
  entity->action_row = table, entity->action_elapsed = 300, entity->stuck_count = 255;
  ChooseObjectAction(entity, table, 2, situation);
  EXPECT_EQ(entity->stuck_count, 0);
  // The object is now well away from the reference point, so the count of 40 drops straight to 0
  // rather than falling step by step.
  object->position->Set(5.0f, 0.0f, 0.0f);
  entity->action_row = table, entity->action_elapsed = 300, entity->stuck_count = 40;
  ChooseObjectAction(entity, table, 2, situation);
  EXPECT_EQ(entity->stuck_count, 0);
}

TEST_F(Choosing, HoldTimesFromSmallBasesDrawNothing) {
  for (const u16 base : {0, 1}) {
    scores[0] = 1.0;
    // A hold time is set only when the choice changes, so the current row must be one other than
    // entry 0, the single entry offered.
    entity->action_row = table + 2;
    entity->action_elapsed = 0, entity->action_duration = 0;
    table[0]->hold_base = base;
    ChooseObjectAction(entity, table, 1, situation);
    EXPECT_EQ(entity->action_duration, base);
  }
  EXPECT_THAT(*draws, IsEmpty());
}

// A slot's action number indexes SharedActions directly, so score i belongs to action i + 1, and
// entry 0 is left for the test that needs it. The value 0xFF marks a slot as empty. The extra
// candidate is rated as well but scores 0 by default, so it can't win unless a test raises
// extra_score.
struct ChoosingFromTheList : Choosing {
  ChoosingFromTheList() {
    ActionRandomDivisor = 65536.0f;
    for (i32 i = 0; i < 3; ++i) {
      SharedActions[i + 1]->score = kScores[i];
      SharedActions[i + 1]->start = kStart;
    }
    for (i32 k = 0; k < 8; ++k) slots[k]->action = 0xFF;
    ExtraAction->score = kExtraScore;
    extra = &Stub(kExtraScore, [this](Ptr<EntityRecord>, Ptr<EntitySituation>) {
      return GuestFloat(extra_score);
    });
  }
  // The base fixture is constructed first, so the spawn parameters already exist when this
  // initializer reads them.
  const Ptr<ActionListEntry> slots = object->spawn_parameters.Load()->action_list;
  double extra_score = 0;
  const Calls<Ptr<EntityRecord>, Ptr<EntitySituation>>* extra;
};

// The random factor is the low 16 bits of the draw over 65536: 0x18000 gives 0.5 for slot 1 and
// 0x7C000 gives 0.75 for slot 5. The totals are 2.0, 3.0 and 1.5, so slot 3 wins. If its heavy
// weight also took a draw, slot 5 and the hold would get the wrong numbers.
TEST_F(ChoosingFromTheList, LightSlotsDrawARandomFactorInSlotOrderAndTheBestSlotWins) {
  slots[1]->action = 2, slots[1]->weight = 1.0f, slots[1]->hold_base = 8;
  slots[3]->action = 3, slots[3]->weight = 10.0f, slots[3]->hold_base = 40;
  slots[5]->action = 1, slots[5]->weight = 2.0f, slots[5]->hold_base = 100;
  scores[1] = 4.0;  // action 2: 4 x 1 x 0.5
  scores[2] = 0.3;  // action 3: heavy, so no factor: 3.0
  scores[0] = 1.0;  // action 1: 1 x 2 x 0.75
  drawn = {0x18000, 0x7C000, (10 << 14) + 3};
  ChooseObjectActionFromList(entity, slots, situation);
  EXPECT_EQ(entity->action_row.Load(), SharedActions + 3);
  EXPECT_EQ(entity->action_slot.Load(), slots + 3);
  EXPECT_EQ(entity->action_duration, 30 + 10);
  EXPECT_EQ(draws->size(), 3u);
  EXPECT_EQ(score_calls[1]->size(), 1u);
  EXPECT_THAT(*extra, ElementsAre(std::tuple(entity, situation)));
  EXPECT_EQ(starts->size(), 1u);
}

// Action 0 is a usable entry and an end mark at once: slot 0 is rated, then the pass stops before
// slot 1, whose score of 5.0 x 20 would otherwise win.
TEST_F(ChoosingFromTheList, ASlotOfActionZeroEndsThePassOnceRatedAndTheExtraCandidateMustBeatAll) {
  SharedActions[0]->score = kScores[0];
  slots[0]->action = 0, slots[0]->weight = 20.0f, slots[0]->hold_base = 4;
  slots[1]->action = 2, slots[1]->weight = 20.0f;
  scores[0] = 0.1;  // 2.0
  scores[1] = 5.0;
  extra_score = 2.0;  // not greater: the slot keeps it
  ChooseObjectActionFromList(entity, slots, situation);
  EXPECT_THAT(*score_calls[1], IsEmpty());
  EXPECT_EQ(entity->action_row.Load(), SharedActions + 0);
  EXPECT_EQ(entity->action_slot.Load(), slots + 0);

  // The extra candidate wins with a hold from 200 and leaves the slot.
  entity->action_elapsed = 1000, entity->action_duration = 0;
  extra_score = 100.0;
  // The first choice already used one draw, so this one reads index 1, the 99, and the last choice
  // reads index 2.
  drawn = {0, 99 << 14, 0};  // each change draws a hold for a base of 4 or 200
  ChooseObjectActionFromList(entity, slots, situation);
  EXPECT_EQ(entity->action_row.Load(), &ExtraAction);
  EXPECT_EQ(entity->action_slot.Load(), slots + 0);
  EXPECT_EQ(entity->action_duration, 150 + 99);

  // Kept out by flag bit 61.
  entity->flag_bits = u64{1} << 61;
  entity->action_row = nullptr, entity->action_elapsed = 1000, entity->action_duration = 0;
  ChooseObjectActionFromList(entity, slots, situation);
  EXPECT_EQ(entity->action_row.Load(), SharedActions + 0);
  // The count is still 2 after three choices, so the flag stops the extra candidate from being
  // rated at all, not just from winning.
  EXPECT_EQ(extra->size(), 2u);
}

// Only action_row changes while the weapon is forced: the elapsed count stays at 7 and no start
// routine runs. When the weapon condition ends, the earlier row returns and the count goes on to
// 8, as if the action had merely been paused.
TEST_F(ChoosingFromTheList, TheForcedWeaponActionReplacesTheEntryAloneAndGivesItBack) {
  object->spawn_parameters.Load()->forced_weapon = 3;
  entity->weapon = 2;
  entity->weapon_flags = 0x01;
  // Slot 4 names action 6, the same entry that action_row points to, so the slot and the row agree
  // on what has to come back.
  entity->action_slot = slots + 4;
  slots[4]->action = 6;
  entity->action_row = SharedActions + 6;
  entity->action_elapsed = 7, entity->action_duration = 50;
  ChooseObjectActionFromList(entity, slots, situation);
  EXPECT_EQ(entity->action_row.Load(), &ForcedWeaponAction);
  EXPECT_EQ(entity->action_elapsed, 7);

  entity->weapon = 1;
  ChooseObjectActionFromList(entity, slots, situation);
  EXPECT_EQ(entity->action_row.Load(), SharedActions + 6);
  EXPECT_EQ(entity->action_elapsed, 8);
  EXPECT_THAT(*starts, IsEmpty());
}

TEST_F(ChoosingFromTheList, TheCountStopsAt32767) {
  // With a duration of 65535 the hold can't run out, so the count is the one thing that changes.
  // Stopping at 32767 keeps it from wrapping and making a long hold look new.
  entity->action_elapsed = 32767, entity->action_duration = 65535;
  ChooseObjectActionFromList(entity, slots, situation);
  EXPECT_EQ(entity->action_elapsed, 32767);
  entity->action_elapsed = 32766;
  ChooseObjectActionFromList(entity, slots, situation);
  EXPECT_EQ(entity->action_elapsed, 32767);
}

}  // namespace
}  // namespace lifted
