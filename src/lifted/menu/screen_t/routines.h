// Menu screen T.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/submenus/records.h"

namespace lifted {

// What screens T1 and T2 share at the head of their records: the page being shown, the one asked
// for, and how far the page has come with its loading.
struct MenuPageRecord : Record {
  FIELD(0x00, current_page, u8);    // 0: no page, and no page routine runs
  FIELD(0x01, requested_page, u8);  // What the page's update answered.
  FIELD(0x02, page_phase, u8);      // 0 while the page loads and sets up; then its set-up's answer
  FIELD(0x03, close_count, u8);     // Updates since the page began to close, up to 255; 0: live

  FIELD(0x04, leave_request, u8);  // Set by a page: the screen is to be left.
  FIELD(0x06, load_called, u8);    // The load of this cycle has been called.
  FIELD(0x07, load_cycles, u8);    // Set-up calls made for the current page.
  FIELD(0x08, load_pending, u8);   // The load's answer: not 0 while a disc read runs.
  FIELD(0x0C, frame_count, i32);
  FIELD(0x12, needs_load, u8);     // While set, the load step reads the screen's file.
  FIELD(0x14, update_count, i32);  // Stops at -1.
  FIELD(0x18, page_frame, i32);    // Stops at -1.
};

struct MenuT1Record : MenuPageRecord {
  SIZE(5568);
  FIELD(0x05, chosen_page, u8);  // What page A's confirm chose: 2 or 3; 0: none. Kept on a switch.
  FIELD(0x10, title_open, u8);   // Set once the title window has begun to open.
  FIELD(0x20, title_window, SubmenuWindow);
  FIELD(0xC0, cursor_index, i16);    // Page A's cursor, from 0,
  FIELD(0xC2, cursor, i16);          // and from 1.
  FIELD(0xC8, items_open, u8);       // Both of page A's item windows are fully open.
  FIELD(0xC9, items_not_ready, u8);  // While set, page A takes no cursor move and no confirm.
  FIELD(0xD0, item_windows, SubmenuWindow[2]);
  FIELD(0x210, option_cursor_index, i16);  // Page B's cursor, from 0 and from 1.
  FIELD(0x212, option_cursor, i16);
  FIELD(0x218, option_open, u8);       // Page B's rows and description bar are all fully open.
  FIELD(0x219, option_not_ready, u8);  // While set, page B takes no cursor move and no toggle.
  FIELD(0x220, option_rows, SubmenuWindow[11]);
  FIELD(0x900, option_squares, SubmenuWindow[12]);  // The twelfth is never drawn.
  FIELD(0x1080, description_bar, SubmenuWindow);
  FIELD(0x1120, description_opacity, F32[11]);  // Of each row's description, 0.0 to 128.0.
  FIELD(0x1150, list_cursor_index, i16);        // Page C's cursor, from 0 and from 1.
  FIELD(0x1152, list_cursor, i16);
  FIELD(0x1158, list_open, u8);       // All of page C's entry windows are fully open.
  FIELD(0x1159, list_not_ready, u8);  // While set, page C takes no cursor move and no confirm.
  FIELD(0x1160, list_windows, SubmenuWindow[7]);
};

// The choices that screen T1's pages make.
struct MenuT1OptionRecord : Record {
  FIELD(0x44, options, u32);     // Bit i: page B's option i is on.
  FIELD(0x48, list_choice, u8);  // The entry confirmed on page C, from 0.
};

struct MenuT2Record : MenuPageRecord {
  SIZE(11616);
  FIELD(0x20, unk20, u16);
  FIELD(0x22, unk22, u16);
};

// A page's six routines, called without arguments.
struct MenuPageEntry : Record {
  SIZE(24);
  FIELD(0x00, load, Fn<i32()>);  // May be 0. Not 0 in the answer: a disc read has begun.
  FIELD(0x04, init, Fn<i32()>);  // Not 0 in the answer's low byte: the page is ready.
  FIELD(0x08, per_frame, Fn<void()>);
  FIELD(0x0C, update, Fn<i32()>);  // The low byte of the answer is the page to show next.
  FIELD(0x10, draw, Fn<i32()>);
  FIELD(0x14, ornaments, Fn<i32()>);
};

GLOBAL(0x4D9128, MenuT1LabelAdvance, F32);      // Extra advance per character of page A's labels.
GLOBAL(0x4D912C, MenuT1OptionAdvance, F32);     // The same for page B's labels,
GLOBAL(0x4D9130, MenuT1DescriptionDepth, F32);  // the depth of its descriptions' glyphs,
GLOBAL(0x4D9134, MenuT1ListAdvance, F32);       // and the advance of page C's labels.
GLOBAL(0x498EE0, MenuT1LoadCounts, i32[]);      // Load cycles each page may run, by page number.
GLOBAL(0x498EF0, MenuT1PageALabels, Ptr<char>[2]);
GLOBAL(0x498EF8, MenuT1PageBLabels, Ptr<char>[11]);
GLOBAL(0x498F28, MenuT1PageCLabels, Ptr<char>[7]);
GLOBAL(0x498F48, MenuT1PageBDescriptions, Ptr<char>[11]);
GLOBAL(0x498F78, MenuT1PageTable, MenuPageEntry[]);
GLOBAL(0x498FD8, MenuT2LoadCounts, i32[]);
GLOBAL(0x498FE0, MenuT2PageTable, MenuPageEntry[]);
GLOBAL(0x4D9D18, MenuT1OptionRecordPtr, Ptr<MenuT1OptionRecord>);
GLOBAL(0x4D9D58, MenuT1Initialised, i32);  // 0 until the screen's first logic step has set it up.
GLOBAL(0x4D9D5C, MenuT1RecordPtr, Ptr<MenuT1Record>);
GLOBAL(0x4D9D64, MenuT2Initialised, i32);
GLOBAL(0x4D9D68, MenuT2RecordPtr, Ptr<MenuT2Record>);
// 1: the first controller's events drive the menus; 2: the second's.
GLOBAL(0x4D9D74, MenuInputPort, i32);

// What the menus keep of one controller port: a hold counter per button and the key-repeat timing
// of the directions and shoulder buttons.
struct MenuInputRecord : Record {
  SIZE(0x50);
  FIELD(0x00, hold, u8[16]);     // Polls each button has been down.
  FIELD(0x30, setup_state, u8);  // The pad's setup state at the last poll; 0xFF: not ready.
  FIELD(0x40, repeat_delay, u8[8]);
  FIELD(0x48, repeat_interval, u8[8]);
};
GLOBAL(0x499010, MenuInputRecords, MenuInputRecord[2]);
GLOBAL(0x4DA304, MenuT1RecordEnd, Ptr<void>);  // The first byte after screen T1's record.
GLOBAL(0x4DA308, MenuT2ListData,
       Ptr<void>);  // Where screen T2's file is loaded, behind its record.

#include "lifted/menu/screen_t/routines.def"

}  // namespace lifted
