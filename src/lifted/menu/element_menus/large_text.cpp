// The large text drawer (header texts of fonts 3 and 4): each character's glyph is cut from the
// menu font's sheets into a 32 x 32 image, uploaded, and drawn twice, a shadow a pixel right and
// half a line down, then the glyph added over it.
#include "lifted/library/support/routines.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr i32 kGreyLimit = 256;
constexpr i8 kTwoByteFont = 4;

// TEX0_1 of the glyph image at 0x2D40, 4-bit texels, colour table at 0x3C85.
constexpr u64 kGlyphPage = 0x800790A621412D40;
constexpr u64 kTex0Register = 0x06;
constexpr u64 kTexFlushRegister = 0x3F;
constexpr u64 kAlphaRegister = 0x42;
constexpr u64 kShadowBlend = 0x42;  // Cd - Cs x As: the shadow darkens.
constexpr u64 kGlyphBlend = 0x48;   // Cs x As + Cd: the glyph adds.
constexpr u32 kGlyphBlock = 0x2D40;
constexpr i32 kGlyphSide = 32;
constexpr i32 kPsmt4 = 0x14;
constexpr u32 kGlyphBytes = 512;
constexpr i32 kGlyphRows = 24;
constexpr i32 kSheetHeader = 32;
constexpr i32 kSheetRowBytes = 128;
constexpr i32 kCellRowBytes = 3072;
constexpr i32 kOneByteSheet = 8;
constexpr i32 kFirstTwoByteSheet = 4;

constexpr u32 kLastRegisterWrite[4] = {0x8001, 0x10000000, 0xE, 0};
constexpr u32 kFlushTag[4] = {0x8001, 0x10004000, 0xE, 0};
constexpr u32 kOneRegisterWrite[4] = {1, 0x10000000, 0xE, 0};
constexpr u32 kShadowSprite[4] = {2, 0x30AB4000, 0x513, 0};
constexpr u32 kTextSprite[4] = {0x8002, 0x30AB4000, 0x513, 0};

constexpr u32 kTextureSendReturn = 0x27483C;
constexpr u32 kShadowCopyReturn = 0x274D1C;
constexpr u32 kTextCopyReturn = 0x274DE4;
constexpr u32 kDrawSendReturn = 0x274E30;

// How a narrow one-byte glyph is cut, by the guest code that does it.
enum NarrowCut : u32 {
  kNarrowest = 0x274A20,
  kNarrow = 0x274A44,
  kFullWidth = 0x274A60,
};
constexpr u8 kFirstNarrowCharacter = 0x49;
constexpr u32 kNarrowCharacters = 44;

// The drawer's working record on its stack.
struct LargeTextFrame : Record {
  SIZE(0x70);
  FIELD(0x00, uv, i32[4]);  // U0, V0, U1, V1 in 12.4 texels.
  FIELD(0x10, text_colour, Quadword);
  FIELD(0x20, shadow_colour, Quadword);
  FIELD(0x30, glyph_buffers, Ptr<u8>[2]);
  FIELD(0x40, codes, i32[4]);     // What the decoder makes of the character, with its end.
  FIELD(0x50, character, u8[4]);  // The character's bytes, ended by 0.
  FIELD(0x60, euc, u8[4]);        // A two-byte character in EUC-JP, ended by 0.
};

void PutWords(Ptr<Quadword> at, const u32 (&words)[4]) {
  for (i32 n = 0; n < 4; ++n) at->words[n] = words[n];
}

void PutRegister(Ptr<Quadword> at, u64 reg, u64 value) {
  at->low = value;
  at->high = reg;
}

// Two vertices of one sprite from (x, y), `width` wide and 24 half lines high.
Ptr<Quadword> PutSprite(Ptr<Quadword> vertex, Ptr<LargeTextFrame> frame, Ptr<Quadword> colour,
                        u32 copy_return, i32 x, i32 y, i32 width, Ptr<Menu2DHeaderText> header,
                        i32 depth_offset) {
  for (i32 k = 0; k < 2; ++k) {
    vertex->words[0] = static_cast<u32>(frame->uv[2 * k].Load());
    vertex->words[1] = static_cast<u32>(frame->uv[2 * k + 1].Load());
    vertex->words[2] = 0;
    vertex->words[3] = 0;
    SecondVectorCopy.From(copy_return, vertex + 1, colour);
    const Ptr<Quadword> position = vertex + 2;
    position->words[0] = static_cast<u32>(x);
    position->words[1] = static_cast<u32>(y);
    position->words[2] = header->depth + static_cast<u32>(depth_offset);
    position->words[3] = 0;
    x += width;
    y += 192;
    vertex += 3;
  }
  return vertex;
}

}  // namespace

// A space moves the pen by the cell width of the character before it. Font 4 reads two-byte
// characters as Shift-JIS; font 3 decodes every character a byte at a time.
void DrawMenu2DText::Body(Ptr<void> payload) {
  const Ptr<Menu2DHeaderText> header = payload.As<Menu2DHeaderText>();
  Local<LargeTextFrame> frame;
  MoveQuad(frame->shadow_colour, Menu2DTextShadowColour);
  frame->glyph_buffers[0] = Menu2DGlyphBuffers[0].Load();
  frame->glyph_buffers[1] = Menu2DGlyphBuffers[1].Load();
  const i32 c = header->colour;
  if (c < kGreyLimit) {
    frame->text_colour->words[0] = static_cast<u32>(c);
    frame->text_colour->words[2] = static_cast<u32>(c);
    frame->text_colour->words[1] = static_cast<u32>(c);
  } else {
    frame->text_colour->words[0] = static_cast<u32>(c >> 16);
    frame->text_colour->words[1] = static_cast<u32>(c >> 8 & 0xFF);
    frame->text_colour->words[2] = static_cast<u32>(c & 0xFF);
  }
  const u32 alpha = static_cast<u32>(header->alpha.Load());
  frame->shadow_colour->words[3] = alpha;
  frame->text_colour->words[3] = alpha;
  frame->uv[3] = 400;
  frame->uv[1] = 0;
  const i32 y = header->y;
  frame->euc[2] = 0;
  frame->character[2] = 0;
  i32 buffer_index = 0;
  i32 cell_width = 12;
  i32 pen = header->x;
  Ptr<u8> text = header->text;

  const Ptr<Quadword> setup = Menu2DPacketTable[Menu2DPacketIndex].As<Quadword>();
  PutWords(setup, kLastRegisterWrite);
  PutRegister(setup + 1, kTex0Register, kGlyphPage);
  MenuGifPath3.From(kTextureSendReturn,
                    BytesBetween(Menu2DPacketTable[Menu2DPacketIndex], setup + 2) >> 4);

  for (;;) {
    LoopHead();
    const u8 b = *text;
    if (b == 0) return;
    if (b == ' ') {
      pen += cell_width;
      ++text;
      continue;
    }
    frame->character[0] = b;
    frame->uv[0] = 0;
    cell_width = 12;
    frame->character[1] = text[1].Load();
    const bool two_byte = static_cast<u8>(b + 0x80) < 0x21 || b >= 0xE0;
    if (two_byte) {
      frame->uv[2] = 400;
      cell_width = 24;
    } else {
      frame->character[1] = 0;
      frame->uv[2] = 200;
    }
    if (header->font == kTwoByteFont && two_byte) {
      Menu2DSjisToEuc(frame->character, frame->euc);
      DecodeMenuTextSjis(frame->euc, frame->codes);
    } else {
      DecodeMenuTextLines(frame->character, frame->codes);
    }
    const i32 code = frame->codes[0];
    const Ptr<u8> sheet =
        PackEntryAddress(MenuDataPack, two_byte ? code / 100 + kFirstTwoByteSheet : kOneByteSheet)
            .As<u8>();
    i32 cell_row = 0;
    i32 cell_column = 0;
    if (two_byte) {
      const i32 m = code % 100;
      frame->codes[0] = m;
      cell_row = m / 10;
      cell_column = m % 10;
    } else {
      cell_row = code / 21;
      cell_column = code % 21;
    }
    i32 width = cell_width;
    if (!two_byte && static_cast<u32>(b - kFirstNarrowCharacter) < kNarrowCharacters) {
      const u32 cut = Menu2DNarrowGlyphTable[b - kFirstNarrowCharacter];
      switch (cut) {
        case kNarrowest:
          frame->uv[0] = frame->uv[0] + 48;
          frame->uv[2] = (cell_width - 2) * 16;
          width = cell_width - 6;
          break;
        case kNarrow:
          frame->uv[0] = frame->uv[0] + 16;
          frame->uv[2] = cell_width * 16;
          width = cell_width - 2;
          break;
        case kFullWidth: break;
        default: return Self.JumpTo(cut, payload);
      }
    }
    MemoryFill(frame->glyph_buffers[buffer_index], 0, kGlyphBytes);
    const Ptr<u8> source =
        sheet + kSheetHeader + kCellRowBytes * cell_row + (two_byte ? 12 : 6) * cell_column;
    const i32 next_pen = pen + width;
    const i32 next_index = buffer_index == 0 ? 1 : 0;
    const u32 row_bytes = two_byte ? 12 : 6;
    for (i32 i = 0; i < kGlyphRows; ++i) {
      LoopHead();
      MoveBlock(frame->glyph_buffers[buffer_index].Load() + 16 * i, source + kSheetRowBytes * i,
                row_bytes);
    }
    const Ptr<u8> first = frame->glyph_buffers[0];
    SyncDataCacheRange(first, first + 1024);
    UploadMenu2DImage(frame->glyph_buffers[buffer_index], kGlyphBlock, 0, 0, kGlyphSide, kGlyphSide,
                      kPsmt4);

    const Ptr<Quadword> p = Menu2DPacketTable[Menu2DPacketIndex].As<Quadword>();
    PutWords(p, kFlushTag);
    PutRegister(p + 1, kTexFlushRegister, 0xFFFFFFFF);
    PutWords(p + 2, kOneRegisterWrite);
    PutRegister(p + 3, kAlphaRegister, kShadowBlend);
    PutWords(p + 4, kShadowSprite);
    buffer_index = next_index;
    Ptr<Quadword> vertex = PutSprite(p + 5, frame, frame->shadow_colour, kShadowCopyReturn,
                                     (pen + 1729) * 16, y * 8 + 0x7908, width * 16, header, 0);
    PutWords(vertex, kOneRegisterWrite);
    PutRegister(vertex + 1, kAlphaRegister, kGlyphBlend);
    PutWords(vertex + 2, kTextSprite);
    vertex = PutSprite(vertex + 3, frame, frame->text_colour, kTextCopyReturn, (pen + 1728) * 16,
                       y * 8 + 0x7900, width * 16, header, 1);
    MenuGifPath3.From(kDrawSendReturn,
                      BytesBetween(Menu2DPacketTable[Menu2DPacketIndex], vertex) >> 4);
    text += two_byte ? 2 : 1;
    pen = next_pen;
  }
}

}  // namespace lifted
