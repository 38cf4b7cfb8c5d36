// Screen M's first page: its staged build, its rows and options, and the hand-over.
#include <string>
#include <vector>

#include "lifted/menu/profile_editor/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

constexpr u64 kCross = 0x20000000, kCircle = 0x40000000;
constexpr u64 kUp = 0x10, kRight = 0x20, kDown = 0x40, kLeft = 0x80;

// The game's own build table: each case once, the title first.
constexpr u32 kCases[10] = {0x2461E0, 0x246200, 0x246220, 0x246278, 0x2462BC,
                            0x24630C, 0x24635C, 0x246388, 0x2463B0, 0x2463B0};

// Runs the first page with its widget makers stubbed. Each stub but the selector's logs which
// parameter block of the work area it was given, worked out from the address: window blocks are 80
// bytes apart, so one 160 bytes past the first is "window 2". The log shows what was built and in
// which order without a real widget.
class ProfileEditorFirstPage : public GameTest {
 public:
  ProfileEditorFirstPage() {
    ScreenMWorkPointer = work;
    // The page reads one entry every third step: entry 0 at step 5 and entry 2 at step 11, which
    // the last two tests rely on.
    for (i32 k = 0; k < 10; ++k) ScreenMBuildCaseTable[k] = kCases[k];
    Stub(CreateMenuWindow, [this](Ptr<MenuWindowParams> p) {
      made.push_back("window " + std::to_string((p.address - (work->windows + 0).address) / 80));
      return 0;
    });
    Stub(CreateMenuLabel, [this](Ptr<MenuLabelParams> p) {
      made.push_back("label " + std::to_string((p.address - (work->labels + 0).address) / 48));
      return Ptr<MenuLabelRecord>();
    });
    Stub(CreateMenuSelector, [this](Ptr<MenuSelectorParams>) { made.push_back("selector"); });
    Stub(CreateMenuTextBox, [this](Ptr<MenuTextBoxParams> p) {
      made.push_back("help " + std::to_string((p.address - (work->text_boxes + 0).address) / 64));
    });
    Stub(CloseMenuTextBox,
         [this](i32 slot) { made.push_back("close help " + std::to_string(slot)); });
    Stub(CreateMenuList, [this](Ptr<MenuListParams> p) {
      made.push_back("list " + std::to_string((p.address - (work->lists + 0).address) / 72));
    });
    // No list is ever found, whatever the log says was made, so the page gets the same answer on
    // each frame.
    Stub(FindMenuList, [](i32) { return -1; });
    Stub(CloseMenuList, [this](i32 id) {
      made.push_back("close list " + std::to_string(id));
      return 0;
    });
    Stub(StepMenuSelector);
  }

  // One frame of the page with these buttons: newly pressed, repeating and held.
  void Frame(u64 buttons, u16 held = 0) {
    MenuInputBlock[0]->all = buttons;
    MenuInputBlock[0]->held = held;
    ScreenMPage1();
    // The page reads the step but leaves the counting to its caller. Counting after the call lets
    // the first frame see step 0.
    work->build_step = work->build_step + 1;
  }

  Ptr<ScreenMWork> work = New<ScreenMWork>();
  std::vector<std::string> made;
};

TEST_F(ProfileEditorFirstPage, TheGroupsComeEveryThreeFramesAndTheListOpensTheInput) {
  work->offered_items = 2;
  work->page2_saved_cursor = 2;
  // Four characters, so that the terminator is copied too. The saved cursor 2 picks this text for
  // the header.
  for (i32 n = 0; n < 4; ++n) work->texts[2][n] = "3*5"[n];
  // Row 1 under the cursor is why the build ends with help 1 and list 1.
  MenuCursorTable[0] = 1;
  const auto& sounds = Stub(PlaySoundEffect);
  for (i32 step = 0; step < 36; ++step) {
    Frame(0);
    // Input stays closed for steps 0 to 34 and opens at step 35, after the last group.
    if (step < 35) EXPECT_EQ(MenuInputPhase, 0) << step;
  }
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_EQ(work->windows[0]->right, F32(464.0f));
  EXPECT_EQ(work->header_text[1], '*');
  EXPECT_THAT(
      made,
      ElementsAre("window 0", "window 1", "window 6", "window 2", "window 7", "window 8", "label 6",
                  "label 1", "window 3", "window 9", "window 10", "label 7", "label 8", "label 2",
                  "window 4", "window 11", "window 12", "window 13", "label 9", "label 10",
                  "label 3", "window 5", "window 14", "label 11", "label 12", "label 13", "label 4",
                  "selector", "label 5", "window 15", "help 1", "list 0", "list 1"));
  EXPECT_TRUE(sounds.empty());
}

TEST_F(ProfileEditorFirstPage, WithNothingOfferedTheItemRowIsNeitherBuiltNorReached) {
  work->offered_items = 0;
  for (i32 step = 0; step < 36; ++step) Frame(0);
  for (const std::string& what : {"window 5", "window 14", "selector", "label 5"})
    EXPECT_EQ(std::count(made.begin(), made.end(), what), 0) << what;
  std::vector<i32> rows;
  for (i32 n = 0; n < 5; ++n) {
    // Without this the wait after a move would swallow the next four presses.
    work->cursor_delay = 0;
    Frame(kDown);
    rows.push_back(MenuCursorTable[0]);
  }
  // Row 4 is the item row. With nothing offered, DOWN goes from 3 to 0, and UP from 0 to 3.
  EXPECT_THAT(rows, ElementsAre(1, 2, 3, 0, 1));
  rows.clear();
  for (i32 n = 0; n < 5; ++n) {
    work->cursor_delay = 0;
    Frame(kUp);
    rows.push_back(MenuCursorTable[0]);
  }
  EXPECT_THAT(rows, ElementsAre(0, 3, 2, 1, 0));
}

TEST_F(ProfileEditorFirstPage, TheCursorWaitsSevenFramesAndTheHelpTextFollowsIt) {
  work->offered_items = 3;
  MenuInputPhase = 2;
  // Step 40 lies past the whole build, so the log holds only what the cursor causes.
  work->build_step = 40;
  Frame(kUp);
  EXPECT_EQ(MenuCursorTable[0], 4);
  // The delay is already counted down in the frame of the move, from 7 to 6. Six more frames bring
  // it to 0, and the one after them may move again.
  EXPECT_EQ(work->cursor_delay, 6);
  // A help text's slot is 230 plus its row: leaving row 0 closes 230, leaving row 1 closes 231.
  EXPECT_THAT(made, ElementsAre("close help 230", "help 4"));
  for (i32 n = 0; n < 6; ++n) Frame(kUp);
  EXPECT_EQ(MenuCursorTable[0], 4);
  Frame(kUp | kDown);  // seven frames after the move: UP wins
  EXPECT_EQ(MenuCursorTable[0], 3);
}

TEST_F(ProfileEditorFirstPage, LeftAndRightToggleOptionsAndStepTheSelectorOnlyWhenHeldAlone) {
  work->offered_items = 3;
  MenuInputPhase = 2;
  work->build_step = 40;
  const auto& steps = Stub(StepMenuSelector);
  struct Case {
    i32 row;
    u64 repeat;
    u16 held;
    i32 option, cursor;
  };
  // The cases build on each other. Row 2 switches its option to 1 and back to 0, then ignores
  // RIGHT while LEFT (0xA0) or another button (0x2020) is held too. On row 4 the selector goes 0,
  // 1, 2 and wraps to 0 with three items offered, then LEFT wraps it back to 2. Row 0 has nothing
  // to change.
  const Case cases[] = {
      {2, kRight, 0x20, 1, 0},   {2, kLeft, 0x80, 0, 0},          {2, kRight, 0xA0, 0, 0},
      {2, kRight, 0x2020, 0, 0}, {4, kRight | kLeft, 0x20, 0, 1}, {4, kRight, 0x20, 0, 2},
      {4, kRight, 0x20, 0, 0},   {4, kLeft, 0x80, 0, 2},          {0, kRight, 0x20, 0, 2},
  };
  for (const Case& c : cases) {
    MenuCursorTable[0] = c.row;
    Frame(c.repeat, c.held);
    EXPECT_EQ(MenuCursorTable[2], c.option) << c.row << " " << c.held;
    EXPECT_EQ(work->cursor, c.cursor) << c.row << " " << c.held;
  }
  // Only the four moves on row 4 step the selector.
  EXPECT_THAT(steps, ElementsAre(FieldsAre(1), FieldsAre(1), FieldsAre(1), FieldsAre(-1)));
}

TEST_F(ProfileEditorFirstPage, AnOptionRowsListOpensWhileTheCursorIsOnIt) {
  work->offered_items = 3;
  MenuInputPhase = 2;
  work->build_step = 40;
  // Row 2's list takes its right edge from entry 1, one below the row number.
  ScreenMOptionListRights[1] = 310.0f;
  MenuCursorTable[0] = 1;
  Frame(0);
  EXPECT_THAT(made, ElementsAre("list 1"));
  Frame(kDown);
  // List slots are 418 plus the row: 419 closes for row 1, and 420 is requested for row 2.
  EXPECT_THAT(made, ElementsAre("list 1", "close help 231", "help 2", "close list 419", "list 2"));
  const Ptr<ScreenMList> list = work->lists + 2;
  EXPECT_EQ(list->top, F32(120.0f));
  EXPECT_EQ(list->right, F32(310.0f));
  EXPECT_EQ(list->slot_request, 420);
  EXPECT_EQ(list->group, 2);
  EXPECT_EQ(list->count, 2);
}

TEST_F(ProfileEditorFirstPage, CrossAndCircleHandOverOnceWithThePagesState) {
  work->offered_items = 3;
  work->build_step = 40;
  const auto& sounds = Stub(PlaySoundEffect);
  struct Case {
    i32 row, short_text_option;
    u64 buttons;
    i32 outcome;
  };
  // CROSS is accepted on row 0, and on row 3 only while its option is 0. On row 1 it does nothing,
  // yet still keeps CIRCLE from being seen in the same frame.
  const Case cases[] = {{0, 0, kCross, 1},
                        {3, 0, kCross, 2},
                        {3, 1, kCross, 0},
                        {1, 0, kCross | kCircle, 0},
                        {2, 0, kCircle, -1}};
  for (const Case& c : cases) {
    MenuInputPhase = 2;
    MenuLeaveRequest = 0;
    // Left set, this flag would keep the next case from requesting to leave or closing the input.
    work->handed_over = 0;
    work->outcome = 0;
    MenuCursorTable[0] = c.row;
    MenuCursorTable[3] = c.short_text_option;
    work->cursor_delay = 0;
    Frame(c.buttons | kDown);
    EXPECT_EQ(work->outcome, c.outcome) << c.row;
    EXPECT_EQ(MenuCursorTable[0], c.row) << "the directions wait this frame";
    EXPECT_EQ(MenuLeaveRequest, c.outcome != 0 ? 5 : 0) << c.row;
    EXPECT_EQ(MenuInputPhase, c.outcome != 0 ? 0 : 2) << c.row;
    if (c.outcome != 0) {
      EXPECT_EQ(work->page1_saved[0], c.row);
      EXPECT_EQ(work->page1_saved[3], c.short_text_option);
    }
  }
  // Two accepted CROSS presses and one CIRCLE; the refused presses make no sound.
  EXPECT_THAT(sounds,
              ElementsAre(FieldsAre(1002, 127), FieldsAre(1002, 127), FieldsAre(1003, 127)));
  // A second request while handed over is kept, and nothing is done again.
  MenuInputPhase = 2;
  MenuLeaveRequest = 0;
  MenuCursorTable[0] = 0;
  Frame(kCross);
  EXPECT_EQ(work->outcome, 1);
  EXPECT_EQ(MenuLeaveRequest, 0);
}

TEST_F(ProfileEditorFirstPage, AnUnknownBuildCaseStopsTheRunByName) {
  // This address lies between two known cases, inside the page's own range, so it can't be treated
  // as a jump elsewhere and has to stop the run.
  ScreenMBuildCaseTable[0] = 0x246300;
  work->build_step = 5;
  EXPECT_THAT(StopTextOf([] { ScreenMPage1(); }), testing::HasSubstr("no known case"));
}

TEST_F(ProfileEditorFirstPage, ABuildWordOutsideThePageGoesOnThereAndEndsTheFrame) {
  constexpr u32 kElsewhere = 0x100400;
  ScreenMBuildCaseTable[2] = kElsewhere;
  const auto& elsewhere = Stub(Fn<void()>(kElsewhere));
  MenuInputPhase = 2;
  work->cursor_delay = 3;
  work->build_step = 11;
  ScreenMPage1();
  EXPECT_EQ(elsewhere.size(), 1u);
  // Neither group 2's label nor the cursor delay of the page's tail.
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(work->cursor_delay, 3);
  // Step 12 reads no table entry, so the frame reaches its tail again and the delay goes from 3 to
  // 2.
  work->build_step = 12;
  ScreenMPage1();
  EXPECT_EQ(work->cursor_delay, 2);
}

}  // namespace
}  // namespace lifted
