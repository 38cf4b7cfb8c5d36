// The menus' text: the decoders that turn a text into the glyph codes of the menu fonts, the text
// and number widgets that draw them, and the string helpers of the menu tables.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/text/part_records.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/records/menu.h"

namespace lifted {

// A glyph code list ends with this word.
inline constexpr i32 kGlyphListEnd = -1;
// No glyph: the cell is left blank.
inline constexpr i32 kBlankGlyph = 0xFFFF;
// A space, where a decoder tells it from a blank.
inline constexpr i32 kSpaceGlyph = 0xFFFE;

// ---- The selector: one string of a list at a time, changing to another with a cross-fade.

inline constexpr i32 kSelectorItems = 25;

struct MenuSelectorParams : Record {
  SIZE(140);
  FIELD(0x00, colour, Quadword);  // red, green, blue and a word that is not used
  FIELD(0x10, x, F32);
  FIELD(0x14, y, F32);
  FIELD(0x18, fade_frames, F32);
  FIELD(0x1C, items, i32);
  FIELD(0x20, slot_request, i32);
  FIELD(0x24, texts, Ptr<u8>[kSelectorItems]);
  FIELD(0x88, font, i8);
  FIELD(0x89, gate, i8);  // Of MenuCursorTable, or -1 for none.
  FIELD(0x8A, gate_value, i8);
  FIELD(0x8B, input_mode, u8);
};

struct MenuSelectorRecord : Record {
  SIZE(176);
  FIELD(0x00, colour, Quadword);
  FIELD(0x00, red, F32);
  FIELD(0x04, green, F32);
  FIELD(0x08, blue, F32);
  FIELD(0x0C, unk0C, u32);
  FIELD(0x10, age, u32);
  FIELD(0x14, slot, i32);
  FIELD(0x18, items, i32);
  FIELD(0x1C, shown_alpha, F32);
  FIELD(0x20, incoming_alpha, F32);
  FIELD(0x24, fade_step, F32);
  FIELD(0x28, x, F32);
  FIELD(0x2C, y, F32);
  FIELD(0x30, step_request, i8);
  FIELD(0x31, gate, i8);
  FIELD(0x32, gate_value, i8);
  FIELD(0x33, input_locked, u8);
  FIELD(0x34, fading_out, u8);
  FIELD(0x35, faded_out, u8);
  FIELD(0x38, texts, Ptr<u8>[kSelectorItems]);
  FIELD(0x9C, font, i8);
  FIELD(0x9D, changing, u8);
  FIELD(0x9E, shown, u8);
  FIELD(0x9F, target, u8);
  FIELD(0xA0, input_mode, u8);
};

GLOBAL(0x4D88A0, MenuSelectorFadeOutStep, F32);

// ---- Labels: one string in one colour with a shadow, fading in and out by itself.

struct MenuLabelRecord : Record {
  SIZE(64);
  FIELD(0x00, x, F32);
  FIELD(0x04, y, F32);
  FIELD(0x10, red, F32);
  FIELD(0x14, green, F32);
  FIELD(0x18, blue, F32);
  FIELD(0x1C, alpha, F32);  // 0 to 128
  FIELD(0x20, age, u32);    // frames, up to a million
  FIELD(0x24, text, Ptr<u8>);
  FIELD(0x28, font, i8);
  FIELD(0x2C, slot, i32);
  FIELD(0x30, fade_in_step, F32);
  FIELD(0x35, in_use, u8);
  FIELD(0x36, hidden, u8);
  FIELD(0x37, fades_out, u8);
  FIELD(0x38, closing, u8);
  FIELD(0x39, faded_out, u8);
  FIELD(0x3A, dismissed, u8);
};

struct MenuLabelParams : Record {
  SIZE(48);
  FIELD(0x00, red, F32);
  FIELD(0x04, green, F32);
  FIELD(0x08, blue, F32);
  FIELD(0x10, x, F32);
  FIELD(0x14, y, F32);
  FIELD(0x18, fade_in_frames, F32);
  FIELD(0x1C, slot_request, i32);
  FIELD(0x20, text, Ptr<u8>);
  FIELD(0x26, font, i8);
  FIELD(0x27, in_use, u8);  // A spare block is marked while a label is put under its id.
};

inline constexpr i32 kMenuLabels = 128;
GLOBAL(0x1CD1AB0, MenuLabelPool, Ptr<MenuLabelRecord>[kMenuLabels]);
GLOBAL(0x4D88A4, MenuLabelFadeOutStep, F32);
GLOBAL(0x4D88A8, ClippedLabelLowestLine, F32);  // The clipped labels' band ends above it.

// ---- Sprite widgets: one textured rectangle that fades in, out while hidden, and out for good
// when closed.

struct MenuSpriteWidget : MenuSpriteRecord {
  SIZE(0x80);
  FIELD(0x60, frames, u32);
  FIELD(0x64, id, i32);
  FIELD(0x68, texture, i32);  // Of MenuTextureList.
  FIELD(0x6D, in_use, u8);
  FIELD(0x6E, closing, u8);
  FIELD(0x6F, hidden, u8);
  FIELD(0x70, hidden_b, u8);
  FIELD(0x71, closed, u8);
};

struct MenuSpriteParams : Record {
  SIZE(0x60);
  FIELD(0x00, x0, F32);
  FIELD(0x04, y0, F32);
  FIELD(0x10, x1, F32);
  FIELD(0x14, y1, F32);
  FIELD(0x20, red, F32);
  FIELD(0x24, green, F32);
  FIELD(0x28, blue, F32);
  FIELD(0x30, blend, u64);
  FIELD(0x34, blend_fix, u8);
  FIELD(0x38, u0, i32);
  FIELD(0x3C, v0, i32);
  FIELD(0x40, u1, i32);
  FIELD(0x44, v1, i32);
  FIELD(0x48, texture, i32);
  FIELD(0x4C, slot_request, i32);
  FIELD(0x50, blended, u8);
  FIELD(0x51, cursor_kind, u8);  // Read by the cursors alone: the direction they light up for.
};

inline constexpr i32 kMenuSprites = 20;
GLOBAL(0x1CD1CB0, MenuSpritePool, Ptr<MenuSpriteWidget>[kMenuSprites]);
GLOBAL(0x4D88AC, MenuSpriteCloseStep, F32);
GLOBAL(0x4D88B0, MenuSpriteHideStep, F32);
GLOBAL(0x4D88B4, MenuSpriteShowStep, F32);

// ---- Number widgets: one formatted value, right-aligned on an anchor, with a shadow.

struct MenuNumberRecord : MenuStringParams {
  SIZE(0x60);
  FIELD(0x40, age, u32);
  FIELD(0x44, slot, i32);
  FIELD(0x48, value, u32);   // Formatted by MenuNumberFormat.
  FIELD(0x4C, anchor, F32);  // Where the text's right edge stands.
  FIELD(0x50, fade_in_step, F32);
  FIELD(0x54, fades_out, u8);
  FIELD(0x55, in_use, u8);
  FIELD(0x56, finished, u8);
};

struct MenuNumberParams : Record {
  FIELD(0x00, red, F32);
  FIELD(0x04, green, F32);
  FIELD(0x08, blue, F32);
  FIELD(0x10, anchor, F32);
  FIELD(0x14, y, F32);
  FIELD(0x18, slot_request, i32);
  FIELD(0x1C, fade_in_frames, i32);
  FIELD(0x20, value, u32);
  FIELD(0x24, font, i8);
};

inline constexpr i32 kMenuNumbers = 20;
GLOBAL(0x1CD2950, MenuNumberPool, Ptr<MenuNumberRecord>[kMenuNumbers]);
GLOBAL(0x4D88C4, MenuNumberFadeOutStep, F32);
GLOBAL(0x4D9788, MenuNumberFormat, char[]);

struct ValueTextWork;

// The work records of the widgets that exist once at a time, in the screen's work area.
GLOBAL(0x4D9780, SelectorWorkPointer, Ptr<MenuSelectorRecord>);
GLOBAL(0x4DA030, ValueTextWorkPointer, Ptr<ValueTextWork>);

// The first bytes of a record that draws glyph sprites: one cell's corners, colour, blend and
// texels.
struct GlyphSpriteBlock : Record {
  FIELD(0x00, left, F32);
  FIELD(0x04, top, F32);
  FIELD(0x08, unk08, F32);
  FIELD(0x10, right, F32);
  FIELD(0x14, bottom, F32);
  FIELD(0x18, unk18, F32);
  FIELD(0x20, red, F32);
  FIELD(0x24, green, F32);
  FIELD(0x28, blue, F32);
  FIELD(0x2C, alpha, F32);
  FIELD(0x30, blend, u64);  // ALPHA_1, of which the selectors and FIX are read
  FIELD(0x30, blend_selectors, u8);
  FIELD(0x34, blend_fix, u8);
  FIELD(0x38, u0, i32);
  FIELD(0x3C, v0, i32);
  FIELD(0x40, u1, i32);
  FIELD(0x44, v1, i32);
};

inline constexpr i32 kGlyphCodeWords = 64;

// A line of single-byte text, drawn glyph by glyph with a shadow. The pen is the sprite block's
// left and right edge.
struct MenuTextBoxRecord : GlyphSpriteBlock {
  SIZE(0x180);
  FIELD(0x060, text_left, F32);
  FIELD(0x064, unk064, u32);
  FIELD(0x068, text, Ptr<u8>);
  FIELD(0x06C, slot, i32);
  FIELD(0x070, glyph_codes, i32[kGlyphCodeWords]);
  FIELD(0x170, fade_in_step, F32);
  FIELD(0x174, glyph_size, u8);  // The cell's height; its width and the pen's step are half.
  FIELD(0x175, fades_out, u8);
  FIELD(0x176, in_use, u8);
  FIELD(0x177, faded_out, u8);
  FIELD(0x178, closing, u8);
  FIELD(0x179, unk179, u8);
};

struct MenuTextBoxParams : Record {
  FIELD(0x00, red, F32);
  FIELD(0x04, green, F32);
  FIELD(0x08, blue, F32);
  FIELD(0x18, slot_request, i32);
  FIELD(0x1C, fade_in_frames, i32);
  FIELD(0x20, left, F32);
  FIELD(0x24, top, F32);
  FIELD(0x28, text, Ptr<u8>);
  FIELD(0x2C, glyph_size, u8);
};

inline constexpr i32 kMenuTextBoxes = 20;
GLOBAL(0x1CD1D00, MenuTextBoxPool, Ptr<MenuTextBoxRecord>[kMenuTextBoxes]);
// What each frame of a fade-out takes from the alpha, for each kind of text box.
GLOBAL(0x4D88B8, MenuTextBoxFadeOutStep, F32);
GLOBAL(0x4D88C0, MenuTextBoxUntilNulFadeOutStep, F32);

// The panels of two-byte text: records of the text boxes' form, in an array of their own.
inline constexpr i32 kMenuSjisPanels = 8;
GLOBAL(0x1CD1D50, MenuSjisPanels, MenuTextBoxRecord[kMenuSjisPanels]);
GLOBAL(0x4D88BC, MenuSjisPanelFadeOutStep, F32);

// ---- The value text: the text of a list that a word of MenuCursorTable picks, cross-fading when
// the word changes. There is one, in the record that the screen's work area places.

inline constexpr i32 kValueTextCodes = 72;
inline constexpr i32 kValueTexts = 32;  // room for their addresses

struct ValueTextParams : Record {
  FIELD(0x00, red, F32);
  FIELD(0x04, green, F32);
  FIELD(0x08, blue, F32);
  FIELD(0x18, slot_request, i32);
  FIELD(0x1C, texts, i32);
  FIELD(0x20, value, i32);  // Of MenuCursorTable.
  FIELD(0x24, left, F32);
  FIELD(0x28, top, F32);
  FIELD(0x2C, cell_width, F32);
  FIELD(0x30, cell_height, F32);
  FIELD(0x34, text_list, Ptr<u8>[]);
};

struct ValueTextWork : GlyphSpriteBlock {
  FIELD(0x058, texts, i32);  // Of the list, kept to test the picking word against.
  FIELD(0x060, text_left, F32);
  FIELD(0x064, frames, u32);
  FIELD(0x068, slot, i32);
  FIELD(0x06C, value, i32);
  FIELD(0x070, last_value, i32);
  FIELD(0x074, incoming, i32[kValueTextCodes]);
  FIELD(0x194, shown, i32[kValueTextCodes]);
  FIELD(0x2B4, text, Ptr<u8>);
  FIELD(0x2B8, text_list, Ptr<u8>[kValueTexts]);  // the alphas follow
  FIELD(0x338, shown_alpha, F32);
  FIELD(0x33C, incoming_alpha, F32);
  FIELD(0x340, cell_width, F32);
  FIELD(0x344, removed, u8);
  FIELD(0x345, changing, u8);
};

GLOBAL(0x4D88C8, ValueTextCloseStep, F32);
GLOBAL(0x4D88CC, ValueTextFadeOutStep, F32);
GLOBAL(0x4D88D0, ValueTextFadeInStep, F32);

#include "lifted/menu/text/routines.def"

// Jump tables of the game's data that this module's routines dispatch through.
GLOBAL(0x4CF030, StatLine25Rows, u32[6]);
GLOBAL(0x4CF050, StatLine24Rows, u32[7]);
GLOBAL(0x4CF070, StatLine17Rows, u32[5]);
GLOBAL(0x4CF090, StatLine16Rows, u32[7]);
GLOBAL(0x4CF0B0, StatLine14Rows, u32[5]);
GLOBAL(0x4CF0D0, StatLine13Rows, u32[7]);
GLOBAL(0x4CF0F0, StatLine12Rows, u32[7]);
GLOBAL(0x4CF110, StatLine11Rows, u32[7]);
GLOBAL(0x4CF130, StatLine10Rows, u32[5]);
GLOBAL(0x4CF150, StatLine09Rows, u32[6]);
GLOBAL(0x4CF170, StatLine08Rows, u32[7]);
GLOBAL(0x4CF190, StatLine07Rows, u32[5]);
GLOBAL(0x4CF1B0, StatLine06Rows, u32[7]);
GLOBAL(0x4CF1F0, StatLine02Rows, u32[7]);
GLOBAL(0x4CF210, StatLine03Rows, u32[7]);
GLOBAL(0x4CF230, StatLine04Rows, u32[7]);
GLOBAL(0x4CF250, StatLine05Rows, u32[7]);
GLOBAL(0x4CF270, StatLineB26Rows, u32[11]);
GLOBAL(0x4CF2A0, StatLineB25Rows, u32[11]);
GLOBAL(0x4CF2D0, StatLineB24Rows, u32[16]);
GLOBAL(0x4CF310, StatLineB17Rows, u32[10]);
GLOBAL(0x4CF340, StatLineB16Rows, u32[16]);
GLOBAL(0x4CF3C0, StatLineB15Rows, u32[7]);
GLOBAL(0x4CF3E0, StatLineB14Rows, u32[8]);
GLOBAL(0x4CF400, StatLineB13Rows, u32[14]);
GLOBAL(0x4CF440, StatLineB12Rows, u32[15]);
GLOBAL(0x4CF480, StatLineB11Rows, u32[16]);
GLOBAL(0x4CF4C0, StatLineB10Rows, u32[6]);
GLOBAL(0x4CF4E0, StatLineB09Rows, u32[7]);
GLOBAL(0x4CF500, StatLineB08Rows, u32[12]);
GLOBAL(0x4CF530, StatLineB07Rows, u32[7]);
GLOBAL(0x4CF550, StatLineB06Rows, u32[16]);
GLOBAL(0x4CF5F0, StatLineB02Rows, u32[16]);
GLOBAL(0x4CF630, StatLineB03Rows, u32[12]);
GLOBAL(0x4CF660, StatLineB04Rows, u32[17]);
GLOBAL(0x4CF6B0, StatLineB05Rows, u32[14]);
GLOBAL(0x4CF1D0, StatLine01Rows, u32[7]);
GLOBAL(0x4CF590, StatLineB01Rows, u32[21]);
GLOBAL(0x4CF380, StatLineB18Rows, u32[6]);
GLOBAL(0x4CF3A0, StatLineB19Rows, u32[7]);
GLOBAL(0x4CF010, StatLine26Bodies, u32[6]);
GLOBAL(0x4CE8C0, TextRecordBodies, u32[14]);
GLOBAL(0x4CE840, StagingBlocks, u32[15]);
GLOBAL(0x4CE880, CommitBlocks, u32[15]);

}  // namespace lifted
