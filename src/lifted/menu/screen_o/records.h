// The work records of the list screen and of the stat sheet.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"

namespace lifted {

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
