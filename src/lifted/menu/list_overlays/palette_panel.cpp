// The palette colour panel: the red, green and blue of one colour of the 2D element screens'
// palette, each as a text, a number and a bar, in a window with a title bar, and a glow cursor on
// the row the screen has chosen.
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/list_overlays/element_parts.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using namespace parts;

constexpr i32 kRows = 3;
constexpr u32 kPanelList = 1;
constexpr u32 kWindowColour = 0x026377, kWindowDepth = 0xF4640;
constexpr u32 kBarColour = 0x057D96, kBarDepth = 0xF4340;
constexpr u32 kTextColour = 210, kTextDepth = 0xF5240;
constexpr u8 kFont = 1;
constexpr i32 kRowTextX = 46, kNumberX = 271, kFirstRowY = 289, kRowSpacing = 16;
constexpr i32 kCursorRow = 39, kCursorX = 20, kFirstCursorY = 284;
constexpr i32 kComponentMaximum = 255;
constexpr i8 kGaugeFromLeft = 3;

i32 Component(u32 colour, i32 row) { return static_cast<i32>((colour >> (16 - 8 * row)) & 0xFF); }

}  // namespace

// Parts that could not be made stay 0 and are left alone.
Ptr<PaletteColorPanel> CreatePaletteColorPanel::Body(Ptr<i32> selected_row,
                                                     Ptr<i32> palette_index) {
  const Local<Menu2DBoxRect[3]> layout;
  MoveBlock(layout, &PaletteColorPanelLayout, 3 * SizeOf<Menu2DBoxRect>());
  const Ptr<PaletteColorPanel> panel = AllocMenu2DElement(kPanelList).As<PaletteColorPanel>();
  if (!panel) return panel;
  panel->kind = 0;
  panel->selected_row = selected_row;
  panel->palette_index = palette_index;
  panel->cursor = nullptr;
  panel->update = PaletteColorPanelOpening.As<void(Ptr<Menu2DElement>)>();

  const Ptr<Menu2DBoxElement> window =
      CreateMenu2DBox(0, 0, 4, layout + 0, kWindowColour, kWindowDepth, 0);
  panel->window = window;
  if (window) OpenMenu2DBox(window);
  panel->title_bar = CreateMenu2DBox(1, 0, 2, layout + 1, kBarColour, kBarDepth, 0);

  const Local<HeaderTextDescriptor> text;
  text->x = static_cast<i16>(Trunc((layout + 1)->x0) + 8);
  text->y = static_cast<i16>(Trunc((layout + 1)->y0) + 4);
  text->text = ColorPanelTitle;
  text->colour = kTextColour;
  text->alpha = 0;
  text->depth = kTextDepth;
  text->font = kFont;
  text->fade_state = kMenu2DFadingIn;
  panel->title = CreateMenu2DHeaderText(kPanelList, text.As<void>()).As<Menu2DHeaderTextElement>();

  const u32 colour = GetPaletteRgb(*palette_index);
  text->x = kRowTextX;
  const Local<HeaderNumberDescriptor> number;
  number->x = kNumberX;
  number->show_sign = 0;
  number->width = 3;
  number->colour = kTextColour;
  number->alpha = 0;
  number->depth = kTextDepth;
  number->font = kFont;
  number->fade_state = kMenu2DFadingIn;
  const Ptr<Menu2DBoxRect> gauge_rect = layout + 2;
  for (i32 row = 0; row < kRows; ++row) {
    text->y = static_cast<i16>(kFirstRowY + kRowSpacing * row);
    text->text = ColorPanelRowNames + 2 * row;
    panel->row_texts[row] =
        CreateMenu2DHeaderText(kPanelList, text.As<void>()).As<Menu2DHeaderTextElement>();
    const i32 value = Component(colour, row);
    number->y = static_cast<i16>(kFirstRowY + kRowSpacing * row);
    number->value = value;
    panel->row_numbers[row] =
        CreateMenu2DHeaderNumber(kPanelList, number.As<void>()).As<Menu2DHeaderNumberElement>();
    panel->gauges[row] =
        CreateGaugeBarElement(gauge_rect, kComponentMaximum, value, row, kGaugeFromLeft);
    gauge_rect->y0 = gauge_rect->y0 + 16.0f;
    gauge_rect->y1 = gauge_rect->y1 + 16.0f;
  }
  panel->pulse = 28.0f;
  panel->pulse_step = ColorPanelPulseStep;
  panel->falling = 1;
  panel->state = kPartOpening;
  panel->close_request = 0;
  // A freed slot keeps the bytes of whatever lay there before.
  panel->title_gone = 0;
  panel->first_gauge_done = 0;
  return panel;
}

// The title bar lies across the window's top edge, as wide as the window and as bright; its text
// stops following once it has faded out and let itself go.
void SyncPanelTitleBar::Body(Ptr<PaletteColorPanel> panel) {
  const Ptr<Menu2DBoxElement> window = panel->window;
  const Ptr<Menu2DBoxElement> bar = panel->title_bar;
  const Ptr<Menu2DHeaderTextElement> title = panel->title;
  if (!window || !bar) return;
  VectorCopy(bar->rect, window->rect);
  const F32 top = bar->rect->y0 - 16.0f;
  bar->alpha = window->alpha;
  bar->rect->y0 = top;
  bar->rect->y1 = top + 32.0f;
  if (!title || panel->title_gone != 0) return;
  if (title->fade_state == kMenu2DFadedOut && title->close_request != 0) {
    panel->title_gone = 1;
    return;
  }
  title->y = static_cast<i16>(Trunc(top + 4.0f));
}

// The cursor is made once the window is open; the panel is active once the cursor is shown.
void PaletteColorPanelOpening::Body(Ptr<PaletteColorPanel> panel) {
  const Ptr<GlowCursorElement> cursor = panel->cursor;
  if (cursor) {
    if (cursor->state == kPartShown) {
      panel->state = kPartShown;
      panel->update = PaletteColorPanelActive.As<void(Ptr<Menu2DElement>)>();
    }
    return;
  }
  SyncPanelTitleBar(panel);
  const Ptr<Menu2DBoxElement> window = panel->window;
  if (window && window->box_state == kBoxStanding) {
    panel->cursor = CreateGlowCursorElement(kCursorRow, kCursorX,
                                            kFirstCursorY + kRowSpacing * *panel->selected_row);
  }
}

void PaletteColorPanelActive::Body(Ptr<PaletteColorPanel> panel) {
  if (panel->close_request == 0) {
    const u32 colour = GetPaletteRgb(*panel->palette_index);
    for (i32 row = 0; row < kRows; ++row) {
      const i32 value = Component(colour, row);
      const Ptr<GaugeBarElement> gauge = panel->gauges[row];
      if (gauge) gauge->value = value;
      const Ptr<Menu2DHeaderNumberElement> number = panel->row_numbers[row];
      if (number) number->value = value;
    }
    const Ptr<GlowCursorElement> cursor = panel->cursor;
    cursor->y = static_cast<u16>(kFirstCursorY + kRowSpacing * *panel->selected_row);
    // Both turns are strict, so the level rests on 28 or 128 for the frame it turns.
    if (panel->falling != 0) {
      const F32 level = panel->pulse - panel->pulse_step;
      if (level > 28.0f) {
        panel->pulse = level;
      } else {
        panel->pulse = 28.0f;
        panel->falling = 0;
      }
    } else {
      const F32 level = panel->pulse + panel->pulse_step;
      if (level < 128.0f) {
        panel->pulse = level;
      } else {
        panel->pulse = 128.0f;
        panel->falling = 1;
      }
    }
    SetGlowCursorLevel(cursor, panel->pulse);
    return;
  }
  if (panel->title) panel->title.Load()->close_request = 1;
  for (i32 row = 0; row < kRows; ++row) {
    if (panel->row_texts[row]) panel->row_texts[row].Load()->close_request = 1;
    if (panel->gauges[row]) panel->gauges[row].Load()->close_request = 1;
    if (panel->row_numbers[row]) panel->row_numbers[row].Load()->close_request = 1;
  }
  if (panel->cursor) panel->cursor.Load()->close_request = 1;
  if (panel->window) CloseMenu2DBox(panel->window);
  panel->update = PaletteColorPanelClosing.As<void(Ptr<Menu2DElement>)>();
  panel->state = kPartClosing;
}

// The first bar lets itself go in the frame it has faded out; the panel keeps that it has.
void PaletteColorPanelClosing::Body(Ptr<PaletteColorPanel> panel) {
  SyncPanelTitleBar(panel);
  const Ptr<GaugeBarElement> gauge = panel->gauges[0];
  if (panel->first_gauge_done == 0 && (!gauge || gauge->state == kPartClosed)) {
    panel->first_gauge_done = 1;
  }
  const Ptr<Menu2DBoxElement> window = panel->window;
  if ((window && window->box_state != kBoxClosed) || panel->first_gauge_done == 0) return;
  panel->update = nullptr;
  panel->state = kPartClosed;
  if (panel->close_request != 0) {
    Release(&panel->window);
    Release(&panel->title_bar);
    panel->remove = 1;
  }
}

}  // namespace lifted
