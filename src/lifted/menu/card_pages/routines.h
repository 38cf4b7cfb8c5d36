// Menu screen R, the memory-card pages: the page machine that runs inside the submenu, and the
// pages that show and pick a card's saves.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/submenus/records.h"

namespace lifted {

// The submenu's block: the page shown and the page asked for, the loading steps of the page, and
// the item lists of the submenu's two menus. The other bytes belong to the pages.
struct SubmenuPageRecord : Record {
  static constexpr u32 kBytes = 0x1FC80;
  SIZE(kBytes);
  FIELD(0x00, page, u8);            // 0: no page.
  FIELD(0x01, requested_page, u8);  // What the page's logic answered.
  FIELD(0x02, ready, u8);           // The page's loading is finished.
  FIELD(0x03, close_timer, u8);
  FIELD(0x04, leave, u8);         // The submenu closes once it is set.
  FIELD(0x05, step_started, u8);  // The current loading step has been started.
  FIELD(0x06, steps_done, u8);
  FIELD(0x07, wait_for_disc, u8);  // The started step waits for the disc loader.
  FIELD(0x08, title_left, F32);    // Of the title bar.
  FIELD(0x0C, frames, u32);
  FIELD(0x10, next_page, u8);  // The card pages': a port was confirmed.
  FIELD(0x11, command, u8);
  FIELD(0x12, file_request, u8);  // The page's disc file is still to be loaded.
  FIELD(0x13, opened_for_card, u8);
  FIELD(0x14, opened_with_flag, u8);
  FIELD(0x15, opened_for_question, u8);
  FIELD(0x16, unk16, u8);
  FIELD(0x17, unk17, u8);
  FIELD(0x18, ready_frames, i32);  // -1 stops the count.
  FIELD(0x1C, page_frames, i32);   // -1 stops the count.
  FIELD(0x24, free_memory, Ptr<u8>);
  FIELD(0x390, main_cursor, i16);
  FIELD(0x392, main_cursor_number, i16);
  FIELD(0x394, windows_open, u8);
  FIELD(0x395, opening, u8);
  FIELD(0x396, dialog_kind, u8);  // 0: no dialog.
  FIELD(0x398, main_list, u8[6]);
  FIELD(0x3A0, entry_windows, SubmenuWindow[6]);  // One for each entry of the main list.
  FIELD(0x760, dialog_list, ListWindow);
  FIELD(0x8E0, profile_list, ListWindow);
  FIELD(0xA60, entry_list_window, ListWindow);
  FIELD(0xBE0, status_window, SubmenuWindow);
  FIELD(0xC80, upper_panel, RuledPanel);
  FIELD(0xD60, lower_panel, RuledPanel);
  FIELD(0xDD0, unkDD0, u16);
  FIELD(0xDD4, panels_shown, u8);
  FIELD(0xDD5, card_input_lock, u8);
  FIELD(0xDD6, unkDD6, u8);  // The card port the card pages work on.
  FIELD(0x4320, unk4320, i16);
  FIELD(0x4322, unk4322, i16);
  FIELD(0x4327, sub_list, u8[6]);      // Also the kinds of the options screen's items.
  FIELD(0x6C80, tables, u8[0x19000]);  // The page's tables, from its disc file.
};

// The label of an item of the main page's list; the on/off items of the options page have the
// texts of their two choices too.
struct MainMenuLabelRow : Record {
  SIZE(12);
  FIELD(0, text, Ptr<char>);
  FIELD(4, choices, Ptr<char>[2]);
};

// A page: the routines that load it in steps, run it each frame and draw it.
struct SubmenuPageRow : Record {
  SIZE(24);
  FIELD(0, start_step, Fn<i32(Ptr<SubmenuPageRecord>)>);  // May be missing.
  FIELD(4, finish_step, Fn<i32(Ptr<SubmenuPageRecord>)>);
  FIELD(8, frame, Fn<void()>);
  FIELD(12, logic, Fn<i32(Ptr<SubmenuPageRecord>, i32 row_bytes)>);
  FIELD(16, draw, Fn<i32()>);
  FIELD(20, overlay, Fn<i32()>);
};

inline constexpr i32 kSubmenuFirstPage = 1;
inline constexpr i32 kSubmenuFileEntry = 1998;
inline constexpr i32 kMainMenuNotice = 1;  // The main page's dialogs.
inline constexpr i32 kMainMenuQuestion = 2;

GLOBAL(0x4987E0, SubmenuStepLimits, i32[]);            // The loading steps of each page.
GLOBAL(0x498808, MainMenuLabels, MainMenuLabelRow[]);  // By item id.
GLOBAL(0x498E10, SubmenuPageTable, SubmenuPageRow[]);
// The titles of the main page's two lists, and its dialog's texts.
GLOBAL(0x4D0E58, MainMenuProfileTitle, char[]);
GLOBAL(0x4D0E68, MainMenuNoticeText, char[]);
GLOBAL(0x4D0E80, MainMenuQuestionText, char[]);
GLOBAL(0x4D0E90, MainMenuCommandTable, u32[6]);  // Code words for commands 1 to 6.
GLOBAL(0x4D9098, MainMenuLabelDepth, F32);
GLOBAL(0x4D9CC0, MainMenuEntryTitle, char[]);
GLOBAL(0x4D9CC8, MainMenuDialogFormat, char[]);
GLOBAL(0x4D9CD0, MainMenuDialogTitle, char[]);
GLOBAL(0x4D9CD8, CardPanelLefts, F32[2]);  // Of the card port page's two port panels.
GLOBAL(0x4D9CE0, CardPanelTops, F32[2]);
GLOBAL(0x4D0EB0, CardCheckResultTable, u32[6]);  // Code words for the check's results -4 to 1.
GLOBAL(0x4D0ED0, CardQuestionTable, u32[22]);    // Code words for the card questions 4 to 25.
// The card list's texts: an empty slot, a flagged slot, and the formats of a save's numbers.
GLOBAL(0x4D0F28, CardEmptySlotText, char[]);
GLOBAL(0x4D0F38, CardFlaggedSlotText, u8[]);
GLOBAL(0x4D0F48, CardFirstNumberFormat, char[]);
GLOBAL(0x4D9CE8, CardSecondNumberFormat, char[]);
GLOBAL(0x4D909C, CardTextDepth, F32);
GLOBAL(0x4D90A0, CardFlaggedTextDepth, F32);
GLOBAL(0x4D90A4, CardMarkerDepth, F32);
GLOBAL(0x4D0F60, CardScreenActionTable, u32[22]);  // Code words for the actions 4 to 25.
GLOBAL(0x4D0FB8, CardMarkerText, u8[]);
GLOBAL(0x4D0FD0, OptionControlTable, u32[7]);  // Code words for the item kinds 7 to 13.
GLOBAL(0x4D9D08, SubmenuPagesStarted, i32);
GLOBAL(0x4D9D0C, SubmenuPagePointer, Ptr<SubmenuPageRecord>);

#include "lifted/menu/card_pages/routines.def"

}  // namespace lifted
