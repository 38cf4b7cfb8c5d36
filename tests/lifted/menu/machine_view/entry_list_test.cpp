// The machine view's entry list: its windows laid out from the cursor, the cursor's moves with
// their wrap-around, and a confirm or cancel that closes the list.

#include "lifted/library/format/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/menu/submenus/records.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

// Runs the list against a planted item table, with sounds and window closing stubbed. Each Press
// drives EntryListUpdate with the given button bits, while a direct call to EntryListUpdate is a
// frame without a new press.
class EntryListTest : public GameTest, public MenuPresses {
 protected:
  EntryListTest() : MenuPresses([] { EntryListUpdate(); }) {
    MachineViewWorkPointer = work;
    work->cursor_entry = 1;
    ItemEntryTablePointer = table;
    // Entries are 64 bytes long and filled with their own number, so one byte of copied data tells
    // which entry it came from. The number is cut to a byte, so entry 256 would hold 0 again; the
    // tests look only at low entries.
    for (u32 i = 0; i < 0x4600; ++i) table[i] = static_cast<u8>(i / 64);  // entry k holds k
    sounds = &Stub(PlaySoundEffect);
    Stub(RequestWindowsClose);
  }
  // A list of `count` entries, 30 on.
  void List(i32 count) {
    // Takes the place of the routine that collects the entries. Slots are filled from 1, and the
    // answer is the next free slot, one more than the count: 12 entries answer 13.
    Stub(BuildLocationEntryList, [this, count] {
      for (i32 s = 1; s <= count; ++s) {
        work->list_slots[s]->in_use = 1;
        // Slot 1 holds entry 30 and slot 2 holds entry 31, so a slot number cannot be mistaken for
        // an entry number.
        work->list_slots[s]->entry = static_cast<u8>(29 + s);
      }
      return count + 1;
    });
    EntryListSetup();
  }
  // Window indices start at 0 and slot numbers at 1, so element i belongs to slot i + 1.
  std::vector<u8> Holds() const {
    std::vector<u8> holds;
    for (i32 i = 0; i < 12; ++i) holds.push_back(work->entry_windows[i]->hold);
    return holds;
  }

  const Ptr<MachineViewWork> work = New<MachineViewWork>();
  const Ptr<u8> table = NewBytes(0x4600).As<u8>();
  const Calls<i32, i32>* sounds = nullptr;
};

TEST_F(EntryListTest, TheSetUpListsTheEntriesAndLaysTheirWindowsOutFromTheCursor) {
  List(12);
  EXPECT_EQ(i32{EntryListCount}, 12);
  EXPECT_EQ(work->first_update, 1);
  const Ptr<SubmenuWindow> first = work->entry_windows + 0;
  EXPECT_EQ(HostFloat(first->target_y), 46.0f);
  // Rows are 40.5 apart, so the ninth window lies at 46 + 8 * 40.5 = 370.
  EXPECT_EQ(HostFloat(work->entry_windows[8]->target_y), 370.0f);
  EXPECT_EQ(HostFloat(first->target_x), 68.0f);
  EXPECT_EQ(first->blue_b, 45);
  EXPECT_EQ(Holds()[0], 15);
  // Each window down the list waits 5 frames longer than the one above it.
  EXPECT_EQ(Holds()[1], 20);

  // Kept across a return from the item screen: the windows above the first shown start earlier.
  work->cursor_entry = 5;
  work->cursor_row = 2;
  List(12);
  // Entry 5 on row 2 makes entry 3 the first one shown, and that is window 2. It takes the hold of
  // 15 and the top position, and window 0, two rows further up, gets 15 - 2 * 5 = 5.
  EXPECT_EQ(Holds()[2], 15);
  EXPECT_EQ(Holds()[0], 5);
  EXPECT_EQ(HostFloat(work->entry_windows[2]->target_y), 46.0f);
}

TEST_F(EntryListTest, ABusyMenuListsItsFixedEntries) {
  MenuMachineViewState = 2;
  const auto& collected = Stub(BuildLocationEntryList);
  EntryListSetup();
  // In this state the collecting routine is not asked at all. Slots 1 to 20 get entries 100 to
  // 119, and slot 21, not in use, ends the list.
  EXPECT_TRUE(collected.empty());
  EXPECT_EQ(i32{EntryListCount}, 20);
  EXPECT_EQ(work->list_slots[1]->entry, 100);
  EXPECT_EQ(work->list_slots[20]->entry, 119);
  EXPECT_EQ(work->list_slots[21]->in_use, 0);
}

TEST_F(EntryListTest, AnEmptyListIsSetUpOnceAndLeavesNothingToConfirm) {
  i32 asked = 0;
  Stub(BuildLocationEntryList, [&] {
    ++asked;
    // An answer of 1 means an empty list, since the answer is one more than the count.
    return asked < 3 ? 1 : 2;  // an endless ask would find an entry on its third try
  });
  EXPECT_EQ(EntryListSetup(), 1);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(i32{EntryListCount}, 0);

  EntryListUpdate();  // the first update: no windows to place, so the rows have settled
  EXPECT_EQ(work->rows_settled, 1);
  Press(0x20000000);
  // The cursor still says entry 1 here, but with a count of 0 the confirm must start neither the
  // close nor the change of screen.
  EXPECT_EQ(work->close_countdown, 0);
  EXPECT_EQ(work->go_to_item_screen, 0);
}

TEST_F(EntryListTest, TheCursorWrapsAndAJumpReopensTheShownWindows) {
  List(12);
  EntryListUpdate();
  Press(0x10);  // up from the first entry: to the last, on the last row
  EXPECT_EQ(work->cursor_entry, 12);
  EXPECT_EQ(work->cursor_row, 8);
  // Entries 4 to 12 are shown, reopened two frames apart; the others close.
  EXPECT_EQ(work->entry_windows[2]->state, kSubmenuClosing);
  // With entry 12 on row 8 the first entry shown is 12 - 8 = 4, whose window is number 3, so that
  // one moves to the top position.
  EXPECT_EQ(HostFloat(work->entry_windows[3]->target_y), 46.0f);
  EXPECT_EQ(Holds()[4], 2 - 1);  // opened with 2, and one frame of it passed
  // Reopening clears the highlight, which the next frame puts back.
  EXPECT_EQ(work->entry_windows[11]->glow_phase, 0);
  EntryListUpdate();
  EXPECT_EQ(work->entry_windows[11]->glow_phase, 1);
  EXPECT_EQ(work->entry_windows[10]->glow_phase, 0);

  Press(0x40);  // down from the last: back to the first
  EXPECT_EQ(work->cursor_entry, 1);
  EXPECT_EQ(work->cursor_row, 0);
  Press(0x10 | 0x40);  // both: up wraps to 12, down wraps back
  EXPECT_EQ(work->cursor_entry, 1);
  // Three presses make four sounds, because the press with both directions counts as two moves and
  // plays the sound for each.
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(1001, 127), FieldsAre(1001, 127), FieldsAre(1001, 127),
                                   FieldsAre(1001, 127)));
}

TEST_F(EntryListTest, AConfirmClosesTheListAndOpensTheItemScreen) {
  List(3);
  EntryListUpdate();
  Press(0x40);
  Press(0x20000000);
  // One move down from entry 1 puts the cursor on slot 2, which holds 31.
  EXPECT_EQ(work->item_index, 31);
  EXPECT_EQ(work->close_countdown, 1);
  // The list has only three entries, so this window shows none of them: the close reaches past the
  // windows in use.
  EXPECT_EQ(work->entry_windows[50]->state, kSubmenuClosing);
  // Entries 62 and 63 of the table, a record of two.
  EXPECT_EQ(MachineViewSelectedBlock[0] & 0xFF, 62u);
  // The block is read as 32-bit words. Item 31 owns table entries 31 * 2 = 62 and 63, 64 bytes
  // each, so words 0 to 15 come from the first and words 16 to 31 from the second.
  EXPECT_EQ(MachineViewSelectedBlock[31] & 0xFF, 63u);
  EXPECT_EQ(sounds->back(), std::make_tuple(1002, 127));

  i32 result = 0;
  i32 calls = 0;
  // The limit of 40 calls ends the loop if the list never reports that it has closed, and the
  // checks below then fail instead of the test hanging.
  while (result != 2 && calls < 40) {
    result = EntryListUpdate();
    ++calls;
  }
  EXPECT_EQ(result, 2);
  EXPECT_EQ(calls, 15);
  EXPECT_EQ(work->go_to_item_screen, 0);
}

TEST_F(EntryListTest, ACancelCountsOnlyAfterTheFirstFramesAndLeavesTheView) {
  List(3);
  work->frame_count = 15;
  Press(0x40000000);
  EXPECT_EQ(work->close_countdown, 0);
  // The same press is ignored at frame count 15 and accepted at 16, which pins the limit between
  // the two. The count is planted before each press, so the test does not depend on how updates
  // advance it.
  work->frame_count = 16;
  Press(0x40000000);
  EXPECT_EQ(work->close_countdown, 1);
  // The close takes 15 updates after the press, as it does for a confirm, but it ends by raising
  // the leave flag.
  for (i32 i = 0; i < 15; ++i) EntryListUpdate();
  EXPECT_EQ(work->leave_flag, 1);
}

TEST_F(EntryListTest, AHandedInItemSkipsTheList) {
  work->skip_entry_list = 1;
  // Only the low part of the word names the item: 0x105 gives item 5, whose first table entry is 5
  // * 2 = 10.
  MenuWordOfPlayer0 = 0x105;
  EXPECT_EQ(EntryListSetup(), 1);
  EXPECT_EQ(EntryListUpdate(), 2);
  EXPECT_EQ(work->item_index, 5);
  EXPECT_EQ(MachineViewSelectedBlock[15] & 0xFF, 10u);
  EXPECT_EQ(EntryListWindowStep(), 0);
}

TEST_F(EntryListTest, TheLoadStepAndTheTwoMenuWindows) {
  const auto& loads = Stub(LoadDiscFile);
  EXPECT_EQ(EntryListLoadStep(), 0);
  work->load_entry_table = 1;
  EXPECT_EQ(EntryListLoadStep(), 1);
  // A single recorded load shows that the first step, taken before load_entry_table was set,
  // requested nothing.
  EXPECT_EQ(loads.size(), 1u);
  EXPECT_EQ(std::get<0>(loads[0]), 2000);

  const auto& windows = Stub(CreateMenuWindow);
  MenuWindowParamArea = Ptr<MenuWindowParams>(0x300000);
  for (const i32 frame : {4, 5, 6, 11}) {
    work->window_step_frames = frame;
    EntryListWindowStep();
  }
  // Four steps create only two windows, the second from parameters 0x50 bytes after the first. The
  // neighbouring frame numbers guard against a window being created more than once.
  EXPECT_THAT(windows, ElementsAre(FieldsAre(Ptr<MenuWindowParams>(0x300000)),
                                   FieldsAre(Ptr<MenuWindowParams>(0x300050))));
}

// Adds stubs that turn every text call into a comparable record, so a test can check wording,
// shadow flag, colour, position, depth and drawing order together.
class EntryListDrawTest : public EntryListTest {
 protected:
  EntryListDrawTest() {
    // Every depth has its own value, from 100 upwards, so a recorded depth tells which element of
    // the table was used.
    for (i32 i = 0; i < 13; ++i) EntryListDepths[i] = GuestFloat(100 + i);
    Stub(SubmenuDrawWindow);
    Stub(SubmenuDrawWindowCorners);
    const auto text = [this](Ptr<char> t, i32, i32 shadow, Ptr<void> colour, F32 x, F32 y, F32 d) {
      texts.push_back(
          {HostString(t), shadow, colour.As<i32>()[0], HostFloat(x), HostFloat(y), HostFloat(d)});
      return 0;
    };
    // Both string routines and the text routine below feed one list, which keeps the drawing order
    // across them.
    Stub(SubmenuDrawString, text);
    Stub(SubmenuDrawStringAlt, text);
    Stub(SubmenuDrawText, [this](Ptr<u8> t, i32, i32, Ptr<void> colour, F32 x, F32 y, F32 d) {
      texts.push_back({HostString(t.As<char>()), 0, colour.As<i32>()[0], HostFloat(x), HostFloat(y),
                       HostFloat(d)});
    });
    icons = &Stub(SubmenuDrawIconAnchored);
    PlantString(EntryOptionalLabel, "new");
    PlantString(EntryFirstLabel, "no.");
    PlantString(EntryNumberFormat, "%d");
    PlantString(EntrySecondLabel, "pt");
    // The two colours differ in their first word, 11 against 22, so each recorded text shows which
    // one it was given.
    SubmenuMessageColours[0]->r = 11;
    TextBoxCaptionColour[0] = 22;
    // Every used slot holds entry 5, and its data starts at table entry 5 * 2 = 10. The two
    // numbers planted below are added for display: 40 + 2 is drawn as 42.
    const Ptr<ItemEntry> entry = table.As<ItemEntry>() + 10;
    PlantString(entry.As<char>(), "name");
    entry->numbers[0] = 40;
    entry->numbers[1] = 2;
    for (i32 s = 1; s <= 3; ++s) work->list_slots[s]->in_use = 1, work->list_slots[s]->entry = 5;
  }
  // The current height is chosen by the test while the target height stays at 20, so the text
  // positions reveal which of the two they are derived from.
  void Place(i32 j, double y, double height, u8 state, u8 hold = 0) {
    const Ptr<SubmenuWindow> w = work->entry_windows + j;
    w->y = GuestFloat(y), w->height = GuestFloat(height), w->state = state, w->hold = hold;
    w->target_height = GuestFloat(20), w->target_x = GuestFloat(68);
  }
  struct Text {
    std::string text;
    i32 shadow, red;
    float x, y, depth;
    bool operator==(const Text&) const = default;
  };
  std::vector<Text> texts;
  const Calls<i32, F32, F32, F32, F32>* icons = nullptr;
};

TEST_F(EntryListDrawTest, AnOpenWindowShowsItsEntrysNameLabelsAndNumber) {
  Place(0, 100, 40, 1);
  PlayerProfiles[0]->mission_marks[5] = 2;
  EntryListDraw();
  // The centre is at 120 and the block 20 high: its top at 110.
  const std::vector<Text> expected = {
      {"name", 0, 11, 76, 114, 100}, {"new", 1, 22, 469, 115, 101}, {"new", 0, 22, 468, 114, 102},
      {"no.", 1, 22, 393, 131, 103}, {"no.", 0, 22, 392, 130, 104}, {"42", 1, 22, 481, 126, 105},
      {"42", 0, 22, 480, 125, 106},  {"pt", 1, 22, 553, 131, 107},  {"pt", 0, 22, 552, 130, 108}};
  // The labels and the number are each drawn twice: first with the shadow flag, one pixel right
  // and down, then in place. The name is drawn once, and every call takes the next depth.
  EXPECT_EQ(texts, expected);
}

TEST_F(EntryListDrawTest, OnlyShownWindowsAreDrawnAndOnlyOpenOnesGetTheirRow) {
  Place(0, 447, 10, 1);             // its top on the last line: drawn
  Place(1, 448, 10, 1);             // below the screen
  Place(2, -10, 10, 1);             // above it
  work->list_slots[3]->in_use = 0;  // the walk stops here
  Place(3, 100, 10, 1);
  const auto& frames = Stub(SubmenuDrawWindow);
  EntryListDraw();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(std::get<0>(frames[0]), work->entry_windows + 0);

  texts.clear();
  Place(0, 100, 10, 3);
  Place(1, 100, 10, 1, 1);
  EntryListDraw();
  EXPECT_TRUE(texts.empty());
  // The second draw adds two frames to the first one's single frame, so both windows are still
  // drawn. Neither gets text: window 0 is in state 3 rather than 1, and window 1 is in state 1 but
  // still has a hold of 1.
  EXPECT_EQ(frames.size(), 3u);
}

TEST_F(EntryListDrawTest, TheMarkersHighlightsFollowThePulseByTheHighlightByte) {
  // Ending the list at its first slot leaves only the markers to draw.
  work->list_slots[1]->in_use = 0;
  work->upper_marker_shown = 1;
  work->lower_marker_shown = 1;
  work->marker_alpha = GuestFloat(90);
  std::vector<float> alphas;
  for (const u8 mode : {0, 1, 2, 3}) {
    work->marker_highlight = mode;
    EntryListDrawOverlay();
  }
  for (const auto& call : *icons) alphas.push_back(HostFloat(std::get<4>(call)));
  // The alphas come in pairs, one pair for each mode. Mode 1 gives 90 and 28, mode 2 gives 28 and
  // 90, so bit 0 belongs to the second marker drawn and bit 1 to the first. A clear bit keeps the
  // planted 90.
  EXPECT_THAT(alphas, ElementsAre(90, 90, 90, 28, 28, 90, 28, 28));
  EXPECT_EQ(HostFloat(std::get<2>((*icons)[1])), 376.0f);
}

TEST_F(EntryListDrawTest, OrnamentsAreDrawnOnTheHighlightedShownWindows) {
  Place(0, 100, 10, 1);
  Place(1, 140, 10, 1);
  Place(2, 600, 10, 1);
  work->entry_windows[1]->glow_phase = 2;
  work->entry_windows[2]->glow_phase = 2;
  const auto& corners = Stub(SubmenuDrawWindowCorners);
  EntryListDrawOverlay();
  // Window 0 is on screen but has no glow, and window 2 glows but lies below the screen at 600.
  // Only window 1 meets both conditions.
  ASSERT_EQ(corners.size(), 1u);
  EXPECT_EQ(std::get<0>(corners[0]), work->entry_windows + 1);
}

TEST_F(EntryListTest, TheItemScreensWindowIsLaidOutFirstAndMadeFiveFramesLater) {
  const auto& windows = Stub(CreateMenuWindow);
  const Ptr<MenuWindowParams> params = New<MenuWindowParams>(2);
  MenuWindowParamArea = params;
  // Frame 0 only fills in the parameters and frame 5 only creates the window. The other values, -1
  // included, must do neither.
  for (const i32 frame : {0, 1, 4, 5, 6, -1}) {
    work->window_step_frames = frame;
    EXPECT_EQ(ItemScreenWindowStep(), 0);
    if (frame == 0) {
      EXPECT_EQ(HostFloat(params->left), 156.0f);
      EXPECT_EQ(HostFloat(params->alpha), 128.0f);
      EXPECT_EQ(params->slot_request, 10);
      EXPECT_EQ(params->cursor_entry, -1);
      EXPECT_EQ(params->extra, 0xFF);
      EXPECT_EQ(i32{MenuUnk4685C4}, 20);
      EXPECT_EQ(i32{MenuFrameReport}, 1);
      params->left = GuestFloat(1);  // what frame 5 finds is what the window gets
    }
  }
  EXPECT_THAT(windows, ElementsAre(FieldsAre(params)));
  // The value planted after frame 0 is still there at the end, so no later step laid the window
  // out again.
  EXPECT_EQ(HostFloat(params->left), 1.0f);
}

}  // namespace
}  // namespace lifted
