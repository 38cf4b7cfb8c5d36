// The dialogs that several menu screens share.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/menu.h"

namespace lifted {

struct ChoiceDialogArgs;
struct ChoiceCursorParams;
struct LongChoiceDialogArgs;
struct NoticeDialogArgs;
// A choice dialog as its opener reads it: its frames, where its text and choices stand, and the
// text. The opener copies what it needs.
struct ChoiceDialogLayout : Record {
  SIZE(0x5C);
  FIELD(0x00, outer, F32[4]);  // left, top, right, bottom
  FIELD(0x10, inner, F32[4]);
  FIELD(0x20, text_area, F32[2]);
  FIELD(0x28, text_x, F32);
  FIELD(0x2C, text_y, F32);
  FIELD(0x30, first_choice_x, F32);
  FIELD(0x34, first_choice_y, F32);
  FIELD(0x38, second_choice_x, F32);
  FIELD(0x3C, second_choice_y, F32);
  FIELD(0x40, unk40, F32);
  FIELD(0x44, unk44, u32);
  FIELD(0x48, unk48, i32);
  FIELD(0x4C, unk4C, u8);
  FIELD(0x50, style, Ptr<void>);
  FIELD(0x54, text, Ptr<char>);
  FIELD(0x58, unk58, u8);
};

#include "lifted/menu/shared_dialogs/routines.def"

}  // namespace lifted
