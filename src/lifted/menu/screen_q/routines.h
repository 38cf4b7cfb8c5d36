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

GLOBAL(0x4D8DF8, ScreenQSideLabelY, F32);
GLOBAL(0x4DA2B8, ScreenQListFirstVisible, u8);
GLOBAL(0x4DA2B9, ScreenQListLastVisible, u8);

#include "lifted/menu/screen_q/routines.def"

}  // namespace lifted
