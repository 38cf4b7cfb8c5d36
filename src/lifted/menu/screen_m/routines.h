// Menu screen M: three pages that edit a player profile's options, choice and texts, run in the
// screen's own frame loop; and the small sub-screen that shows the machine view until its model
// has loaded, run in a frame loop of its own.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/records/profile.h"

namespace lifted {

// Both records lie in work area slot 9; the screen and its sub-screen never run together.
inline constexpr i32 kScreenMWorkArea = 9;

// The page screen's work record, as far as its frame loop and page dispatch use it.
struct ScreenMWork : Record {
  SIZE(0x2782);
  FIELD(0x0000, profile, Ptr<PlayerProfileRecord>);
  FIELD(0x2440, options, u32);         // bit j: item j is offered
  FIELD(0x2448, page1_saved, i32[4]);  // the first page's cursor and options, between visits
  FIELD(0x2458, page1_row_flags, i32[6]);
  FIELD(0x2490, page_changed, i32);  // a one-frame request, taken by the page dispatch
  FIELD(0x2494, page, i32);          // 0, 1 or 2
  FIELD(0x249C, cursor_delay, i32);
  FIELD(0x24A4, page2_saved_cursor, i32);
  FIELD(0x2781, ended, i8);  // not 0: the frame loop returns
};

// The machine view sub-screen's work record.
struct ScreenMViewWork : Record {
  SIZE(0xB3);
  FIELD(0x00, windows, MenuWindowParams[2]);  // top and bottom
  FIELD(0xA0, task, i32);
  FIELD(0xA4, frames, u32);
  FIELD(0xA8, closing_frames, i32);
  FIELD(0xAC, view_open_before, u32);  // the view-open byte as it stood at set-up
  FIELD(0xB0, leaving, u8);
  FIELD(0xB1, done, u8);
  FIELD(0xB2, unkB2, u8);
};

GLOBAL(0x4D9A00, ScreenMWorkPointer, Ptr<ScreenMWork>);

#include "lifted/menu/screen_m/routines.def"

}  // namespace lifted
