// Screen T1's option page: the rows' set-up, the cursor and the toggles, the squares that show the
// options, the descriptions' fading, the closing back to the first page and what is drawn.
#include <vector>

#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "t1_page_test.h"

namespace lifted {
namespace {

constexpr u64 kUp = 0x10, kDown = 0x40, kCross = 0x20000000, kCircle = 0x40000000;

// Page 2 in the shared T1 record. The update answers 2 for as long as the page stays and 1 once it
// hands back to the first page.
class PageB : public T1Page {
 protected:
  PageB() {
    StubAllBut(MenuT1PageBInit, MenuT1PageBWindows, MenuT1PageBUpdate, MenuT1PageBDraw,
               MenuT1PageBOrnaments);
    t1->current_page = 2;
    t1->option_cursor = 1;
  }

  // Opens the eleven rows and the description bar but not the squares. The rows matter for
  // unlocking input, the bar for letting the descriptions fade.
  void OpenAll() {
    for (i32 i = 0; i < 11; ++i) {
      t1->option_rows[i]->state = 1;
      t1->option_rows[i]->settled = 1;
    }
    t1->description_bar->state = 1;
    t1->description_bar->settled = 1;
  }

  // The event word is replaced on each call, while the update count stays where the test put it.
  i32 UpdateWith(u64 events) {
    MenuInputBlock[0]->all = events;
    return MenuT1PageBUpdate();
  }
};

TEST_F(PageB, TheRowsSquaresAndBarAreSetUpAndTheDescriptionsHidden) {
  const auto& windows = Stub(SubmenuInitWindow);
  // A nonzero value is planted so that the reset to 0 can be seen.
  for (i32 i = 0; i < 11; ++i) t1->description_opacity[i] = 50.0f;
  EXPECT_EQ(MenuT1PageBInit(), 1);
  // Eleven rows, twelve squares and one bar make the 24. Call n checked here goes to offset 0x220
  // + 0xA0 * n: call 10 to the last row, call 22 to the twelfth square at 0xFE0 and call 23 to the
  // bar at 0x1080.
  ASSERT_EQ(windows.size(), 24u);
  // Rows are 30 apart from 56, so the eleventh stands at 56 + 10 * 30 = 356. The twelfth square is
  // placed one step lower still, at 386, beside no row.
  EXPECT_THAT(windows[10],
              FieldsAre(t1.As<SubmenuWindow>(0x220 + 0xA0 * 10), 5, 125, 150, 255, 134, 45, 33u,
                        F32(16.0f), F32(356.0f), F32(180.0f), F32(24.0f), F32(4.0f)));
  EXPECT_THAT(windows[22], FieldsAre(t1.As<SubmenuWindow>(0xFE0), 2, 99, 119, 255, 134, 45, 36u,
                                     F32(200.0f), F32(386.0f), F32(24.0f), F32(24.0f), F32(4.0f)));
  EXPECT_THAT(windows[23], FieldsAre(t1.As<SubmenuWindow>(0x1080), 5, 125, 150, 255, 134, 45, 39u,
                                     F32(16.0f), F32(396.0f), F32(608.0f), F32(32.0f), F32(4.0f)));
  for (i32 i = 0; i < 11; ++i) EXPECT_EQ(t1->description_opacity[i], F32(0.0f));
  EXPECT_EQ(t1->option_not_ready, 1);
  EXPECT_EQ(ModalSubmenuPtrA.Load()->windows[0]->slot_request, 10);
}

// Of the slots at page frames 5, 8, 11 ... only the first makes a widget on this page.
TEST_F(PageB, ItsWindowIsCreatedOnPageFrameFiveAloneAndNotOnceThePageCloses) {
  const auto& created = Stub(CreateMenuWindow);
  for (i32 frame = 0; frame < 120; ++frame) {
    t1->page_frame = frame;
    MenuT1PageBWindows();
  }
  // A closing page must not create its widget again, even if its frame count passes 5.
  t1->close_count = 1;
  t1->page_frame = 5;
  MenuT1PageBWindows();
  EXPECT_THAT(created, ElementsAre(FieldsAre(ModalSubmenuPtrA.Load().As<MenuWindowParams>())));
}

TEST_F(PageB, TheCursorWrapsAndCrossTurnsOnlyTheRowsOptionOver) {
  struct Case {
    i16 cursor;
    u64 events;
    std::vector<i32> sounds;
    i16 after;
    u32 options_after;
  };
  // The bits above the eleven options start set, so a toggle that touched more than its own bit
  // would show. Cross works on the row reached after the move: from row 1, up wraps to 11, and bit
  // 10 turns 0xFFFFF800 into 0xFFFFFC00. Row 3 alone turns bit 2.
  for (const Case& c : std::vector<Case>{{1, kUp, {1001}, 11, 0xFFFFF800},
                                         {11, kDown, {1001}, 1, 0xFFFFF800},
                                         {5, kUp | kDown, {1001, 1001}, 5, 0xFFFFF800},
                                         {1, kUp | kCross, {1001, 1002}, 11, 0xFFFFFC00},
                                         {3, kCross, {1002}, 3, 0xFFFFF804}}) {
    sounds = &Stub(PlaySoundEffect);
    MenuT1OptionRecordPtr->options = 0xFFFFF800;
    t1->option_cursor = c.cursor;
    t1->option_cursor_index = i16(c.cursor - 1);
    // The record is shared by the cases, which works because cross toggles an option without
    // starting to close the page.
    OpenAll();
    EXPECT_EQ(UpdateWith(c.events), 2);
    EXPECT_EQ(Heard(), c.sounds);
    EXPECT_EQ(t1->option_cursor, c.after);
    EXPECT_EQ(t1->option_cursor_index, c.after - 1);
    EXPECT_EQ(MenuT1OptionRecordPtr->options, c.options_after);
  }
}

TEST_F(PageB, SquaresOfOptionsThatAreOnShareTheTwelfthsGlowAndTheCursorsDescriptionFadesIn) {
  // Stands in for the window stepping and advances the twelfth square alone, so a changing phase
  // seen in another square must have been copied from it.
  Stub(SubmenuUpdateWindow, [&](Ptr<SubmenuWindow> window) {
    if (window == t1.As<SubmenuWindow>(0xFE0)) window->glow_phase = u8(window->glow_phase + 1);
  });
  const auto& fades = Stub(ApproachFloat);
  // Options 0 and 2 are on and option 1 is off. Square 1 gets a leftover phase of 3 below, to show
  // that an option that is off has its glow cleared.
  MenuT1OptionRecordPtr->options = 0b101;
  t1->option_cursor_index = 2;
  t1->option_cursor = 3;
  t1->option_squares[1]->glow_phase = 3;
  t1->description_bar->state = 1;  // Not yet arrived: no fading.
  UpdateWith(0);
  EXPECT_TRUE(fades.empty());
  EXPECT_EQ(t1->option_not_ready, 1);
  // The twelfth goes 0 -> 1 here and is stepped after the copies: they take 1, then 2.
  EXPECT_EQ(t1->option_squares[0]->glow_phase, 1);
  EXPECT_EQ(t1->option_squares[2]->glow_phase, 1);
  EXPECT_EQ(t1->option_squares[1]->glow_phase, 0);
  // The square's colour also tells the two apart: 255 when the option is on and 99 when it is off.
  EXPECT_EQ(t1->option_squares[0]->red_b, 255);
  EXPECT_EQ(t1->option_squares[1]->green_b, 99);
  OpenAll();
  UpdateWith(0);
  EXPECT_EQ(t1->option_squares[2]->glow_phase, 2);
  ASSERT_EQ(fades.size(), 11u);
  // All eleven opacities are moved on each such update, the cursor's towards 128 and the rest
  // towards 0, so the previous description fades out while the new one fades in.
  for (i32 i = 0; i < 11; ++i) {
    EXPECT_THAT(fades[i], FieldsAre(t1->description_opacity + i, i == 2 ? F32(128.0f) : F32(0.0f),
                                    F32(16.0f)));
  }
  EXPECT_EQ(t1->option_not_ready, 0);
  EXPECT_EQ(t1->option_open, 1);
}

TEST_F(PageB, ACircleClosesThePageAndItReturnsToTheFirstPageOnce) {
  const auto& animated = Stub(SubmenuUpdateWindow);
  const auto& closing = Stub(RequestWindowsClose);
  t1->option_not_ready = 1;
  t1->update_count = 15;
  // Both events are refused for different reasons: cross because the rows are not ready, circle
  // because the count is still below 16.
  UpdateWith(kCircle | kCross);
  EXPECT_TRUE(Heard().empty());
  t1->update_count = 16;
  EXPECT_EQ(UpdateWith(kCircle), 2);
  EXPECT_THAT(Heard(), ElementsAre(1003));
  EXPECT_THAT(closing, ElementsAre(FieldsAre(10, 11, 1)));
  // Earlier updates stepped windows too, so the closing is measured as a difference from here. 23
  // of the 24 windows are stepped, and the twelfth square, not being shown, is not set closing.
  const size_t stepped = animated.size();
  UpdateWith(0);  // The call that began the closing stepped nothing.
  EXPECT_EQ(animated.size() - stepped, 23u);
  EXPECT_EQ(t1->option_squares[11]->state, 0);
  // The bar is left unsettled, so the return that follows shows that the page waits for the rows
  // and their squares but not for the bar.
  for (i32 i = 0; i < 11; ++i) {
    t1->option_rows[i]->settled = 1;
    t1->option_squares[i]->settled = 1;
  }
  std::vector<i32> answers;
  // The closing began at count 1 and the call above made it 2, so the fourteenth call here reaches
  // 16 and is the first to answer 1. Circle is held throughout, yet 1003 must not sound a second
  // time.
  for (i32 n = 0; n < 16; ++n) answers.push_back(UpdateWith(kCircle));
  // The count reaches 16 on the fifteenth closing call.
  EXPECT_EQ(answers, (std::vector<i32>{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1}));
  EXPECT_EQ(ModalSubmenuPtrA.Load()->windows[1]->slot_request, 11);
  EXPECT_THAT(Heard(), ElementsAre(1003));
}

TEST_F(PageB, DescriptionsAreNeverBrighterThanTheirBarAndTheTwelfthSquareIsNotDrawn) {
  std::vector<u32> alphas;
  Stub(SubmenuDrawText, [&](Ptr<u8>, i32, i32, Ptr<void> colour, F32 x, F32 y, F32) {
    // The colour comes by pointer, so its alpha is read during the call and not kept as an address
    // for later.
    alphas.push_back(colour.As<u32>()[3]);
    EXPECT_EQ(x, F32(26.0f));
    EXPECT_EQ(y, F32(400.0f));
  });
  const auto& windows = Stub(SubmenuDrawWindow);
  const auto& corners = Stub(SubmenuDrawWindowCorners);
  t1->description_bar->target_x = 10.0f;
  t1->description_bar->target_y = 396.0f;
  t1->description_bar->alpha = 100;
  // The alpha is the opacity cut to a whole number, then limited by the bar's: 99.9 gives 99,
  // while 127.9 gives 127 and is held to 100.
  t1->description_opacity[0] = 99.9f;
  t1->description_opacity[1] = 127.9f;
  MenuT1PageBDraw();
  t1->description_bar->alpha = -5;
  MenuT1PageBDraw();
  MenuT1PageBOrnaments();
  ASSERT_EQ(alphas.size(), 22u);
  EXPECT_EQ(alphas[0], 99u);
  EXPECT_EQ(alphas[1], 100u);
  EXPECT_EQ(alphas[2], 0u);
  // Entry 11 is the first description of the second draw. The comparison is signed, so a bar alpha
  // of -5 passes through as -5 and is not taken for a huge number.
  EXPECT_EQ(i32(alphas[11]), -5);
  std::vector<u32> drawn;
  for (const auto& [window] : windows) drawn.push_back(window.address - t1.address);
  // Each of the two draws sends 23 windows, with the bar last at position 22. The corners go to
  // the rows and the shown squares, 11 + 11, and not to the bar.
  EXPECT_EQ(drawn.size(), 46u);
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 0xFE0u), 0);
  EXPECT_EQ(drawn[22], 0x1080u);
  EXPECT_EQ(corners.size(), 22u);
  for (const auto& [window] : corners) EXPECT_NE(window.address - t1.address, 0x1080u);
}

}  // namespace
}  // namespace lifted
