// Screen G2's entry: the slot-1 items of the first three rows, its blocks and its start state.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// The two item tables' searches as the garage's code does them, over row 1 of each table.
class ScreenG2Entry : public GameTest {
 public:
  ScreenG2Entry() {
    SharedScreenRecordPointer = PlayerData + 0;
    ScreenG2RecordPointer = New<ScreenG2Work>();
    ItemFlagTable1 = NewBytes(16 * 64).As<u8>();
    ItemFlagTable2 = NewBytes(16 * 64).As<u8>();
    Stub(FindFlaggedItemA, [](i32 group, i32) { return First(ItemFlagTable1, group); });
    Stub(FindFlaggedItemB, [](i32 group, i32) { return First(ItemFlagTable2, group); });
    Stub(PadSetRepeat);
    for (i32 r = 0; r < 3; ++r) Slot(r)[1] = 4;
  }
  static i32 First(Ptr<u8> table, i32 group) {
    for (i32 i = 0; i < 10; ++i) {
      if (table[64 * group + i] != 0) return i;
    }
    return -1;
  }
  static Ptr<i32> Slot(i32 r) { return PlayerData[0]->class_file_rows[r].As<i32>(); }
};

TEST_F(ScreenG2Entry, AnEmptySlotTakesAnItemFromTheFirstTableOrMovesOneFromTheSecond) {
  Slot(0)[1] = -1;
  Slot(2)[1] = -1;
  Slot(0)[14] = 9;
  PlayerData[0]->halfwords[0] = 9;
  ItemFlagTable2.Load()[64 + 7] = 1;
  MenuScreenG2Entry(4, 0x101);
  EXPECT_EQ(Slot(0)[1], 7);  // through the second table, which moves it into the first
  EXPECT_EQ(Slot(1)[1], 4);
  EXPECT_EQ(Slot(2)[1], 7);  // then through the first
  EXPECT_EQ(Slot(0)[14], 0);
  EXPECT_EQ(PlayerData[0]->halfwords[0], 0);
  EXPECT_EQ(ItemFlagTable1.Load()[64 + 7], 1);
  EXPECT_EQ(ItemFlagTable2.Load()[64 + 7], 0);
  EXPECT_EQ(MenuCursorTable[0], 4);
  EXPECT_EQ(ScreenG2RecordPointer.Load()->variant, 1);
}

// With the group in neither table the game counted the byte in front of the group's row, an item
// of group 0, up in one table and down in the other.
TEST_F(ScreenG2Entry, WithNoItemAnywhereTheSlotStaysEmptyAndTheTablesKeepTheirCounts) {
  Slot(1)[1] = -1;
  ItemFlagTable1.Load()[63] = 5;
  ItemFlagTable2.Load()[63] = 5;
  MenuScreenG2Entry(0, 0);
  EXPECT_EQ(Slot(1)[1], -1);
  EXPECT_EQ(ItemFlagTable1.Load()[63], 5);
  EXPECT_EQ(ItemFlagTable2.Load()[63], 5);
}

TEST_F(ScreenG2Entry, TheBlocksAndTheStartState) {
  MenuTexts3300[40]->record = 22;
  MenuScreenStates->unk09[2] = 7;
  MenuLoadProgress = 3;
  MenuScreenStep = 9;
  MenuSlotTables->screen_tasks[0] = MenuSlotRoutine(0x100);
  MenuScreenG2Entry(1, 1);
  EXPECT_EQ(MenuSlotTables->screen_tasks[1].Load().pc, ScreenG2Logic.pc);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[1].Load().pc, ScreenG2PostTask.pc);
  const Ptr<ScreenG2Work> record = ScreenG2RecordPointer;
  EXPECT_EQ(record->task_index, 1);
  EXPECT_EQ(record->returning, 7);
  EXPECT_EQ(MenuScreenStates->unk09[2], 1);
  EXPECT_EQ(MenuLoadProgress, 0);
  EXPECT_EQ(MenuScreenStep, 0);
  for (i32 k = 0; k < 5; ++k) {
    EXPECT_EQ(HostFloat((record->windows + (1 + k))->top), 56.0f + 32 * k) << k;
    EXPECT_EQ((record->windows + (1 + k))->highlight_group, 35 - 5 * k) << k;
    EXPECT_EQ(HostFloat((record->labels + k)->y), 61.0f + 32 * k) << k;
    EXPECT_EQ((record->labels + k)->text.Load().address, 0x46F154u + 44 * (40 + k)) << k;
  }
  EXPECT_EQ((record->windows + 6)->slot_request, 19);
  EXPECT_EQ(record->list->count, 9);
}

}  // namespace
}  // namespace lifted
