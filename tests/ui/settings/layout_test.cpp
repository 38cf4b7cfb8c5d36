/*
 * Pins the geometry of the settings screen in both its forms, the launcher page (last argument
 * false) and the narrower game panel (true), and then the hit tests that turn a pointer position
 * into a tab, a row or a part of a value. The expected numbers are pixels at the reference height
 * of 720, where the scale is 1. Hit tests use the same layout object that places the rectangles,
 * so a change of geometry moves both.
 */
#include "ui/settings/overlay/layout.h"

#include <gtest/gtest.h>

namespace gv2::ui {
namespace {

void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 0.01f);
  EXPECT_NEAR(r.y, y, 0.01f);
  EXPECT_NEAR(r.w, w, 0.01f);
  EXPECT_NEAR(r.h, h, 0.01f);
}

TEST(SettingsLayout, TheLauncherPageIsLaidOutOnTheReferenceFrame) {
  const std::vector<SettingsTabRows> tabs = BuildSettingsTabRows(true);
  const SettingsOverlayLayout l = LayoutSettingsOverlay(1280, 720, tabs, PromptFamily::Xbox, false);
  EXPECT_EQ(l.scale, 1);
  // The height is nine rows of 44, which is 396 and agrees with visible_rows below.
  ExpectRect(l.rows, 56, 148, 844, 396);
  EXPECT_EQ(l.value_x, 594);
  EXPECT_EQ(l.slider_x0, 638);
  EXPECT_EQ(l.slider_x1, 766);
  EXPECT_EQ(l.visible_rows, 9);
  // Ends at 738 + 162 = 900, the right edge of the rows (56 + 844).
  ExpectRect(l.reset_tab_button, 738, 556, 162, 38);
  ASSERT_EQ(l.tabs.size(), tabs.size());
  EXPECT_EQ(l.tabs[0].x, 98);
  for (size_t i = 1; i < l.tabs.size(); ++i) {
    EXPECT_FLOAT_EQ(l.tabs[i].x, l.tabs[i - 1].Right() + 6);
    EXPECT_GE(l.tabs[i].w, 78);
  }
  EXPECT_FLOAT_EQ(l.next_tab_prompt.x, l.tabs.back().Right() + 6);
  EXPECT_LE(l.default_hint.Right(), l.back_hint.x);  // DEFAULT, SELECT, BACK from left to right.

  // The shorter side limits the scale.
  EXPECT_EQ(LayoutSettingsOverlay(2560, 720, tabs, PromptFamily::Xbox, false).scale, 1);
  EXPECT_EQ(LayoutSettingsOverlay(1280, 1440, tabs, PromptFamily::Xbox, false).scale, 1);
  EXPECT_EQ(LayoutSettingsOverlay(3840, 2160, tabs, PromptFamily::Xbox, false).scale, 3);
}

TEST(SettingsLayout, TheGamePanelSharesItsWidthAmongTheTabs) {
  const std::vector<SettingsTabRows> tabs = BuildSettingsTabRows(false);
  const SettingsOverlayLayout l = LayoutSettingsOverlay(540, 720, tabs, PromptFamily::Xbox, true);
  EXPECT_EQ(l.scale, 1);
  // Leaves a margin of 14 on both sides: 14 + 512 + 14 = 540.
  ExpectRect(l.panel, 14, 58, 512, 472);
  ExpectRect(l.rows, 26, 110, 482, 369);
  // This is 0.45 of the row width of 482.
  EXPECT_NEAR(l.value_width, 216.9f, 0.01f);
  EXPECT_NEAR(l.value_x, 287.1f, 0.01f);
  EXPECT_NEAR(l.slider_x0, 317.1f, 0.01f);
  EXPECT_NEAR(l.slider_x1, 408, 0.01f);
  ExpectRect(l.reset_tab_button, 372, 488, 136, 32);
  ExpectRect(l.status, 0, 0, 0, 0);
  // The tabs fill the room between the two prompts exactly.
  EXPECT_NEAR(l.tabs.front().x, l.prev_tab_prompt.Right() + 4, 0.01f);
  EXPECT_NEAR(l.tabs.back().Right(), l.next_tab_prompt.x - 4, 0.05f);

  const SettingsOverlayLayout narrow =
      LayoutSettingsOverlay(200, 720, tabs, PromptFamily::Xbox, true);
  // The scale is 200 / 540, so the margin of 14 shrinks to 5.185.
  EXPECT_NEAR(narrow.scale, 0.37037f, 1e-5f);
  EXPECT_NEAR(narrow.panel.x, 5.185f, 0.01f);
  // Wider than the 189.6 that 512 times the scale would give.
  EXPECT_EQ(narrow.panel.w, 200);
  EXPECT_TRUE(LayoutSettingsOverlay(540, 720, {}, PromptFamily::Xbox, true).tabs.empty());
}

TEST(SettingsLayout, HitsTakeTheLeftAndTopEdgesOnly) {
  const std::vector<SettingsTabRows> tabs = BuildSettingsTabRows(true);
  const SettingsOverlayLayout l = LayoutSettingsOverlay(1280, 720, tabs, PromptFamily::Xbox, false);
  const UiRect& first = l.tabs[0];
  EXPECT_EQ(l.TabAt(first.x, first.y), 0);
  EXPECT_EQ(l.TabAt(first.Right(), first.y), std::nullopt);  // In the gap of 6 between them.
  EXPECT_EQ(l.TabAt(first.Right() + 6, first.y), 1);
  EXPECT_EQ(l.TabAt(first.x, first.Bottom()), std::nullopt);

  EXPECT_EQ(l.RowAt(60, 148, 3, 30), 3);
  // One pixel into the ninth row on screen, index 8; the scroll of 3 makes it row 11.
  EXPECT_EQ(l.RowAt(60, 148 + 44 * 8 + 1, 3, 30), 11);
  EXPECT_EQ(l.RowAt(60, 148 + 44 * 2 + 1, 0, 2), std::nullopt);  // Below the last row.
  EXPECT_EQ(l.RowAt(56 + 844, 150, 0, 30), std::nullopt);
  EXPECT_EQ(l.RowAt(60, 148, 0, 30), 0);
  EXPECT_EQ(l.RowAt(-1, 150, 0, 30), std::nullopt);

  // The slider takes clicks up to 6 beyond its ends, here from 632 to 772 inclusive.
  EXPECT_TRUE(l.InSliderZone(766 + 6));
  EXPECT_FALSE(l.InSliderZone(766 + 6.01f));
  EXPECT_TRUE(l.InSliderZone(638 - 6));
  EXPECT_TRUE(l.InPreviousValueZone(594));
  // 632 already belongs to the slider zone, so the two zones do not both claim it.
  EXPECT_FALSE(l.InPreviousValueZone(594 + 32 + 6));
}

}  // namespace
}  // namespace gv2::ui
