// Menu screens H: the two-player set-up (screen H1) and the hub over the player's three machine
// entries (screen H2), with the places that the work area gives them.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"

namespace lifted {

struct DataPack;

inline constexpr i32 kScreenHRows = 5;
inline constexpr i32 kScreenHWindows = 7;  // The title, the five rows and the bottom bar.
inline constexpr i32 kEntryPartWords = 14;

// Screen H2's parameter blocks and state.
struct MenuScreenHWork : Record {
  SIZE(0x730);
  FIELD(0x000, windows, MenuWindowParams[kScreenHWindows]);
  FIELD(0x480, labels, MenuLabelParams[kScreenHRows + 1]);  // Row k's is label k + 1.
  FIELD(0x690, list, MenuListParams);
  FIELD(0x6D8, task_index, i32);
  FIELD(0x6DC, frame_counter, u32);  // Whole frames since the load; it stops at 100000.
  FIELD(0x6E0, close_counter, i32);
  FIELD(0x6E4, seen_this_session, i32);  // 0 on the first visit since the menus were entered.
  FIELD(0x6E8, entry_copy, i32[kEntryPartWords]);  // The new entry's parts while they load.
  FIELD(0x720, pack_ready, i8);
  FIELD(0x721, model_queued, u8);
  FIELD(0x722, unk722, u8);
  FIELD(0x723, unk723, u8);
  FIELD(0x724, unk724, u8);
  FIELD(0x726, closing, i8);        // Set by the cancel: no more loading or widgets.
  FIELD(0x727, close_request, u8);  // Not 0: the post task ends the screen.
};

inline constexpr i32 kScreenH1Rows = 7;
inline constexpr i32 kScreenH1Pictures = 15;
inline constexpr i32 kScreenH1Windows = 21;
inline constexpr i32 kScreenH1Labels = 19;

struct ScreenH1NumberParams : MenuNumberParams {
  SIZE(48);
};

// Screen H1's parameter blocks and state.
struct ScreenH1Work : Record {
  SIZE(0xF30);
  FIELD(0x000, windows, MenuWindowParams[kScreenH1Windows]);
  FIELD(0x690, title_strip, AltWindowParams);  // Only on the first visit since the menus began.
  FIELD(0x6E0, picture, AltWindowParams);
  FIELD(0x730, labels, MenuLabelParams[kScreenH1Labels]);  // Label k is labels[k - 1].
  FIELD(0xAC0, item_list, MenuListParams);
  FIELD(0xB08, item4_list, MenuListParams);
  FIELD(0xB50, item5_list, MenuListParams);
  FIELD(0xBA0, selector, MenuSelectorParams);
  FIELD(0xC40, first_text_box, MenuTextBoxParams);
  FIELD(0xC80, second_text_box, MenuTextBoxParams);
  FIELD(0xCC0, numbers, ScreenH1NumberParams[4]);
  FIELD(0xD80, arrows, MenuSpriteParams[2]);
  FIELD(0xE40, cursors, MenuSpriteParams[2]);
  FIELD(0xF00, task_index, i32);
  FIELD(0xF04, frame_count, u32);
  FIELD(0xF08, handover_count, i32);
  FIELD(0xF0C, alt_window_off, i32);  // 0 on the first visit since the menus began.
  FIELD(0xF10, picture_index, i32);
  FIELD(0xF14, picture_address, Ptr<void>);
  FIELD(0xF1C, upload_stage, i8);
  FIELD(0xF1D, on_item4, u8);
  FIELD(0xF1E, on_item4_before, u8);
  FIELD(0xF1F, on_item5, u8);
  FIELD(0xF20, on_item5_before, u8);
  FIELD(0xF21, handed_over, i8);  // Not 0: the post task ends the screen.
};

GLOBAL(0x4CECA0, ScreenH1GroupTable, u32[11]);     // What each widget group adds to its window.
GLOBAL(0x4CECD0, TextRecordsDCaseTable, u32[14]);  // The second player's builder, by class.
GLOBAL(0x4CED10, ScreenHCaseTable, u32[14]);       // The text record case of each step.
GLOBAL(0x4CED50, ScreenHConfirmTable, u32[kScreenHRows]);   // The choice test of each row.
GLOBAL(0x4CED70, ScreenHHandOverTable, u32[kScreenHRows]);  // What follows each row.
GLOBAL(0x4D8CE0, ScreenH1NumberLayout, F32[4]);  // The numbers' line, then three right ends.
GLOBAL(0x4D8CF0, ScreenHModelViewStart, F32[2]);
GLOBAL(0x4D99C8, MenuScreenHWorkPointer, Ptr<MenuScreenHWork>);
GLOBAL(0x4D99CC, ScreenHLoadStarted, i32);  // 1 once the step's read has been started.
GLOBAL(0x4D99D0, ScreenHNoticeTitle, char[]);
GLOBAL(0x4DA140, ScreenHPlayer, i32);           // Whose records the screen shows: 0 or 1.
GLOBAL(0x4DA144, ScreenHReloading, i32);        // 1 while a switched-to entry loads.
GLOBAL(0x4DA148, ScreenHPreviousEntry, i32);    // The entry shown before the last switch.
GLOBAL(0x4DA160, ScreenH1Pack, Ptr<DataPack>);  // Where file 3102, the fifteen pictures, is read.
GLOBAL(0x4DA164, ScreenH1WorkPointer, Ptr<ScreenH1Work>);
GLOBAL(0x4DA168, ScreenHFreeArea, Ptr<u8>);    // Where the switch load reads its files.
GLOBAL(0x4DA16C, ScreenHLoadBuffer, Ptr<u8>);  // Where the table loader reads its files.

}  // namespace lifted
