// Screen P's item group cursor over made-up groups, and the layouts of work-area slot 3.
#include <vector>

#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/item_details/records.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/stat_sheet/records.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

constexpr i32 kGroup = 2;

// Group 2: twelve positions in sections from 0, 5 and 9, all shown in both modes.
class GroupCursor : public GameTest {
 public:
  GroupCursor() {
    // Each table is a pointer and needs its own storage before Show writes through it: one byte
    // per position, 64 to a group, so group 2 begins at byte 128.
    for (const auto table : {&ItemFlagTable0, &ItemFlagTable1, &ItemFlagTable2}) {
      *table = NewBytes(16 * 64).As<u8>();
    }
    CategoryEntryCounts[kGroup] = 12;
    // Ten starts are kept per group, so group 2's begin at index 20; -2 fills the seven entries
    // that hold no section.
    const i8 starts[10] = {0, 5, 9, -2, -2, -2, -2, -2, -2, -2};
    for (i32 j = 0; j < 10; ++j) GaragePartGroups[10 * kGroup + j] = starts[j];
    for (i32 p = 0; p < 12; ++p) Show(p, true);
  }
  // Leaves ItemFlagTable0 alone, so mode 0 finds no position of the group.
  static void Show(i32 p, bool shown) {
    ItemFlagTable1.Load()[64 * kGroup + p] = shown ? 1 : 0;
    ItemFlagTable2.Load()[64 * kGroup + p] = shown ? 1 : 0;
  }
};

TEST_F(GroupCursor, TheCursorMovesFromSectionToSection) {
  struct Case {
    i32 from, step, to;
  };
  // Forward takes the next section's start, and the last section goes round to 0. Back takes the
  // start of the cursor's own section, so 7 gives 5 and 5 stays; only from 0 does it go round, to
  // 9.
  const Case cases[] = {{2, 1, 5},   {6, 1, 9},  {9, 1, 0},  {6, -1, 5}, {7, -1, 5},
                        {10, -1, 9}, {5, -1, 5}, {0, -1, 9}, {3, 0, 1},  {12, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(MoveGroupCursor(c.from, kGroup, c.step, 2), c.to) << c.from << " by " << c.step;
  }
  // With its start hidden, the section is entered at its next shown position, 6.
  Show(5, false);
  EXPECT_EQ(MoveGroupCursor(2, kGroup, 1, 2), 6);
  EXPECT_EQ(MoveGroupCursor(2, kGroup, 1, 0), 2);  // mode 0 reads the third table: none shown
}

// The game searched for ever in a group with nothing shown.
TEST_F(GroupCursor, InAGroupWithNothingShownTheCursorStaysWhereItWas) {
  for (i32 p = 0; p < 12; ++p) Show(p, false);
  EXPECT_EQ(MoveGroupCursor(6, kGroup, 1, 2), 6);
  EXPECT_EQ(MoveGroupCursor(6, kGroup, -1, 2), 6);
  CategoryEntryCounts[kGroup] = 0;
  EXPECT_EQ(MoveGroupCursor(0, kGroup, 1, 2), 0);
}

TEST_F(GroupCursor, RowsCountTheShownPositionsBeforeAndMapBack) {
  // With 1 hidden, positions 0, 2 and 3 come before 4, which makes three rows.
  Show(1, false);
  EXPECT_EQ(CountGroupItemsBefore(0, kGroup, 2), 0);
  EXPECT_EQ(CountGroupItemsBefore(4, kGroup, 2), 3);
  EXPECT_EQ(CountGroupItemsBefore(64, kGroup, 2), 0);
  EXPECT_EQ(CountGroupItemsBefore(10, kGroup, 1), 0);
  // The count bounds the search: rows 0 to 2 are positions 0, 2 and 3. Row 4 is past them and
  // gives 0, where twelve entries would give position 5.
  CategoryEntryCounts[kGroup] = 4;
  EXPECT_EQ(GroupRowToItem(kGroup, 0), 0);
  EXPECT_EQ(GroupRowToItem(kGroup, 1), 2);
  EXPECT_EQ(GroupRowToItem(kGroup, 2), 3);
  EXPECT_EQ(GroupRowToItem(kGroup, 4), 0);
  CategoryEntryCounts[kGroup] = 0;
  EXPECT_EQ(GroupRowToItem(kGroup, 0), 0);
}

TEST_F(GameTest, SlotThreeTakesScreenOsRecordOrScreenPsWithItsWidgetsWorkBehindIt) {
  // An address off a 16-byte boundary: the record starts at the next one, 0x01000010, and an
  // offset moves it by the same amount.
  MenuWorkAreaTable[3] = Ptr<u8>(0x01000008);
  EXPECT_EQ(LayoutWorkAreaSlot3(0).address, 0x01000010u);
  EXPECT_EQ(MenuScreenOWorkPointer.Load().address, 0x01000010u);
  EXPECT_EQ(LayoutWorkAreaSlot3(0x82000).address, 0x01082010u);

  std::vector<u32> areas;
  for (const auto init : {InitGarageTextWork, InitDialogWorkD, InitDialogWorkA, InitDialogWorkB,
                          InitDialogWorkE, InitDialogWorkC}) {
    Stub(init, [&](Ptr<void> area) {
      areas.push_back(area.address);
      // A size that is no multiple of 16: 0x21 is rounded up, so the next area starts 0x30 further
      // on.
      return 0x21;
    });
  }
  Stub(InitDialogBufferWork, [&](Ptr<void> area) {
    areas.push_back(area.address);
    // This size is also the layout's result. The buffer's area must come last, or the areas after
    // it would lie 0x90000 further on.
    return 0x90000;
  });
  MenuWorkAreaTable[3] = Ptr<u8>(0x01000000);
  EXPECT_EQ(LayoutWorkAreaSlot3B(0), 0x90000);
  EXPECT_EQ(ScreenPWorkPointer.Load().address, 0x01000000u);
  std::vector<u32> expected;
  for (u32 k = 0; k < 7; ++k) expected.push_back(0x01000000 + 0xD3D60 + 0x30 * k);
  EXPECT_EQ(areas, expected);
}

}  // namespace
}  // namespace lifted
