// The garage's text widgets: a line of glyphs at the foot of the screen, and the part's page of
// text lines. Each shows one text and fades to the next when it changes.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"

namespace lifted {

inline constexpr i32 kTextWidgetGlyphs = 72;  // 71 codes and the -1 that ends them
inline constexpr u32 kTextWidgetFrameCap = 1000000;

// The line widget: the sprite block it draws each glyph with, then the incoming line B and the
// line on show A, each as glyph codes with its alpha and show flag.
struct GarageTextWork : GlyphSpriteBlock {
  SIZE(0x2E0);
  FIELD(0x060, x, F32);
  FIELD(0x064, y, F32);
  FIELD(0x068, frame_count, u32);
  FIELD(0x06C, slot, i32);
  FIELD(0x070, part_index, i32);  // what the garage's part index was when the line settled
  FIELD(0x074, next_codes, i32[kTextWidgetGlyphs]);
  FIELD(0x194, shown_codes, i32[kTextWidgetGlyphs]);
  FIELD(0x2B4, unk2B4, u32);
  FIELD(0x2B8, caller_value, u32);
  FIELD(0x2BC, source, Ptr<u8>);
  FIELD(0x2C8, shown_alpha, F32);
  FIELD(0x2CC, next_alpha, F32);
  FIELD(0x2D0, text_id, i16);
  FIELD(0x2D2, shoulder_refresh, u8);
  FIELD(0x2D3, refresh_request, u8);
  FIELD(0x2D4, shown_visible, u8);  // drawn only when exactly 1
  FIELD(0x2D5, next_visible, u8);
  FIELD(0x2D6, finished, u8);
  FIELD(0x2D8, unk2D8, u8);
  FIELD(0x2D9, cross_fade_running, u8);
};

// The part's page of text: up to six lines of a record of the menu's line table, with a shadow.
struct GaragePartTextRecord : MenuStringParams {
  SIZE(0x70);
  FIELD(0x20, blend, u64);
  FIELD(0x40, frame_count, u32);
  FIELD(0x44, slot, i32);
  FIELD(0x4C, shown_text, i32);  // a record of the line table; -1 for none
  FIELD(0x50, next_text, i32);
  FIELD(0x5C, top, F32);
  FIELD(0x60, shown_alpha, F32);
  FIELD(0x64, next_alpha, F32);
  FIELD(0x68, refresh_request, u8);
  FIELD(0x6A, finished, u8);
  FIELD(0x6B, cross_fade_running, u8);
};

// The line widget's steps: closing, and the lines on show and coming in, for the selection line
// and for the line of a chosen text.
GLOBAL(0x4D8914, SelectionTextCloseStep, F32);
GLOBAL(0x4D8918, SelectionTextFadeOutStep, F32);
GLOBAL(0x4D891C, SelectionTextFadeInStep, F32);
GLOBAL(0x4D8920, GarageTextCloseStep, F32);
GLOBAL(0x4D8924, GarageTextFadeOutStep, F32);
GLOBAL(0x4D8928, GarageTextFadeInStep, F32);
// The part text's steps, as the line widget's.
GLOBAL(0x4D892C, PartTextCloseStep, F32);
GLOBAL(0x4D8930, PartTextFadeOutStep, F32);
GLOBAL(0x4D8934, PartTextFadeInStep, F32);
GLOBAL(0x4DA074, GarageTextWorkPointer, Ptr<GarageTextWork>);
GLOBAL(0x4DA078, GaragePartTextPointer, Ptr<GaragePartTextRecord>);

}  // namespace lifted
