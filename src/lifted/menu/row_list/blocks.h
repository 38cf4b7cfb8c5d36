// How screen J fills its widgets' parameter blocks: every window in the rows' colour, every label
// and number in one grey.
#pragma once

#include "lifted/menu/row_list/records.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/records/menu.h"

namespace lifted {

// in a pad's doubleword
// repeating, in the low halfword
inline constexpr i32 kScreenJLeaveFrames = 20;
inline constexpr u32 kScreenJLastFrame = 100000;
// MenuLeaveRequest while a screen of J leaves: after a choice, after a cancel.
inline constexpr i32 kScreenJChosen = 1;
inline constexpr i32 kScreenJCancelled = 5;
inline constexpr F32 kScreenJRowTop = 48.0f;  // where a carried row comes to rest

struct ScreenJWindow {
  F32 left, top, right, bottom;
  F32 band;  // both band offsets
  i32 item, group, slot, cursor_entry;
  i8 style;
};

// Every window of screen J is teal, with equal band offsets, so it is the common window block.
inline void FillScreenJWindow(Ptr<MenuWindowParams> block, const ScreenJWindow& window) {
  FillWindowBlock(block, {window.left, window.top, window.right, window.bottom, kWindowTeal,
                          window.band, window.band, window.item, window.group, window.slot,
                          window.cursor_entry, window.style});
}

// The title and the footer, which take no part in the highlight.
inline ScreenJWindow ScreenJTitle() {
  return {208.0f, 24.0f, 460.0f, 40.0f, 0.0f, -1, -1, 15, -1, 0};
}
inline ScreenJWindow ScreenJFooter(i32 slot) {
  return {16.0f, 408.0f, 624.0f, 424.0f, 0.0f, -1, -1, slot, -1, 0};
}

// A list of `count` bars from the first one's rectangle down, without gaps; it lights the bar that
// cursor word `group` names.
inline void FillScreenJList(Ptr<MenuListParams> list, F32 left, F32 top, F32 right, F32 bottom,
                            F32 step, i32 count, u8 group) {
  list->left = left;
  list->top = top;
  list->right = right;
  list->bottom = bottom;
  list->step = step;
  list->first_gap = -1.0f;
  list->second_gap = -1.0f;
  list->count = count;
  list->first_gap_index = -1;
  list->second_gap_index = -1;
  list->slot_request = 410;
  list->group = group;
  list->layout = 1;
}

inline void FillScreenJLabel(Ptr<MenuLabelParams> block, F32 x, F32 y, i32 slot, Ptr<u8> text,
                             i8 font) {
  FillLabelBlock(block, {x, y, 10.0f, slot, text, font});
}

inline void FillScreenJNumber(Ptr<ScreenJNumberParams> block, F32 x, F32 y, i32 slot, u32 value) {
  block->red = 210.0f;
  block->green = 210.0f;
  block->blue = 210.0f;
  block->anchor = x;
  block->y = y;
  block->slot_request = slot;
  block->fade_in_frames = 10;
  block->value = value;
  block->font_word = 1;
}

inline void FillScreenJText(Ptr<MenuTextBoxParams> block, F32 y, i32 slot, Ptr<u8> text) {
  block->red = 128.0f;
  block->green = 128.0f;
  block->blue = 128.0f;
  block->slot_request = slot;
  block->fade_in_frames = 10;
  block->left = 72.0f;
  block->top = y;
  block->text = text;
  block->glyph_size = 24;
}

// Moves the carried row up by its step, to kScreenJRowTop at the highest, and places its widgets
// at the offsets that the list laid them out at.
void SlideScreenJRow();

// Switches auto-repeat of up and down on for both pads.
void SetScreenJRepeat();

// Each row's text takes two of the 32-byte texts of the row table; its numbers are a pair of its
// values.
Ptr<u8> ScreenJRowText(i32 row);
u32 ScreenJRowValue(i32 row, i32 column);

// The text of record n of table 3300.
inline Ptr<u8> ScreenJText3300(i32 n) { return (MenuTexts3300 + n)->text.As<u8>(); }

}  // namespace lifted
