// Screen P's frames driven by scripted pad presses: the row-by-row build, the input gate, the
// cursor steps with their scrolls, the page jumps, the confirm and the way back to screen O.
#include <map>

#include "screen_p.h"

namespace lifted::screen_p_test {
namespace {

using testing::IsEmpty;

TEST_F(ItemDetails, TheLayoutComesInARowEveryThirdFrameAndTheInputOpensAtFortyFour) {
  Entries(kList, {0, 2, 7, 9});
  Marked(kList, 3);
  Open(kList);
  Frames(4);
  std::map<u32, std::vector<std::string>> at;
  std::map<u32, i32> gate;
  for (i32 f = 0; f < 46; ++f) {
    made.clear();
    const u32 count = work->frame_count;
    Frame();
    at[count] = made;
    gate[count] = MenuInputPhase;
  }
  EXPECT_THAT(at[5], ElementsAre("w15@24.00"));
  EXPECT_THAT(at[8], ElementsAre("w16@52.00", "w22@52.00", "w27@52.00", "w28@84.00", "w29@108.0",
                                 "w30@272.0", "l145", "l150", "caption216", "panel217", "stats218",
                                 "info219", "preview214/4"));
  EXPECT_THAT(at[11], ElementsAre("w17@80.00", "w23@80.00", "l146"));
  EXPECT_THAT(at[20], ElementsAre("w20@164.0", "w26@164.0", "l149", "list", "large"));
  // The bar and the text line, the rows' highlight, and the marked entry 2 (position 3).
  EXPECT_THAT(at[23], ElementsAre("w21@392.0", "text215", "h16-20", "t2", "colour24:marked"));
  for (const u32 count : {0u, 6u, 7u, 21u, 24u, 43u}) EXPECT_THAT(at[count], IsEmpty()) << count;
  EXPECT_EQ(gate[43], 0);
  EXPECT_EQ(gate[44], 2);
  EXPECT_THAT(sounds, IsEmpty());
}

TEST_F(ItemDetails, TheCursorWrapsTheConfirmMarksAndUnmarksAndAnEntryInUseIsRefused) {
  Entries(kList, {0, 2, 3, 7});
  Entries(kList, {9}, 2);
  Entries(kList + 1, {9}, 1);  // another list's: untouched
  OpenReady(kList);
  Move(kDown);
  EXPECT_EQ(SelectedItemIndex, 2);
  EXPECT_EQ(work->cursor_entry, 1);
  EXPECT_EQ(MenuCursorTable[1], 1);
  Move(kUp);
  Frame(kUp | kDown);  // up first; round to the last entry and its row
  EXPECT_EQ(SelectedItemIndex, 9);
  EXPECT_EQ(MenuCursorTable[0], 4);
  EXPECT_EQ(MenuCursorTable[1], 4);
  EXPECT_EQ(HostFloat(work->scroll_shift), 2.0f);
  EXPECT_THAT(sounds, ElementsAre(1001, 1001, 1001));
  Frames(6);
  MenuInputPhase = 2;

  made.clear();
  sounds.clear();
  Frame(kConfirm | kDown);  // both units of position 9 go over; the step waits
  EXPECT_EQ(ItemFlagTable2.Load()[64 * kList + 9], 0);
  EXPECT_EQ(ItemFlagTable1.Load()[64 * kList + 9], 2);
  EXPECT_THAT(made, ElementsAre("colour26:marked", "t4"));
  EXPECT_EQ(MenuCursorTable[0], 4);
  Frame(kConfirm);
  EXPECT_EQ(ItemFlagTable2.Load()[64 * kList + 9], 2);
  EXPECT_THAT(made, ElementsAre("colour26:marked", "t4", "colour26:plain", "t4"));
  EXPECT_THAT(sounds, ElementsAre(1002, 1002));

  Frame(kConfirm);
  SharedScreenRecordPointer.Load()->class_file_rows[2][kList] = 9;
  made.clear();
  Frame(kConfirm);
  EXPECT_THAT(made, ElementsAre("refusal"));
  EXPECT_THAT(sounds, ElementsAre(1002, 1002, 1002, 1017));
  EXPECT_EQ(ItemFlagTable1.Load()[64 * kList + 9], 2);
  EXPECT_FALSE(MenuDialogRoutine.Load());
  EXPECT_EQ(ItemFlagTable2.Load()[64 * (kList + 1) + 9], 1);
}

// List 10's positions go with list 11's, and a record uses them through either list's word.
TEST_F(ItemDetails, OnListTenTheTwinPositionOfListElevenMovesWithIt) {
  Entries(10, {4});
  Entries(11, {4});
  OpenReady(10, 52);  // two packages: two frames more
  Frame(kConfirm);
  EXPECT_EQ(ItemFlagTable1.Load()[64 * 11 + 4], 1);
  EXPECT_EQ(ItemFlagTable2.Load()[64 * 11 + 4], 0);
  SharedScreenRecordPointer.Load()->class_file_rows[0][11] = 4;
  Frame(kConfirm);
  EXPECT_EQ(ItemFlagTable1.Load()[64 * 10 + 4], 1);
  EXPECT_THAT(sounds, ElementsAre(1002, 1017));
}

TEST_F(ItemDetails, CancelHandsBackToScreenOTwentyFramesLater) {
  const auto& screen_o = Stub(MenuScreenOEntry);
  Entries(kList, {0, 1});
  MenuCursorTable[0] = 6;
  MenuCursorTable[1] = 3;
  ExitSelector = 2;
  OpenReady(kList);
  Move(kDown);
  Frame(kCancel | kDown);
  EXPECT_THAT(sounds, ElementsAre(1001, 1003));
  EXPECT_EQ(MenuLeaveRequest, 5);
  EXPECT_EQ(MenuInputPhase, 0);
  EXPECT_EQ(work->cursor_entry, 1);  // the cancel holds the step back
  Frames(18);
  EXPECT_EQ(work->leave_frames, 19);
  EXPECT_THAT(screen_o, IsEmpty());
  Frame();
  EXPECT_THAT(screen_o, ElementsAre(FieldsAre(7, 2)));
  EXPECT_EQ(MenuCursorTable[0], 6);
  EXPECT_EQ(MenuCursorTable[1], 3);
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_EQ(MenuUnk4685C4, 7);
  EXPECT_EQ(MenuFrameReport, 1);
  EXPECT_EQ(work->finished, 1);
  EXPECT_FALSE(ScreenPWorkPointer.Load());  // the post task took the screen down
  EXPECT_FALSE(MenuSlotTables->screen_tasks[0].Load());
}

// The game wrote the hand-over over the call queued in entry 0 when all five were taken.
TEST_F(ItemDetails, AFullLateQueueHoldsTheHandOverAFrame) {
  const auto& screen_o = Stub(MenuScreenOEntry);
  const auto& others = Stub(PadClearRepeat);
  Entries(kList, {0});
  OpenReady(kList);
  Frame(kCancel);
  Frames(18);
  for (i32 i = 0; i < 5; ++i) MenuSlotTables->late[i] = Fn<void(i32, i32)>(PadClearRepeat.pc);
  Frame();
  EXPECT_EQ(others.size(), 5u);
  EXPECT_THAT(screen_o, IsEmpty());
  EXPECT_EQ(work->finished, 0);
  Frame();
  EXPECT_THAT(screen_o, ElementsAre(FieldsAre(7, 0)));
}

// On a list without entries the selected position is 64, past the list: the game's confirm
// changed the next list's tables there, and its steps left the cursor at -1 or 64.
TEST_F(ItemDetails, AListWithoutEntriesTakesNoActionAndItsPagingEnds) {
  Entries(kList + 1, {0});
  Open(kList);
  Frames(50);
  ASSERT_EQ(MenuInputPhase, 2);
  EXPECT_EQ(SelectedItemIndex, 64);
  for (const u64 button : {kR1, kL1, kDown, kUp, kConfirm}) Frame(button);
  EXPECT_THAT(sounds, IsEmpty());
  EXPECT_EQ(SelectedItemIndex, 64);
  EXPECT_EQ(MenuCursorTable[0], 0);
  EXPECT_EQ(MenuCursorTable[1], 0);
  EXPECT_EQ(BrowseLock, 0);
  EXPECT_EQ(ItemFlagTable2.Load()[64 * (kList + 1)], 1);
  EXPECT_EQ(ItemFlagTable1.Load()[64 * (kList + 1)], 0);
}

// A list of twenty: up from the first entry scrolls the last one in at the top; down from the
// eleventh row of the view scrolls the next one in at the bottom, round past the list's end.
TEST_F(ItemDetails, PassingAnEdgeRowScrollsOneEntryHandingTheLeavingOneToSpareIds) {
  for (i32 p = 0; p < 20; ++p) Entries(kList, {p});
  Marked(kList, 19);
  OpenReady(kList);
  Frame(kUp);
  EXPECT_EQ(work->cursor_entry, 19);
  EXPECT_EQ(work->top_row, 19);
  EXPECT_EQ(work->bottom_row, 10);
  EXPECT_EQ(MenuCursorTable[1], 0);
  EXPECT_EQ(BrowseLock, 1);
  EXPECT_THAT(made, ElementsAre("w35@52.00", "h35-35", "D27>115", "x27", "c115", "w56@52.00",
                                "D48>116", "x48", "c116", "colour56:marked", "y19@20-52",
                                "L164@57.00", "B156>195", "X156", "C195"));
  Frames(6);
  EXPECT_EQ(shifts.size(), 7u * 2 * 22);  // rows moved down whether they stand or not
  EXPECT_EQ(shifts.front(), 16 * 10 + 2);
  EXPECT_EQ(large_shifts.size(), 14u);
  EXPECT_EQ(BrowseLock, 0);
  MenuInputPhase = 2;

  for (i32 k = 0; k < 11; ++k) Move(kDown);
  EXPECT_EQ(work->cursor_entry, 10);
  EXPECT_EQ(MenuCursorTable[1], 11);
  made.clear();
  Frame(kDown);
  EXPECT_EQ(work->bottom_row, 11);
  EXPECT_EQ(work->top_row, 0);  // from 19, round
  EXPECT_EQ(BrowseLock, 2);
  // The first scroll's copies still stand: pair 0 and, through 116, pair 1 are busy.
  EXPECT_THAT(std::vector(made.begin(), made.begin() + 14),
              ElementsAre("w27@360.0", "h27-27", "D35>117", "x35", "c117", "w48@360.0", "D56>118",
                          "x56", "c118", "y11@384-416", "L156@366.0", "B164>196", "X164", "C196"));
}

// The last spare ids belong to other widgets: with every spare pair or label taken, the leaving
// entry's widgets go without copies rather than under the captions' or the list's ids.
TEST_F(ItemDetails, WithTheSparePoolsFullTheLeavingEntryGoesWithoutACopy) {
  for (i32 p = 0; p < 20; ++p) Entries(kList, {p});
  OpenReady(kList);
  for (i32 i = 0; i < 30; ++i) work->popup_window_blocks[i]->in_use = 1;
  for (i32 j = 0; j < 15; ++j) labels.insert(0xC3 + j);
  Frame(kUp);
  EXPECT_THAT(made, ElementsAre("w35@52.00", "h35-35", "x27", "w56@52.00", "x48", "y19@20-52",
                                "L164@57.00", "X156"));
}

// R1 jumps to the next group: entry 10 is on view; then from a view ending at entry 19 entry 22
// is not, and the three entries up to it come in below the view in the frame of the jump.
TEST_F(ItemDetails, APageJumpOffTheViewScrollsTheEntriesUpToItIn) {
  for (i32 p = 0; p < 30; ++p) Entries(kList, {p});
  Marked(kList, 21);
  CategoryEntryCounts[kList] = 30;
  const i8 starts[10] = {0, 10, 22, -2, -2, -2, -2, -2, -2, -2};
  for (i32 j = 0; j < 10; ++j) GaragePartGroups[10 * kList + j] = starts[j];
  OpenReady(kList);
  Frame(kR1);
  EXPECT_EQ(SelectedItemIndex, 10);
  EXPECT_EQ(MenuCursorTable[1], 10);
  EXPECT_EQ(work->scroll_active, 0);
  EXPECT_EQ(BrowseLock, 3);
  Frames(6);
  MenuInputPhase = 2;
  for (i32 k = 0; k < 9; ++k) Move(kDown);
  EXPECT_EQ(work->bottom_row, 19);
  EXPECT_EQ(work->top_row, 8);

  made.clear();
  large_shifts.clear();
  Frame(kR1);
  EXPECT_EQ(work->scroll_from, 20);
  EXPECT_EQ(work->scroll_to, 20);
  EXPECT_EQ(work->scroll_steps, 2);
  EXPECT_EQ(HostFloat(work->scroll_shift), 6.0f);
  EXPECT_EQ(work->bottom_row, 22);
  EXPECT_EQ(work->top_row, 11);
  EXPECT_EQ(MenuCursorTable[1], 11);
  EXPECT_EQ(work->scroll_active, 0);  // all three came in at once
  EXPECT_EQ(HostFloat(work->row_coords[1]->row_bottom), 440.0f);
  EXPECT_EQ(HostFloat(work->row_coords[0]->label_y), 394.0f);
  EXPECT_EQ(HostFloat(work->row_coords[2]->mark_top), 360.0f);
  EXPECT_THAT(made,
              ElementsAre("y20@384-416", "y21@412-444", "y22@440-472",  //
                          "w36@388.0", "h36-36", "x24", "w67@388.0", "x55", "L165@394.0",
                          "X153",  //
                          "w37@416.0", "h37-37", "x25", "w68@416.0", "x56", "L166@422.0",
                          "X154",  //
                          "w38@360.0", "h38-38", "x26", "w69@360.0", "x57", "L167@366.0", "X155"));
  EXPECT_EQ(work->recolour_ids[0], 68);  // entry 21's mark window, at the slide's end
  EXPECT_EQ(work->recolour_ids[1], -1);
  made.clear();
  Frames(6);
  EXPECT_THAT(made, ElementsAre("colour68:marked"));
  EXPECT_EQ(work->recolour_ids[0], -1);
  EXPECT_EQ(large_shifts, std::vector<float>(14, 6.0f));
  EXPECT_THAT(sounds, testing::Contains(1001));
}

// L1 from the first entry of a list of twenty goes round to the last group, at 15, above the view:
// the entries from 19 down to 15 come in above it, entry 19 first in place of entry 11.
TEST_F(ItemDetails, APageJumpBackFromTheTopScrollsInTheLastGroupAboveTheView) {
  for (i32 p = 0; p < 20; ++p) Entries(kList, {p});
  CategoryEntryCounts[kList] = 20;
  const i8 starts[10] = {0, 5, 15, -2, -2, -2, -2, -2, -2, -2};
  for (i32 j = 0; j < 10; ++j) GaragePartGroups[10 * kList + j] = starts[j];
  OpenReady(kList);
  Frame(kL1);
  EXPECT_EQ(SelectedItemIndex, 15);
  EXPECT_EQ(MenuCursorTable[0], 15);
  EXPECT_EQ(MenuCursorTable[1], 0);
  EXPECT_EQ(work->scroll_from, -1);
  EXPECT_EQ(work->scroll_to, -1);
  EXPECT_EQ(work->scroll_steps, 4);
  EXPECT_EQ(HostFloat(work->scroll_shift), 10.0f);
  EXPECT_EQ(work->top_row, 15);
  EXPECT_EQ(work->bottom_row, 6);  // 26, round
  EXPECT_EQ(BrowseLock, 1);
  EXPECT_EQ(work->scroll_active, 0);
  EXPECT_EQ(HostFloat(work->row_coords[4]->label_y), 57.0f);
  EXPECT_THAT(std::vector(made.begin(), made.begin() + 12),
              ElementsAre("y19@20-52", "y18@-8-24", "y17@-36--4", "y16@-64--32", "y15@-92--60",
                          "w35@24.00", "h35-35", "x27", "w56@24.00", "x48", "L164@29.00", "X156"));
  EXPECT_EQ(made.back(), "X152");  // entry 15 in place of entry 7
  EXPECT_THAT(sounds, ElementsAre(1001));
}

// 35 marked entries come in in one frame; the game wrote their ids past the 32 that the slide's end
// recolours, over the screen's state bytes behind them.
TEST_F(ItemDetails, MoreThanThirtyTwoMarkedEntriesScrollingInKeepTheStateBehindTheirIds) {
  for (i32 p = 0; p < 47; ++p) Marked(kList, p);
  CategoryEntryCounts[kList] = 47;
  const i8 starts[10] = {0, 12, -2, -2, -2, -2, -2, -2, -2, -2};
  for (i32 j = 0; j < 10; ++j) GaragePartGroups[10 * kList + j] = starts[j];
  OpenReady(kList);
  Frame(kL1);
  EXPECT_EQ(work->scroll_steps, 34);
  EXPECT_EQ(work->scroll_active, 0);
  EXPECT_EQ(work->recolour_ids[0], static_cast<i8>(46 + 17 + 47));
  EXPECT_EQ(work->recolour_ids[31], static_cast<i8>(15 + 17 + 47));
  EXPECT_EQ(work->build_done, 0);
  EXPECT_EQ(work->return_argument, 7);
  EXPECT_EQ(work->top_row, 12);
  EXPECT_EQ(work->bottom_row, 23);
}

}  // namespace
}  // namespace lifted::screen_p_test
