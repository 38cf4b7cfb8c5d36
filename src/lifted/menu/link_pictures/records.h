// Menu screen K, the versus link's seven-row screen, and the records that the layout of work area
// slot 15 places for it.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/link_settings/records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"

namespace lifted {

inline constexpr i32 kScreenKRows = 7;
inline constexpr i32 kScreenKWindows = 21;
inline constexpr i32 kScreenKLabels = 17;
inline constexpr i32 kScreenKPictures = 21;

// A row whose value has a list of its own while the cursor is on it: this frame's flag and the
// last one's.
struct ScreenKRowFlags : Record {
  SIZE(2);
  FIELD(0, now, u8);
  FIELD(1, before, u8);
};

struct ScreenKWork : Record {
  SIZE(0xFD0);
  FIELD(0x000, windows, MenuWindowParams[kScreenKWindows]);  // slots 15 to 35
  FIELD(0x7D0, title_plate, AltWindowParams);                // widget 4, only on a first entry
  FIELD(0x820, picture_panel, AltWindowParams);              // widget 66
  FIELD(0x870, labels, MenuLabelParams[kScreenKLabels]);     // slots 0x28 to 0x38
  FIELD(0xBD0, rows_list, MenuListParams);                   // widget 0x19A
  FIELD(0xC18, row3_list, MenuListParams);                   // widget 0x19B
  FIELD(0xC60, row4_list, MenuListParams);                   // widget 0x19C
  FIELD(0xCB0, pictures, MenuSelectorParams);                // widget 0x39
  FIELD(0xD50, game_text, MenuTextBoxParams);                // widget 0x46
  FIELD(0xD90, profile_text, MenuTextBoxParams);             // widget 0x47
  FIELD(0xDD0, numbers, ScreenGNumberParams[2]);             // widgets 0x4B and 0x4C
  FIELD(0xE30, arrows, MenuSpriteParams[2]);                 // widgets 0x50 and 0x51
  FIELD(0xEF0, cursors, MenuSpriteParams[2]);                // widgets 0x19F and 0x1A0
  FIELD(0xFB0, task, i32);
  FIELD(0xFB4, frames, u32);  // up to 100000
  FIELD(0xFB8, leave_frames, i32);
  FIELD(0xFBC, entries, i32);  // the menu state's count as the entry found it
  FIELD(0xFC0, entered, i32);  // 0 on the first entry of this visit of the menus
  FIELD(0xFC4, picture, Ptr<void>);
  FIELD(0xFC8, load_state, u8);
  FIELD(0xFC9, row3, ScreenKRowFlags);
  FIELD(0xFCB, row4, ScreenKRowFlags);
  FIELD(0xFCD, finished, u8);
};

// Screen K2, the two-row choice of how to start the link.
struct ScreenK2Work : Record {
  SIZE(0x350);
  FIELD(0x000, windows, MenuWindowParams[4]);  // slots 15 to 18
  FIELD(0x140, labels, MenuLabelParams[2]);    // slots 40 and 41
  FIELD(0x1A0, rows_list, MenuListParams);     // widget 410
  FIELD(0x1F0, description, ValueTextParams);  // widget 42
  FIELD(0x330, task, i32);
  FIELD(0x334, frames, u32);  // up to 100000
  FIELD(0x338, leave_frames, i32);
  FIELD(0x33C, pending_action, i32);  // -1 for none
  FIELD(0x344, setup_request, i8);    // the link's set-up runs once no dialog is up
  FIELD(0x345, action_armed, i8);
  FIELD(0x346, finished, i8);
};

// Screen K's confirmation page: the link's settings shown beside their captions, and the question
// whether to play with them.
struct ScreenKConfirmRecord : Record {
  SIZE(0x4C0);
  FIELD(0x000, windows, MenuWindowParams[8]);  // slots 15 to 22
  FIELD(0x320, labels, MenuLabelParams[6]);    // slots 40 to 45
  FIELD(0x4A0, task, i32);
  FIELD(0x4A4, frames, u32);  // up to 100000
  FIELD(0x4A8, leave_frames, i32);
  FIELD(0x4B0, idle_frames, u32);
  FIELD(0x4B4, timed_out, u8);  // until the notice of the time-out is opened
  FIELD(0x4B5, timeout_mark, u8);
  FIELD(0x4B6, finished, u8);
};

GLOBAL(0x4CEE50, ScreenKItemTable, u32[11]);    // where each build item goes on
GLOBAL(0x4CEE80, ScreenK2ActionTable, u32[5]);  // where each pending action goes on
GLOBAL(0x4CEEA0, ScreenKDialogTable, u32[11]);  // where each preset dialog, 2 to 12, is filled
GLOBAL(0x4D8D54, ScreenKNumberY, F32);
GLOBAL(0x4D8D58, ScreenKNumberX, F32[2]);
GLOBAL(0x4DA200, ScreenKUnk4DA200, u8);
GLOBAL(0x4DA202, ScreenKUnk4DA202, u8);
GLOBAL(0x4DA248, MenuScreenKWork, Ptr<ScreenKWork>);
GLOBAL(0x4DA24C, MenuScreenK2Work, Ptr<ScreenK2Work>);
GLOBAL(0x4DA250, ScreenKConfirmWork, Ptr<ScreenKConfirmRecord>);

}  // namespace lifted
