// Menu screen Q: a page of two choices, a list of the item groups in scrolling rows, and the page
// of one group's items. Each page has an entry, a frame task and a post task, run by the menu
// frame on the game's thread.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"

namespace lifted {

// The choice page's work record: the blocks of its widgets, which its frame task creates on
// their frames, and its counters and flags.
struct ScreenQChoiceWork : Record {
  SIZE(0x2C0);
  FIELD(0x000, header, MenuWindowParams);
  FIELD(0x050, rows, MenuWindowParams[2]);
  FIELD(0x0F0, bottom_bar, MenuWindowParams);
  FIELD(0x140, side_panel, MenuWindowParams);
  FIELD(0x190, list, MenuListParams);
  FIELD(0x1E0, row_labels, MenuLabelParams[2]);
  FIELD(0x240, side_labels, MenuLabelParams[2]);
  FIELD(0x2A0, task, i32);
  FIELD(0x2A4, frames, u32);  // Stops at 100000.
  FIELD(0x2A8, hand_over, i32);
  FIELD(0x2AC, visited, i32);  // 0 on the first visit, which makes the side panel.
  FIELD(0x2B0, quick_open, i32);
  FIELD(0x2B4, cancelled, i8);
  FIELD(0x2B5, unk2B5, i8);
  FIELD(0x2B6, closed, i8);
};

inline constexpr i32 kScreenQItems = 14;  // Of the list page, in 12 rows.

// The list page's work record: the blocks of its widgets and its control fields.
struct ScreenQListWork : Record {
  SIZE(0xA40);
  FIELD(0x000, header, MenuWindowParams);
  FIELD(0x050, rows, MenuWindowParams[kScreenQItems]);
  FIELD(0x4B0, bottom_window, MenuWindowParams);
  FIELD(0x500, corner_window, MenuWindowParams);
  FIELD(0x550, list, MenuListParams);
  FIELD(0x5A0, sprites, MenuSpriteParams[2]);
  FIELD(0x660, cursors, MenuSpriteParams[2]);
  FIELD(0x720, labels, MenuLabelParams[kScreenQItems]);
  FIELD(0x9C0, corner_labels, MenuLabelParams[2]);
  FIELD(0xA20, task, i32);
  FIELD(0xA24, frames, u32);  // Stops at 100000.
  FIELD(0xA28, countdown, u32);
  FIELD(0xA30, animation_steps, u16);
  FIELD(0xA32, mode, i8);  // The choice made on the choice page.
  FIELD(0xA33, animation, i8);
  FIELD(0xA34, selected, i8);
  FIELD(0xA35, closing, i8);
  FIELD(0xA36, ended, u8);
};

// The file form of the item and group containers: a list of entry kinds that 0xFF ends, and the
// sizes and places of the first eight entries.
struct ItemContainer : Record {
  FIELD(6, kinds, u8[10]);
  FIELD(20, sizes, i32[8]);
  FIELD(52, offsets, i32[8]);
};
inline constexpr u8 kImageEntry = 1, kTextEntry = 3;
inline constexpr i32 kContainerEntries = 8;  // The entries that have a size and a place.

GLOBAL(0x4D9A8C, GroupLoadPending, i32);
GLOBAL(0x4D8DF8, ScreenQSideLabelY, F32);
GLOBAL(0x4D8DFC, ScreenQCornerLabelY, F32);
GLOBAL(0x4CF8D0, ScreenQOpenStepTable, u32[14]);
GLOBAL(0x4D9A80, ScreenQDialogStyle, u32);
GLOBAL(0x4D8E00, ScreenQItemPlaceY, F32);
GLOBAL(0x4D8E04, ScreenQItemCornerLabelY, F32);
GLOBAL(0x4D8E08, ScreenQPanelLeftX, F32);  // Where two of the item page's panels stand.
// The places of the value readout and the stat panel in the panel view and in the list view.
GLOBAL(0x4D8E0C, ScreenQPanelViewReadoutX, F32);
GLOBAL(0x4D8E10, ScreenQPanelViewStatX, F32);
GLOBAL(0x4D8E14, ScreenQListViewReadoutX, F32);
GLOBAL(0x4D8E18, ScreenQListViewStatX, F32);
GLOBAL(0x4DA2B8, ScreenQListFirstVisible, u8);
GLOBAL(0x4DA2B9, ScreenQListLastVisible, u8);

#include "lifted/menu/item_groups/routines.def"

}  // namespace lifted
