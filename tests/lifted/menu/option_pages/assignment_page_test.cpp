// The assignment page: its set-up, its bars, the group switch and its frame.
#include <algorithm>
#include <utility>
#include <vector>

#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/menu/prompt_screens/records.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

inline constexpr u64 kUp = 0x10, kDown = 0x40;
inline constexpr u64 kConfirm = 0x20000000, kBack = 0x40000000;
// The update answers with this number while the page stays open, and with 5 once it has closed.
inline constexpr u8 kPage = 3;

// Gives the page a block, a work record and a profile, and stubs the window, text, sound and fade
// routines so that their arguments can be read. The window stubs change nothing, so a state or
// target seen after a frame was written by the page or planted by the test.
class AssignmentPage : public GameTest {
 public:
  AssignmentPage() {
    // The same bytes are reached as SubmenuPageRecord and as SubmenuScreenBlock, so block is
    // allocated with the record's full size.
    SubmenuPagePointer = block.As<SubmenuPageRecord>();
    SubmenuWorkPointer = work;
    SubmenuProfile = PlayerProfiles[0];
    block->page = kPage;
    // Past the first sixteen frames, in which Back is ignored, so a test can leave the page at
    // once.
    block->ready_frames = 30;
    windows = &Stub(SubmenuInitWindow);
    Stub(SubmenuMeasureText, [this](Ptr<char>, Ptr<F32> width, Ptr<F32> height) {
      *width = measured_width;
      *height = measured_height;
    });
    lists = &Stub(SubmenuInitListWindow);
    resets = &Stub(MenuResetInput);
    bars = &Stub(CreateMenuWindow);
    sounds = &Stub(PlaySoundEffect);
    fades = &Stub(ApproachFloat);
    Stub(SubmenuUpdateWindow, [this](Ptr<SubmenuWindow> window) { updated.push_back(window); });
    messages = &Stub(SubmenuUpdateListWindow);
    defaults = &Stub(ResetAssignmentTable);
    widgets = &Stub(RequestWindowsClose);
    // Fourteen rows with fourteen different entries, so no two clash until a test changes one.
    for (i32 r = 0; r < 14; ++r) Table()[r] = static_cast<u16>(r);
    AssignmentPulseRise = GuestFloat(10);
    AssignmentPulseFall = GuestFloat(25);
  }

  Ptr<u16> Table() { return PlayerProfiles[0]->options->button_actions; }

  // The table shown and at rest, the cursor on `row` at `line`.
  void Table(i32 row, i32 line) {
    // Rows 0 and 16 stay absent on either side of the real ones. The chooser is one row shorter
    // than the table, which has the reset row after its fourteen entries.
    for (i32 r = 0; r < 17; ++r) {
      block->table_rows[r]->present = r >= 1 && r <= 15 ? 1 : 0;
      block->chooser_rows[r]->present = r >= 1 && r <= 14 ? 1 : 0;
    }
    block->cursor_row = static_cast<i16>(row);
    block->cursor_line = static_cast<i16>(line);
  }

  // The page's update alone, `input` as the first pad's word and its log afresh; gives its answer.
  i32 Frame(u64 input) {
    MenuInputBlock[0]->all = input;
    // Emptied for each frame, unlike the other logs, which grow through the whole test.
    updated.clear();
    return AssignmentScreenUpdate();
  }

  // A frame after one in which the list was at rest.
  i32 Press(u64 input) {
    // The layout can leave the list locked while its windows are not at rest, and the stubs do not
    // bring them there. Clearing the lock lets this press through.
    block->input_locked = 0;
    return Frame(input);
  }

  std::vector<i32> Sounds() const {
    std::vector<i32> ids;
    for (const auto& call : *sounds) ids.push_back(std::get<0>(call));
    return ids;
  }

  std::vector<u8> States(Ptr<SubmenuWindow> first, i32 count) {
    std::vector<u8> states;
    for (i32 i = 0; i < count; ++i) states.push_back(first[i]->state);
    return states;
  }

  Ptr<SubmenuScreenBlock> block = NewBytes(SubmenuPageRecord::kBytes).As<SubmenuScreenBlock>();
  Ptr<SubmenuWork> work = NewBytes(0x100).As<SubmenuWork>();
  F32 measured_width = GuestFloat(200), measured_height = GuestFloat(24);
  std::vector<Ptr<SubmenuWindow>> updated;
  const Calls<Ptr<SubmenuWindow>, i32, i32, i32, i32, i32, i32, u32, F32, F32, F32, F32, F32>*
      windows = nullptr;
  const Calls<Ptr<ListWindow>, i64, Ptr<char>, Ptr<char>, F32, F32, F32, F32, F32, F32, F32, F32,
              F32>* lists = nullptr;
  const Calls<i32>* resets = nullptr;
  const Calls<Ptr<MenuWindowParams>>* bars = nullptr;
  const Calls<i32, i32>* sounds = nullptr;
  const Calls<Ptr<F32>, F32, F32>* fades = nullptr;
  const Calls<Ptr<ListWindow>>* messages = nullptr;
  const Calls<Ptr<void>>* defaults = nullptr;
  const Calls<i32, i32, i32>* widgets = nullptr;
};

TEST_F(AssignmentPage, AGroupSwitchWritesOnlyTheStateAndHoldOfItsOwnWindows) {
  struct Case {
    i32 group, mode;
    u32 first, count;  // The records written, from 0x4DB0.
    u8 state, hold;
  };
  // Mode 2 closes a group with state 2 and hold 0; mode 1 opens it with state 0 and hold 15. The
  // cases with a count of 0 have a group outside 0 to 3 or another mode, and change nothing.
  for (const Case& c : std::vector<Case>{{0, 2, 0, 15, 2, 0},
                                         {1, 1, 15, 15, 0, 15},
                                         {2, 2, 30, 1, 2, 0},
                                         {3, 1, 31, 15, 0, 15},
                                         {-1, 2, 0, 0, 0, 0},
                                         {4, 1, 0, 0, 0, 0},
                                         {0, 0, 0, 0, 0, 0},
                                         {3, 3, 0, 0, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.group << " " << c.mode);
    // The labels, the assignments, the chooser's heading and its entries lie one after another, 15
    // + 15 + 1 + 15 records, so indexing on from the labels reaches all 46.
    const Ptr<SubmenuWindow> all = block->row_labels;
    for (i32 i = 0; i < 46; ++i) {
      all[i]->state = 1;
      all[i]->hold = 7;
      all[i]->settled = 9;
    }
    const std::vector<u8> before = HostBytes(block.As<u8>(0x4D00), 0x2000);
    SetWindowGroupState(c.group, c.mode);
    SetWindowGroupState(c.group, c.mode);  // Twice is the same as once.
    std::vector<u8> expected = before;
    for (u32 i = c.first; i < c.first + c.count; ++i) {
      // 0xB0 is the distance from 0x4D00 to the first record at 0x4DB0. Group 2 starts at record
      // 30, so its state is at 0xB0 + 0xA0 * 30 + 0x20 = 0x1390 in the copy.
      expected[0xB0 + 0xA0 * i + 0x20] = c.state;
      expected[0xB0 + 0xA0 * i + 0x23] = c.hold;
    }
    EXPECT_EQ(HostBytes(block.As<u8>(0x4D00), 0x2000), expected);
  }
}

TEST_F(AssignmentPage, TheSetUpSizesTheMessageToItsTextAndCentresIt) {
  struct Case {
    double width, height;
    double x, y, w, h;
  };
  // The window is 48 larger than the text both ways, with the text counted as at least 304 wide,
  // and is centred on 640 by 448. A width of 400 gives 448 and x = (640 - 448) / 2 = 96, while 200
  // counts as 304 and gives 352 and 144. A height of 48 gives 96 and y = (448 - 96) / 2 = 176.
  for (const Case& c : std::vector<Case>{{200, 24, 144, 188, 352, 72},
                                         {304, 24, 144, 188, 352, 72},
                                         {400, 24, 96, 188, 448, 72},
                                         {320, 48, 136, 176, 368, 96}}) {
    SCOPED_TRACE(c.width);
    measured_width = GuestFloat(c.width);
    measured_height = GuestFloat(c.height);
    EXPECT_EQ(AssignmentScreenSetUp(), 1);
    const auto& call = lists->back();
    EXPECT_EQ(std::get<0>(call), &block->message_window);
    EXPECT_EQ(std::get<1>(call), 3);
    EXPECT_EQ(std::get<2>(call), Ptr<char>(0x4D9CD0));
    EXPECT_EQ(std::get<3>(call), Ptr<char>(0x4D10B0));
    const auto g = [](double v) { return GuestFloat(v); };
    // The last four values are the frame around the window, 8 further out on each side and so 16
    // wider and higher.
    EXPECT_THAT(call,
                FieldsAre(testing::_, testing::_, testing::_, testing::_, g(c.x), g(c.y), g(c.w),
                          g(c.h), g(0), g(c.x - 8), g(c.y - 8), g(c.w + 16), g(c.h + 16)));
  }
}

TEST_F(AssignmentPage, TheSetUpLaysOutTheTableHidesTheChooserAndFillsTheBars) {
  block->title_left = GuestFloat(168);
  // Values as an earlier visit might leave them. The set-up clears the chooser, the message and
  // the fade but keeps the cursor's row at 9.
  block->chooser_row = 4;
  block->message_shown = 1;
  block->fade = GuestFloat(99);
  block->cursor_row = 9;
  EXPECT_EQ(AssignmentScreenSetUp(), 1);

  ASSERT_EQ(windows->size(), 46u);
  const auto g = [](double v) { return GuestFloat(v); };
  // Windows are looked up by address, so the order of their set-up is left open. One that is
  // missing records a failure and gives back the first call, which exists because of the size
  // assertion.
  const auto at = [&](Ptr<SubmenuWindow> window) {
    for (const auto& call : *windows) {
      if (std::get<0>(call) == window) return call;
    }
    ADD_FAILURE() << "not set up";
    return windows->front();
  };
  EXPECT_THAT(at(block->row_labels + 0), FieldsAre(testing::_, 5, 125, 150, 255, 134, 45, 15u,
                                                   g(16), g(56), g(48), g(24), g(4)));
  EXPECT_THAT(at(block->row_labels + 13), FieldsAre(testing::_, 5, 125, 150, 255, 134, 45, 15u,
                                                    g(16), g(420), g(48), g(24), g(4)));
  // The reset row has no entry beside it: its label is 180 wide, and its window in the assignments
  // column has width 0. It is the fifteenth row, at 56 + 14 * 28 = 448.
  EXPECT_THAT(at(block->row_labels + 14), FieldsAre(testing::_, 5, 125, 150, 255, 134, 45, 15u,
                                                    g(16), g(448), g(180), g(24), g(4)));
  EXPECT_THAT(at(&block->chooser_heading), FieldsAre(testing::_, 5, 125, 150, 255, 134, 45, 15u,
                                                     g(16), g(56), g(48), g(24), g(4)));
  EXPECT_THAT(at(block->assignments + 14), FieldsAre(testing::_, 5, 125, 150, 255, 134, 45, 15u,
                                                     g(68), g(448), g(0), g(24), g(4)));
  EXPECT_THAT(at(block->chooser_entries + 2), FieldsAre(testing::_, 5, 125, 150, 255, 134, 45, 15u,
                                                        g(68), g(112), g(180), g(24), g(4)));

  for (i32 r = 0; r < 17; ++r) {
    EXPECT_EQ(block->table_rows[r]->present, r >= 1 && r <= 15 ? 1 : 0) << r;
    EXPECT_EQ(block->chooser_rows[r]->present, r >= 1 && r <= 14 ? 1 : 0) << r;
    if (r >= 1 && r <= 15) EXPECT_EQ(block->table_rows[r]->number, r - 1);
  }
  // The stub leaves the windows as they were; the chooser's groups are closed after it.
  EXPECT_EQ(block->chooser_heading->state, 2);
  EXPECT_THAT(States(block->chooser_entries, 15), testing::Each(2));
  EXPECT_EQ(block->chooser_row, 0);
  EXPECT_EQ(block->message_shown, 0);
  EXPECT_EQ(block->fade, GuestFloat(0));
  EXPECT_EQ(block->input_locked, 1);
  EXPECT_EQ(block->cursor_row, 9);
  EXPECT_THAT(*resets, ElementsAre(FieldsAre(0)));
  EXPECT_EQ(work->bars[0]->left, GuestFloat(168));
  EXPECT_EQ(work->bars[0]->slot_request, 10);
  EXPECT_EQ(work->bars[1]->top, GuestFloat(408));
  EXPECT_EQ(work->bars[1]->slot_request, 11);
  EXPECT_EQ(work->bars[1]->extra, 0xFF);
}

TEST_F(AssignmentPage, TheBarsOpenOnFramesFiveAndEleven) {
  std::vector<std::pair<i32, Ptr<MenuWindowParams>>> opened;
  // Starts before the first frame and runs on well past both bars, so a bar opened a second time
  // would show.
  for (i32 frame = -1; frame < 80; ++frame) {
    block->page_frames = frame;
    const size_t before = bars->size();
    AssignmentScreenCreateTopBottomWindows();
    for (size_t i = before; i < bars->size(); ++i)
      opened.emplace_back(frame, std::get<0>((*bars)[i]));
  }
  EXPECT_THAT(opened, ElementsAre(FieldsAre(5, Ptr<MenuWindowParams>(work->bars + 0)),
                                  FieldsAre(11, Ptr<MenuWindowParams>(work->bars + 1))));
}

TEST_F(AssignmentPage, LeavingIsRefusedWhileTwoRowsHoldTheSameEntry) {
  Table(1, 0);
  Table()[3] = 9;  // Rows 4 and 10 both hold entry 9.
  EXPECT_EQ(Frame(kBack), kPage);
  EXPECT_EQ(block->close_timer, 0);
  EXPECT_THAT(*widgets, IsEmpty());
  EXPECT_THAT(Sounds(), ElementsAre(1003));

  // An entry shared only with the reset row's halfword is no clash.
  Table()[3] = 3;
  Table()[14] = 3;
  block->upper_marker = 1;
  EXPECT_EQ(Frame(kBack), kPage);
  EXPECT_EQ(block->close_timer, 1);
  EXPECT_EQ(block->upper_marker, 0);
  // 10 and 11 are the slots that the set-up requests for the title and bottom bars.
  EXPECT_THAT(*widgets, ElementsAre(FieldsAre(10, 11, 1)));
  EXPECT_THAT(States(block->row_labels, 46), testing::Each(2));
  EXPECT_THAT(updated, IsEmpty());  // The leaving frame does no layout.

  // It closes for at least 15 frames and then for as long as a window of the table is open.
  for (i32 i = 0; i < 30; ++i) block->row_labels[i]->settled = 1;
  std::vector<i32> answers;
  for (i32 f = 0; f < 16; ++f) answers.push_back(Frame(0));
  EXPECT_EQ(answers.back(), 5);
  // The frame of the press put the timer at 1, so fourteen more frames answer with the page while
  // it runs up to 15.
  EXPECT_EQ(std::count(answers.begin(), answers.end(), kPage), 14);
  // The last frame steps the 30 windows of the table but not the 16 of the chooser.
  EXPECT_EQ(updated.size(), 30u);
}

TEST_F(AssignmentPage, BackIsIgnoredInTheFirstSixteenFrames) {
  Table(1, 0);
  block->ready_frames = 15;
  Frame(kBack);
  EXPECT_EQ(block->close_timer, 0);
  EXPECT_THAT(*sounds, IsEmpty());
}

TEST_F(AssignmentPage, TheChooserWritesTheEntryUnderItsCursorAndGivesBackTheRowAndLine) {
  Table(4, 2);
  // The chooser uses the same cursor fields as the table, so the table's row and line are put
  // aside in saved_row and saved_line.
  Press(kConfirm);
  EXPECT_EQ(block->chooser_row, 4);
  EXPECT_EQ(block->saved_row, 4);
  EXPECT_EQ(block->saved_line, 2);
  EXPECT_EQ(block->cursor_row, 1);
  EXPECT_EQ(block->cursor_line, 0);
  EXPECT_EQ(block->row_labels[0]->state, 2);
  EXPECT_EQ(block->chooser_entries[0]->state, 0);
  EXPECT_EQ(block->chooser_entries[0]->hold, 15);

  // Down twice and confirm: chooser row 3 is entry 2, written to the fourth row's entry.
  Press(kDown);
  // The move is handled before the confirm, so the cursor goes from row 2 to row 3 and the entry
  // of row 3 is taken.
  Press(kDown | kConfirm);
  // The third row holds 2 as well now. The chooser lets such a clash stand; it is refused on
  // leaving the page.
  EXPECT_EQ(Table()[3], 2);
  EXPECT_EQ(block->chooser_row, 0);
  EXPECT_EQ(block->cursor_row, 4);
  EXPECT_EQ(block->cursor_line, 2);
  // Row 1 now lies above the top line and is closed again by the layout; row 2 reopens.
  EXPECT_EQ(block->row_labels[0]->state, 2);
  EXPECT_EQ(block->row_labels[1]->state, 0);
  EXPECT_EQ(block->row_labels[1]->hold, 15);
  EXPECT_EQ(block->chooser_heading->state, 2);
  EXPECT_THAT(Sounds(), ElementsAre(1002, 1001, 1001, 1002));

  // Back in the chooser gives the row back without a change.
  Press(kConfirm);
  Table()[3] = 3;
  // Back ends the chooser here and not the page, so the close timer stays at 0.
  Press(kDown | kBack);
  EXPECT_EQ(block->chooser_row, 0);
  EXPECT_EQ(Table()[3], 3);
  EXPECT_EQ(block->cursor_row, 4);
  EXPECT_EQ(block->close_timer, 0);
}

TEST_F(AssignmentPage, ConfirmOnTheLastRowPutsBackTheDefaultOrder) {
  Table(15, 11);
  Frame(kConfirm);
  // The call gets the options, 0x290 into the profile, and no chooser opens for this row.
  EXPECT_THAT(*defaults, ElementsAre(FieldsAre(PlayerProfiles[0].As<void>(0x290))));
  EXPECT_EQ(block->chooser_row, 0);
  EXPECT_EQ(block->cursor_row, 15);
  EXPECT_EQ(block->cursor_line, 11);
}

TEST_F(AssignmentPage, TheCursorStopsAtTheEndsAndTheListScrollsAtTheTopAndBottomLines) {
  struct Case {
    i32 row, line;
    u64 input;
    i32 row_after, line_after;
    u8 selector;
  };
  for (const Case& c : std::vector<Case>{{1, 0, kUp, 1, 0, 9},
                                         {15, 11, kDown, 15, 11, 9},
                                         {5, 0, kUp, 4, 0, 1},
                                         {5, 3, kUp, 4, 2, 1},
                                         {12, 11, kDown, 13, 11, 2},
                                         {5, 4, kDown, 6, 5, 2}}) {
    SCOPED_TRACE(c.row);
    Table(c.row, c.line);
    block->pulse_state = 7;  // Frozen: the pulse shows whether the move restarted it.
    block->pulse_selector = 9;
    block->input_locked = 0;
    Frame(c.input);
    EXPECT_EQ(block->cursor_row, c.row_after);
    EXPECT_EQ(block->cursor_line, c.line_after);
    EXPECT_EQ(block->pulse_selector, c.selector);
    EXPECT_EQ(block->pulse_state, c.selector == 9 ? 7 : 2);
  }
  // Six presses give six sounds, so one is played even where the cursor is already at an end.
  EXPECT_EQ(sounds->size(), 6u);
}

TEST_F(AssignmentPage, WhileTheListMovesOnlyBackIsTaken) {
  Table(3, 2);
  block->input_locked = 1;
  Frame(kDown | kConfirm);
  EXPECT_EQ(block->cursor_row, 3);
  EXPECT_THAT(*sounds, IsEmpty());
  // Back passes the lock and starts the closing, as the rows hold different entries.
  Frame(kBack);
  EXPECT_EQ(block->close_timer, 1);
}

TEST_F(AssignmentPage, TheLayoutClosesRowsOutOfViewReopensThoseComingBackAndRestsAtTheirLines) {
  Table(5, 1);  // Rows 1 to 3 lie above the top line.
  block->input_locked = 1;
  const Ptr<SubmenuWindow> labels = block->row_labels;
  for (i32 i = 0; i < 30; ++i) labels[i]->target_x = GuestFloat(i < 15 ? 16 : 68);
  labels[3]->state = 2;  // Row 4 comes back into view on the top line.
  Frame(0);
  EXPECT_THAT(States(labels, 3), testing::Each(2));
  EXPECT_THAT(*windows, ElementsAre(FieldsAre(labels + 3, 5, 125, 150, 255, 134, 45, 0u,
                                              GuestFloat(16), GuestFloat(56), GuestFloat(48),
                                              GuestFloat(24), GuestFloat(4))));
  EXPECT_EQ(labels[4]->target_y, GuestFloat(84));
  // Row 15 is eleven lines below row 4: 56 + 11 * 28 = 364.
  EXPECT_EQ(block->assignments[14]->target_y, GuestFloat(364));
  EXPECT_EQ(block->at_rest, 0);
  EXPECT_EQ(block->input_locked, 1);
  // Every window of the four groups is stepped once: 15 + 15 + 1 + 15.
  EXPECT_EQ(updated.size(), 46u);

  // Once the twelve rows of both columns are open at their places the list is at rest.
  for (i32 i = 3; i < 30; ++i) {
    // i % 15 is the row's index in either column, and 15 to 17 are the entries of rows 1 to 3,
    // which are out of view.
    if (i >= 15 && i < 18) continue;
    labels[i]->state = 1;
    labels[i]->settled = 1;
    labels[i]->target_y = GuestFloat(56 + 28 * ((i % 15) - 3));
    labels[i]->y = labels[i]->target_y;
  }
  Frame(0);
  EXPECT_EQ(block->at_rest, 1);
  EXPECT_EQ(block->input_locked, 0);
  // Rows 1 to 3 lie above the view, so the upper marker is up; row 15 is on the last line, so the
  // lower one is not.
  EXPECT_EQ(block->upper_marker, 1);
  EXPECT_EQ(block->lower_marker, 0);
  // The cursor's row is highlighted, the others are not.
  EXPECT_EQ(labels[4]->glow_phase, 1);
  EXPECT_EQ(labels[5]->glow_phase, 0);
}

TEST_F(AssignmentPage, TheMarkersPulseBetweenTheirLowAndHighAlphas) {
  Table(1, 0);
  block->input_locked = 1;
  block->pulse_state = 0;
  block->pulse_selector = 1;
  std::vector<float> alphas;
  for (i32 f = 0; f < 7; ++f) {
    Frame(0);
    alphas.push_back(HostFloat(block->pulse_alpha));
  }
  // State 0 starts the pulse at 128. It falls by 25 a frame to 28, turns, and rises by 10, the two
  // rates planted by the fixture.
  EXPECT_THAT(alphas, ElementsAre(128, 103, 78, 53, 28, 38, 48));
  EXPECT_EQ(block->pulse_selector, 0);
  EXPECT_EQ(block->pulse_state, 1);
  block->pulse_alpha = GuestFloat(125);
  Frame(0);
  // 125 + 10 would be 135, so the alpha is held at 128 and the pulse goes back to falling.
  EXPECT_EQ(block->pulse_alpha, GuestFloat(128));
  EXPECT_EQ(block->pulse_state, 2);
}

TEST_F(AssignmentPage, TheMessageWindowTakesTheInputAndItsCloseEndsTheFrame) {
  Table(3, 2);
  block->input_locked = 0;
  block->message_shown = 1;
  Frame(kDown | kConfirm);
  // The press goes to the message's update and not to the list, so the cursor stays on row 3.
  EXPECT_THAT(*messages, ElementsAre(FieldsAre(&block->message_window)));
  EXPECT_EQ(block->cursor_row, 3);
  EXPECT_FALSE(updated.empty());  // The layout still runs.

  // State 2 with settled set is a window that has finished closing. The page then drops the
  // message and ends the frame before the layout, so no window is stepped.
  block->message_window->state = 2;
  block->message_window->settled = 1;
  EXPECT_EQ(Frame(0), kPage);
  EXPECT_EQ(block->message_shown, 0);
  EXPECT_THAT(updated, IsEmpty());
  EXPECT_THAT(*fades, testing::Each(FieldsAre(&block->fade, GuestFloat(128), GuestFloat(8))));
}

}  // namespace
}  // namespace lifted
