// Header text: one line of glyphs from the font page, each a textured sprite, sent whenever a
// buffer is nearly full and once at the end. A number is written out as text first.
#include "lifted/menu/element_menus/colour.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr i32 kFieldLeftPixels = 0x6C0;
constexpr i32 kFieldTop = 0x7900;

// TEX0_1 of the font page: 4-bit texels at 0x2A40, 256 x 256, colour table at 0x3C84.
constexpr u64 kFontPage = 0x8007908621412A40;
// PRIM SPRITE with IIP, TME, ABE and FST; UV, RGBAQ, XYZ2 for each vertex.
constexpr u32 kGlyphTag[4] = {0x8000, 0x30AF4000, 0x513, 0};
constexpr u32 kTextureTag[4] = {1, 0x10000000, 0xE, 0};
constexpr i32 kFullBytes = 0xFE0;
constexpr u64 kTex0Register = 0x06;

constexpr u32 kColourCopyReturn = 0x272EDC;
constexpr u32 kFullSendReturn = 0x272F68;
constexpr u32 kLastSendReturn = 0x272FE4;
constexpr u32 kFormatReturn = 0x273048;
constexpr u32 kTextReturn = 0x273084;

constexpr i32 kCellWidth = 12;
constexpr i32 kColumns = 21;
constexpr i32 kNarrowWidth = 4;

struct FontRows {
  i32 base;
  i32 height;
};
constexpr FontRows kFontRows[2] = {{0, 16}, {48, 8}};

// The glyph that a byte names; space and '_' only move the pen.
i32 GlyphOf(i8 byte) {
  if (byte == '#') return 43;
  if (byte >= 'A' && byte <= 'Z') return byte - 'A';
  if (byte >= '0' && byte <= '9') return byte - 0x16;
  return byte;
}

Ptr<void> CurrentBuffer() { return Menu2DPacketTable[Menu2DPacketIndex]; }

void PutWords(Ptr<void> at, const u32 (&words)[4]) {
  for (i32 n = 0; n < 4; ++n) at.As<u32>()[n] = words[n];
}

}  // namespace

// The font decides the rows' place and height; a font other than the large (0) or small (1) one
// has no cells, and its text is not drawn.
void MenuHeaderText::Body(Ptr<void> payload) {
  const Ptr<Menu2DHeaderText> header = payload.As<Menu2DHeaderText>();
  Ptr<void> buffer = CurrentBuffer();
  const i8 font = header->font;
  Local<Quadword> colour;
  StoreMenu2DColour(colour, header->colour);
  colour->words[3] = static_cast<u32>(header->alpha.Load());
  PutWords(buffer, kTextureTag);
  const Ptr<Quadword> texture = buffer.As<Quadword>() + 1;
  texture->low = kFontPage;
  texture->high = kTex0Register;
  Ptr<u32> tag = (buffer.As<Quadword>() + 2).As<u32>();
  PutWords(tag, kGlyphTag);
  Ptr<Quadword> write = buffer.As<Quadword>() + 3;
  i32 pen = header->x;
  const i32 y = header->y;
  const bool drawn = font == 0 || font == 1;
  for (Ptr<u8> text = header->text; drawn && *text != 0; ++text) {
    LoopHead();
    const i8 byte = static_cast<i8>(text[0].Load());
    if (byte == ' ') {
      pen += kCellWidth;
      continue;
    }
    if (byte == '_') {
      pen += kNarrowWidth;
      continue;
    }
    const FontRows rows = kFontRows[font];
    const i32 glyph = GlyphOf(byte);
    const i32 row = glyph / kColumns;
    const i32 column = glyph % kColumns;
    i32 left = column * kCellWidth;
    i32 right = left + kCellWidth + 1;  // One texel past the cell, as the game has it.
    const i32 top = rows.base + row * rows.height;
    const i32 bottom = top + rows.height;
    i32 width = kCellWidth;
    if (byte == '!' || byte == 'I') {
      left += 4;
      right -= 4;
      width = kNarrowWidth;
    }
    for (i32 k = 0; k < 2; ++k) {
      write->words[0] = static_cast<u32>((k == 0 ? left : right) * 16);
      write->words[1] = static_cast<u32>((k == 0 ? top : bottom) * 16);
      write->words[2] = 0;
      write->words[3] = 0;
      SecondVectorCopy.From(kColourCopyReturn, write + 1, colour);
      const Ptr<Quadword> position = write + 2;
      position->words[0] = static_cast<u32>((pen + (k == 0 ? 0 : width) + kFieldLeftPixels) * 16);
      position->words[1] = static_cast<u32>(8 * y + kFieldTop + (k == 0 ? 0 : 8 * rows.height));
      position->words[2] = header->depth;
      position->words[3] = 0;
      write += 3;
    }
    tag[0] = tag[0] + 2;
    pen += width;
    buffer = CurrentBuffer();
    if (BytesBetween(buffer, write) >= kFullBytes) {
      MenuGifPath3.From(kFullSendReturn, BytesBetween(buffer, write) >> 4);
      buffer = CurrentBuffer();
      PutWords(buffer, kGlyphTag);
      tag = buffer.As<u32>();
      write = buffer.As<Quadword>() + 1;
    }
  }
  buffer = CurrentBuffer();
  MenuGifPath3.From(kLastSendReturn, BytesBetween(buffer, write) >> 4);
}

void MenuHeaderNumber::Body(Ptr<void> payload) {
  const Ptr<Menu2DHeaderNumber> number = payload.As<Menu2DHeaderNumber>();
  FormatMenu2DNumber.From(kFormatReturn, Menu2DNumberText, number->value,
                          static_cast<i32>(number->show_sign.Load()), number->width);
  Local<Menu2DHeaderText> header;
  header->x = static_cast<i16>(number->x.Load());
  header->y = static_cast<i16>(number->y.Load());
  header->text = Ptr<char>(Menu2DNumberText).As<u8>();
  header->colour = static_cast<i32>(number->colour.Load());
  header->alpha = number->alpha;
  header->depth = number->depth;
  header->font = static_cast<i8>(number->font.Load());
  MenuHeaderText.From(kTextReturn, header);
}

}  // namespace lifted
