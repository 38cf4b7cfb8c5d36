/*
 * Works out the rectangles of the overlay for a canvas size and answers which tab, row or part of
 * a value lies under a point. LayoutSettingsOverlay picks the scale, lets the launcher or in-game
 * variant fill in the panels, tabs and rows, and then lays the button hints into the footer. Tab
 * widths come from measured titles, so the result depends on the font as well as on the size. The
 * hit tests read only the finished layout.
 */
#include "ui/settings/overlay/layout.h"

#include <algorithm>
#include <cmath>

#include "ui/text/text.h"

namespace gv2::ui {
namespace {

i32 FitRows(const UiRect& rows, float row_height) {
  // The small addition keeps a row that fits exactly: 369 / 41 is 9, but scaled floats may give
  // slightly less, which would round down to 8. At least one row is always reported.
  return std::max(1, static_cast<i32>(std::floor(rows.h / row_height + 0.001f)));
}

// Places are given for a 1280 by 720 canvas and multiplied by one scale. The tabs run left to
// right, each as wide as its title needs but at least 78 units, and the prompt for the next tab
// follows the last of them.
void LayoutLauncher(SettingsOverlayLayout& l, std::span<const SettingsTabRows> tabs) {
  const float s = l.scale;
  l.panel = UiRect{36, 88, 884, 520}.Scaled(s);
  l.info = UiRect{944, 88, 300, 520}.Scaled(s);
  l.status = UiRect{36, 622, 1208, 38}.Scaled(s);
  l.footer = UiRect{36, 672, 1208, 30}.Scaled(s);
  l.prev_tab_prompt = UiRect{56, 109, 36, 24}.Scaled(s);

  float x = 98 * s;
  const i32 size = std::max(9, Nearest(13.5f * s));
  for (const SettingsTabRows& tab : tabs) {
    const float text = MeasureText(UiFont::OrbitronBold, size, 1.2f * s, tab.tab->title);
    const float w = std::max(text + 32 * s, 78 * s);
    l.tabs.push_back({x, 104 * s, w, 34 * s});
    x += w + 6 * s;
  }
  l.next_tab_prompt = {x, 109 * s, 36 * s, 24 * s};

  l.rows = UiRect{56, 148, 844, 396}.Scaled(s);
  l.row_height = 44 * s;
  l.visible_rows = FitRows(l.rows, l.row_height);
  l.value_width = 300 * s;
  l.value_x = l.rows.Right() - l.value_width - 6 * s;
  l.arrow_width = 32 * s;
  l.slider_x0 = l.value_x + l.arrow_width + 12 * s;
  l.slider_x1 = l.slider_x0 + 128 * s;
  l.reset_tab_button = {l.rows.Right() - 162 * s, 556 * s, 162 * s, 38 * s};
}

// Heights and vertical places follow hs, so the panel fills the canvas from top to bottom; widths
// and text follow the scale, which is smaller when the canvas is narrow for its height.
void LayoutInGame(SettingsOverlayLayout& l, std::span<const SettingsTabRows> tabs, float hs) {
  const float s = l.scale;
  const float pw = std::max(static_cast<float>(l.width) - 28 * s, 200.0f);
  l.panel = {14 * s, 58 * hs, pw, 472 * hs};
  l.info = {14 * s, 540 * hs, pw, 130 * hs};
  l.status = {};
  l.footer = {14 * s, 678 * hs, pw, 30 * hs};

  const float ty = 70 * hs, th = 30 * hs;
  const float ah = std::min(22 * s, th - 4 * hs), ay = ty + (th - ah) / 2;
  l.prev_tab_prompt = {l.panel.x + 12 * s, ay, 26 * s, ah};
  l.next_tab_prompt = {l.panel.x + pw - 12 * s - 26 * s, ay, 26 * s, ah};

  std::vector<float> natural;
  float total = 0;
  const i32 size = std::max(8, Nearest(10.5f * s));
  for (const SettingsTabRows& tab : tabs) {
    natural.push_back(MeasureText(UiFont::OrbitronBold, size, 0.6f * s, tab.tab->title) + 16 * s);
    total += natural.back();
  }
  const float x0 = l.prev_tab_prompt.Right() + 4 * s;
  const float room = std::max(l.next_tab_prompt.x - 4 * s - x0, 40.0f);
  const float gaps = natural.size() >= 2 ? 4 * s * static_cast<float>(natural.size() - 1) : 0;
  // Shrinks or stretches all tabs by one factor to fill the room between the two prompts. At 540
  // by 720 the room is 428; five tabs leave 412 after their gaps, so natural widths of 515 in
  // total are multiplied by 0.8.
  const float k = total > 0 ? std::max(room - gaps, 1.0f) / total : 1;
  float x = x0;
  for (const float w : natural) {
    l.tabs.push_back({x, ty, k * w, th});
    x += k * w + 4 * s;
  }

  l.rows = {l.panel.x + 12 * s, ty + th + 10 * hs, pw - 30 * s, 369 * hs};
  l.row_height = 41 * hs;
  l.visible_rows = FitRows(l.rows, l.row_height);
  const float v = 0.45f * l.rows.w;
  // Takes 45% of the row, held between 150 and 232 units: at 540 by 720 the rows are 482 wide and
  // the value gets about 217.
  l.value_width = v > 232 * s ? 232 * s : std::max(150 * s, v);
  l.value_x = l.rows.Right() - l.value_width - 4 * s;
  l.arrow_width = 24 * s;
  l.slider_x0 = l.value_x + l.arrow_width + 6 * s;
  l.slider_x1 = l.slider_x0 + std::max(l.value_width - 48 * s - 78 * s, 44 * s);
  l.reset_tab_button = {l.rows.Right() - 136 * s, l.panel.Bottom() - 32 * hs - 10 * hs, 136 * s,
                        32 * hs};
}

bool Inside(const SettingsOverlayLayout& l, float x, float y) {
  return x >= 0 && y >= 0 && x < static_cast<float>(l.width) && y < static_cast<float>(l.height);
}

}  // namespace

SettingsOverlayLayout LayoutSettingsOverlay(i32 width, i32 height,
                                            std::span<const SettingsTabRows> tabs,
                                            PromptFamily family, bool in_game) {
  SettingsOverlayLayout l;
  l.width = width;
  l.height = height;
  l.in_game = in_game;
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  if (in_game) {
    const float hs = h / 720;
    l.scale = std::min(hs, w / 540);
    LayoutInGame(l, tabs, hs);
  } else {
    // The tighter side decides, so that nothing is cut off: 1600 by 1200 gives the smaller of 1.67
    // and 1.25.
    l.scale = std::min(h / 720, w / 1280);
    LayoutLauncher(l, tabs);
  }
  const std::vector<UiRect> hints =
      LayoutButtonHints(l.footer, family, kSettingsHints, l.HintScale());
  // The indices follow the order of kSettingsHints, and at() throws if there are fewer; reordering
  // that array means changing these too.
  l.default_hint = hints.at(0);
  l.back_hint = hints.at(2);
  return l;
}

std::optional<i32> SettingsOverlayLayout::TabAt(float x, float y) const {
  if (!Inside(*this, x, y)) return std::nullopt;
  for (size_t i = 0; i < tabs.size(); ++i) {
    if (tabs[i].Contains(x, y)) return static_cast<i32>(i);
  }
  return std::nullopt;
}

std::optional<i32> SettingsOverlayLayout::RowAt(float x, float y, i32 scroll, i32 count) const {
  if (!Inside(*this, x, y) || !rows.Contains(x, y)) return std::nullopt;
  // With the rows starting at 148, 44 high and scrolled by 3, y = 250 is 102 / 44 = 2 rows down,
  // so row 5.
  const i32 index = scroll + static_cast<i32>((y - rows.y) / row_height);
  if (index < 0 || index >= count || index >= scroll + visible_rows) return std::nullopt;
  return index;
}

bool SettingsOverlayLayout::InSliderZone(float x) const {
  return x >= slider_x0 - 6 * scale && x <= slider_x1 + 6 * scale;
}

bool SettingsOverlayLayout::InPreviousValueZone(float x) const {
  // In the game this overlaps the left margin of InSliderZone; PointerStep asks for the slider
  // first, so a range setting starts a drag there.
  return x >= value_x && x < value_x + arrow_width + 6 * scale;
}

}  // namespace gv2::ui
