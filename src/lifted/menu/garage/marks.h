// The stat change marks: a column of six marks beside the stat lines of the garage's category that
// say whether the part on trial rates higher or lower than the fitted one, line by line.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/widgets/records.h"

namespace lifted {

inline constexpr i32 kStatLines = 6;
inline constexpr i8 kMarkHigher = 1;
inline constexpr i8 kMarkLower = -1;
inline constexpr i32 kMarksHidden = -1;  // a set's visibility word: not drawn

// The widget's record: the sprite it draws each mark with, then a shown and an incoming set of
// marks, each with its alpha, that cross-fade when the part on trial changes.
struct StatMarksWidgetRecord : MenuSpriteRecord {
  SIZE(160);
  FIELD(0x60, frame_count, u32);
  FIELD(0x64, slot, i32);
  FIELD(0x6C, shown_visibility, i32);
  FIELD(0x70, next_visibility, i32);
  FIELD(0x74, shown_category, i32);
  FIELD(0x78, next_category, i32);
  FIELD(0x7C, top, F32);        // screen y of the first row
  FIELD(0x80, cell_left, F32);  // texture u of the higher mark's cell
  FIELD(0x84, shown_alpha, F32);
  FIELD(0x88, next_alpha, F32);
  FIELD(0x8C, change_pending, u8);
  FIELD(0x8D, shown_marks, i8[kStatLines]);
  FIELD(0x93, next_marks, i8[kStatLines]);
  FIELD(0x99, cross_fade_running, u8);
  FIELD(0x9A, finished, u8);
};

// Of each category, the call site of its comparison in the dispatch of the marks.
GLOBAL(0x4CE270, StatMarksDispatchTable, u32[14]);
// The alpha steps: closing, and the shown and incoming sets of a cross-fade.
GLOBAL(0x4D8A10, StatMarksCloseStep, F32);
GLOBAL(0x4D8A14, StatMarksFadeOutStep, F32);
GLOBAL(0x4D8A18, StatMarksFadeInStep, F32);
GLOBAL(0x4D8A1C, StatLine4Weight, F32);  // of one number of line 4 of the first comparison
GLOBAL(0x4DA098, StatMarksWidgetPointer, Ptr<StatMarksWidgetRecord>);

}  // namespace lifted
