/*
 * Runs the window updates one frame at a time, without drawing, and checks the record after them.
 * An update moves the colours toward or away from the highlight as the cursor dictates, and closes
 * a window that has been asked to close, marking it finished once its alpha reaches zero. The
 * finishing routine then frees the record, so it has to run after the update.
 */
#include "support/game/menu_windows.h"

namespace lifted {
namespace {

class WindowUpdateTest : public WindowTest {
 protected:
  // Three updates bring the window to its targets and its alpha to 128, so what changes later
  // comes from the test's own settings.
  Ptr<MenuWindowRecord> Open(i32 slot) {
    const Ptr<MenuWindowRecord> window = Window(CreateMenuWindow(Params(slot)));
    for (i32 i = 0; i < 3; ++i) UpdateMenuWindow(slot);
    return window;
  }
  static std::vector<F32> Colour(Ptr<MenuSpriteRecord> piece) {
    return {piece->red, piece->green, piece->blue};
  }
  static std::vector<F32> Rgb(double r, double g, double b) {
    return {GuestFloat(r), GuestFloat(g), GuestFloat(b)};
  }
};

TEST_F(WindowUpdateTest, TheCursorRampsTheColourToTheLitOneAndBackInQuarters) {
  const Ptr<MenuWindowRecord> window = Open(10);
  MenuInputPhase = kMenuInputOpen;
  MenuCursorTable[1] = 3;  // the window's item
  // Each update goes a quarter of the way from the base colour to the lit one. Red gains 50, 40 +
  // 4 * 50 = 240; blue loses 60, 255 - 4 * 60 = 15; green has a step of 0. Off the item, the same
  // steps lead back to the base.
  const double reds[] = {90, 140, 190, 240};
  const double greens[] = {110, 110, 110, 110};
  const double blues[] = {195, 135, 75, 15};
  for (i32 i = 0; i < 4; ++i) {
    UpdateMenuWindow(10);
    for (const Ptr<MenuSpriteRecord> piece : Pieces(window)) {
      EXPECT_EQ(Colour(piece), Rgb(reds[i], greens[i], blues[i])) << i;
    }
  }
  MenuCursorTable[1] = 4;
  const double back[][3] = {{190, 110, 75}, {140, 110, 135}, {90, 110, 195}, {40, 110, 255}};
  for (const auto& colour : back) {
    UpdateMenuWindow(10);
    for (const Ptr<MenuSpriteRecord> piece : Pieces(window)) {
      EXPECT_EQ(Colour(piece), Rgb(colour[0], colour[1], colour[2]));
    }
  }
}

TEST_F(WindowUpdateTest, OnlyAGroupInModeTwoOrAFollowingWindowIsLit) {
  const Ptr<MenuWindowRecord> window = Open(10);
  MenuCursorTable[1] = 3;
  struct Case {
    i32 mode, group;
    u8 follows;
    double red;
  };
  // The cursor is on the window's item throughout, so the mode, the group and the follow flag
  // decide. A following window needs neither mode 2 nor a group.
  const Case cases[] = {
      {0, 0, 0, 40},
      {2, kNoHighlight, 0, 40},
      {2, 0, 0, 90},
      {0, kNoHighlight, 1, 90},
  };
  for (const Case& c : cases) {
    MenuInputPhase = c.mode;
    window->highlight_group = c.group;
    window->follows_cursor = c.follows;
    // Puts red back to 40, so that one lit step shows as 90. Without this the last case would go
    // on from 90 to 140.
    SetWindowsColors(10, 10, 40, 110, 255);
    UpdateMenuWindow(10);
    EXPECT_EQ(window->middle->red, GuestFloat(c.red)) << c.mode << " " << c.group;
  }
  // An item byte of 0xFF is -1, and matches a selection of -1, not 255.
  window->item = -1;
  MenuCursorTable[1] = 255;
  SetWindowsColors(10, 10, 40, 110, 255);
  UpdateMenuWindow(10);
  EXPECT_EQ(window->middle->red, GuestFloat(40));
  MenuCursorTable[1] = -1;
  UpdateMenuWindow(10);
  EXPECT_EQ(window->middle->red, GuestFloat(90));
}

TEST_F(WindowUpdateTest, AnInvisibleWindowAskedToCloseStaysAsItIs) {
  const Ptr<MenuWindowRecord> window = Open(10);
  SetWindowVisible(10, 0);
  RequestWindowsClose(10, 10, 2);
  const std::vector<F32> before = Rectangle(window->middle);
  const u32 age = window->age;
  // The request is held but no closing frame is counted while the window is invisible. Only the
  // age goes on, and the finishing routine returns 0 because nothing has finished.
  for (i32 i = 0; i < 3; ++i) {
    UpdateMenuWindow(10);
    EXPECT_EQ(FinishMenuWindow(10), 0);
  }
  EXPECT_EQ(Rectangle(window->middle), before);
  EXPECT_EQ(window->closing_frames, 0);
  EXPECT_EQ(window->middle->alpha, GuestFloat(128));
  EXPECT_EQ(window->age, age + 3);
  EXPECT_EQ(window->in_use, 1);
}

TEST_F(WindowUpdateTest, TheLeaveRequestClosesStandardAndBorderedWindowsButNotAlternativeOnes) {
  // All three are made and opened as standard windows, so the differences below come from the
  // update routine each is given.
  const Ptr<MenuWindowRecord> standard = Open(10);
  const Ptr<MenuWindowRecord> bordered = Open(11);
  const Ptr<MenuWindowRecord> alternative = Open(12);
  MenuLeaveRequest = 1;
  UpdateMenuWindow(10);
  UpdateBorderedWindow(11);
  UpdateAltWindow(12);
  // The first closing frame: the line lies midway between the targets, whatever the edges.
  EXPECT_EQ(standard->closing_line, GuestFloat(70));
  EXPECT_EQ(standard->spread, GuestFloat(4 * 0.5));
  EXPECT_EQ(standard->collapse_speed, GuestFloat(2));
  EXPECT_EQ(bordered->spread, GuestFloat(4 * 1.0));  // each style's own steps
  // 128 - 100 after one frame.
  EXPECT_EQ(bordered->middle->alpha, GuestFloat(28));
  EXPECT_EQ(alternative->closing_frames, 0);
  EXPECT_EQ(alternative->middle->alpha, GuestFloat(128));

  // The window's own close request works where the leave request did not; its alpha then falls by
  // 32, from 128 to 96.
  alternative->close_requested = 1;
  UpdateAltWindow(12);
  EXPECT_EQ(alternative->spread, GuestFloat(4 * 0.25));
  EXPECT_EQ(alternative->middle->alpha, GuestFloat(96));
}

TEST_F(WindowUpdateTest, AWindowWhoseAlphaFallsExactlyToZeroFinishesThen) {
  const Ptr<MenuWindowRecord> window = Open(10);
  // 64 - 64 is exactly 0, so the window must finish on reaching zero and not only on falling below
  // it.
  window->middle->alpha = 64.0f;  // one fade step
  RequestWindowsClose(10, 10, -3);
  UpdateMenuWindow(10);
  EXPECT_EQ(window->finished, 1);
  for (const Ptr<MenuSpriteRecord> piece : Pieces(window)) EXPECT_EQ(piece->alpha, GuestFloat(0));
  // The finishing routine returns the close mode given with the request, sign included, and frees
  // the record in the same call.
  EXPECT_EQ(FinishMenuWindow(10), -3);
  EXPECT_EQ(window->in_use, 0);
}

TEST_F(WindowUpdateTest, TheAgeStopsAt100000AndAWordNegativeAsSignedStays) {
  const Ptr<MenuWindowRecord> window = Open(10);
  // 99999 counts up once and 100000 holds. A signed compare with the limit would let 0x80000000
  // count on; taken as unsigned it is already past it.
  const std::pair<u32, u32> cases[] = {{99999, 100000}, {100000, 100000}, {0x80000000, 0x80000000}};
  for (const auto& [age, after] : cases) {
    window->age = age;
    UpdateMenuWindow(10);
    EXPECT_EQ(window->age, after);
  }
}

TEST_F(WindowUpdateTest, ThePoolIsLaidOutBackToBackAndOnlyTheInUseBytesAreCleared) {
  const Ptr<MenuWindowRecord> area = New<MenuWindowRecord>(kMenuWindows);
  area[5]->id = 77;
  area[5]->in_use = 1;
  // The result is the size taken: 192 records of 432 bytes make 82944, and the last starts at 191
  // * 432 = 82512.
  EXPECT_EQ(InitMenuWindowPool(area), 82944);
  EXPECT_EQ(MenuWindowPool[191].Load(), area.As<MenuWindowRecord>(82512));
  EXPECT_EQ(area[5]->in_use, 0);
  // The old id survives, and lookups pass over it while in_use is 0.
  EXPECT_EQ(area[5]->id, 77);
}

}  // namespace
}  // namespace lifted
