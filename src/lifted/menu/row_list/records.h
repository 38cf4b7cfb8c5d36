// Menu screen J: the list of eight rows, the view of one row with its three entries, and the
// machine view screen that two of the entries open.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"

namespace lifted {

// The parameter blocks as the screen lays them out, one after another.
struct ScreenJLabelParams : MenuLabelParams {
  SIZE(0x30);
};
struct ScreenJNumberParams : MenuNumberParams {
  SIZE(0x30);
  FIELD(0x24, font_word, i32);  // The creator reads its low byte.
};
struct ScreenJTextBoxParams : MenuTextBoxParams {
  SIZE(0x40);
};

inline constexpr i32 kScreenJRows = 8;
inline constexpr i32 kScreenJLabelColumns = 4;
inline constexpr i32 kScreenJNumberColumns = 2;
inline constexpr i32 kScreenJEntries = 3;

// The list: a title, a window for each row, a footer; each row a text, four labels and two numbers.
struct ScreenJWork : Record {
  SIZE(0x1068);
  FIELD(0x0000, windows, MenuWindowParams[kScreenJRows + 2]);
  FIELD(0x0500, list, MenuListParams);
  FIELD(0x0550, texts, ScreenJTextBoxParams[kScreenJRows]);
  FIELD(0x0750, labels, ScreenJLabelParams[kScreenJLabelColumns * kScreenJRows]);  // by column
  FIELD(0x0D50, numbers, ScreenJNumberParams[kScreenJNumberColumns * kScreenJRows]);
  FIELD(0x1050, task, i32);
  FIELD(0x1058, timer_frames, i32);
  FIELD(0x105C, frames, u32);
  FIELD(0x1060, leave_frames, i32);
  FIELD(0x1064, timer_running, i8);  // Nothing sets it.
  FIELD(0x1065, finished, i8);       // Not 0: the post task ends the list.
  FIELD(0x1066, cancelled, u8);
  FIELD(0x1067, kept_state, u8);  // MenuScreenStates' byte 0x0F as the list found it.
};

// The row view: the chosen row, carried over from the list or made anew, and three entries.
struct ScreenJRowWork : Record {
  SIZE(0x448);
  FIELD(0x000, top, F32);  // of the carried row, which slides up to kScreenJRowTop
  FIELD(0x004, step, F32);
  FIELD(0x008, window, i32);  // The carried row's widgets.
  FIELD(0x00C, text, i32);
  FIELD(0x010, label, i32);   // Its other columns' labels are 8, 16 and 24 on.
  FIELD(0x014, number, i32);  // Its second number is 8 on.
  FIELD(0x018, windows, MenuWindowParams[6]);
  FIELD(0x1F8, list, MenuListParams);
  FIELD(0x248, row_text, ScreenJTextBoxParams);
  FIELD(0x288, entry_labels, ScreenJLabelParams[kScreenJEntries]);
  FIELD(0x318, row_labels, ScreenJLabelParams[kScreenJLabelColumns]);
  FIELD(0x3D8, row_numbers, ScreenJNumberParams[kScreenJNumberColumns]);
  FIELD(0x438, task, i32);
  FIELD(0x43C, frames, u32);
  FIELD(0x440, leave_frames, i32);
  FIELD(0x444, reopened, i8);  // Not 0: the row's widgets came over from the list.
  FIELD(0x445, finished, u8);
  FIELD(0x446, cancelled, u8);
  FIELD(0x447, kept_state, u8);
};

// The machine view screen: one window over the menu's 3D view of the machine.
struct ScreenJViewWork : Record {
  FIELD(0x00, window, MenuWindowParams);
  FIELD(0x50, task, i32);
  FIELD(0x54, entry, i32);  // The row view's entry that opened it, 1 or 2.
  FIELD(0x58, frames, u32);
  FIELD(0x5C, leave_frames, i32);
  FIELD(0x60, finished, u8);
};

GLOBAL(0x1D08F48, ScreenJRow, ScreenJRowWork);
GLOBAL(0x1D093A0, ScreenJView, ScreenJViewWork);
// Where the label and number columns stand, on the list and on the row view.
GLOBAL(0x4D8D34, ScreenJListColumnX, F32[4]);
GLOBAL(0x4D8D44, ScreenJRowColumnX, F32[4]);
GLOBAL(0x4DA194, ScreenJWorkPointer, Ptr<ScreenJWork>);

}  // namespace lifted
