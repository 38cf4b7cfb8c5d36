// The screen text. Prints append to the buffer, which keeps at most 2048 bytes; a draw turns it
// into sprites on GIF DMA, stops at the bottom of the text area and empties the buffer.
#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/strings/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/sdk/dma/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/pads/routines.h"

namespace lifted {

namespace {

constexpr u32 kGifDmaChannel = 2;
// Codes 33 to 127 take cells 0 to 94, which makes 95 the next one. At 16 cells a row the 96 cells
// fill six of the font's eight rows.
constexpr i32 kCell = 16, kCellsPerRow = 16, kLineHeight = 8, kOtherCell = 95;
constexpr i32 kFontWidth = 256, kFontHeight = 128;
// In units of 64 texels: 256 / 64 = 4.
constexpr u32 kFontBufferWidth = 4;
constexpr u32 kGifPathsActive = 0xC00;  // APATH, in GIF_STAT
constexpr i32 kNewline = 10;
// The GS counts an alpha of 128 as 1.0.
constexpr u32 kGlyphAlpha = 128;
constexpr gs::Prim kGlyphSprite{
    .type = gs::PrimType::kSprite, .tme = true, .abe = true, .fst = true};
constexpr u64 kBilinear = 0x60;              // TEX1: both filters linear
constexpr u64 kBlendOverDestination = 0x44;  // ALPHA: (Cs - Cd) * As + Cd
constexpr u32 kPrintFrameBytes = 1072;

// A+D packets whose tag also writes PRIM, with 0.
gs::GifTag AddressDataWithPrim(u32 count) {
  gs::GifTag tag = AddressDataTag(count);
  tag.pre = true;
  return tag;
}

// Both tests are needed: the channel can have finished its transfer while the GIF is still passing
// data on.
void WaitUntilGifIsIdle() {
  while (hw::GifChannel->Busy() || (hw::GifStatus & kGifPathsActive) != 0) LoopHead();
}

// Waits for the previous transfer, not for this one, so the packet must stay untouched after the
// return. The write to chcr starts the channel and therefore comes last. The caller sees to it
// that the packet is in memory and not just in the data cache.
void KickGif(Ptr<void> packet, u32 quadwords) {
  hw::GifChannel->WaitUntilIdle();
  hw::GifChannel->qwc = quadwords;
  hw::GifChannel->madr = packet.address;
  hw::GifChannel->chcr = hw::kStart;
}

void Upload(u32 block, u32 buffer_width, gs::Psm format, i32 width, i32 height, Ptr<void> pixels) {
  const Local<ImageUploadPacket> transfer;
  BuildImageUploadPacket(transfer, static_cast<i16>(block), static_cast<i32>(buffer_width), format,
                         0, 0, width, height);
  // Writes the data cache back, so that the DMA reads the finished packet and pixels from memory.
  FlushCache(0);
  SendImageUpload(transfer, pixels);
  // The packet is a local, so the function may not return before the hardware has read it.
  WaitUntilGifIsIdle();
}

// Codes 33 to 127 have cells of their own; any other byte draws the last cell.
i32 CellOf(i32 character) {
  // As a signed byte, 128 to 255 turn negative and fall to the last cell together with the space
  // and the control codes. 'A', 65, gets cell 32.
  const i8 code = static_cast<i8>(character);
  return code >= 33 ? code - 33 : kOtherCell;
}

}  // namespace

void ScreenTextLoadFont::Body(u32 font_block, u32 palette_block) {
  DmaChannelAddress(kGifDmaChannel);
  ScreenText->font_block = font_block;
  ScreenText->font_width = kFontBufferWidth;
  ScreenText->palette_block = palette_block;
  Upload(font_block, kFontBufferWidth, gs::Psm::kT4, kFontWidth, kFontHeight, ScreenTextFont);
  // The 16 colours of a 4-bit palette are laid out as an image of 8 x 2 pixels.
  Upload(palette_block, 1, gs::Psm::kCt32, 8, 2, ScreenTextPalette);
  // Written past the cache, so no flush is needed before the kick.
  PacketWriter packet(hw::Uncached<void>(ScreenTextFontPacket));
  packet.Gif(AddressDataWithPrim(1));
  packet.Register(gs::Reg::kUv, u64{0xFFFFFFFF});
  KickGif(ScreenTextFontPacket, 2);
}

// Halvings truncate toward zero.
void ScreenTextConfigure::Body(i32 x_offset, i32 y_offset, i32 line_width, i32 height, i32 centre_x,
                               i32 centre_y, i32 display_width, i32 display_height, u32 depth) {
  // The text area's corner is the display's top left corner plus the offset. A centre of 2048, an
  // offset of 16 and a width of 640 give 2048 + 16 - 320 = 1744. Vertical offset and height are
  // halved as well, so callers pass them at twice the drawn scale.
  ScreenText->origin_x = centre_x + x_offset - display_width / 2;
  ScreenText->origin_y = centre_y + y_offset / 2 - display_height / 2;
  ScreenText->height = height / 2;
  ScreenText->depth = depth;
  ScreenText->colour[0] = 255;
  ScreenText->line_width = line_width;
  ScreenText->colour[2] = 255;
  ScreenText->colour[1] = 255;
  // A narrower width is raised to one cell, which puts one character on each line.
  if (line_width <= 15) ScreenText->line_width = kCell;
  ScreenText->length = 0;
  ScreenText->write = ScreenTextGlyphPacket.As<u8>();
}

// The colour is read when the glyphs are built, so it also applies to text already printed but not
// yet drawn.
void ScreenTextSetColor::Body(Ptr<u32> colour) {
  ScreenText->colour[0] = colour[0];
  ScreenText->colour[1] = colour[1];
  ScreenText->colour[2] = colour[2];
}

// What passes the buffer's end is dropped. The callers keep a text within the frame.
void ScreenTextPrintV::Body(Ptr<char> format, Ptr<u64> values) {
  const Local<char[kPrintFrameBytes]> formatted;
  FormatStringV(formatted, format, values);
  const i32 length = StringLength(formatted);
  const i32 held = ScreenText->length;
  // With 2000 bytes held and 100 to add, 48 are taken. A sum of exactly 2048 still fits whole, and
  // a full buffer takes 0.
  const i32 taken = length + held >= kScreenTextBytes + 1 ? kScreenTextBytes - held : length;
  MemoryCopy(&ScreenText->text[held], formatted, static_cast<u32>(taken));
  ScreenText->length = ScreenText->length + taken;
}

void ScreenTextPrint::Body(Ptr<char> format, VarArgs values) {
  ScreenTextPrintV(format, values.next);
}

void ScreenTextDraw::Body() {
  const i32 count = ScreenText->length;
  // Leaves the first quadword free for the GIF tag, whose loop count is known only after the
  // glyphs are laid out.
  ScreenText->write = (ScreenTextGlyphPacket + 1).As<u8>();
  i32 x = ScreenText->origin_x;
  i32 y = ScreenText->origin_y;
  u32 loops = 0;
  for (i32 i = 0; i < count; ++i) {
    const i8 c = ScreenText->text[i];
    if (c == kNewline) {
      x = ScreenText->origin_x;
      y += kLineHeight;
    } else {
      ScreenTextEmitGlyph(c, x, y, ScreenText->depth);
      // One loop is a UV, a colour and a position, which makes one corner; a sprite needs two.
      loops += 2;
      // Wraps when the next cell would not fit. With an origin of 0 and a width of 640, the glyph
      // at 608 is followed by one at 624, the fortieth, and that one wraps. A newline right after
      // it moves down once more and leaves a blank line.
      if (ScreenText->origin_x + ScreenText->line_width - kCell < x + kCell) {
        x = ScreenText->origin_x;
        y += kLineHeight;
      } else {
        x += kCell;
      }
    }
    // The rest lies below the text area.
    if (ScreenText->origin_y + ScreenText->height - kLineHeight < y) break;
  }
  // Empty text, or nothing but newlines, sends no packet.
  if (loops != 0) {
    // The font and blending must be set before the sprites arrive. KickGif waits for the channel,
    // which keeps the two packets in order.
    ScreenTextSendGsState();
    PacketWriter packet(ScreenTextGlyphPacket);
    packet.Gif(
        PackedTag(loops, {gs::GifReg::kUv, gs::GifReg::kRgbaq, gs::GifReg::kXyzf2}, kGlyphSprite));
    // The glyphs were written through the cache, unlike the state packet.
    FlushCache(0);
    const u32 bytes =
        static_cast<u32>(BytesBetween(ScreenTextGlyphPacket, ScreenText->write.Load()));
    // The tag is part of the count: ten glyphs make 16 + 960 = 976 bytes, or 61 quadwords.
    KickGif(ScreenTextGlyphPacket, bytes >> 4);
  }
  // Text cut off at the bottom is discarded too, not kept for the next frame.
  ScreenText->length = 0;
}

// A 16 x 16 texel cell drawn as a 16 x 8 pixel sprite.
void ScreenTextEmitGlyph::Body(i32 character, i32 x, i32 y, u32 depth) {
  const Ptr<GlyphCorners> glyph = ScreenText->write.Load().As<GlyphCorners>();
  const i32 cell = CellOf(character);
  const i32 u = cell % kCellsPerRow * kCell;
  const i32 v = cell / kCellsPerRow * kCell;
  // UV counts sixteenths of a texel. Cell 0 runs from 16 to 272, which is 16 texels, shifted by
  // one texel from the cell's edge.
  glyph->uv[0] = static_cast<u32>((u + 1) * 16);
  glyph->uv[1] = static_cast<u32>((v + 1) * 16);
  for (const Ptr<u32> rgba : {&glyph->rgba[0], &glyph->far_rgba[0]}) {
    rgba[0] = ScreenText->colour[0];
    rgba[1] = ScreenText->colour[1];
    rgba[2] = ScreenText->colour[2];
    rgba[3] = kGlyphAlpha;
  }
  // Positions also have four fraction bits, so pixel 1744 is stored as 27904.
  glyph->xyz[0] = static_cast<u32>(x * 16);
  glyph->xyz[1] = static_cast<u32>(y * 16);
  // The packed XYZF2 format keeps Z from bit 4 up.
  glyph->xyz[2] = depth * 16;
  glyph->far_uv[0] = static_cast<u32>((u + 17) * 16);
  glyph->far_uv[1] = static_cast<u32>((v + 17) * 16);
  glyph->far_xyz[0] = static_cast<u32>((x + kCell) * 16);
  glyph->far_xyz[1] = static_cast<u32>((y + kLineHeight) * 16);
  glyph->far_xyz[2] = depth * 16;
  // Six quadwords a glyph, matching the two loops of three registers that the tag announces.
  ScreenText->write = ScreenText->write.Load() + 0x60;
}

void ScreenTextSendGsState::Body() {
  PacketWriter packet(hw::Uncached<void>(ScreenTextStatePacket));
  packet.Gif(AddressDataWithPrim(5));
  // tw and th are powers of two: 2^8 by 2^7 is the 256 x 128 font. The palette is loaded again
  // only when its block differs from the one the GS remembers.
  const gs::Tex0 font{.tbp0 = ScreenText->font_block,
                      .tbw = ScreenText->font_width,
                      .psm = gs::Psm::kT4,
                      .tw = 8,
                      .th = 7,
                      .tcc = true,
                      .cbp = ScreenText->palette_block,
                      .cld = gs::ClutLoad::kIfNotCbp0};
  packet.Register(gs::Reg::kTex0_1, font);
  packet.Register(gs::Reg::kTex1_1, kBilinear);
  packet.Register(gs::Reg::kPabe, u64{0});
  packet.Register(gs::Reg::kAlpha_1, kBlendOverDestination);
  packet.Register(gs::Reg::kTexClut, u64{1});
  // The tag and five registers; a register added above changes this count, the tag's count and the
  // packet's size.
  KickGif(ScreenTextStatePacket, 6);
}

}  // namespace lifted
