// Menu screens T1 and T2, run from page tables: T1's three option pages and T2's browser over the
// tree of a list file.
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

// One item of screen T2's tree, in the list file that its load step brings.
struct TreeMenuNode : Record {
  FIELD(0x00, kind, u8);  // 1: a text item, which opens a text view; 0 also draws its row shadowed
  FIELD(0x01, row, u8);   // In its list; 0 to 31 are shown.
  FIELD(0x02, back_to, u16);  // The node selected when a back step rebuilds the list that holds it.
  FIELD(0x04, next, i16);     // In the same list; 0 ends it.
  FIELD(0x06, child, i16);    // The first node of its own list.
  FIELD(0x08, parent, i16);   // -1: in the top list.
  FIELD(0x10, label, u8[]);
  FIELD(0xD0, body, u8[]);  // A text item's text.
};

// A list file begins with the offsets of its nodes; the first node stands behind them.
inline constexpr u32 kTreeMenuFirstNode = 0x200;
inline constexpr i32 kTreeMenuNodeOffsets = kTreeMenuFirstNode / 4;

// Entry j of a list's slot table serves row j - 1; entries 0 and 33 stay free, so the rows above
// the first and below the last are never taken.
struct TreeMenuSlot : Record {
  SIZE(16);
  FIELD(0x00, used, u8);
  FIELD(0x01, index, u8);
  FIELD(0x04, node, Ptr<TreeMenuNode>);
  FIELD(0x08, window, Ptr<SubmenuWindow>);
};

inline constexpr i32 kTreeMenuRows = 32;
inline constexpr i32 kTreeMenuSlots = kTreeMenuRows + 2;
inline constexpr i32 kTreeMenuShownRows = 8;

struct TreeMenuRowWindows : Record {
  SIZE(0x1400);
  FIELD(0x0, rows, SubmenuWindow[kTreeMenuRows]);
};

struct TreeMenuSlotTable : Record {
  SIZE(0x220);
  FIELD(0x0, entries, TreeMenuSlot[kTreeMenuSlots]);
};

// Screen T2's page: two lists of row windows, one shown while the other is sent away, the text
// view of a text item, and the scroll marks above and below the eight rows shown.
struct MenuT2Record : MenuPageRecord {
  SIZE(11616);
  FIELD(0x20, row, i16);           // Of the selection among the rows shown, 0 at the top.
  FIELD(0x22, cursor, i16);        // The selection's place in its list, from 1: its slot entry.
  FIELD(0x24, action_frames, u8);  // Since the last enter or back, up to 255.
  FIELD(0x28, list_ready, u8);
  FIELD(0x29, list_busy, u8);  // While set, the cursor and enter are not taken.
  FIELD(0x2A, text_view, u8);
  FIELD(0x2B, header_rebuild, u8);  // Counts from 1 to 14, where the header window is made anew.
  FIELD(0x2C, mark_up, u8);
  FIELD(0x2C, marks, u16);  // both marks
  FIELD(0x2D, mark_down, u8);
  FIELD(0x2E, pulse_state, u8);  // 0 restart, 1 rising, 2 falling
  FIELD(0x2F, last_move, u8);    // 1 up, 2 down
  FIELD(0x30, pulse, F32);       // of the marks, 28.0 to 128.0
  FIELD(0x34, nodes, Ptr<u8>);   // the list file
  FIELD(0x38, selected, Ptr<TreeMenuNode>);
  FIELD(0x3C, list, i32);  // 0 or 1: the one shown
  FIELD(0x40, windows, TreeMenuRowWindows[2]);
  FIELD(0x2840, slots, TreeMenuSlotTable[2]);
  FIELD(0x2C80, text_box, SubmenuTextBox);
  FIELD(0x2D10, text, SubmenuMessageRecord);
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
GLOBAL(0x4DA304, MenuT1RecordEnd, Ptr<void>);  // The first byte after screen T1's record.
GLOBAL(0x4DA308, MenuT2ListData,
       Ptr<void>);                        // Where screen T2's file is loaded, behind its record.
GLOBAL(0x4DA30C, TreeMenuRowCount, i32);  // Rows that the last list build placed.
GLOBAL(0x4D9D60, TreeMenuTextCaption, char[]);
GLOBAL(0x4D9138, TreeMenuPulseRise, F32);
GLOBAL(0x4D913C, TreeMenuPulseFall, F32);
GLOBAL(0x4D9140, TreeMenuLabelDepth, F32);
GLOBAL(0x4D9144, TreeMenuMarkDepths, F32[2]);          // up and down, plain
GLOBAL(0x4D914C, TreeMenuAnchoredMarkDepths, F32[2]);  // and blended

#include "lifted/menu/page_menus/routines.def"

}  // namespace lifted
