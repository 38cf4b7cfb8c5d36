/*
 * Exercises the life of the garage screen: GarageScreenOpen claims a free screen task slot, fills
 * the GarageWork block and copies the player's machine into the part tables, and EndGarageScreen
 * later gives that slot back. The fixture supplies the globals that opening reads, namely the work
 * block, the shared record and the left edges for the top window. Tests plant leftovers or table
 * rows in that state, open the screen once or several times, then read the work block and
 * MenuSlotTables back. The pad repeat calls are stubbed, so they are recorded instead of run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::ElementsAreArray;

class GarageOpeningTest : public GameTest {
 protected:
  GarageOpeningTest() {
    GarageWorkPointer = New<GarageWork>();
    SharedScreenRecordPointer = &PlayerData[0];
    // Five different edges let a test tell which index was used: mode 2 must give 24.
    PlantFloats(GarageTopWindowLeft, {8, 16, 24, 32, 40});
  }

  // Makes `row` the current class file row and writes the parts from slot 0 on. The list may run
  // past kPartSlots, which lets a test plant a word beyond the copied range.
  void PlantMachine(i8 row, std::initializer_list<i32> parts) {
    PlayerData[0]->class_file_row = row;
    i32 i = 0;
    for (const i32 part : parts) PlayerData[0]->class_file_rows[row][i++] = part;
  }

  std::vector<i32> Table(i32 t) {
    std::vector<i32> words;
    for (i32 i = 0; i < kPartSlots; ++i) words.push_back(PartSlotTables[t][i]);
    return words;
  }
};

TEST_F(GarageOpeningTest, RegistersItsTasksCopiesTheMachineAndSwitchesOnTheRepeat) {
  // Slot 0 is occupied, so the opening has to settle in slot 1.
  MenuSlotTables->screen_tasks[0] = Fn<void(i32)>(0x100000);
  const auto& repeats = Stub(PadSetRepeat);
  // The fifteenth value, 77, lies past the fourteen part slots and must not reach the tables,
  // while the -1 in slot 13 is copied as it stands.
  PlantMachine(2, {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 167, 167, 8, -1, 77});
  // Leftovers that opening must reset. A surviving close request would let the post task take the
  // new screen off at once.
  GarageWorkPointer.Load()->close_request = 1;
  GarageWorkPointer.Load()->mark_a[3] = 12;
  GarageCursorSlot = 9;
  DialogStyle = 0;
  MenuDialogOpen = 1;

  GarageScreenOpen(2);

  const Ptr<GarageWork> work = GarageWorkPointer;
  EXPECT_EQ(MenuSlotTables->screen_tasks[1].Load(), GarageScreenTask);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[1].Load(), EndGarageScreen);
  EXPECT_EQ(work->task_slot, 1);
  EXPECT_EQ(work->mode, 2);
  EXPECT_EQ(work->state, 0);
  EXPECT_EQ(work->close_request, 0);
  EXPECT_EQ(work->mark_a[3], -1);
  const std::vector<i32> machine = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 167, 167, 8, -1};
  for (i32 t = 0; t < 4; ++t) EXPECT_EQ(Table(t), machine) << t;
  EXPECT_EQ(GarageCursorSlot, 0);
  EXPECT_EQ(GarageCommittedSlot10Part, 167);
  EXPECT_EQ(GarageCommittedSlot11Part, 167);
  EXPECT_EQ(DialogStyle, 0xFF);
  EXPECT_EQ(MenuDialogOpen, 0);
  EXPECT_EQ(HostFloat(work->windows[0]->left), 24);  // by the mode
  EXPECT_EQ(work->windows[25]->slot_request, 10);
  EXPECT_EQ(work->sprites[16]->cursor_kind, 3);
  EXPECT_THAT(repeats, ElementsAre(FieldsAre(0, 0, 0x20, 20, 10), FieldsAre(0, 0, 0x80, 20, 10),
                                   FieldsAre(0, 0, 0x10, 20, 10), FieldsAre(0, 0, 0x40, 20, 10),
                                   FieldsAre(1, 0, 0x20, 20, 10), FieldsAre(1, 0, 0x80, 20, 10),
                                   FieldsAre(1, 0, 0x10, 20, 10), FieldsAre(1, 0, 0x40, 20, 10)));
}

TEST_F(GarageOpeningTest, TakesTheOtherTextSetOnlyFromScreenIWithTheSecondPadInBoth) {
  Stub(PadSetRepeat);
  struct Case {
    i32 mode;
    i8 pads;
    i8 expected;
  };
  for (const Case c : {Case{3, 2, 1}, Case{3, 1, 0}, Case{2, 2, 0}, Case{3, 0, 0}}) {
    // Frees the slot taken in the previous pass, so each opening starts from the same task table.
    MenuSlotTables->screen_tasks[0] = nullptr;
    MenuSecondPadMode = c.pads;
    GarageScreenOpen(c.mode);
    EXPECT_EQ(GarageWorkPointer.Load()->alt_text_set, c.expected) << c.mode << " " << +c.pads;
  }
}

TEST_F(GarageOpeningTest, CentresTheNoticeAndNamesTheSlotsFromTheTextTables) {
  Stub(PadSetRepeat);
  MenuTexts3302[4]->record = 2;
  PlantString(MenuTexts3302[4]->text, "Ill");
  // The row whose record is 6 supplies the first slot name and the following rows the rest:
  // text[0] is row 7, so text[13] is row 7 + 13 = 20.
  MenuTexts3300[7]->record = 6;

  GarageScreenOpen(0);

  const Ptr<GarageWork> work = GarageWorkPointer;
  EXPECT_EQ(HostFloat(work->message_window->text_x), 311);
  EXPECT_EQ(work->message_window->text.Load().address, (&MenuTexts3302[4]->text).address);
  EXPECT_EQ(work->slot_list->text[0].Load().address, (&MenuTexts3300[7]->text).address);
  EXPECT_EQ(work->slot_list->text[13].Load().address, (&MenuTexts3300[20]->text).address);
}

TEST_F(GarageOpeningTest, StaysShutWhenNoScreenTaskIsFree) {
  Stub(PadSetRepeat);
  for (i32 i = 0; i < kScreenTasks; ++i)
    MenuSlotTables->screen_tasks[i] = Fn<void(i32)>(0x100000 + i);
  // A marker outside the task table: a refused opening must leave it unchanged too.
  MenuSlotTables->finals[kMenuSlots - 1] = Fn<void(i32)>(0x200000);

  GarageScreenOpen(0);

  EXPECT_EQ(MenuSlotTables->finals[kMenuSlots - 1].Load().pc, 0x200000u);
  EXPECT_EQ(MenuSlotTables->screen_tasks[kScreenTasks - 1].Load().pc, 0x100009u);
}

TEST_F(GarageOpeningTest, ThePostTaskWaitsForTheCloseRequestThenTakesTheGarageOff) {
  const auto& cleared = Stub(PadClearRepeat);
  // The slot to empty comes from the work block: the routine is called with 0, yet entry 3 is
  // cleared.
  GarageWorkPointer.Load()->task_slot = 3;
  MenuSlotTables->screen_tasks[3] = GarageScreenTask;
  MenuSlotTables->screen_post_tasks[3] = EndGarageScreen;

  EndGarageScreen(0);
  EXPECT_TRUE(cleared.empty());
  EXPECT_NE(GarageWorkPointer.Load().address, 0u);

  GarageWorkPointer.Load()->close_request = 1;
  EndGarageScreen(0);
  EXPECT_EQ(cleared.size(), 8u);
  EXPECT_EQ(GarageWorkPointer.Load().address, 0u);
  EXPECT_FALSE(MenuSlotTables->screen_tasks[3].Load());
  EXPECT_FALSE(MenuSlotTables->screen_post_tasks[3].Load());
}

TEST_F(GarageOpeningTest, TheSlotListShowsOnlyTheNamesThatTheTableHas) {
  Stub(PadSetRepeat);
  struct Case {
    i32 at;  // -1: the key is missing
    i32 lines;
  };
  for (const Case c : {Case{-1, 0}, Case{505, 7}, Case{20, 14}}) {
    // Rewriting the whole column removes the key of the previous case. The count stops at the
    // table's end: a key at 505 leaves 512 - 505 = 7 names, one at 20 leaves room for the full 14.
    for (i32 r = 0; r < 512; ++r) MenuTexts3300[r]->record = r == c.at ? 6 : 0;
    MenuSlotTables->screen_tasks[0] = nullptr;
    GarageScreenOpen(0);
    EXPECT_EQ(GarageWorkPointer.Load()->slot_list->line_count, c.lines) << c.at;
  }
}

}  // namespace
}  // namespace lifted
