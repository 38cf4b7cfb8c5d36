#include "ui/settings/overlay/draw.h"

#include <gtest/gtest.h>

#include "base/settings.h"
#include "support/files/scratch.h"
#include "support/log/log_capture.h"
#include "ui/settings/overlay/layout.h"

namespace gv2::ui {
namespace {

struct Picture {
  i32 width, height;
  std::vector<Pixel> pixels;
  UiCanvas canvas;

  Picture(i32 w, i32 h)
      : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0xFF000000), canvas{w, h, pixels} {}
  Pixel At(i32 x, i32 y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

SettingsOverlayState Drawn(i32 tab, i32 row, i32 scroll, bool launcher = true) {
  Picture picture(1280, 720);
  SettingsOverlayState state;
  state.tab = tab;
  state.row = row;
  state.scroll = scroll;
  DrawSettingsOverlay(picture.canvas, state, launcher);
  return state;
}

TEST(SettingsOverlayDrawing, BringsTheSelectionIntoRangeAndIntoView) {
  struct Case {
    i32 tab, row, scroll;
    i32 tab_after, row_after, scroll_after;
  };
  const Case cases[] = {
      {7, 0, 0, 5, 0, 0},     // Past the last tab.
      {-1, 0, 0, 0, 0, 0},    //
      {0, 16, 0, 0, 13, 4},   // Past RESET TAB of the 13 display rows.
      {0, -2, 0, 0, 0, 0},    //
      {4, 29, 0, 4, 29, 21},  // The last of 30 key rows scrolls the list to its end.
      {4, 30, 0, 4, 30, 21},  // So does RESET TAB, which keeps that row in view.
      {2, 0, 4, 2, 0, 0},     // Two rows never scroll.
      {4, 10, 12, 4, 10, 10},
  };
  for (const Case& c : cases) {
    const SettingsOverlayState state = Drawn(c.tab, c.row, c.scroll);
    EXPECT_EQ(state.tab, c.tab_after) << c.tab << " " << c.row;
    EXPECT_EQ(state.row, c.row_after) << c.tab << " " << c.row;
    EXPECT_EQ(state.scroll, c.scroll_after) << c.tab << " " << c.row;
  }
}

TEST(SettingsOverlayDrawing, ColoursLandInTheCanvasOrder) {
  // The accent bar of the selected row is 0xFFFFE05F as drawn: red 0x5F, green 0xE0, blue 0xFF.
  // The canvas stores 0xAARRGGBB.
  Picture picture(1280, 720);
  SettingsOverlayState state;
  SettingsOverlayLayout layout;
  DrawSettingsOverlay(picture.canvas, state, true, &layout);
  const i32 x = static_cast<i32>(layout.rows.x), y = static_cast<i32>(layout.rows.y) + 10;
  EXPECT_EQ(picture.At(x, y), 0xFF5FE0FFu);
  EXPECT_EQ(picture.At(x + 1, y), 0xFF5FE0FFu);
  // The selected tab's plate, beside its caption.
  const UiRect& tab = layout.tabs[0];
  EXPECT_EQ(picture.At(static_cast<i32>(tab.x + tab.w / 2), static_cast<i32>(tab.y + 3)),
            0xFF5FE0FFu);
}

TEST(SettingsOverlayDrawing, TheGamePanelDrawsAtAnySizeWithinItsCanvas) {
  for (const auto [w, h] : {std::pair{540, 720}, {200, 720}, {1080, 1440}, {64, 64}}) {
    Picture picture(w, h);
    SettingsOverlayState state;
    state.tab = 4;
    state.row = 3;
    state.capture_row = 3;
    state.notice = "Key rebound.";
    state.notice_until = 10;
    DrawSettingsOverlay(picture.canvas, state, false);
    EXPECT_EQ(state.tab, 4);
    for (const Pixel p : picture.pixels) ASSERT_EQ(p >> 24, 0xFFu);  // Still opaque.
  }
}

// The footer never says that a change was saved when the file did not take it.
TEST(SettingsOverlayDrawing, TheFooterSaysWhenAChangeWasNotSaved) {
  const test::ScratchDirectory directory;
  ps2host::Settings::Load(directory / "s.ini");
  ps2host::Settings::Set("resolution", "2x");
  EXPECT_TRUE(SettingsFileFooterText().starts_with("Saved to ")) << SettingsFileFooterText();
  ps2host::Settings::Load(directory / "missing/s.ini");
  const test::LogCapture log;
  ps2host::Settings::Set("resolution", "2x");
  EXPECT_TRUE(SettingsFileFooterText().starts_with("Not saved to ")) << SettingsFileFooterText();
  EXPECT_TRUE(SettingsFileFooterText().ends_with("missing/s.ini")) << SettingsFileFooterText();
}

}  // namespace
}  // namespace gv2::ui
