// The main page's drawing: its entry windows with their labels, its lists, status window and
// panels, and its dialog over all of them; then the corners of the highlighted entries.
#include "lifted/flow/boot/main_data.h"
#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/submenus/records.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"

namespace lifted {
namespace {

inline constexpr i32 kNoticeItem = 1;  // The item whose window carries the notice mark.
inline constexpr i32 kLabelLimit = 255;
inline constexpr i32 kShadow = 1;
inline constexpr i32 kText = 0;

// Each entry mode marks the notice item from its own flag; the second player has one of his own.
void MarkNotice(Ptr<SubmenuWindow> window, i32 item) {
  const i32 mode = SubmenuUnk4D9BA8;
  if ((mode == 1 || mode == 2) && item == kNoticeItem) {
    window->unk30 = SubmenuProfile.Load() == PlayerProfiles[1]
                        ? static_cast<u8>(Unk498ED0[1].Load())
                        : static_cast<u8>(Unk498ED0[0].Load());
  } else if (mode == 3 && item == kNoticeItem) {
    window->unk30 = static_cast<u8>(Unk498ED0[2].Load());
  }
}

// The label, with its shadow a pixel below and right of it, once the window has begun to open.
void DrawLabel(Ptr<SubmenuWindow> window, i32 item, F32 depth) {
  const u8 state = window->state;
  if ((state != 1 && state != 2) || window->hold != 0) return;
  Local<i32[4]> colour;
  colour[0] = TextBoxCaptionColour[0];
  colour[1] = TextBoxCaptionColour[1];
  colour[2] = TextBoxCaptionColour[2];
  colour[3] = window->alpha;
  const Ptr<char> text = MainMenuLabels[item]->text;
  const F32 x = window->target_x + 8.0f;
  const F32 y = window->target_y + 5.0f;
  SubmenuDrawStringAlt(text, kLabelLimit, kShadow, colour, x + 1.0f, y + 1.0f, depth);
  SubmenuDrawStringAlt(text, kLabelLimit, kText, colour, x, y, depth);
}

}  // namespace

// As with the set-up, the entries are counted up to N rather than walked to the window of
// entry N, so that a count below zero draws none.
void MainMenuPageDraw::Body(i32) {
  if (SubmenuMainCount != 0) {
    const F32 depth = MainMenuLabelDepth;
    for (i32 i = 0; i < SubmenuMainCount; ++i) {
      LoopHead();
      const Ptr<SubmenuPageRecord> block = SubmenuPagePointer;
      const Ptr<SubmenuWindow> window = block->entry_windows + i;
      const i32 item = block->main_list[i];
      MarkNotice(window, item);
      SubmenuDrawWindow(window);
      DrawLabel(window, item, depth);
    }
  }
  const Ptr<SubmenuPageRecord> block = SubmenuPagePointer;
  SubmenuDrawListWindow(&block->profile_list);
  SubmenuDrawListWindow(&block->entry_list_window);
  SubmenuDrawWindow(&block->status_window);
  SubmenuDrawNumberPanel(&block->status_window);
  SubmenuDrawRuledPanel(&block->upper_panel);
  SubmenuDrawProfileRows(&block->upper_panel);
  SubmenuDrawRuledPanel(&block->lower_panel);
  SubmenuDrawFlagCountRow(&block->lower_panel);
  if (SubmenuPagePointer.Load()->dialog_kind != 0) {
    SubmenuDrawListWindow(&SubmenuPagePointer.Load()->dialog_list);  // Over everything else.
  }
}

void MainMenuPageOverlay::Body(i32) {
  for (i32 i = 0; i < SubmenuMainCount; ++i) {
    LoopHead();
    const Ptr<SubmenuWindow> window = SubmenuPagePointer.Load()->entry_windows + i;
    if (window->glow_phase != 0) SubmenuDrawWindowCorners(window);
  }
  if (SubmenuPagePointer.Load()->dialog_kind != 0) {
    SubmenuDrawListWindowOverlay(&SubmenuPagePointer.Load()->dialog_list);
  }
}

}  // namespace lifted
