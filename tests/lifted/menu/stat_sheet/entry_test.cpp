// The list screen's entry and its post task.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/menu/stat_sheet/records.h"
#include "lifted/menu/stat_sheet/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

constexpr u32 kTexts = 0x46F154;  // Record 0's text; each record is 44 bytes.

// Prepares what the entry reads: the work area, a few positions and two text records whose keys
// the label lookups search for.
class ScreenOEntry : public GameTest {
 public:
  ScreenOEntry() {
    MenuScreenOWorkPointer = work;
    PlantFloats(Ptr<F32>(0x45EEB8), {8.0f, 40.0f, 72.0f, 104.0f, 136.0f});
    PlantFloats(Ptr<F32>(0x4D8DF0), {409.0f});
    // Key 20 starts the row names and key 19 the bar's texts. Later texts are counted on from the
    // record found, so row 4's name is record 30 + 4 = 34.
    MenuTexts3300[30]->record = 20;
    MenuTexts3300[100]->record = 19;
  }

  // Opens the screen the way its openers do: a late call with the two arguments.
  void Open(i32 first_shown, i32 selector) {
    // The index found is used for both the routine and its arguments, and the run then delivers
    // the two together.
    const i32 i = FindFreeLateCall();
    MenuSlotTables->late[i] = MenuScreenOEntry;
    MenuCallArguments->late[i]->first = first_shown;
    MenuCallArguments->late[i]->second = selector;
    RunLateDeferredCalls();
  }

  Ptr<MenuScreenOWork> work = NewBytes(2560).As<MenuScreenOWork>();
};

TEST_F(ScreenOEntry, TheEntryRegistersTheScreenAndFillsEveryBlock) {
  const auto& repeats = Stub(PadSetRepeat);
  // Task 0 is taken, so the screen must settle in task 1.
  MenuSlotTables->screen_tasks[0] = MenuSlotRoutine(0x1234);
  // The low byte alone is kept: 0x105 gives a list cursor of 5.
  MenuCursorTable[0] = 0x105;
  // The rest of the blend word stays, but for the byte at +52 that is written apart.
  work->sprites->blend = 0x1122334455667788;
  work->cursors[1]->blend = 0xAABBCCDDEEFF0011;
  Open(1, 2);

  EXPECT_EQ(MenuSlotTables->screen_tasks[1].Load().pc, MenuScreenOTask.pc);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[1].Load().pc, ScreenOLeave.pc);
  EXPECT_EQ(work->task_index, 1);
  EXPECT_EQ(work->list_cursor, 5);
  EXPECT_EQ(ListTopRow, 1);
  // Twelve rows are in view, so the bottom is the top plus 11.
  EXPECT_EQ(ListBottomRow, 12);
  EXPECT_EQ(ExitSelector, 2);
  EXPECT_EQ(HostFloat(work->title_window->left), 72.0f);
  EXPECT_EQ(work->title_window->slot_request, 15);
  EXPECT_EQ(work->title_window->cursor_entry, -1);
  // Rows stay where the first entry would stand; the task moves them.
  const Ptr<MenuWindowParams> last = work->row_windows + 12;
  // Rows stand 28 apart from 56 and are 24 high: 56 + 28 * 12 = 392, ending at 416.
  EXPECT_EQ(HostFloat(last->top), 392.0f);
  EXPECT_EQ(HostFloat(last->bottom), 416.0f);
  EXPECT_EQ(last->item_word, 12);
  EXPECT_EQ(last->slot_request, 28);
  EXPECT_EQ(last->style, 1);
  EXPECT_EQ(last->extra, 0xFF);
  EXPECT_EQ(work->bar_window->slot_request, 30);
  EXPECT_EQ(work->list->count, 12);
  EXPECT_EQ(work->list->slot_request, 32);
  // Two bytes change: the lowest, 0x88 to 0x44, and the fifth from the bottom, 0x44 to 0. The
  // cursor below changes in the same two places, with 0x48 as its lowest byte.
  EXPECT_EQ(work->sprites->blend, 0x1122330055667744u);
  EXPECT_EQ(work->cursors[1]->blend, 0xAABBCC00EEFF0048u);
  EXPECT_EQ(work->cursors[1]->cursor_kind, 1);
  EXPECT_EQ(work->cursors[1]->slot_request, 411);

  const Ptr<MenuLabelParams> row = work->row_labels + 4;
  EXPECT_EQ(row->text.Load().address, kTexts + 44 * 34);
  EXPECT_EQ(HostFloat(row->y), 61.0f + 28.0f * 4);
  EXPECT_EQ(row->slot_request, 149);
  // The bar's texts are the third and fourth records from key 19's: 100 + 2 and 100 + 3.
  EXPECT_EQ(work->bar_labels[0]->text.Load().address, kTexts + 44 * 102);
  EXPECT_EQ(HostFloat(work->bar_labels[0]->y), 409.0f);
  EXPECT_EQ(work->bar_labels[1]->text.Load().address, kTexts + 44 * 103);
  EXPECT_EQ(work->bar_labels[1]->font, 0);

  // Both pads get a repeat for the bits 0x10 and 0x40, four calls that the leave routine has to
  // undo.
  EXPECT_THAT(repeats,
              ElementsAre(FieldsAre(0, 0, 0x10u, 20u, 10u), FieldsAre(0, 0, 0x40u, 20u, 10u),
                          FieldsAre(1, 0, 0x10u, 20u, 10u), FieldsAre(1, 0, 0x40u, 20u, 10u)));
}

// A missing key, or records past the table's end, give the empty text rather than records 0 on
// or the next table's bytes.
TEST_F(ScreenOEntry, LabelsWhoseTextsTheTableLacksShowNothing) {
  Stub(PadSetRepeat);
  MenuTexts3300[30]->record = 0;
  MenuTexts3300[100]->record = 0;
  // The key is found here, but the bar needs the records 2 and 3 further on, 512 and 513, which
  // lie past the table's end.
  MenuTexts3300[510]->record = 19;
  Open(0, 0);
  // The empty text lives in the work area, so its address is taken from there and no table entry
  // is involved.
  const u32 blank = (&work->blank_text).address;
  for (i32 k = 0; k < 13; ++k) EXPECT_EQ(work->row_labels[k]->text.Load().address, blank) << k;
  EXPECT_EQ(work->bar_labels[0]->text.Load().address, blank);
  EXPECT_EQ(work->bar_labels[1]->text.Load().address, blank);
  EXPECT_EQ(work->blank_text[0], 0);
}

TEST_F(ScreenOEntry, WithEveryScreenTaskTakenTheScreenStaysShut) {
  const auto& repeats = Stub(PadSetRepeat);
  // All ten tasks are filled, so the search finds nothing. The markers around the tables then show
  // whether the failed result was used as an index.
  for (i32 i = 0; i < 10; ++i) MenuSlotTables->screen_tasks[i] = MenuSlotRoutine(0x1000 + i);
  MenuSlotTables->finals[kMenuSlots - 1] = MenuSlotRoutine(0x3000);  // The word before the tasks.
  Open(0, 0);
  EXPECT_EQ(MenuSlotTables->finals[kMenuSlots - 1].Load().pc, 0x3000u);
  EXPECT_EQ(ps2host::GuestLoad<u32>(0x4956D0 - 4), 0u);
  EXPECT_EQ(work->task_index, 0);
  // A screen that did not open must not change the pads either, since no leave routine would ever
  // put them back.
  EXPECT_TRUE(repeats.empty());
}

TEST_F(ScreenOEntry, TheLeaveRoutineWaitsForTheLeaveAndThenTakesTheScreenDown) {
  const auto& clears = Stub(PadClearRepeat);
  const auto& layouts = Stub(LayoutWorkAreaSlot3B);
  struct Case {
    i8 kind;
    i8 selector;
    i32 offset;  // -1: no layout
  };
  // Leave kind 5 lays nothing out. Kind 1 does, with offset 0 for selector 0 and 0x82000 for the
  // others, the negative one included.
  for (const Case c : {Case{5, 1, -1}, Case{1, 0, 0}, Case{1, 3, 0x82000}, Case{1, -1, 0x82000}}) {
    // Set afresh for each case, because the leave routine clears the pointer.
    MenuScreenOWorkPointer = work;
    work->task_index = 4;
    work->leave_kind = c.kind;
    work->leave_now = 0;
    ExitSelector = c.selector;
    // The neighbours on both sides are filled as well, to show that task 4 alone is emptied.
    for (i32 i = 3; i < 6; ++i) {
      MenuSlotTables->screen_tasks[i] = MenuSlotRoutine(0x1000 + i);
      MenuSlotTables->screen_post_tasks[i] = MenuSlotRoutine(0x2000 + i);
    }
    // The logs grow over all the cases, so each case compares against the counts at its start.
    const size_t cleared = clears.size();
    const size_t laid = layouts.size();
    // With leave_now still 0 the routine must do nothing, however often it is called.
    ScreenOLeave(4);
    EXPECT_EQ(clears.size(), cleared);
    EXPECT_EQ(MenuSlotTables->screen_tasks[4].Load().pc, 0x1004u);

    work->leave_now = 1;
    ScreenOLeave(4);
    EXPECT_EQ(clears.size(), cleared + 4);
    EXPECT_THAT(clears.back(), FieldsAre(1, 0, 0x40u));
    EXPECT_EQ(MenuSlotTables->screen_tasks[4].Load().pc, 0u);
    EXPECT_EQ(MenuSlotTables->screen_post_tasks[4].Load().pc, 0u);
    EXPECT_EQ(MenuSlotTables->screen_tasks[3].Load().pc, 0x1003u);
    EXPECT_EQ(MenuSlotTables->screen_post_tasks[5].Load().pc, 0x2005u);
    EXPECT_EQ(MenuScreenOWorkPointer.Load().address, 0u);
    if (c.offset < 0) {
      EXPECT_EQ(layouts.size(), laid);
    } else {
      ASSERT_EQ(layouts.size(), laid + 1);
      EXPECT_THAT(layouts.back(), FieldsAre(c.offset));
    }
  }
}

}  // namespace
}  // namespace lifted
