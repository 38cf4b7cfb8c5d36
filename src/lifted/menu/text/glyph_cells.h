// The drawing of one cell of the single-byte menu font, shared by the text boxes and the value
// text, whose records both open with a GlyphSpriteBlock and whose drawers make the same calls with
// the same arguments (the value text stores the four texel fields in another order, which nothing
// reads in between).
#pragma once

#include "lifted/kit/packet.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"

namespace lifted::glyph_cells {

inline constexpr i32 kFontEntry = 8;
inline constexpr i32 kFontBlock = 0x2D40;
inline constexpr i32 kFontColumns = 21;
inline constexpr i32 kCellWidth = 12;
inline constexpr i32 kCellHeight = 24;
inline constexpr u8 kShadowBlend = 0x42;  // the destination less the source times alpha
inline constexpr u8 kMainBlend = 0x48;    // the destination plus the source times alpha

// 'I', 'i' and 'l' stand 3 pixels left and take 6 less; 'f' and 't' 1 and 2.
template <class R>
void ShiftNarrowLetter(Ptr<R> block, i32 cell) {
  F32 shift = 0.0f;
  if (cell == 40 || cell == 72 || cell == 75) {
    shift = 3.0f;
  } else if (cell == 69 || cell == 83) {
    shift = 1.0f;
  } else {
    return;
  }
  block->left = block->left - shift;
  block->right = block->right - shift;
}

template <class R>
void MoveCell(Ptr<R> block, F32 by) {
  block->left = block->left + by;
  block->right = block->right + by;
  block->top = block->top + by;
  block->bottom = block->bottom + by;
}

// The font image goes again before every glyph, with a texture flush, then the glyph's shadow and
// the glyph itself in a stretch of the sub-chain of their own.
template <class R>
void DrawFontGlyph(Ptr<R> block, i32 code) {
  const Ptr<MenuImageRecord> font =
      PackEntryAddress(MenuDataPack, kFontEntry).template As<MenuImageRecord>();
  QueueImageTransfer(font->pixels, kFontBlock, 4, 0x14, 0, 0, 256, 256);
  EmitGsRegisterPacket(static_cast<u32>(gs::Reg::kTexFlush), 0, static_cast<u32>(DmaTagId::kCnt),
                       0);
  const i32 cell = code % 100;
  ShiftNarrowLetter(block, cell);
  block->u0 = cell % kFontColumns * kCellWidth;
  block->v0 = cell / kFontColumns * kCellHeight;
  block->u1 = block->u0 + kCellWidth;
  block->v1 = block->v0 + kCellHeight;
  EmitDmaCallTag();
  MoveCell(block, 1.0f);
  block->blend_selectors = kShadowBlend;
  block->blend_fix = 0;
  EmitGlyphSpritePacket(block, static_cast<u32>(DmaTagId::kCnt), kFontBlock);
  MoveCell(block, -1.0f);
  block->blend_selectors = kMainBlend;
  block->blend_fix = 0;
  EmitGlyphSpritePacket(block, static_cast<u32>(DmaTagId::kCnt), kFontBlock);
  EmitDmaRetTag();
  ShiftNarrowLetter(block, cell);
}

}  // namespace lifted::glyph_cells
