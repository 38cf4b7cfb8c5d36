// The work records of the shared dialogs. One record serves every dialog family, so one dialog of
// any family is open at a time.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/widgets/records.h"

namespace lifted {

struct DialogRect : Record {
  SIZE(16);
  FIELD(0x0, left, F32);
  FIELD(0x4, top, F32);
  FIELD(0x8, right, F32);
  FIELD(0xC, bottom, F32);
};

// What the choice cursor is made from: where its two choices lie on the screen and in the image.
struct ChoiceCursorParams : Record {
  SIZE(0x50);
  FIELD(0x00, first, DialogRect);
  FIELD(0x10, second, DialogRect);
  FIELD(0x20, first_image, DialogRect);
  FIELD(0x30, second_image, DialogRect);
  FIELD(0x40, unk40, i32);
  FIELD(0x44, widget, i32);
  FIELD(0x48, style, u8);  // 2 starts on the first choice, 3 on the second.
};

struct DialogLabelParams : Record {
  SIZE(0x30);
  FIELD(0x00, colour, F32[3]);
  FIELD(0x10, x, F32);
  FIELD(0x14, y, F32);
  FIELD(0x18, size, F32);  // The label keeps 128 divided by it.
  FIELD(0x1C, widget, i32);
  FIELD(0x20, text, Ptr<char>);
  FIELD(0x26, unk26, u8);
};

struct DialogTextBoxParams : Record {
  SIZE(0x40);
  FIELD(0x00, colour, F32[3]);
  FIELD(0x18, widget, i32);
  FIELD(0x1C, size, i32);  // The text box keeps 128 divided by it.
  FIELD(0x20, x, F32);
  FIELD(0x24, y, F32);
  FIELD(0x28, text, Ptr<char>);
  FIELD(0x2C, unk2C, u8);
};

struct ChoiceDialogRecord : Record {
  SIZE(0x310);
  FIELD(0x000, outer, MenuWindowParams);
  FIELD(0x050, title_strip, MenuWindowParams);
  FIELD(0x0A0, body, MenuWindowParams);
  FIELD(0x0F0, footer, MenuWindowParams);  // the notice dialog's
  FIELD(0x140, cursor, ChoiceCursorParams);
  FIELD(0x190, title, DialogLabelParams);
  FIELD(0x1C0, text, DialogTextBoxParams);
  FIELD(0x200, second_text, DialogTextBoxParams);
  FIELD(0x240, third_text, DialogTextBoxParams);
  FIELD(0x280, panel, AltWindowParams);  // the notice dialog's
  FIELD(0x2E0, frames, u32);
  FIELD(0x2E4, slot, i32);
  FIELD(0x2F0, extra_height, F32);  // Below the outer window, for the cursor.
  FIELD(0x2F4, closing_frames, u16);
  FIELD(0x2F6, unk2F6, u8);
  FIELD(0x2F8, close_request, u8);
  FIELD(0x2F9, report, i8);  // Not 0: a yes is reported by leaving the input taken.
  FIELD(0x2FA, text_count, i8);
  FIELD(0x2FB, accepted, u8);
  FIELD(0x2FC, style, i8);  // 0 decides by itself after a while.
  FIELD(0x2FD, decided, u8);
  FIELD(0x2FE, finished, u8);
  FIELD(0x300, unk300, u32);  // kept for the notice dialog's caller
};

// What a caller asks of a dialog.
struct ChoiceDialogArgs : Record {
  SIZE(0x58);
  FIELD(0x00, outer, DialogRect);
  FIELD(0x10, inner, DialogRect);
  FIELD(0x20, title_x, F32);
  FIELD(0x24, title_y, F32);
  FIELD(0x28, text_x, F32);
  FIELD(0x2C, text_y, F32);
  FIELD(0x34, first_choice_top, F32);
  FIELD(0x3C, second_choice_top, F32);
  FIELD(0x44, style, i8);
  FIELD(0x4C, blue, i8);  // 0: the orange colours.
  FIELD(0x50, title, Ptr<char>);
  FIELD(0x54, text, Ptr<char>);
};

// What screen F asks of its notice: the dialog's edges and up to three texts.
struct NoticeDialogArgs : Record {
  static constexpr i32 kTexts = 3;
  SIZE(0x2C);
  FIELD(0x00, frame, DialogRect);
  FIELD(0x1C, texts, Ptr<char>[kTexts]);  // 0 for none; the first is shown in any case
  FIELD(0x28, unk28, u32);
};

// The two buttons of a dialog's choice: the chosen one bright and pulsing, the other dim.
struct ChoiceCursorRecord : Record {
  SIZE(0xE0);
  FIELD(0x00, first, MenuSpriteRecord);
  FIELD(0x60, second, MenuSpriteRecord);
  FIELD(0xC0, age, u32);
  FIELD(0xC4, slot, i32);
  FIELD(0xC8, texture, i32);
  FIELD(0xCC, unkCC, i32);
  FIELD(0xD0, confirmed, u8);  // Kept, never read.
  FIELD(0xD1, choice, i8);
  FIELD(0xD3, unkD3, u8);
  FIELD(0xD4, unkD4, u8);
  FIELD(0xD5, first_rising, i8);
  FIELD(0xD6, second_rising, i8);
  FIELD(0xD7, fading_first, i8);
  FIELD(0xD8, closing, i8);
  FIELD(0xD9, finished, u8);
};

// The long dialog's block: the choice dialog's geometry at the same offsets, then up to three
// texts.
struct LongChoiceDialogArgs : Record {
  static constexpr i32 kTexts = 3;
  SIZE(0x5C);
  FIELD(0x00, outer, DialogRect);
  FIELD(0x10, inner, DialogRect);
  FIELD(0x20, title_x, F32);
  FIELD(0x24, title_y, F32);
  FIELD(0x28, text_x, F32);
  FIELD(0x2C, text_y, F32);
  FIELD(0x30, first_choice_left, F32);  // not read by the dialog
  FIELD(0x34, first_choice_top, F32);
  FIELD(0x38, second_choice_left, F32);  // not read by the dialog
  FIELD(0x3C, second_choice_top, F32);
  FIELD(0x40, choice_height, F32);  // not read by the dialog
  FIELD(0x44, style, i8);
  FIELD(0x44, style_word, i32);  // what the screens fill
  FIELD(0x48, unk48, i32);
  FIELD(0x4C, texts, Ptr<char>[kTexts]);  // 0 for none, but the first is always shown
  FIELD(0x58, input_phase, u8);           // not read by the dialog
  FIELD(0x59, orange, i8);
};

GLOBAL(0x4D8BB4, ChoiceCursorPulseStep, F32);
GLOBAL(0x4D8BB8, ChoiceCursorAltFadeStep, F32);
GLOBAL(0x4D8BBC, ChoiceCursorFadeStep, F32);
GLOBAL(0x4D9918, LongDialogTitle, char[]);
GLOBAL(0x4DA0E0, ModelViewWorkPointer, Ptr<void>);
GLOBAL(0x4DA0E8, ChoiceDialogPointer, Ptr<ChoiceDialogRecord>);
GLOBAL(0x4DA0EC, ChoiceCursorPointer, Ptr<ChoiceCursorRecord>);

}  // namespace lifted
