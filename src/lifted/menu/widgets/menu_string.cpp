// A line of menu text: each character a sprite cut from the menu font's cells, the pen moving
// right by the glyph's advance. The port's widescreen layout reads where the pen started and, in
// the string sprite, where it stopped, and takes the sprites the call appended.
#include "lifted/kit/packet.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {

namespace {

constexpr u8 kSkippedPrefix = 0x8E;
constexpr u8 kFirstRemapped = 0x21, kLastRemapped = 0x7D;
constexpr u8 kSpace = 0x20;
constexpr i32 kFontTexture = 1, kSymbolTexture = 2;
constexpr i32 kCell = 12;
constexpr i32 kSmallRows = 48;  // the small font lies below the large one's 48 rows
constexpr F32 kCellWidth = 12.0f;
constexpr F32 kNarrowing = 8.0f;  // of 'I' and '"', which are 4 wide
constexpr F32 kSmallHeight = 8.0f;
constexpr F32 kSpaceWidth = 4.0f;
constexpr F32 kSymbolSize = 16.0f;

// The places in this routine that the remap table names, and the code each gives.
constexpr u32 kPunctuationCases = 0x1CEF88;  // 15 of them, 8 bytes apart: '!' to '/'
constexpr u32 kFigureCases = 0x1CF000;       // 6: the codes 0x10 to 0x15
constexpr u32 kColonCase = 0x1CF030, kSemicolonCase = 0x1CF038, kSameCase = 0x1CF040;
constexpr u32 kCaseSpacing = 8;

enum Code : u8 {
  kEnd = 0,
  kFirstFigure = 0x10,
  kLastFigure = 0x15,
  kExclamation = 0x21,
  kQuote = 0x22,
  kLastNarrowRow = 0x26,
  kApostrophe = 0x27,
  kLastPunctuation = 0x3B,
  kDigitZero = 0x30,
  kDigitOne = 0x31,
  kLetterA = 0x41,
  kLetterI = 0x49,
  kLetterV = 0x56,
  kFirstSymbol = 0xB1,
};

void SetTexels(i32 u0, i32 v0, i32 u1, i32 v1) {
  StringSpriteBlock->u0 = u0, StringSpriteBlock->v0 = v0;
  StringSpriteBlock->u1 = u1, StringSpriteBlock->v1 = v1;
}

void Emit(i32 texture) {
  StringSpriteBlock->z1 = StringSpriteBlock->z0;
  EmitSpritePacket(texture, StringSpriteBlock, static_cast<u32>(DmaTagId::kCnt));
}

// Letters and digits stand between the line's top and its bottom, less the inset at each end.
void SetLetterHeight(Ptr<MenuStringParams> params, F32 y, bool large) {
  F32 bottom = y + kSmallHeight;
  if (large) bottom = bottom + kSmallHeight;
  StringSpriteBlock->y1 = bottom;
  const F32 inset = params->inset;
  StringSpriteBlock->y0 = y + inset;
  StringSpriteBlock->y1 = StringSpriteBlock->y1 - inset;
}

}  // namespace

// The text ends at its NUL. Codes that are none of the font's are passed over undrawn.
i32 MenuStringSpanGrouping::Body(Ptr<MenuStringParams> params) {
  const Ptr<MenuSpriteRecord> block = StringSpriteBlock;
  MoveBlock(block.As<void>(0x10), params, 16);
  MoveBlock(block.As<void>(0x30), params.As<void>(0x10), 16);
  block->blend = (block->blend & ~u64{0xFF}) | params->blend_selectors;
  block->blended = params->blended;
  block->blend_fix = params->blend_fix;
  Ptr<u8> text = params->text;
  const bool large = params->font != 0;
  const i32 row = large ? 0 : kSmallRows;
  const F32 y = params->y;

  for (;;) {
    LoopHead();
    block->y0 = y;
    if (*text == kSkippedPrefix) ++text;
    const u8 byte = *text;
    u8 code = byte;
    if (byte >= kFirstRemapped && byte <= kLastRemapped) {
      const u32 place = GlyphRemapTable[byte - kFirstRemapped];
      if (place - kPunctuationCases < 15 * kCaseSpacing && place % kCaseSpacing == 0) {
        code = static_cast<u8>(kExclamation + (place - kPunctuationCases) / kCaseSpacing);
      } else if (place - kFigureCases < 6 * kCaseSpacing && place % kCaseSpacing == 0) {
        code = static_cast<u8>(kFirstFigure + (place - kFigureCases) / kCaseSpacing);
      } else if (place == kColonCase) {
        code = ':';
      } else if (place == kSemicolonCase) {
        code = ';';
      } else if (place != kSameCase) {
        return Self.JumpTo(place, params);
      }
    }
    if (code == kEnd) break;

    const F32 pen = block->x0;
    if (static_cast<u8>(code - kLetterA) < 26) {
      const bool first_rows = code < kLetterV;
      const i32 column = first_rows ? code - kLetterA : code - kLetterV;
      const i32 top = first_rows ? (large ? 0 : row) : (large ? 16 : row + 8);
      const i32 bottom = first_rows ? (large ? 16 : row + 8) : (large ? 32 : row + 16);
      const bool narrow = code == kLetterI;
      const i32 u0 = kCell * column + (narrow ? 4 : 0);
      SetTexels(u0, top, narrow ? kCell * column + 8 : u0 + kCell, bottom);
      block->x1 = narrow ? pen + kCellWidth - kNarrowing : pen + kCellWidth;
      SetLetterHeight(params, y, large);
      Emit(kFontTexture);
      block->x0 = narrow ? pen + kCellWidth - kNarrowing : pen + kCellWidth;
    } else if (static_cast<u8>(code - kDigitZero) < 10) {
      const i32 u0 = kCell * (code - kDigitZero) + 60;
      const i32 top = large ? 16 : row + 8, bottom = large ? 32 : row + 16;
      if (code == kDigitOne) {
        // Drawn 4 wide in the middle of its cell, yet advancing a whole cell.
        SetTexels(u0 + 4, top, u0 + 8, bottom);
        block->x1 = pen + kCellWidth - 4.0f;
        block->x0 = pen + 4.0f;
      } else {
        SetTexels(u0, top, u0 + kCell, bottom);
        block->x1 = pen + kCellWidth;
      }
      SetLetterHeight(params, y, large);
      Emit(kFontTexture);
      block->x0 = code == kDigitOne ? block->x0 + kCellWidth - 4.0f : block->x0 + kCellWidth;
    } else if ((code >= kExclamation && code <= kLastPunctuation) ||
               (code >= kFirstFigure && code <= kLastFigure)) {
      const bool narrow_row = code >= kExclamation && code <= kLastNarrowRow;
      const i32 column = narrow_row            ? code - 0x12
                         : code >= kApostrophe ? code - kApostrophe
                                               : code - 7;
      const i32 top = narrow_row ? (large ? 16 : row + 8) : (large ? 32 : row + 16);
      const i32 bottom = narrow_row ? (large ? 32 : row + 16) : (large ? 48 : row + 24);
      const bool narrow = code == kQuote;
      const i32 u0 = kCell * column + (narrow ? 4 : 0);
      SetTexels(u0, top, narrow ? kCell * column + 8 : u0 + kCell, bottom);
      block->x1 = narrow ? pen + kCellWidth - kNarrowing : pen + kCellWidth;
      F32 line_bottom = y + kSmallHeight;
      if (large) line_bottom = line_bottom + kSmallHeight;
      block->y1 = line_bottom;
      Emit(kFontTexture);
      block->x0 = narrow ? pen + kCellWidth - kNarrowing : pen + kCellWidth;
    } else if (static_cast<u8>(code - kFirstSymbol) < 8) {
      const i32 symbol = code - kFirstSymbol;
      const i32 u0 = 16 * (symbol % 4), top = symbol < 4 ? 0 : 16;
      SetTexels(u0, top, u0 + 16, top + 16);
      block->x1 = pen + kSymbolSize;
      block->y0 = y - 8.0f;
      block->y1 = block->y0 + kSymbolSize;
      Emit(kSymbolTexture);
      block->x0 = pen + kSymbolSize;
      block->y0 = block->y0 + 8.0f;
    } else if (code == kSpace) {
      block->x0 = pen + kSpaceWidth;
    }
    ++text;
  }
  const F32 width = block->x0 - params->x;
  RunningContext().fpr[0] = width.bits;  // the width as a float beside the whole pixels
  return Trunc(width);
}

}  // namespace lifted
