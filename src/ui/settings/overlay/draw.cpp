/*
 * Paints one frame of the settings menu, either as the launcher's page or as the overlay over the
 * running game. DrawSettingsOverlay builds the tab rows afresh, brings tab, row and scroll back
 * into range, computes the layout and packs it all into a Frame, which the helpers in the unnamed
 * namespace read. The panel, tabs and rows are painted first, then one of two information panels,
 * which also paints the footer. The helpers index rows without checks of their own, so the
 * clamping has to come before them.
 */
#include "ui/settings/overlay/draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/settings.h"
#include "base/text.h"
#include "ui/prompts/selection.h"
#include "ui/settings/hooks.h"
#include "ui/settings/overlay/layout.h"
#include "ui/settings/values.h"
#include "ui/text/text.h"
#include "ui/widgets/hints.h"
#include "ui/widgets/page.h"

namespace gv2::ui {
namespace {

constexpr UiFont kTabFont = UiFont::OrbitronBold;
constexpr UiFont kTitleFont = UiFont::OrbitronBlack;
constexpr UiFont kLabelFont = UiFont::RajdhaniSemiBold;
constexpr UiFont kChipFont = UiFont::RajdhaniBold;

constexpr Colour kPanelFill = 0x9442340E;
constexpr Colour kOutline = 0xFFC49F2C;
constexpr Colour kGold = 0xFFFFE05F;
constexpr Colour kAmber = 0xFF3AD2FF;
constexpr Colour kSecondary = 0xFFB5A37F;
constexpr Colour kValue = 0xFFF5ECD6;
constexpr Colour kDescription = 0xFFD4C7A9;
constexpr Colour kWhite = 0xFFFFFFFF;
constexpr Colour kWarningText = 0xFFC0D3FF;

// Everything that one frame of drawing shares.
struct Frame {
  // The references point at locals and arguments of DrawSettingsOverlay, so a Frame must not
  // outlive that call.
  UiCanvas& canvas;
  SettingsOverlayState& state;
  bool launcher;
  PromptFamily family;
  const SettingsOverlayLayout& layout;
  const SettingsTabRows& tab;
  float s;
  float v;  // The vertical unit of the header and the information panel.
  i32 lw;   // The thickness of a rule.

  i32 Count() const { return tab.Count(); }
  // Null while RESET TAB is selected.
  const SettingItem* Selected() const {
    // Row numbers run from 0 to Count(), and the last of them is the RESET TAB button rather than
    // a setting. Callers must therefore test the result for null before they use it.
    return state.row < Count() ? tab.rows[static_cast<size_t>(state.row)] : nullptr;
  }
  // A negative capture_row means that no key is awaited. The second test ties the prompt in the
  // information panel to the selected row.
  bool Capturing() const { return state.capture_row >= 0 && state.capture_row == state.row; }
};

std::string Upper(std::string_view text) { return ps2host::ToUpper(text); }
std::string Lower(std::string_view text) { return ps2host::ToLower(text); }

// Rounds a scaled size but never goes below a floor in pixels, so text and marks survive in a
// small window: Size(8, 13.5f * s) at s = 0.5 asks for 6.75 and gets 8.
i32 Size(i32 least, float size) { return std::max(least, Nearest(size)); }
i32 Int(float value) { return Truncate(value); }

// Moves the scroll by the least that brings the selected row into view. With 20 rows, 8 visible,
// scroll 0 and row 12, the scroll becomes 12 - 8 + 1 = 5, which shows rows 5 to 12.
void NormaliseScroll(SettingsOverlayState& state, i32 count, i32 visible) {
  if (count <= 0) {
    state.scroll = 0;
    return;
  }
  // RESET TAB has the row number `count` and lies outside the list, so selecting it keeps the last
  // setting in view instead of scrolling past the end.
  const i32 row = std::min(state.row, count - 1);
  if (row < state.scroll) state.scroll = row;
  if (row >= state.scroll + visible) state.scroll = row - visible + 1;
  // Needed even when the selection is in view: a taller window or a shorter list can leave the old
  // scroll beyond the last full page.
  state.scroll = std::clamp(state.scroll, 0, std::max(0, count - visible));
}

// Lays the title out from the left and the chip from the right edge, then fills what remains
// between them with a bar. Heights use f.v and widths f.s, so the band keeps its share of the
// screen's height.
void DrawInGameHeader(const Frame& f) {
  const float s = f.s, v = f.v;
  // Both flags must be set: a hold on the mission counts only while a mission is running.
  // Otherwise the chip reads SETTINGS.
  const bool paused = MissionLoopActive && MissionPausedForMenu;
  const i32 title_size = Size(13, 24 * s);
  DrawTitleText(f.canvas, title_size, 2.8f * s, "SYSTEM", 14 * s,
                CentredBaseline(kTitleFont, title_size, 12 * v, 38 * v), s);
  const float title_width = MeasureText(kTitleFont, title_size, 2.8f * s, "SYSTEM");

  const std::string_view chip = paused ? "PAUSED" : "SETTINGS";
  const i32 chip_size = Size(9, 11.5f * s);
  const float cw = 22 * s + MeasureText(kTabFont, chip_size, 1.4f * s, chip), ch = 22 * v;
  const float cx = static_cast<float>(f.canvas.width) - 14 * s - cw;
  const float cy = 12 * v + (38 * v - 22 * v) / 2;
  f.canvas.DrawParallelogram(cx, cy, cw, ch, 7 * s, paused ? 0x303CBEFF : 0x30C49F2C,
                             paused ? kAmber : kOutline, std::max(1.0f, 1.1f * s));
  DrawTextCentered(f.canvas, kTabFont, chip_size, 1.4f * s, chip, {cx + 4 * s, cy, cw - 8 * s, ch},
                   paused ? kAmber : kGold);

  // The bar starts 12 units after the title and ends 10 before the chip. On a narrow canvas the
  // width can become small or negative, and below 24 units the bar is left out.
  const float sx = 14 * s + title_width + 12 * s, sw = cx - sx - 10 * s;
  if (sw >= 24 * s) {
    f.canvas.DrawSlantedPanel(sx, 12 * v + (38 * v - 16 * v) / 2, sw, 16 * v, 10 * s, 0x82C49F2C,
                              0x24C49F2C, kOutline, std::max(1.0f, s));
  }
}

void DrawTabs(const Frame& f, std::span<const SettingsTabRows> tabs) {
  const float s = f.s;
  const i32 size = f.launcher ? Size(8, 13.5f * s) : Size(8, 10.5f * s);
  const float tracking = f.launcher ? 1.2f * s : 0.6f * s;
  // Rectangle k of the layout belongs to tab k of the list. The loop stops at the shorter of the
  // two, so neither is read past its end.
  for (size_t k = 0; k < tabs.size() && k < f.layout.tabs.size(); ++k) {
    const UiRect& r = f.layout.tabs[k];
    const bool selected = static_cast<i32>(k) == f.state.tab;
    f.canvas.DrawParallelogram(r.x, r.y, r.w, r.h, f.launcher ? 9 * s : 6 * s,
                               selected ? kGold : 0x6E2C2009, selected ? kGold : 0x4AFFB43F,
                               std::max(1.0f, 1.1f * s));
    DrawTextCentered(f.canvas, kTabFont, size, tracking, tabs[k].tab->title,
                     {r.x + 3 * s, r.y, r.w - 6 * s, r.h}, selected ? 0xFF181002 : kSecondary);
  }
}

// Draws the track, its filled part and the number beside it. The bar is clamped to the item's
// range, while the number is formatted from the stored text, so a stored value outside the range
// still shows as it is.
void DrawSlider(const Frame& f, const SettingItem& item, const std::string& value, float row_y,
                float cy, bool selected) {
  const SettingsOverlayLayout& l = f.layout;
  const float s = f.s;
  const float track = f.launcher ? std::max(6.0f, 11 * s) : std::max(6.0f, 10 * s);
  const i32 tx = Int(l.slider_x0), tw = Int(l.slider_x1 - l.slider_x0);
  const i32 ty = Int(cy - track / 2), h = Int(track);
  const i32 lw = f.lw;
  if (tw > 0 && h > 0) {
    const Colour frame = selected ? kGold : kOutline;
    f.canvas.FillRect(tx, ty, tw, h, 0xD7120A02);
    f.canvas.FillRect(tx, ty, tw, lw, frame);
    f.canvas.FillRect(tx, ty + h - lw, tw, lw, frame);
    // The side rules start below the top rule and end above the bottom one. The max keeps their
    // height from going negative when the track is thinner than two rules.
    f.canvas.FillRect(tx, ty + lw, lw, std::max(0, h - 2 * lw), frame);
    f.canvas.FillRect(tx + tw - lw, ty + lw, lw, std::max(0, h - 2 * lw), frame);
  }
  // The share of the range below the value: with min 50, max 200 and the text "80" it is 30 / 150
  // = 0.2. The inner max avoids a division by zero when min equals max, and the clamp handles
  // stored numbers outside the range.
  const float fraction = std::clamp(static_cast<float>(LeadingWholeNumber(value) - item.min) /
                                        static_cast<float>(std::max(1, item.max - item.min)),
                                    0.0f, 1.0f);
  const i32 m = Size(2, 2 * s);
  // The fill leaves a margin of m at both ends, so a full bar does not cover the frame. A track
  // 200 wide with m = 2 and a fraction of 0.2 gives 196 * 0.2 = 39.2, drawn as 39.
  const i32 fill = Nearest((l.slider_x1 - l.slider_x0 - static_cast<float>(2 * m)) * fraction);
  if (fill > 0) {
    f.canvas.FillRect(tx + m, ty + m, fill, std::max(1, h - 2 * m), selected ? kGold : 0xFFFFB43F);
  }
  const float nx = l.slider_x1 + 6 * s;
  DrawTextCentered(f.canvas, kTabFont, f.launcher ? Size(8, 13.5f * s) : Size(8, 11.5f * s),
                   f.launcher ? 0.8f * s : 0.5f * s, FormatSettingValue(item, value),
                   {nx, row_y, l.value_x + l.value_width - l.arrow_width - nx, l.row_height},
                   kWhite);
}

// Each triangle is 9 units wide and 13 high, around the middle of an arrow slot at either end of
// the value column. The slots are arrow_width wide, the same width that the value texts leave
// free.
void DrawArrows(const Frame& f, float cy, bool selected) {
  const SettingsOverlayLayout& l = f.layout;
  const float a = f.launcher ? f.s : 0.85f * f.s;
  const Colour colour = selected ? kAmber : 0x443AD2FF;
  const float lx = l.value_x + l.arrow_width / 2;
  const UiPoint left[] = {
      {lx + 4.05f * a, cy - 6.5f * a}, {lx - 4.95f * a, cy}, {lx + 4.05f * a, cy + 6.5f * a}};
  f.canvas.FillPolygon(left, colour);
  const float rx = l.value_x + l.value_width - l.arrow_width / 2;
  const UiPoint right[] = {
      {rx - 4.05f * a, cy - 6.5f * a}, {rx + 4.95f * a, cy}, {rx - 4.05f * a, cy + 6.5f * a}};
  f.canvas.FillPolygon(right, colour);
}

// The index counts within the whole tab, not from the top of the screen. It must lie in the
// visible window that DrawRows walks, since nothing here clips a row outside it.
void DrawRow(const Frame& f, i32 index) {
  const SettingsOverlayLayout& l = f.layout;
  const SettingItem& item = *f.tab.rows[static_cast<size_t>(index)];
  const float s = f.s;
  // With rows 40 high and a scroll of 5, row 7 starts 80 below the top of the list.
  const float row_y = l.rows.y + l.row_height * static_cast<float>(index - f.state.scroll);
  const float cy = row_y + l.row_height / 2;
  const bool selected = index == f.state.row;
  if (selected) {
    // The highlight stops one rule's thickness short of the row's end, which leaves that strip to
    // the separator drawn next.
    f.canvas.FillGradientRect(Int(l.rows.x), Int(row_y), Int(l.rows.w), Int(l.row_height) - f.lw,
                              0x5CFFB43F, 0x0AFFB43F);
    const i32 p = Size(2, 2 * s);
    f.canvas.FillRect(Int(l.rows.x), Int(row_y) + p, Size(2, 3 * s),
                      std::max(1, Int(l.row_height) - f.lw - 2 * p), kGold);
  }
  if (Int(l.rows.w) > 0) {
    f.canvas.FillRect(Int(l.rows.x), Int(row_y + l.row_height) - f.lw, Int(l.rows.w), f.lw,
                      0x22FFB43F);
  }

  const i32 label_size = f.launcher ? Size(10, 18.5f * s) : Size(10, 16 * s);
  const float tracking = f.launcher ? 1.2f * s : 0.8f * s;
  const float label_x = l.rows.x + (f.launcher ? 14 * s : 10 * s);
  const float gap = f.launcher ? 24 * s : 18 * s;
  // The gap kept before the value column also has to hold the square that marks a changed setting.
  // That square starts 8 units after the label and is about 5.5 wide, so it needs 13.5 of the 24
  // or 18 units.
  const std::string shown =
      EllipsizeText(kLabelFont, label_size, tracking, Upper(item.label), l.value_x - label_x - gap);
  DrawText(f.canvas, kLabelFont, label_size, tracking, shown, label_x,
           CentredBaseline(kLabelFont, label_size, row_y, l.row_height),
           selected ? kWhite : 0xFFF0E6CF);

  const std::string value = SettingValueText(item, f.launcher);
  // This compares texts, not numbers, so a default in the catalogue must be spelled exactly as
  // SettingValueText returns it, or the row is marked as changed.
  if (value != item.default_value) {
    const i32 m = Size(4, 5.5f * s);
    // Measures the shortened label, not the full one, so that the square follows the text actually
    // on screen.
    f.canvas.FillRect(Int(label_x + MeasureText(kLabelFont, label_size, tracking, shown) + 8 * s),
                      Int(row_y + (l.row_height - static_cast<float>(m)) / 2), m, m, kAmber);
  }

  const i32 value_size = f.launcher ? Size(8, 13.5f * s) : Size(8, 11.5f * s);
  const float value_tracking = f.launcher ? 1.0f * s : 0.6f * s;
  // Key rows leave early and get no arrows, because their value comes from a key press and not
  // from stepping left or right.
  if (item.kind == SettingKind::KeyBinding) {
    const bool capturing = f.state.capture_row == index;
    const std::string text = capturing ? "PRESS A KEY" : Upper(FormatSettingValue(item, value));
    // The test for "NONE" works on the text after Upper, so the case that FormatSettingValue uses
    // does not matter. Such a row is dimmed.
    const Colour colour = capturing ? kAmber : text == "NONE" ? kSecondary : kWhite;
    DrawTextCentered(
        f.canvas, kTabFont, value_size, value_tracking, text,
        {l.value_x + l.arrow_width, row_y, l.value_width - 2 * l.arrow_width, l.row_height},
        colour);
    return;
  }
  DrawArrows(f, cy, selected);
  if (item.kind == SettingKind::Range) return DrawSlider(f, item, value, row_y, cy, selected);
  DrawTextCentered(f.canvas, kTabFont, value_size, value_tracking,
                   Upper(FormatSettingValue(item, value)),
                   {l.value_x + l.arrow_width + 2 * s, row_y,
                    l.value_width - 2 * l.arrow_width - 4 * s, l.row_height},
                   selected ? kWhite : kValue);
}

void DrawRows(const Frame& f) {
  const SettingsOverlayLayout& l = f.layout;
  const i32 n = f.Count(), s_row = f.state.scroll;
  // The bound by n covers a tab with fewer rows than fit, where scroll + visible_rows would run
  // past the end of the list.
  for (i32 i = s_row; i < std::min(s_row + l.visible_rows, n); ++i) DrawRow(f, i);

  const float s = f.s;
  if (l.visible_rows < n) {
    const i32 tx = Int(l.rows.Right() + 5 * s), tw = Size(3, 4 * s);
    const float top = l.rows.y + 2 * s, th = l.rows.h - 4 * s;
    if (Int(th) > 0) {
      f.canvas.FillRect(tx, Int(top), tw, Int(th), 0x24FFB43F);
      // The thumb's share of the track equals the visible share of the rows, with a floor that
      // keeps it easy to see. A track of 400 with 8 of 20 rows visible gives a thumb of 160.
      const float thumb_h =
          std::max(th * static_cast<float>(l.visible_rows) / static_cast<float>(n), 26 * s);
      // The scroll runs from 0 to n - visible_rows, and the thumb travels over the track less its
      // own height. In the same example a scroll of 5 puts it (400 - 160) * 5 / 12 = 100 below the
      // top, and the last scroll, 12, puts its end at the track's end.
      const i32 thumb_y = Int(top + (th - thumb_h) * static_cast<float>(s_row) /
                                        static_cast<float>(std::max(1, n - l.visible_rows)));
      if (Int(thumb_h) > 0) f.canvas.FillRect(tx, thumb_y, tw, Int(thumb_h), kOutline);
    }
  }

  const UiRect& b = l.reset_tab_button;
  // The row number n, one past the last setting, stands for this button, which matches the null
  // result of Frame::Selected.
  const bool selected = f.state.row == n;
  f.canvas.DrawParallelogram(b.x, b.y, b.w, b.h, f.launcher ? 10 * s : 8 * s,
                             selected ? 0x91FFB43F : 0x4EC49F2C, selected ? kAmber : kOutline,
                             std::max(1.0f, s * (selected ? 2.0f : 1.1f)));
  DrawTextCentered(f.canvas, kTabFont, f.launcher ? Size(8, 13.5f * s) : Size(8, 11.5f * s),
                   f.launcher ? 1.6f * s : 1.2f * s, "RESET TAB", b, selected ? kWhite : kValue);
}

std::string ResetTabHelp(const Frame& f) {
  return "RESET TAB puts every " + Lower(f.tab.tab->title) + " setting back to its default value.";
}

// A notice takes over the chip, the outline and the body text while it is shown. The default value
// stays, since it depends only on the selected item.
void DrawInGameInfo(const Frame& f) {
  const SettingsOverlayLayout& l = f.layout;
  const float s = f.s, v = f.v;
  const SettingsOverlayState& state = f.state;
  const SettingItem* item = f.Selected();

  const UiRect& b = l.reset_tab_button;
  const i32 live_size = Size(9, 13 * s);
  // The last argument keeps the text off the button: it starts 4 units in and may be b.x -
  // l.rows.x - 16 units wide, which leaves 12 units between them.
  DrawText(f.canvas, kLabelFont, live_size, 0.8f * s, "CHANGES APPLY LIVE ON SCREEN",
           l.rows.x + 4 * s, CentredBaseline(kLabelFont, live_size, b.y, b.h), kSecondary,
           b.x - l.rows.x - 16 * s);

  const bool notice = state.NoticeShown();
  const bool warning = notice && state.notice_is_warning;
  const Colour outline = !notice ? kOutline : warning ? 0xFF2F6AFF : kAmber;
  const UiRect& info = l.info;
  f.canvas.DrawCutCornerPanel(info.x, info.y, info.w, info.h, 12 * s, kPanelFill, outline, true, s);

  const float cx = info.x + 14 * s, cy = info.y + 10 * v, iw = info.w - 28 * s;
  const i32 default_size = Size(8, 11 * s);
  std::string default_text;
  float dw = 0, room = iw;
  if (item != nullptr) {
    default_text = "DEFAULT: " + Upper(FormatSettingValue(*item, item->default_value));
    dw = MeasureText(kTabFont, default_size, 0.6f * s, default_text);
    // The default value is measured first and the title chip gets the rest. With s = 1, a width of
    // 400 and a default text of 120, the chip may take 400 - 120 - 14 = 266.
    room = std::max(iw - dw - 14 * s, 100 * s);
  }
  const std::string title = notice            ? (warning ? "NOTICE" : "UPDATED")
                            : item != nullptr ? Upper(item->label)
                                              : Upper("RESET " + std::string(f.tab.tab->title));
  const i32 chip_size = Size(9, 12.5f * s);
  const std::string shown = EllipsizeText(kChipFont, chip_size, 1.6f * s, title, room - 28 * s);
  // The longest text allowed is room - 28 units, and with 32 units of padding it would exceed the
  // room by 4, so the width is capped.
  const float cw = std::min(MeasureText(kChipFont, chip_size, 1.6f * s, shown) + 32 * s, room);
  const Colour left = warning ? 0x6E2C44C4 : notice ? 0x583CBEFF : 0x5FC49F2C;
  const Colour right = warning ? 0x402C44C4 : notice ? 0x403CBEFF : 0x40C49F2C;
  f.canvas.DrawSlantedPanel(cx, cy, cw, 24 * v, 11 * s, left, right, outline, std::max(1.0f, s));
  DrawText(f.canvas, kChipFont, chip_size, 1.6f * s, shown, cx + 10 * s,
           CentredBaseline(kChipFont, chip_size, cy, 24 * v), kWhite);
  if (item != nullptr) {
    DrawText(f.canvas, kTabFont, default_size, 0.6f * s, default_text, cx + iw - dw,
             CentredBaseline(kTabFont, default_size, cy, 24 * v), kSecondary);
  }

  const float top = cy + 24 * v + 8 * v;
  const float limit = std::max(24.0f, info.Bottom() - top - 10 * v);
  std::string body;
  Colour colour = kDescription;
  // The order of the tests matters: a notice wins over everything, and the null test must come
  // before the branches that read the item.
  if (notice) {
    body = state.notice;
    colour = warning ? kWarningText : kAmber;
  } else if (item == nullptr) {
    body = ResetTabHelp(f);
  } else if (!f.Capturing()) {
    body = item->description;
  } else {
    body = std::string("Press the new key for ") + item->label + ". Esc cancels.";
    colour = kAmber;
  }
  DrawWrappedText(f.canvas, kLabelFont, Size(10, 14.5f * s), 18.5f * v, body, {cx, top, iw, limit},
                  colour);

  const std::vector<UiRect> hints =
      DrawButtonHints(f.canvas, l.footer, f.family, kSettingsHints, 0.88f * s);
  const i32 footer_size = Size(9, 12.5f * s);
  // The text on the left may reach to 12 units before the first hint, so the hints have to be
  // drawn first to learn where they start. Below 56 units of room it is dropped.
  const float footer_room =
      hints.empty() ? 140 * s : std::max(0.0f, hints[0].x - l.footer.x - 12 * s);
  if (footer_room >= 56 * s) {
    DrawText(f.canvas, kTabFont, footer_size, 0.8f * s, "F9 CLOSES", l.footer.x,
             CentredBaseline(kTabFont, footer_size, l.footer.y, l.footer.h), kSecondary,
             footer_room);
  }
}

// Draws a rule at y and, below it, the label on the left and the value on the right. The text band
// ends 30 units down, so the caller's spacing of 32 keeps rows apart.
void DrawSettingValueRow(const Frame& f, float y, std::string_view label, std::string_view value,
                         Colour colour) {
  const float s = f.s;
  const float px = f.layout.info.x + 18 * s, pw = f.layout.info.w - 36 * s;
  if (Int(pw) > 0) f.canvas.FillRect(Int(px), Int(y), Int(pw), f.lw, 0x2AFFB43F);
  const i32 size = Size(9, 12.5f * s);
  DrawText(f.canvas, kLabelFont, size, 2.2f * s, label, px,
           CentredBaseline(kLabelFont, size, y + 2 * s, 28 * s), kSecondary);
  // The value is cut to 65% of the width so that it leaves space for the label. It is then
  // measured again after the cut to align its right edge.
  const std::string shown = EllipsizeText(kTabFont, size, 0.8f * s, Upper(value), 0.65f * pw);
  DrawText(f.canvas, kTabFont, size, 0.8f * s, shown,
           px + pw - MeasureText(kTabFont, size, 0.8f * s, shown),
           CentredBaseline(kTabFont, size, y + 2 * s, 28 * s), colour);
}

// The shape of the screen that an aspect ratio gives, inside a frame of the panel's width.
void DrawScreenPicture(const Frame& f, float y0, const std::string& value, const std::string& now) {
  const float s = f.s;
  const float px = f.layout.info.x + 18 * s, pw = f.layout.info.w - 36 * s;
  const i32 t = f.lw;
  struct Box {
    i32 x, y, w, h;
  };
  const Box frame{Int(px), Int(y0), Int(pw), Int(148 * s)};
  if (frame.w > 0 && frame.h > 0) {
    f.canvas.FillRect(frame.x, frame.y, frame.w, frame.h, 0xFF1A0D05);
    f.canvas.FillRect(frame.x, frame.y, frame.w, t, kOutline);
    f.canvas.FillRect(frame.x, frame.y + frame.h - t, frame.w, t, kOutline);
    if (frame.h - 2 * t > 0) {
      f.canvas.FillRect(frame.x, frame.y + t, t, frame.h - 2 * t, kOutline);
      f.canvas.FillRect(frame.x + frame.w - t, frame.y + t, t, frame.h - 2 * t, kOutline);
    }
  }
  Box p = frame;
  float a = 0, b = 0;
  // A stored text that is not two positive numbers with a colon between them leaves the picture as
  // large as the frame. The sign tests also keep the division below from meeting a zero.
  if (std::sscanf(value.c_str(), "%f:%f", &a, &b) == 2 && a > 0 && b > 0) {
    const float r = a / b;
    // Fits the shape inside a frame of pw by 148 units. At s = 1 and pw = 400 the frame's ratio is
    // about 2.7, so "4:3" keeps the full height and becomes 197 wide, while "32:9" keeps the full
    // width and becomes 112 high. The other axis is centred.
    if (pw / (148 * s) > r) {
      p.w = Int(148 * s * r);
      p.x = Int(px + (pw - 148 * s * r) / 2);
    } else {
      p.h = Int(pw / r);
      p.y = Int(y0 + (148 * s - pw / r) / 2);
    }
  }
  const i32 inner_rows = std::max(1, p.h - 2 * t), inner_columns = std::max(1, p.w - 2 * t);
  // The gradient is painted one pixel row at a time, with u going from 0 at the top to 1 at the
  // bottom. The added 0.5 makes the conversion to whole numbers round instead of cutting off.
  for (i32 j = 0; j < inner_rows; ++j) {
    const float u = static_cast<float>(j) / static_cast<float>(std::max(1, inner_rows - 1));
    const Colour colour =
        Rgba(static_cast<u32>(14 + 15 * u + 0.5f), static_cast<u32>(42 - 24 * u + 0.5f),
             static_cast<u32>(70 - 54 * u + 0.5f));
    f.canvas.FillRect(p.x + t, p.y + t + j, inner_columns, 1, colour);
  }
  const i32 dash = Size(3, 5 * s), gap = Size(2, 3 * s);
  const i32 w = std::max(2, p.w), h = std::max(2, p.h);
  // The last dash is cut at the edge. At s = 1 a dash is 5 and a gap 3, so a side of 148 has its
  // last dash at 144 with only 4 pixels left for it.
  for (i32 k = 0; k < w; k += dash + gap) {
    f.canvas.FillRect(p.x + k, p.y, std::min(w - k, dash), t, kGold);
    f.canvas.FillRect(p.x + k, p.y + h - t, std::min(w - k, dash), t, kGold);
  }
  for (i32 k = 0; k < h; k += dash + gap) {
    f.canvas.FillRect(p.x, p.y + k, t, std::min(h - k, dash), kGold);
    f.canvas.FillRect(p.x + w - t, p.y + k, t, std::min(h - k, dash), kGold);
  }
  const i32 size = Size(8, 9.5f * s);
  DrawText(f.canvas, kTabFont, size, s, Upper(now), px + 8 * s,
           CentredBaseline(kTabFont, size, y0 + 1.5f * s, 14 * s), kAmber, pw - 16 * s);
  const std::string_view screen = "SCREEN 16:9";
  DrawText(f.canvas, kTabFont, size, s, screen,
           px + pw - MeasureText(kTabFont, size, s, screen) - 8 * s,
           CentredBaseline(kTabFont, size, y0 + 148 * s - 15.5f * s, 14 * s), kAmber);
}

// Picks the one line under the launcher's panel by priority: a notice, the RESET TAB help, the
// prompt for a key, then the values that the selected item accepts.
std::string StatusText(const Frame& f) {
  const SettingItem* item = f.Selected();
  if (f.state.NoticeShown()) return f.state.notice;
  if (item == nullptr) {
    return "RESET TAB restores every " + Lower(f.tab.tab->title) + " setting to default.";
  }
  const std::string label = item->label;
  if (f.state.capture_row >= 0) return "Press the key for " + label + ". Esc cancels.";
  switch (item->kind) {
    case SettingKind::Range:
      // The unit follows the upper bound only: min 10, max 200 and the unit "%" read as "10 to
      // 200%".
      return label + ": " + std::to_string(item->min) + " to " + std::to_string(item->max) +
             item->unit + ".";
    case SettingKind::Choice: {
      std::string text = label + ": ";
      // The count comes from choice_values while the texts come from choice_labels, so a Choice
      // item needs at least as many labels as values.
      for (i32 i = 0; i < item->choice_count(); ++i) {
        if (i > 0) text += ", ";
        text += item->choice_labels[static_cast<size_t>(i)];
      }
      return text + ".";
    }
    default: return label + ": press Enter or click, then the key to use.";
  }
}

// Works from both ends of the panel: the title and description run down from the top, and the
// value rows sit at a fixed distance from the bottom. The description gets the space between.
void DrawLauncherInfo(const Frame& f) {
  const SettingsOverlayLayout& l = f.layout;
  const float s = f.s;
  const UiRect& info = l.info;
  const SettingItem* item = f.Selected();
  f.canvas.DrawCutCornerPanel(info.x, info.y, info.w, info.h, 16 * s, kPanelFill, kOutline, true,
                              s);
  const float px = info.x + 18 * s, pw = info.w - 36 * s;
  float y0 = info.y + 54 * s;
  // The 132 units hold the NOW row, the DEFAULT row 32 lower, a closing rule at 64 and the key
  // help from 74 to 120, which leaves 12 units at the bottom.
  const float yb = info.Bottom() - 132 * s;

  const std::string title = Upper(item != nullptr ? item->label : f.tab.tab->title);
  const i32 title_size = Size(9, 14 * s);
  const std::string shown = EllipsizeText(kChipFont, title_size, 2 * s, title, pw - 36 * s);
  const float tw = MeasureText(kChipFont, title_size, 2 * s, shown);
  f.canvas.DrawSlantedPanel(px, info.y + 16 * s, std::min(tw + 40 * s, pw), 26 * s, 13 * s,
                            0x5FC49F2C, 0x46C49F2C, kOutline, std::max(1.0f, 1.1f * s));
  DrawText(f.canvas, kChipFont, title_size, 2 * s, shown, px + 12 * s,
           CentredBaseline(kChipFont, title_size, info.y + 16 * s, 26 * s), kWhite);

  const i32 help_size = Size(10, 15.5f * s);
  if (item != nullptr) {
    const std::string value = SettingValueText(*item, true);
    const std::string now = FormatSettingValue(*item, value);
    const std::string def = FormatSettingValue(*item, item->default_value);
    if (std::string_view(item->key) == "aspect") {
      // The picture takes the stored text, which it parses as a ratio, and the formatted one only
      // as its caption. It is 148 units high, and the step of 162 adds a space of 14 before the
      // description.
      DrawScreenPicture(f, y0, value, now);
      y0 += 162 * s;
    }
    DrawWrappedText(f.canvas, kLabelFont, help_size, 21 * s, item->description,
                    {px, y0, pw, std::max(42 * s, yb - y0 - 12 * s)}, kDescription);
    if (f.Capturing()) {
      DrawSettingValueRow(f, yb, "NOW", "PRESS A KEY", kAmber);
    } else {
      DrawSettingValueRow(f, yb, "NOW", now, kWhite);
    }
    DrawSettingValueRow(f, yb + 32 * s, "DEFAULT", def, kValue);
    if (f.lw > 0 && Int(pw) > 0) {
      f.canvas.FillRect(Int(px), Int(yb + 64 * s), Int(pw), f.lw, 0x2AFFB43F);
    }
    if (item->kind == SettingKind::KeyBinding) {
      DrawWrappedText(f.canvas, kLabelFont, Size(9, 14 * s), 18 * s,
                      "Press Enter or click the row, then the new key. Esc cancels.",
                      {px, yb + 74 * s, pw, 46 * s}, kSecondary);
    }
  } else {
    DrawWrappedText(f.canvas, kLabelFont, help_size, 21 * s, ResetTabHelp(f),
                    {px, y0 + 4 * s, pw, 200 * s}, kDescription);
  }

  DrawFramedLabel(f.canvas, l.status, StatusText(f),
                  f.state.NoticeShown() && f.state.notice_is_warning, s);

  const std::vector<UiRect> hints =
      DrawButtonHints(f.canvas, l.footer, f.family, kSettingsHints, s);
  const float room = hints.empty() ? 660 * s : std::max(hints[0].x - l.footer.x - 20 * s, 120 * s);
  const i32 footer_size = Size(10, 15 * s);
  // Reads the same flag as SettingsFileFooterText, so the warning colour goes with the words "Not
  // saved to".
  const bool failed = ps2host::Settings::Store().SaveFailed();
  DrawText(f.canvas, kLabelFont, footer_size, 0.6f * s, SettingsFileFooterText(), l.footer.x,
           CentredBaseline(kLabelFont, footer_size, l.footer.y, l.footer.h),
           failed ? kWarningText : kSecondary, room);
}

}  // namespace

std::string SettingsFileFooterText() {
  std::string path = ps2host::Settings::FilePath();
  if (path.empty()) path = "pc_settings.ini";
  // Keeps the end of a long path, where the file name is. The three dots and the last 55 bytes add
  // up to the limit of 58.
  if (path.size() > 58) path = "..." + path.substr(path.size() - 55);
  // A change that the file did not take lasts only until the game loads the file again.
  return (ps2host::Settings::Store().SaveFailed() ? "Not saved to " : "Saved to ") + path;
}

// Call it with the state that the input handling uses, because tab, row and scroll are corrected
// in place. If no tab lists anything, it returns before drawing and leaves *layout_out untouched,
// so the caller must not rely on it having been filled.
void DrawSettingsOverlay(UiCanvas& canvas, SettingsOverlayState& state, bool launcher,
                         SettingsOverlayLayout* layout_out) {
  const std::vector<SettingsTabRows> tabs = BuildSettingsTabRows(launcher);
  if (tabs.empty()) return;
  // The lists are built anew for each call and may have shrunk since the last one. The tab has to
  // be clamped before it is used as an index, and the row after that, against the tab just chosen.
  state.tab = std::clamp(state.tab, 0, static_cast<i32>(tabs.size()) - 1);
  const SettingsTabRows& tab = tabs[static_cast<size_t>(state.tab)];
  // The upper bound is Count() and not Count() - 1, because RESET TAB is a valid selection. In a
  // tab without rows it would be the only one.
  state.row = std::clamp(state.row, 0, tab.Count());
  const PromptFamily family = CurrentPromptFamily();
  const SettingsOverlayLayout layout =
      LayoutSettingsOverlay(canvas.width, canvas.height, tabs, family, !launcher);
  // Has to follow the layout, which decides how many rows fit, and come before the rows are drawn
  // from the scroll.
  NormaliseScroll(state, tab.Count(), layout.visible_rows);
  if (layout_out != nullptr) *layout_out = layout;

  const float s = layout.scale;
  // Over the game the vertical unit follows the canvas height alone, so 1080 lines give 1.5, while
  // the launcher uses one scale for both directions. Rules are at least one pixel thick, or they
  // would vanish at small scales.
  const Frame f{canvas,
                state,
                launcher,
                family,
                layout,
                tab,
                s,
                launcher ? s : static_cast<float>(canvas.height) / 720,
                std::max(1, Nearest(s))};

  if (launcher) {
    DrawPageHeader(canvas, "SYSTEM", "SETTINGS", s);
  } else {
    DrawInGameHeader(f);
  }
  const UiRect& panel = layout.panel;
  // The panel's fill is translucent and has to go down before the tabs and rows, which would
  // otherwise be tinted by it.
  canvas.DrawCutCornerPanel(panel.x, panel.y, panel.w, panel.h, launcher ? 16 * s : 12 * s,
                            kPanelFill, kOutline, true, s);
  const float prompt_scale = launcher ? s : 0.85f * s;
  DrawShoulderPrompt(canvas, layout.prev_tab_prompt, family, false, prompt_scale);
  DrawTabs(f, tabs);
  DrawShoulderPrompt(canvas, layout.next_tab_prompt, family, true, prompt_scale);
  DrawRows(f);
  if (launcher) {
    DrawLauncherInfo(f);
  } else {
    DrawInGameInfo(f);
  }
}

}  // namespace gv2::ui
