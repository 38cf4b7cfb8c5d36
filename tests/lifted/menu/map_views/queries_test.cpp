// The spot screen's questions over a made-up table: which spot bears a key, whether its group may
// be entered, how many of a spot's entries are available or marked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/map_views/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class SpotQueries : public GameTest {
 protected:
  SpotQueries() { SpotScreenWorkPointer = New<SpotScreenWork>(); }

  static void Mark(i32 id) { PlayerProfiles[0]->mission_marks[id] = 0x02; }
  static Ptr<Spot> SpotAt(i32 group, i32 spot) { return &SpotTable[group]->spots[spot]; }
  static void SetRow(Ptr<Spot> spot, i32 row, i32 id, i32 percent, i32 prerequisite, i32 marked) {
    const Ptr<SpotEntry> entry = &spot->entries[row];
    entry->entry_id = id;
    entry->min_percent = percent;
    entry->prerequisite_id = prerequisite;
    entry->min_marked_rows = marked;
  }
  static void EmptyRows(Ptr<Spot> spot) {
    for (i32 row = 0; row < kSpotEntries; ++row) SetRow(spot, row, -1, -1, -1, -1);
  }
};

TEST_F(SpotQueries, TheKeyLookupsFindTheFirstSpotOutsideGroupZeroThatBearsTheWholeKey) {
  SpotAt(0, 6)->key = 0x21;  // group 0 is never searched
  SpotAt(2, 3)->key = 0x40;
  SpotAt(5, 1)->key = 0x40;
  SpotAt(15, 7)->key = 0xFF;
  SpotAt(9, 0)->key = 0x90;
  struct Case {
    i64 key;
    i32 group;
    i32 spot;
  };
  const Case cases[] = {
      {0x40, 2, 3},  {0x21, -1, -1},
      {0xFF, 15, 7}, {0x1FF, -1, -1},  // the whole register, not its low byte
      {0x90, 9, 0},  {-0x70, -1, -1},  // 0x90 loaded sign-extended
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(FindSpotGroupByKey(c.key), c.group);
    EXPECT_EQ(FindSpotIndexByKey(c.key), c.spot);
  }
}

TEST_F(SpotQueries, AGroupMayBeEnteredOnceTheMarkedTotalReachesItsThreshold) {
  SpotAt(3, 2)->key = 7;
  SpotAt(4, 0)->key = 8;
  SpotTable[3]->threshold = 12;
  SpotTable[4]->threshold = static_cast<i8>(0x80);
  struct Case {
    i64 key;
    i32 total;
    i32 answer;
  };
  const Case cases[] = {
      {7, 12, 1},  {7, 11, 0}, {7, 40, 1}, {8, 0, 1},  // a threshold byte of 0x80 is negative
      {9, 100, 0},                                     // no spot bears the key: no group to enter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " " << c.total);
    SpotScreenWorkPointer->marked_total = c.total;
    EXPECT_EQ(CheckSpotGroupThreshold(c.key), c.answer);
  }
}

TEST_F(SpotQueries, AnEntryIsAvailableWhenEachOfItsConditionsThatIsSetHolds) {
  const Ptr<Spot> spot = SpotAt(1, 4);
  EmptyRows(spot);
  SetRow(spot, 0, 5, -1, -1, -1);  // no condition
  SetRow(spot, 1, 6, -1, 10, -1);  // prerequisite marked
  SetRow(spot, 2, 7, -1, 11, -1);  // prerequisite not marked
  SetRow(spot, 3, 8, 50, -1, -1);  // percentage reached exactly
  SetRow(spot, 4, 9, 51, -1, -1);  // one short
  SetRow(spot, 5, 12, -1, -1, 2);  // two rows of the spot are marked
  SetRow(spot, 6, 13, -1, -1, 3);
  SetRow(spot, 7, 14, -1, -1, 0);  // a count is never below 0
  SetRow(spot, 8, -1, -1, -1, -1);
  SetRow(spot, 9, -1, 0, 10, 0);  // an empty row, whatever its conditions
  Mark(5), Mark(6), Mark(10);
  SpotScreenWorkPointer->completion_percent = 50;

  const auto& counts = Stub(CountDoneLocationEntries, [](Ptr<SpotEntry>) { return 2; });
  EXPECT_EQ(CountAvailableEntries(spot), 5);
  // Asked once for each row that has come as far as a row count.
  const Ptr<SpotEntry> rows = spot->entries;
  EXPECT_THAT(counts, ElementsAre(FieldsAre(rows), FieldsAre(rows), FieldsAre(rows)));
}

TEST_F(SpotQueries, ASpotOfEmptyRowsHasNothingAvailableAndCountsNothing) {
  const Ptr<Spot> spot = SpotAt(0, 0);
  EmptyRows(spot);
  const auto& counts = Stub(CountDoneLocationEntries);
  EXPECT_EQ(CountAvailableEntries(spot), 0);
  EXPECT_TRUE(counts.empty());
}

TEST_F(SpotQueries, TheMarkedRowsAreTheRowsWithAnIdWhoseFlagHasTheSecondBit) {
  const Ptr<Spot> spot = SpotAt(2, 5);
  EmptyRows(spot);
  SetRow(spot, 0, 3, -1, -1, -1);
  SetRow(spot, 4, 99, -1, -1, -1);
  SetRow(spot, 7, 4, -1, -1, -1);  // flag byte 0x01 only
  SetRow(spot, 15, 0, -1, -1, -1);
  // An id past the hundred flag bytes from the table's file: the byte it would reach is set.
  SetRow(spot, 9, 120, -1, -1, -1);
  Mark(3), Mark(99), Mark(0), Mark(120);
  PlayerProfiles[0]->mission_marks[4] = 0x01;
  EXPECT_EQ(CountDoneLocationEntries(spot->entries), 3);
}

class LocationEntryList : public SpotQueries {
 protected:
  LocationEntryList() {
    MachineViewWorkPointer = New<MachineViewWork>();
    SpotNav->group = 3;
    SpotNav->spot = 6;
    spot = SpotAt(3, 6);
    EmptyRows(spot);
  }
  std::vector<i32> Listed(i32 count) const {
    std::vector<i32> ids;
    for (i32 k = 0; k <= count; ++k) {
      const Ptr<MachineViewListSlot> item = &MachineViewWorkPointer->list_slots[k];
      ids.push_back(item->in_use ? item->entry : -1);
    }
    return ids;
  }
  Ptr<Spot> spot;
};

TEST_F(LocationEntryList, NormalModeListsTheEntriesNotDoneWhoseConditionsHoldWithoutGaps) {
  SetRow(spot, 1, 20, -1, -1, -1);  // done: never listed
  SetRow(spot, 2, 21, -1, -1, -1);
  SetRow(spot, 4, 22, 30, -1, -1);  // the percentage exactly
  SetRow(spot, 5, 23, 31, -1, -1);
  SetRow(spot, 6, 24, -1, 20, -1);
  SetRow(spot, 7, 25, -1, 26, -1);
  SetRow(spot, 9, 27, -1, -1, 1);  // one done among all sixteen rows
  SetRow(spot, 10, 28, -1, -1, 2);
  Mark(20);
  SpotScreenWorkPointer->completion_percent = 30;
  EXPECT_EQ(BuildLocationEntryList(), 5);
  EXPECT_EQ(Listed(5), (std::vector<i32>{-1, 21, 22, 24, 27, -1}));
}

TEST_F(LocationEntryList, ListAllModeIgnoresTheConditionsButKeepsTheChainOneAtATime) {
  PlayerProfiles[0]->unk004 = 1;
  SetRow(spot, 0, 86, -1, -1, -1);
  SetRow(spot, 1, 87, -1, -1, -1);
  SetRow(spot, 2, 88, -1, -1, -1);
  SetRow(spot, 3, 30, 100, 31, 16);
  struct Case {
    std::vector<i32> done;
    std::vector<i32> listed;
  };
  const Case cases[] = {
      {{}, {-1, 86, 30}},   {{86}, {-1, 87, 30}},         {{86, 87}, {-1, 88, 30}},
      {{87}, {-1, 86, 30}}, {{88}, {-1, 86, 87, 88, 30}},
  };
  for (const Case& c : cases) {
    for (i32 id : {86, 87, 88}) PlayerProfiles[0]->mission_marks[id] = 0;
    for (i32 id : c.done) Mark(id);
    for (i32 k = 0; k < 8; ++k) MachineViewWorkPointer->list_slots[k]->in_use = 0;
    EXPECT_EQ(BuildLocationEntryList(), static_cast<i32>(c.listed.size()));
    EXPECT_EQ(Listed(static_cast<i32>(c.listed.size()) - 1), c.listed);
  }
}

TEST_F(SpotQueries, ASpotsOffsetIsItsPositionLessTheFirstSpots) {
  SpotAt(0, 0)->position->Set(1.0f, 2.0f, 3.0f, 9.0f);
  SpotAt(1, 4)->position->Set(11.5f, -2.0f, 3.0f);
  EXPECT_EQ((&SpotAt(1, 4)->position).address, 0x1CDB0D0u);
  const Ptr<Vec4> offset = NewVector(7, 7, 7, 7);
  ComputeSpotOffset(offset, 1, 4);
  EXPECT_THAT(HostFloats(offset), ElementsAre(10.5f, -4, 0, 7));
}

TEST_F(SpotQueries, TheSavedSelectionIsCopiedBackAndNothingBesideIt) {
  PlayerProfiles[0]->saved_group = -1;
  PlayerProfiles[0]->saved_spot = 7;
  const Ptr<i32> words = Ptr<i32>(&SpotNav->group) - 1;
  words[0] = 9, words[3] = 9;
  CopySavedMenuPair();
  EXPECT_EQ(SpotNav->group, -1);
  EXPECT_EQ(SpotNav->spot, 7);
  EXPECT_EQ(words[0], 9);
  EXPECT_EQ(words[3], 9);
}

}  // namespace
}  // namespace lifted
