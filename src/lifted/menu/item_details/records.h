// Menu screen P's record, in work-area slot 3 where screen O's lies while that screen is open, and
// the screen's globals.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"

namespace lifted {

inline constexpr i32 kScreenPImageSlots = 8;
inline constexpr i32 kScreenPTextSlots = 2;
inline constexpr i32 kScreenPWindowBlocks = 100;
inline constexpr i32 kScreenPPopupWindows = 30;
inline constexpr i32 kScreenPLabelBlocks = 50;
inline constexpr i32 kScreenPPopupLabels = 15;
inline constexpr i32 kScreenPRecolourIds = 32;
inline constexpr i32 kScreenPPositions = 64;

// Where the k-th entry that a page scroll brings in starts: its two windows and its caption.
struct ScreenPRowCoord : Record {
  SIZE(20);
  FIELD(0x00, row_top, F32);
  FIELD(0x04, row_bottom, F32);
  FIELD(0x08, mark_top, F32);
  FIELD(0x0C, mark_bottom, F32);
  FIELD(0x10, label_y, F32);
};

// A window block and a label block; a block of the spare pool is marked (`in_use`) while a
// widget is being put under its id.
struct ScreenPWindowBlock : MenuWindowParams {};
struct ScreenPLabelBlock : MenuLabelParams {};

struct ScreenPImageSlot : Record {
  SIZE(0x18000);
};

struct ScreenPTextSlot : Record {
  SIZE(0x8000);
};

struct ScreenPWork : Record {
  SIZE(0xD3D60);
  FIELD(0x000, row_coords, ScreenPRowCoord[kScreenPPositions]);
  FIELD(0x500, task_index, i32);
  FIELD(0x504, frame_count, u32);
  FIELD(0x508, leave_frames, i32);
  FIELD(0x510, entry_argument, i32);  // Where the entry package's images go.
  FIELD(0x514, list_index, i32);      // Also the first kind of the text records.
  FIELD(0x518, scroll_step, i32);
  FIELD(0x51C, scroll_from, i32);
  FIELD(0x520, scroll_to, i32);
  FIELD(0x524, scroll_steps, i32);
  FIELD(0x528, saved_list_cursor, i32);
  FIELD(0x52C, saved_list_cursor_row, i32);
  FIELD(0x5A8, scroll_shift, F32);
  FIELD(0x5AC, scroll_active, i8);
  // What the screen leaves for its close: images to upload and text records to commit; 0: none.
  FIELD(0x5B0, image_slot_ptrs, Ptr<void>[kScreenPImageSlots]);
  FIELD(0x5D0, text_slot_ptrs, Ptr<u8>[kScreenPTextSlots]);
  FIELD(0x5D8, slide_frames, u16);
  FIELD(0x5DA, entry_count, i16);
  FIELD(0x5DC, visible_rows, i16);
  FIELD(0x5E0, image_slots, ScreenPImageSlot[kScreenPImageSlots]);
  FIELD(0xC05E0, text_slots, ScreenPTextSlot[kScreenPTextSlots]);
  FIELD(0xD05E0, recolour_ids, i8[kScreenPRecolourIds]);  // -1: empty
  FIELD(0xD0600, build_done, i8);
  FIELD(0xD0601, return_argument, i8);
  FIELD(0xD0602, top_row, i8);
  FIELD(0xD0603, bottom_row, i8);
  FIELD(0xD0604, cursor_entry, i8);
  FIELD(0xD0605, leaving, i8);
  FIELD(0xD0607, finished, i8);  // Not 0: the post routine closes the screen.
  FIELD(0xD0610, window_blocks, ScreenPWindowBlock[kScreenPWindowBlocks]);
  FIELD(0xD2550, popup_window_blocks, ScreenPWindowBlock[kScreenPPopupWindows]);
  FIELD(0xD2EB0, list_block, MenuListParams);
  FIELD(0xD2EF8, large_list_block, MenuListLargeParams);
  FIELD(0xD2F40, sprite_blocks, MenuSpriteParams[2]);
  FIELD(0xD3000, cursor_blocks, MenuSpriteParams[2]);
  FIELD(0xD30C0, label_blocks, ScreenPLabelBlock[kScreenPLabelBlocks]);
  FIELD(0xD3A20, popup_label_blocks, ScreenPLabelBlock[kScreenPPopupLabels]);
  FIELD(0xD3CF0, choice_dialog_block, LongChoiceDialogArgs);
};

// An entry's package of menu data: kinds of its elements (0xFF ends them), their sizes and places.
// Only elements 0 to 7 have words of their own: the sizes of 8 and 9 are the first two places.
struct MenuItemPackage : Record {
  FIELD(0x06, kinds, i8[10]);
  FIELD(0x14, sizes, u32[10]);
  FIELD(0x34, offsets, i32[10]);
};

GLOBAL(0x4CF890, ScreenPRowTable, u32[14]);  // The case of each row of the layout build.
GLOBAL(0x4D8DF4, ScreenPStatListX, F32);
GLOBAL(0x4D9A70, ScreenPWorkPointer, Ptr<ScreenPWork>);
GLOBAL(0x4DA2A4, LoadedPackageAddr, Ptr<u8>);
GLOBAL(0x4DA2A8, LoadSlot, i32);  // Packages of the current entries taken apart so far.
GLOBAL(0x4DA2B0, LoadListIndex, i32);
GLOBAL(0x4DA2B4, LoadIssued, i32);

}  // namespace lifted
