// Screen J driven by the pads through its menu frames: the list, a chosen row carried into the row
// view, the machine view screen behind entries 1 and 2, and the way back to screen I.
#include <algorithm>
#include <string>
#include <vector>

#include "lifted/flow/boot/main_data.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/row_list/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

constexpr u64 kConfirm = 0x20000000;
constexpr u64 kCancel = 0x40000000;
// The two direction bits are the same masks for which the list sets a key repeat on each pad.
constexpr u64 kUp = 0x10;
constexpr u64 kDown = 0x40;

// The widget makers are replaced by stubs that log what was asked for, by slot number and frame,
// so the tests read both the order and the timing of a screen's building. The menu tables, tasks
// and work areas stay real.
class RowList : public GameTest, public MenuFrames<RowList> {
 public:
  RowList() : MenuFrames({.passes = kMenuScreenFrame, .pads = 2}) {
    // The list looks a text up by its key, 19 or 27, and counts on from the record found, so these
    // two positions decide the label addresses expected below.
    MenuTexts3300[40]->record = 19;
    MenuTexts3300[60]->record = 27;
    const Ptr<MenuTable2000Record> rows = New<MenuTable2000Record>();
    for (i32 r = 0; r < 8; ++r) {
      // The values are stored in pairs, one pair for each row: row 3 has 13 and 23.
      rows->values[2 * r] = 10 + r;
      rows->values[2 * r + 1] = 20 + r;
    }
    MenuTable2000 = rows;
    // The two column tables differ by one pixel, so a position tells which of them it was taken
    // from.
    PlantFloats(ScreenJListColumnX, {480.0, 500.0, 520.0, 540.0});
    PlantFloats(ScreenJRowColumnX, {481.0, 501.0, 521.0, 541.0});
    // The address is deliberately off by one, because the layout has to round the area up to a
    // multiple of 16 before placing its work there.
    MenuWorkAreaTable[18] = area + 1;
    Stub(PlaySoundEffect, [this](i32 sound, i32) {
      sounds.push_back(sound);
      return 0;
    });
    Stub(PadSetRepeat);
    Stub(PadClearRepeat);
    Stub(CreateMenuWindow, [this](Ptr<MenuWindowParams> block) {
      Made("window " + std::to_string(block->slot_request));
      return 0;
    });
    Stub(CreateMenuLabel, [this](Ptr<MenuLabelParams> block) {
      Made("label " + std::to_string(block->slot_request));
      return Ptr<MenuLabelRecord>();
    });
    Stub(CreateMenuList, [this](Ptr<MenuListParams> block) {
      Made("list " + std::to_string(block->slot_request));
    });
    Stub(CreateMenuNumber, [this](Ptr<MenuNumberParams> block) {
      Made("number " + std::to_string(block->slot_request));
    });
    Stub(CreateMenuTextBoxUntilNul, [this](Ptr<MenuTextBoxParams> block) {
      Made("text " + std::to_string(block->slot_request));
    });
    // These calls switch the closing fade of a widget, and the log words a nonzero value as fades
    // and zero as stays.
    Stub(SetWindowVisible, [this](i32 id, i32 on) { Faded("window", id, on); });
    Stub(SetMenuTextBoxFadeOut, [this](i32 id, u32 on) { Faded("text", id, i32(on)); });
    Stub(SetMenuNumberCloseFade, [this](i32 id, u32 on) { Faded("number", id, i32(on)); });
    Stub(SetMenuLabelFadeOut, [this](i32 id, u32 on) { Faded("label", id, i32(on)); });
    Stub(ClearWindowsHighlight);
    Stub(SetWindowsColors);
    Stub(SetMenuWindowExtentY,
         [this](i32, F32 top, F32) { window_tops.push_back(HostFloat(top)); });
    Stub(SetMenuTextBoxYRange);
    Stub(SetMenuNumberY);
    Stub(SetMenuLabelY);
  }

  void Made(const std::string& what) { made.push_back(what + " at " + std::to_string(frame)); }
  void Faded(const std::string& what, i32 id, i32 on) {
    fades.push_back(what + " " + std::to_string(id) + (on ? " fades" : " stays"));
  }
  u32 Task(i32 n) { return MenuSlotTables->screen_tasks[n].Load().pc; }
  // Hands over the log and empties it, so each check sees just the widgets made since the one
  // before.
  std::vector<std::string> Taken() {
    std::vector<std::string> taken = made;
    made.clear();
    return taken;
  }

  Ptr<u8> area = NewBytes(0x1100).As<u8>();
  std::vector<i32> sounds;
  std::vector<std::string> made;
  std::vector<std::string> fades;
  std::vector<float> window_tops;
};

TEST_F(RowList, TheListLaysOutEightRowsFromTheRowTableAndTheTextTable) {
  const auto& repeats = Stub(PadSetRepeat);
  MenuScreenStates->unk0F = 0;
  const Ptr<ScreenJWork> work = LayoutWorkAreaSlot18();
  EXPECT_EQ(work.address, (area.address + 16) & ~15u);
  // The starting cursor is stored as given, even a negative one.
  ScreenJListStart(-3);
  EXPECT_EQ(Task(0), ScreenJListTask.pc);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[0].Load().pc, ScreenJListPostTask.pc);
  EXPECT_EQ(MenuUnk4685CC, -3);
  EXPECT_EQ(work->kept_state, 0);
  EXPECT_EQ(MenuScreenStates->unk0F, 1);
  EXPECT_EQ(MenuSecondPadMode, 1);
  EXPECT_THAT(repeats,
              ElementsAre(FieldsAre(0, 0, 0x10u, 20u, 10u), FieldsAre(0, 0, 0x40u, 20u, 10u),
                          FieldsAre(1, 0, 0x10u, 20u, 10u), FieldsAre(1, 0, 0x40u, 20u, 10u)));

  // Window 0 is not a row's window; row r has window r + 1, so the eighth row is at 8.
  const Ptr<MenuWindowParams> last_row = work->windows + 8;
  EXPECT_THAT(HostFloats(last_row), ElementsAre(64.0f, 328.0f, 568.0f, 360.0f));
  // The groups go down by 3 from 50 for the first row to 29 for the last.
  for (i32 r = 0; r < 8; ++r) EXPECT_EQ((work->windows + (r + 1))->highlight_group, 50 - 3 * r);
  EXPECT_EQ(last_row->item_word, 7);
  EXPECT_EQ(last_row->slot_request, 23);
  EXPECT_EQ(last_row->style, 2);
  EXPECT_EQ((work->windows + 9)->slot_request, 24);
  // The bar starts around the first row, 4 pixels outside its window on every side.
  EXPECT_THAT(HostFloats(work->list), ElementsAre(60.0f, 44.0f, 572.0f, 84.0f));
  EXPECT_EQ(work->list->count, 8);
  EXPECT_EQ(HostFloat((work->texts + 7)->top), 332.0f);
  EXPECT_EQ((work->texts + 7)->text.Load().address, MenuTable2000.Load().address + 160 + 64 * 7);
  // Columns 1 and 2 show the text three records after key 19, 3 and 4 those after key 27.
  const u32 record_text = 0x46F154;
  const u32 texts[4] = {record_text + 44 * 43, record_text + 44 * 43, record_text + 44 * 63,
                        record_text + 44 * 64};
  const float xs[4] = {448.0f, 480.0f, 500.0f, 520.0f};
  const float last_ys[4] = {348.0f, 348.0f, 333.0f, 333.0f};
  for (i32 c = 0; c < 4; ++c) {
    // Labels are stored column by column, eight to a column, so row 7 of column c is at 8 * c + 7.
    // The slots follow the same order from 50: 57, 65, 73 and 81.
    const Ptr<ScreenJLabelParams> label = work->labels + (8 * c + 7);
    EXPECT_EQ(label->text.Load().address, texts[c]) << c;
    EXPECT_EQ(HostFloat(label->x), xs[c]) << c;
    EXPECT_EQ(HostFloat(label->y), last_ys[c]) << c;
    EXPECT_EQ(label->slot_request, 50 + 8 * c + 7) << c;
  }
  // The first eight numbers are the rows' first values and the next eight their second ones, so
  // row 7 gives 10 + 7 and 20 + 7.
  EXPECT_EQ((work->numbers + 7)->value, 17u);
  EXPECT_EQ((work->numbers + 15)->value, 27u);
  EXPECT_EQ(HostFloat((work->numbers + 7)->anchor), 540.0f);
  EXPECT_EQ(HostFloat((work->numbers + 15)->y), 343.0f);
  EXPECT_EQ((work->numbers + 15)->slot_request, 155);
}

// The road of one choice: down to row 3, confirm, the row slides up and the row view follows with
// it; entry 1 opens the machine view screen, whose cancel brings the row view back afresh with the
// cursor on 1; two cancels go back through the list to screen I.
TEST_F(RowList, ARowIsChosenViewedAndLeftAgainThroughEveryScreen) {
  const auto& screen_i = Stub(MenuScreenIEntry);
  const auto& layout_i = Stub(LayoutWorkAreaSlot17);
  LayoutWorkAreaSlot18();
  ScreenJListStart(0);
  Frames(8);
  EXPECT_THAT(Taken(), ElementsAre("window 15 at 6"));
  Frames(25);
  const std::vector<std::string> built = Taken();
  // Each row has eight widgets: a window, a text, two numbers and four labels. A row is started
  // every third frame, and the list comes last, after which the input opens.
  EXPECT_EQ(built.size(), 8u * 8 + 2);
  EXPECT_EQ(built[0], "window 16 at 9");
  EXPECT_EQ(built[1], "text 100 at 9");
  EXPECT_EQ(built[8], "window 17 at 12");
  EXPECT_EQ(built.back(), "list 410 at 33");
  EXPECT_EQ(MenuInputPhase, 2);

  // The cursor goes 1, 2, 1, 2, 3. Either pad moves it, and each of the five frames makes one move
  // and one sound.
  Frame(kDown);
  Frame(0, kDown);
  Frame(kDown | kUp);  // up wins
  Frame(kDown);
  Frame(kDown);
  EXPECT_EQ(MenuUnk4685CC, 3);
  EXPECT_EQ(MenuCursorTable[0], 3);
  Frame(kConfirm | kCancel);  // the choice wins
  EXPECT_EQ(MenuLeaveRequest, 1);
  EXPECT_EQ(MenuInputPhase, 0);
  // These are the eight widgets of row 3, at their first slots plus 3: 16, 100, 140 and 148, then
  // 50, 58, 66 and 74. Their fade is switched off so that they remain on the screen while the rest
  // of the list closes.
  EXPECT_THAT(fades, ElementsAre("window 19 stays", "text 103 stays", "number 143 stays",
                                 "number 151 stays", "label 53 stays", "label 61 stays",
                                 "label 69 stays", "label 77 stays"));
  fades.clear();
  // Row 3 starts at 168 and has 120 pixels to go to 48, so at 4 a frame the slide takes 30 frames,
  // longer than the 20 the list needs to leave.
  EXPECT_EQ(HostFloat(ScreenJRow->step), 4.0f);
  Frames(18);
  EXPECT_EQ(Task(0), ScreenJListTask.pc);
  Frame();
  // 168 less twenty steps of 4; the row view took over in the same frame.
  EXPECT_EQ(window_tops.size(), 20u);
  EXPECT_EQ(window_tops.back(), 88.0f);
  EXPECT_EQ(Task(0), ScreenJRowViewTask.pc);
  EXPECT_EQ(MenuScreenStates->unk18[0], 3);
  EXPECT_EQ(Assemblies[0]->unk22, 103);
  EXPECT_EQ(MissionEntry, 103);
  // A row carried over from the list sets this flag, and the row view then builds no window, text
  // or numbers of its own for it.
  EXPECT_EQ(ScreenJRow->reopened, 1);
  EXPECT_THAT(sounds, ElementsAre(1001, 1001, 1001, 1001, 1001, 1002));
  sounds.clear();

  // The new screen's first window comes six frames after the handover at frame 58, and its entries
  // follow three frames apart.
  Frames(16);
  EXPECT_THAT(Taken(),
              ElementsAre("window 15 at 64", "window 35 at 67", "window 36 at 70", "label 90 at 70",
                          "window 37 at 73", "label 91 at 73", "list 410 at 74"));
  // The row view turns the fades back on, so the carried widgets can close together with it later.
  EXPECT_THAT(fades, ElementsAre("window 19 fades", "text 103 fades", "number 143 fades",
                                 "number 151 fades", "label 53 fades", "label 61 fades",
                                 "label 69 fades", "label 77 fades"));
  // The carried row slides on until the view is left, and stops at 48.
  EXPECT_EQ(window_tops.back(), 48.0f);
  Frame(kDown);
  Frame(0, kConfirm);  // entry 1 takes only the first pad's confirm
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_EQ(MenuUnk4685CC, 1);
  Frame(kConfirm);
  EXPECT_EQ(MenuSecondPadMode, 0);
  Frames(19);
  EXPECT_EQ(Task(0), ScreenJMachineViewTask.pc);
  EXPECT_EQ(ScreenJView->entry, 1);
  EXPECT_EQ(MenuMachineViewState, 1);
  EXPECT_EQ(MachineViewReady, 0);
  Taken();

  Frames(6);
  EXPECT_THAT(Taken(), ElementsAre("window 15 at 102"));
  // The machine view takes a cancel from the second pad too. The screen runs on for 19 frames
  // counted from the press, and the twentieth hands over.
  Frame(0, kCancel);
  Frames(18);
  EXPECT_EQ(Task(0), ScreenJMachineViewTask.pc);
  Frame();
  // Back afresh: its own row window and the row's widgets, the entries one block further on.
  EXPECT_EQ(Task(0), ScreenJRowViewTask.pc);
  EXPECT_EQ(MenuUnk4685CC, 1);
  // No row was carried this time, so the row view makes the row's text and numbers itself, again
  // from row 3 of the table.
  EXPECT_EQ(ScreenJRow->reopened, 0);
  EXPECT_EQ((ScreenJRow->row_text)->text.Load().address,
            MenuTable2000.Load().address + 160 + 64 * 3);
  EXPECT_EQ((ScreenJRow->row_numbers + 1)->value, 23u);
  Frames(21);
  const std::vector<std::string> fresh = Taken();
  EXPECT_EQ(fresh[0], "window 15 at 128");
  EXPECT_EQ(fresh[1], "window 35 at 131");
  EXPECT_EQ(fresh[2], "text 100 at 131");
  EXPECT_EQ(fresh.back(), "window 39 at 143");

  Frame(kCancel);
  Frames(19);
  EXPECT_EQ(Task(0), ScreenJListTask.pc);
  EXPECT_EQ(MenuUnk4685CC, 3);  // the list comes back on the row that was viewed
  Frames(33);
  Frame(0, kCancel);
  Frames(19);
  EXPECT_FALSE(MenuSlotTables->screen_tasks[0].Load());
  EXPECT_THAT(screen_i, ElementsAre(FieldsAre(0)));
  EXPECT_EQ(layout_i.size(), 1u);
  EXPECT_EQ(MenuScreenStates->unk0F, 0);
  EXPECT_THAT(sounds, ElementsAre(1001, 1002, 1003, 1003));
}

// Entry 0 accepts the second pad's confirm, unlike entry 1. It closes the windows, locks the input
// and reports 3, and it leaves neither a task nor a deferred call behind that could open another
// screen.
TEST_F(RowList, EntryZeroEndsTheMenusWithoutAnotherScreen) {
  const auto& windows = Stub(RequestWindowsClose);
  ScreenJRowViewStart(0, 0);
  Frames(15);
  Frame(0, kConfirm);
  Frames(19);
  EXPECT_THAT(windows, ElementsAre(FieldsAre(4, 5, 1)));
  EXPECT_EQ(MenuInputLock, 1);
  EXPECT_EQ(MenuFrameReport, 3);
  EXPECT_FALSE(MenuSlotTables->screen_tasks[0].Load());
  for (i32 k = 0; k < kDeferredCalls; ++k) ASSERT_FALSE(MenuSlotTables->deferred[k].Load());
}

// The hand-backs take their late-call index from the deferred queue's search, which runs to 159.
TEST_F(RowList, AHandBackWithSevenDeferredCallsWaitingTakesAFreeLateEntry) {
  // With seven deferred entries and the first late entry taken, the hand-back has to find its
  // place in the late queue itself. The addresses are placeholders that are never called.
  for (i32 k = 0; k < 7; ++k) MenuSlotTables->deferred[k] = Fn<void(i32)>(0x100);
  // The pattern shows at the end that storing the late call and its arguments did not spill into
  // the cursor table.
  for (i32 n = 0; n < 16; ++n) MenuCursorTable[n] = 0x55;
  MenuSlotTables->late[0] = Fn<void(i32, i32)>(0x200);
  MenuInputPhase = 2;  // as the row view leaves it
  ScreenJMachineViewStart(2);
  // The screen tasks are run directly and not through a whole frame, so the late call stays in its
  // entry and can be examined. The second pad's cancel is held for the first pass only.
  for (i32 n = 0; n < 20; ++n) {
    MenuInputBlock[1]->all = n == 0 ? kCancel : 0;
    RunMenuScreenTasks();
  }
  EXPECT_EQ(ScreenJView->finished, 1);
  EXPECT_EQ(MenuSlotTables->late[0].Load().pc, 0x200u);
  EXPECT_EQ(MenuSlotTables->late[1].Load().pc, ScreenJRowViewStart.pc);
  // The arguments are the entry that was viewed and 0 for no carried row, which brings the row
  // view back with its cursor on 2.
  EXPECT_EQ(MenuCallArguments->late[1]->first, 2);
  EXPECT_EQ(MenuCallArguments->late[1]->second, 0);
  for (i32 n = 0; n < 16; ++n) EXPECT_EQ(MenuCursorTable[n], 0x55) << n;
}

// A failed search for a task entry must stop the start routine before it stores anything.
TEST_F(RowList, WithEveryTaskEntryTakenNoScreenIsOpened) {
  for (i32 n = 0; n < kScreenTasks; ++n) MenuSlotTables->screen_tasks[n] = MenuSlotRoutine(0x100);
  LayoutWorkAreaSlot18();
  ScreenJListStart(0);
  ScreenJRowViewStart(0, 1);
  EXPECT_EQ(ScreenJMachineViewStart(1), -1);
  // An index of -1 used without a check would write to the word just before each table, so those
  // two words must remain 0.
  EXPECT_EQ(*(MenuSlotTables->screen_tasks.As<u32>() - 1), 0u);
  EXPECT_EQ(*(MenuSlotTables->screen_post_tasks.As<u32>() - 1), 0u);
  for (i32 n = 0; n < kScreenTasks; ++n) EXPECT_FALSE(MenuSlotTables->screen_post_tasks[n].Load());
}

}  // namespace
}  // namespace lifted
