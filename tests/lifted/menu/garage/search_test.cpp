// The part searches: the first flagged item of a group, a category's first list position, and the
// stepping of the cursor slot's part with the pairing of slots 10 and 11.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class GarageSearchTest : public GameTest {
 protected:
  GarageSearchTest() {
    ItemFlagTable1 = NewBytes(16 * 64).As<u8>();
    ItemFlagTable2 = NewBytes(16 * 64).As<u8>();
    for (i32 c = 0; c < 15; ++c) CategoryEntryCounts[c] = 10;
    for (i32 i = 0; i < 16 * 10; ++i) GaragePartGroups[i] = -1;
  }
  void Own(i32 category, std::initializer_list<i32> parts) {
    for (const i32 part : parts) ItemFlagTable1.Load()[64 * category + part] = 1;
  }
};

TEST_F(GarageSearchTest, FlaggedItemsAreFoundFromTheStartWrappingOnceInTheirOwnTable) {
  CategoryEntryCounts[3] = 6;
  ItemFlagTable1.Load()[64 * 3 + 1] = 1;
  ItemFlagTable2.Load()[64 * 3 + 4] = 1;
  EXPECT_EQ(FindFlaggedItemA(3, 0), 1);
  EXPECT_EQ(FindFlaggedItemA(3, 2), 1);  // 2..5, then 0 and 1
  EXPECT_EQ(FindFlaggedItemA(3, 6), 1);  // the count itself wraps
  EXPECT_EQ(FindFlaggedItemB(3, 0), 4);
  EXPECT_EQ(FindFlaggedItemB(2, 0), -1);
  CategoryEntryCounts[5] = 0;
  ItemFlagTable1.Load()[64 * 5] = 1;
  EXPECT_EQ(FindFlaggedItemA(5, 0), -1);
}

TEST_F(GarageSearchTest, AStartPastTheCountStaysInsideTheGroup) {
  CategoryEntryCounts[3] = 6;
  ItemFlagTable1.Load()[64 * 3 + 2] = 1;
  ItemFlagTable1.Load()[64 * 3 + 7] = 1;  // past the group's six items
  EXPECT_EQ(FindFlaggedItemA(3, 7), 2);
}

TEST_F(GarageSearchTest, AListsOffsetAddsTheCountsOfTheListsBeforeIt) {
  CategoryEntryCounts[0] = 10;
  CategoryEntryCounts[1] = 20;
  CategoryEntryCounts[2] = 30;
  EXPECT_EQ(SizedListOffset(3, 5), 65);
  EXPECT_EQ(SizedListOffset(0, -4), -4);
  EXPECT_EQ(SizedListOffset(-2, 7), 7);
}

TEST_F(GarageSearchTest, SteppingBringsTheChoiceIntoRangeAndOnToAnOwnedPart) {
  struct Case {
    i32 category, before, step;
    i32 after, result, position;
  };
  Own(5, {0, 3, 9});
  Own(1, {0, 9});
  for (const Case c : {
           Case{5, 4, 1, 9, 1, 59},      // 4..8 are not owned
           Case{5, 10, 1, -1, -1, 270},  // past the end: empty
           Case{5, -1, -1, -1, -1, 270},
           Case{5, -2, -1, 9, 1, 59},  // from empty back: the last part
           Case{5, 3, 0, 3, 1, 53},
           Case{1, 10, 1, 0, 1, 10},  // slot 1 wraps and never empties
           Case{1, -1, -1, 9, 1, 19},
       }) {
    GarageCursorSlot = c.category;
    PartSlotTables[0][c.category] = c.before;
    EXPECT_EQ(StepGaragePart(c.step, 0), c.result) << c.category << " " << c.before;
    EXPECT_EQ(PartSlotTables[0][c.category], c.after) << c.category << " " << c.before;
    EXPECT_EQ(GaragePartIndex, c.position) << c.category << " " << c.before;
  }
}

TEST_F(GarageSearchTest, AnUnownedChoiceWithoutAStepIsClearedAfterAPassForEachPart) {
  GarageCursorSlot = 5;
  PartSlotTables[0][5] = 4;
  StepGaragePart(0, 0);
  EXPECT_EQ(PartSlotTables[0][5], -1);
  EXPECT_EQ(GaragePartIndex, 270);
}

TEST_F(GarageSearchTest, APairPartInSlotTenOrElevenFillsBoth) {
  CategoryEntryCounts[0] = 65;   // slot 10 begins at 65 + 9 * 10 = 155
  CategoryEntryCounts[10] = 52;  // slot 11 begins at 207
  Own(10, {12});
  Own(11, {3});
  GarageCursorSlot = 10;
  PartSlotTables[0][10] = 12;
  PartSlotTables[0][11] = 7;
  EXPECT_EQ(StepGaragePart(0, 0), 1);
  EXPECT_EQ(GaragePartIndex, 167);
  EXPECT_EQ(PartSlotTables[0][11], 12);

  GarageCursorSlot = 11;
  PartSlotTables[0][11] = 3;
  PartSlotTables[0][10] = 40;
  EXPECT_EQ(StepGaragePart(0, 0), 1);
  EXPECT_EQ(GaragePartIndex, 210);
  EXPECT_EQ(PartSlotTables[0][10], 3);
}

TEST_F(GarageSearchTest, EmptyingALinkedSlotAfterAPairPartClearsThePartnerOfTheRefreshedSlot) {
  GarageCursorSlot = 11;
  PartSlotTables[0][11] = 10;  // past the end
  PartSlotTables[0][10] = 5;
  GarageCommittedIndex = 168;
  GarageRefreshedSlot = 11;
  EXPECT_EQ(StepGaragePart(1, 0), -1);
  EXPECT_EQ(PartSlotTables[0][11], -1);
  EXPECT_EQ(PartSlotTables[0][10], -1);
}

TEST_F(GarageSearchTest, TheShoulderButtonsJumpToTheNextGroupsStart) {
  Own(5, {2, 6, 7});
  GaragePartGroups[50] = 0;
  GaragePartGroups[51] = 4;
  GaragePartGroups[52] = 6;
  for (i32 k = 3; k < 10; ++k) GaragePartGroups[50 + k] = -2;  // no further groups
  MenuInputBlock[0]->held = 0x800;
  GarageCursorSlot = 5;
  PartSlotTables[0][5] = 3;
  EXPECT_EQ(StepGaragePart(1, 0), 1);
  EXPECT_EQ(PartSlotTables[0][5], 6);  // group 2 starts at 6, part 4 and 5 are skipped
  PartSlotTables[0][5] = 5;
  EXPECT_EQ(StepGaragePart(-1, 0), 1);
  EXPECT_EQ(PartSlotTables[0][5], 2);  // back to the group before: 4..5 hold nothing, 0..3 part 2
}

TEST_F(GarageSearchTest, ABackwardGroupScanFromARowPastTheCountStopsAtTheCount) {
  // The category's flags are the last bytes of memory: a scan that went on past the count,
  // where nothing stops it, would run off the end.
  ItemFlagTable1 = Ptr<u8>(kStackTop - 64 * 5);
  CategoryEntryCounts[5] = 6;
  GaragePartGroups[50] = 8;
  for (i32 k = 1; k < 10; ++k) GaragePartGroups[50 + k] = -2;
  MenuInputBlock[0]->held = 0x400;
  GarageCursorSlot = 5;
  PartSlotTables[0][5] = 5;
  EXPECT_EQ(StepGaragePart(-1, 0), -1);
  EXPECT_EQ(PartSlotTables[0][5], -1);
  EXPECT_EQ(GaragePartIndex, 270);
}

}  // namespace
}  // namespace lifted
