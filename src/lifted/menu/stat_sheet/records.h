// The work records of the list screen and of the stat sheet.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"

namespace lifted {

// The list screen's parameter blocks and state.
struct MenuScreenOWork : Record {
  static constexpr i32 kEntries = 13;
  static constexpr i32 kShownRows = 12;
  FIELD(0, title_window, MenuWindowParams);
  FIELD(80, row_windows, MenuWindowParams[kEntries]);  // Entry e's at 80 * (e + 1).
  FIELD(1200, bar_window, MenuWindowParams);
  FIELD(1280, list, MenuListParams);
  FIELD(1360, sprites, MenuSpriteParams[2]);
  FIELD(1552, cursors, MenuSpriteParams[2]);
  // Label j at 1696 + 48 * j; label 0 would lie inside the last cursor block.
  FIELD(1744, row_labels, MenuLabelParams[kEntries]);
  FIELD(2368, blank_text, char[48]);  // The empty text of labels whose text the table lacks.
  FIELD(2416, bar_labels, MenuLabelParams[2]);
  FIELD(2512, task_index, i32);
  FIELD(2516, frame_count, u32);
  FIELD(2520, leave_count, i32);
  FIELD(2528, slide_step_count, u16);
  FIELD(2530, leave_kind, i8);
  FIELD(2531, scroll_state, u8);
  FIELD(2532, list_cursor, i8);
  FIELD(2533, closing, i8);
  FIELD(2534, leave_now, i8);
};

GLOBAL(0x4D9A60, MenuScreenOWorkPointer, Ptr<MenuScreenOWork>);
GLOBAL(0x4DA2AC, ListTopRow, i8);     // The first of the entries shown.
GLOBAL(0x4DA2AD, ListBottomRow, i8);  // The last, eleven further on.
GLOBAL(0x4DA2AE, ExitSelector, i8);   // Who opened the screen: its title's place and the way back.
// The task's jump tables: the block that builds each widget group, and each way out.
GLOBAL(0x4CF830, MenuScreenOBuildTable, u32[14]);
GLOBAL(0x4CF870, ScreenOExitTable, u32[5]);

// The stat sheet's parameter blocks, value texts and counters.
struct StatSheetWork : Record {
  SIZE(3920);
  static constexpr i32 kWindows = 22;
  static constexpr i32 kLabels = 37;
  static constexpr i32 kValueTexts = 17;
  FIELD(0, windows, MenuWindowParams[kWindows]);
  FIELD(1760, labels, MenuLabelParams[kLabels]);
  FIELD(3536, text_box, MenuTextBoxParams);
  FIELD(3600, task_index, i32);
  FIELD(3604, way_back, i32);  // Also picks the title's left edge.
  FIELD(3608, frame_count, u32);
  FIELD(3612, exit_count, i32);
  FIELD(3616, way_back_argument, i32);
  FIELD(3620, value_texts, char[kValueTexts][16]);
  FIELD(3908, done, u8);
  FIELD(3910, closing, i8);
};

GLOBAL(0x4DA2A0, StatSheetWorkPointer, Ptr<StatSheetWork>);

}  // namespace lifted
