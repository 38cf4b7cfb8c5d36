// The entry that a change of state runs, case by case.
#include "kinds_fixture.h"

namespace lifted {
namespace {

using EntryRoutine = Fn<void(Ptr<ObjectRecord>, u32, u32, u32, F32)>;

// Checks which table entry a change of state runs. Every entry is given the same stubbed routine
// and a distinct tag as its first argument, so the tag of the last recorded call tells which entry
// was picked. The constructor fills the case table and the three entry tables, and `Run` sets a
// state, makes the call and returns the tag. Tests that need the previous state or direction to
// match call `RunStateChangeEntry` themselves.
struct StateChange : KindsFixture {
  // The case blocks in the order of the states that use them here.
  static constexpr u32 kCases[] = {0x18E148, 0x18E1C8, 0x18E244, 0x18E26C, 0x18E284, 0x18E290,
                                   0x18E29C, 0x18E2E4, 0x18E2F0, 0x18E2FC, 0x18E314, 0x18E320,
                                   0x18E350, 0x18E35C, 0x18E368, 0x18E374, 0x18E380, 0x18E38C,
                                   0x18E398, 0x18E3A4, 0x18E3C0, 0x18E3E4, 0x18E3F0};

  StateChange() {
    runs = &Stub(routine);
    // States 23 to 27 share the case block of state 0.
    for (u32 n = 0; n < 28; ++n) StateChangeCases[n] = n < 23 ? kCases[n] : kCases[0];
    // Each entry names itself in its first argument.
    for (u32 n = 0; n < 54; ++n) Tag(&DirectionStateEntries[n], 100 * (n / 9) + n % 9);
    // Tags show their table. Those below 1000 are direction entries, with the row of nine in the
    // hundreds and the column in the units: entry 20 gets 202. The 1000s are single entries and
    // the 2000s turn entries.
    for (u32 n = 0; n < 16; ++n) Tag(&SingleStateEntries[n], 1000 + n);
    for (u32 n = 0; n < 10; ++n) Tag(&TurnStateEntries[n], 2000 + n);
    entity->move_direction = 2;
  }
  void Tag(Ptr<StateEntry> entry, u32 tag) {
    entry->first = tag;
    entry->second = 7;
    entry->third = 9;
    entry->routine = routine.pc;
  }
  // The tag of the entry run for a state, or -1 for none.
  i64 Run(i8 state, double turn = 0) {
    entity->action_mode = state;
    const size_t before = runs->size();
    // No state tried through here equals -5, so the state always counts as changed. The previous
    // direction 2 matches the one set in the constructor.
    RunStateChangeEntry(entity, Object(0), -5, 2, GuestFloat(turn));
    // Without this check a call that ran nothing would report the tag of an older run.
    if (runs->size() == before) return -1;
    return std::get<1>(runs->back());
  }

  const EntryRoutine routine{0x190F00};
  const Ptr<EntityRecord> entity = Entity(0);
  const Calls<Ptr<ObjectRecord>, u32, u32, u32, F32>* runs = nullptr;
};

TEST_F(StateChange, TheWalkEntryComesFromTheTableOfTheClass) {
  struct Case {
    u8 entity_class;
    i64 tag;
  };
  // The class picks the row and the direction 2 the column. Classes 0 and 3 use row 0, class 2 row
  // 1 and class 5 row 2, while 1, 4 and even 200 fall to row 3.
  for (const Case c : {Case{0, 2}, Case{3, 2}, Case{2, 102}, Case{5, 202}, Case{1, 302},
                       Case{4, 302}, Case{200, 302}}) {
    Spawn(0)->entity_class = c.entity_class;
    EXPECT_EQ(Run(0), c.tag) << int{c.entity_class};
  }
  EXPECT_THAT(runs->back(), FieldsAre(Object(0), 302u, 7u, 9u, GuestFloat(0.0)));
}

TEST_F(StateChange, TheTurnEntryGoesByTheTurnsSignAndTheTurnReachesTheRoutine) {
  EXPECT_EQ(Run(1, 0.5), 2000);
  EXPECT_EQ(std::get<4>(runs->back()), GuestFloat(0.5));
  EXPECT_EQ(Run(1, -0.5), 2001);
  // Zero of either sign is no turn, so no entry runs.
  EXPECT_EQ(Run(1, 0.0), -1);
  EXPECT_EQ(Run(1, -0.0), -1);
  Spawn(0)->entity_class = 2;
  EXPECT_EQ(Run(1, 0.5), 2002);
  EXPECT_EQ(Run(1, -0.5), 2003);
}

TEST_F(StateChange, TheDashHeldAndFallEntries) {
  entity->held_direction = 6;
  EXPECT_EQ(Run(2), 302);
  // A running dash countdown switches the column from the move direction 2 to the held direction
  // 6, within the same row 3.
  entity->dash_countdown = 3;
  EXPECT_EQ(Run(2), 306);
  EXPECT_EQ(Run(3), 406);
  EXPECT_EQ(Run(6), 502);
  // `action_mode` is still 6 from the last `Run`, so only the direction differs, 2 against 8.
  // Direction 8 leaves the table of directions for two single entries: 1002 for the y velocity of
  // 0.5 and 1003 for exactly 0.
  entity->move_direction = 8;
  entity->velocity->y = GuestFloat(0.5);
  RunStateChangeEntry(entity, Object(0), 6, 2, GuestFloat(0.0));
  EXPECT_EQ(std::get<1>(runs->back()), 1002u);
  entity->velocity->y = GuestFloat(0.0);
  RunStateChangeEntry(entity, Object(0), 6, 2, GuestFloat(0.0));
  EXPECT_EQ(std::get<1>(runs->back()), 1003u);
}

TEST_F(StateChange, TheSingleAndSideEntries) {
  const std::vector<std::pair<i8, i64>> cases = {{4, 1000},  {5, 1001},  {7, 1004},  {8, 1008},
                                                 {10, 1006}, {12, 1009}, {13, 1010}, {14, 1011},
                                                 {15, 1012}, {16, 1013}, {17, 1014}, {18, 1015},
                                                 {19, 2004}, {20, 2005}, {21, 2008}, {22, 2009}};
  for (const auto& [state, tag] : cases) EXPECT_EQ(Run(state), tag) << int{state};
  // This flag moves both states on by two entries, 2004 to 2006 and 2005 to 2007.
  entity->weapon_flags = 0x02;
  EXPECT_EQ(Run(19), 2006);
  EXPECT_EQ(Run(20), 2007);
}

TEST_F(StateChange, TwoEntriesRunWithTheirSecondArgumentMovedOn) {
  // The cooldown is added to the entry's 7. The sum, 65542, needs more than 16 bits and must
  // arrive uncut.
  Spawn(0)->weapons[4]->cooldown = 0xFFFF;
  EXPECT_EQ(Run(9), 1005);
  EXPECT_EQ(std::get<2>(runs->back()), 7u + 0xFFFF);
  EXPECT_EQ(Run(11), 1007);
  EXPECT_EQ(std::get<2>(runs->back()), 7u + 0xFFFF);
  EXPECT_EQ(SingleStateEntries[5]->second, 7u);  // the table itself is left alone
}

TEST_F(StateChange, NothingChangedRunsNothingButTheRepeatedState) {
  entity->action_mode = 4;
  RunStateChangeEntry(entity, Object(0), 4, 2, GuestFloat(0.0));
  EXPECT_TRUE(runs->empty());
  entity->move_direction = 3;  // only the direction changed
  RunStateChangeEntry(entity, Object(0), 4, 2, GuestFloat(0.0));
  EXPECT_EQ(runs->size(), 1u);
  // State 3 runs its entry even when neither state nor direction changed, so these two calls raise
  // the count from 1 to 3.
  entity->action_mode = 3;
  entity->held_direction = 1;
  RunStateChangeEntry(entity, Object(0), 3, 3, GuestFloat(0.0));
  RunStateChangeEntry(entity, Object(0), 3, 3, GuestFloat(0.0));
  EXPECT_EQ(runs->size(), 3u);
  // Beyond the table, below it, or an entry without a routine.
  EXPECT_EQ(Run(28), -1);
  EXPECT_EQ(Run(-1), -1);
  SingleStateEntries[0]->routine = 0;
  EXPECT_EQ(Run(4), -1);
}

TEST_F(StateChange, AStateWordThatIsNoCaseContinuesThere) {
  const Fn<void(Ptr<EntityRecord>, Ptr<ObjectRecord>, i32, i32, F32)> elsewhere(0x191000);
  const auto& calls = Stub(elsewhere);
  // This address is none of the case blocks, so control passes to it with all five arguments
  // unchanged, and no entry is run.
  StateChangeCases[4] = 0x191000;
  EXPECT_EQ(Run(4, 1.5), -1);
  EXPECT_THAT(calls, ElementsAre(FieldsAre(entity, Object(0), -5, 2, GuestFloat(1.5))));
}

}  // namespace
}  // namespace lifted
