// The item screen's work record and the words it shares with the menu's model and text views.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/records/menu.h"

namespace lifted {

// The parameter blocks that the entry lays out and the frame task creates its widgets from, and
// the screen's state.
struct ScreenNWorkRecord : Record {
  SIZE(0x1F60);
  static constexpr i32 kWindows = 75;
  static constexpr i32 kLabels = 27;
  static constexpr i32 kSlideWindowSlots = 10;  // In byte 78 of window blocks 65..74.
  static constexpr i32 kSlideLabelSlots = 5;    // In byte 39 of label blocks 22..26.
  FIELD(0x0000, window_params, MenuWindowParams[kWindows]);
  FIELD(0x1770, label_params, MenuLabelParams[kLabels]);
  FIELD(0x1C80, list_params, MenuListParams);
  FIELD(0x1CC8, large_list_params, MenuListLargeParams);
  FIELD(0x1D10, scroll_sprite_params, MenuSpriteParams[2]);
  FIELD(0x1DD0, scroll_cursor_params, MenuSpriteParams[2]);
  FIELD(0x1ED0, capacity_dialog_params, ChoiceDialogLayout);
  FIELD(0x1F38, task_index, i32);
  FIELD(0x1F3C, return_screen, i32);  // Who opened the screen, and so where it returns.
  FIELD(0x1F40, frame_count, u32);
  FIELD(0x1F44, exit_delay, i32);
  FIELD(0x1F48, unk1F48, i16);
  FIELD(0x1F4A, entry_count, i16);   // The items offered.
  FIELD(0x1F4C, visible_rows, i16);  // At most twelve.
  FIELD(0x1F4E, selected_entry, i16);
  FIELD(0x1F50, top_entry, i16);
  FIELD(0x1F52, bottom_entry, i16);
  FIELD(0x1F54, slide_frame, u16);
  FIELD(0x1F56, unk1F56, u8);
  FIELD(0x1F57, list_built, u8);  // From the lists' creation until the input first opens.
  FIELD(0x1F58, selection_moved, u8);
  FIELD(0x1F59, unk1F59, u8);
  FIELD(0x1F5A, close_requested, i8);
  FIELD(0x1F5C, exit_requested, u8);

  // The reservation byte of slide slot k, which the window creator does not read.
  Ptr<u8> SlideWindowSlotBusy(i32 k) const { return (window_params + (65 + k)).As<u8>(78); }
  Ptr<u8> SlideLabelSlotBusy(i32 s) const { return (label_params + (22 + s)).As<u8>(39); }
};

// The menu's text view: up to six lines of a record of file 3201, cross-faded to the next record.
// Its first bytes are the text parameters that the string drawer reads.
struct MenuTextViewRecord : MenuStringParams {
  SIZE(0x80);
  FIELD(0x40, frame_count, i32);
  FIELD(0x44, slot, i32);
  FIELD(0x4C, text_index, i32);  // The record on show; -1 for none.
  FIELD(0x50, next_text_index, i32);
  FIELD(0x54, origin_x, F32);
  FIELD(0x58, origin_y, F32);
  FIELD(0x64, text_alpha, F32);
  FIELD(0x68, next_text_alpha, F32);
  FIELD(0x6C, mode, u8);  // Not 0: the shoulder buttons change the text as well.
  FIELD(0x6D, change_requested, u8);
  FIELD(0x70, release_requested, u8);
  FIELD(0x71, cross_fading, u8);
};

// The stat panel: a part's stat lines, right-aligned, cross-faded from list 0 to list 1. Its first
// bytes are the text parameters that the string drawer reads.
struct StatPanelRecord : MenuStringParams {
  SIZE(0x80);
  FIELD(0x40, frame_count, u32);
  FIELD(0x44, slot, i32);
  FIELD(0x4C, list_present, i32[2]);  // -1: the list is not drawn.
  FIELD(0x58, first_y, F32);
  FIELD(0x5C, right_x, F32);
  FIELD(0x64, alphas, F32[2]);
  FIELD(0x6C, shoulder_buttons, u8);  // Not 0: L1 and R1 ask for a switch too.
  FIELD(0x6D, switch_requested, u8);
  FIELD(0x6E, kind, i8);
  FIELD(0x6F, unk6F, u8);
  FIELD(0x70, release_requested, u8);
  FIELD(0x71, switching, u8);
};

// What the placement setter moves of the model view.
struct MenuModelViewRecord : Record {
  SIZE(1648);
  FIELD(0x618, view_x, F32);
  FIELD(0x62C, home_x, F32);
  FIELD(0x630, slide_left_x, F32);
  FIELD(0x634, slide_right_x, F32);
  FIELD(0x644, scissor_left, i16);
  FIELD(0x646, scissor_right, i16);
};

GLOBAL(0x48F160, ModelSetUpStage, i8);     // 1 when a new model starts in; 2 for one frame after.
GLOBAL(0x48F161, BrowseLock, i8);          // The rows' slide: 0 none, 1 down, 2 up.
GLOBAL(0x4DA28C, ItemCostTotal, i16);      // What the items set in the current slot cost.
GLOBAL(0x4DA28E, ListFileLoadIssued, u8);  // Once per opening of the screen.
GLOBAL(0x4DA290, ScreenNWorkRecordPtr, Ptr<ScreenNWorkRecord>);
GLOBAL(0x4DA294, MenuModelViewRecordPtr, Ptr<MenuModelViewRecord>);
GLOBAL(0x4DA298, MenuTextViewRecordPtr, Ptr<MenuTextViewRecord>);
GLOBAL(0x4DA29C, StatPanelRecordPtr, Ptr<StatPanelRecord>);

// The selected item's texts and cost, as its list file holds them: the list-1 record of the item
// group's stat pair.
inline Ptr<CaptionTextBlock> StagedTextRecord() { return StatKind14Pair[1]; }

}  // namespace lifted
