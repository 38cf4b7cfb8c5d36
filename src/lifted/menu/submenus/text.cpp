// The submenus' text renderer: one character at a time, its glyph cell copied out of a sheet of
// the menu's pack into a staging image, sent to the GS and drawn as a shadow, on coloured text a
// darkening pass, and the main pass; line breaks and four icons are inline codes.

#include "lifted/kit/packet.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/render/primitives/records.h"

namespace lifted {
namespace {

// SubmenuMeasureText reads the same codes, "@/" for a break and "@A" to "@D" for the icons, so a
// change here must be made there too.
constexpr u8 kCode = 0x40, kLineBreak = 0x2F, kFirstIcon = 0x41, kLastIcon = 0x44, kSpace = 0x20;
// These must equal the measurer's 24.0 line, 12.0 space and 24.0 wide character, or measured boxes
// stop fitting the drawn text.
constexpr F32 kLineHeight = 24.0f, kSpaceAdvance = 12.0f, kWideAdvance = 24.0f;
constexpr F32 kCell = 24.0f, kShadowOffset = 1.0f;

// The GS place of the glyph image and the two textures the packets select.
constexpr i32 kGlyphBlock = 0x2D40, kStagingSize = 32, kStagingFormat = 0x14;
// The low bits, 0x2D40, are kGlyphBlock: the texture has to start where each glyph image is
// uploaded.
constexpr u64 kGlyphTexture = 0x800790A621412D40;
constexpr u64 kIconTexture = 0x800790E621412730;
constexpr u64 kTextureFlush = 0xFFFFFFFFFFFF0004;
constexpr u64 kTextTest = 0x31001;
constexpr u64 kSubtract = 0x42, kAdd = 0x48;
constexpr u64 kBilinear = 0x60;
constexpr u64 kClampBoth = 5, kRepeat = 0;

// The sheets: two-byte glyphs from entry 4 on, a hundred to an entry; the single-byte sheet.
constexpr i32 kWideSheet = 4, kWidePerSheet = 100, kWidePerRow = 10, kWideRowBytes = 12;
// At four bits a texel, 6 bytes are 12 texels and a two-byte glyph's 12 bytes are 24.
constexpr i32 kNarrowSheet = 8, kNarrowPerRow = 21, kNarrowRowBytes = 6;
// A row of cells is 24 lines of 128 bytes, hence 3072; the staging pitch of 16 bytes holds 32
// texels.
constexpr i32 kSheetHeader = 32, kSheetPitch = 128, kCellRowBytes = 3072, kStagingPitch = 16;
constexpr u32 kStagingWords = 128, kGlyphRows = 24;

constexpr u8 kFirstCased = 0x49, kLastCased = 0x74;
// These are values to match against the entries of the shift and advance tables, not amounts.
constexpr u32 kShiftLeft3 = 0x289DAC, kShiftLeft1 = 0x289DBC, kNoShift = 0x289DCC;
constexpr u32 kAdvance9 = 0x289FD0, kAdvance11 = 0x289FE0, kAdvance12 = 0x289FF0;

constexpr u32 kTextureUnits = 400;  // 25 texels in 1/16 for the 24-pixel sprite

// Bytes 0xA1 to 0xDF stand alone. The ranges match IsDoubleByteLead, which keeps measuring and
// drawing in step.
bool IsLeadByte(u8 byte) { return (byte >= 0x80 && byte <= 0xA0) || byte >= 0xE0; }

// With `end` false the GIF goes on to the next tag of the same packet; the last tag must pass
// true.
gs::GifTag Registers(u32 count, bool end) {
  gs::GifTag tag = AddressDataTag(count);
  tag.eop = end;
  return tag;
}

// The sprite of one pass: its tag, then the six quadwords of the two corners that the spine writes.
void Sprite(PacketWriter& out, Ptr<void> uv, Ptr<void> colour, F32 x, F32 y, F32 depth) {
  out.Gif(
      PackedTag(2, {gs::GifReg::kUv, gs::GifReg::kRgbaq, gs::GifReg::kXyz2},
                gs::Prim{.type = gs::PrimType::kSprite, .tme = true, .abe = true, .fst = true}));
  // Two vertices of three registers make the six quadwords. Skip moves the writer past them, so
  // the returned end is not needed.
  SubmenuEmitPrimitive(out.Skip<Quadword>(6), uv, colour, x, y, kCell, kCell, depth);
}

// The renderer's colours and coordinates, in the frame of the call.
struct TextFrame : Record {
  SIZE(0x90);
  // One quadword per corner, u then v, the layout SubmenuEmitPrimitive also gets from GlyphTexels.
  FIELD(0x00, uv, Quadword[2]);
  FIELD(0x20, shadow, FlatColourWords);
  FIELD(0x30, dark, FlatColourWords);
  FIELD(0x40, icon, FlatColourWords);
  FIELD(0x50, character, u8[4]);
  FIELD(0x60, euc, u8[4]);
  FIELD(0x70, codes, i32[4]);
};

void SetGrey(Ptr<FlatColourWords> colour, i32 level, i32 alpha) {
  colour->r = level;
  colour->g = level;
  colour->b = level;
  colour->a = alpha;
}

}  // namespace

// Walks the text with a pen that starts at x, y. `limit` counts steps, not bytes: a break, an
// icon, a space and a two-byte character each use up one, so "A@/B" needs a limit of 3.
void SubmenuDrawText::Body(Ptr<u8> text, i32 limit, i32, Ptr<void> colour, F32 x, F32 y,
                           F32 depth) {
  const Local<TextFrame> frame;
  const Ptr<FlatColourWords> main = colour.As<FlatColourWords>();
  // The greys take the caller's alpha so that all passes fade together.
  const i32 alpha = main->a;
  frame->uv[0]->words[0] = 0;
  frame->uv[0]->words[1] = 0;
  frame->uv[1]->words[0] = kTextureUnits;
  frame->uv[1]->words[1] = kTextureUnits;
  SetGrey(frame->shadow, 0x80, alpha);
  SetGrey(frame->dark, 0x40, alpha);
  SetGrey(frame->icon, 0xA0, alpha);
  // Two images take turns, so building a glyph does not overwrite the one just handed to the GS.
  const Ptr<u8> staging[2] = {SubmenuGlyphStaging[0], SubmenuGlyphStaging[1]};
  i32 selector = 0;
  F32 pen_x = x, pen_y = y;
  i32 remaining = limit;

  {
    PacketWriter setup(Packet2dBuffers[Packet2dBufferIndex]);
    // Glyph packets set only the blend and the flush and rely on this state. It is sent even when
    // the text is empty or the limit is zero.
    setup.Registers({{gs::Reg::kTest_1, kTextTest},
                     {gs::Reg::kTex1_1, u64{0}},
                     {gs::Reg::kTex0_1, kGlyphTexture}});
    Submenu2DGifPath3.From(0x289810, setup.cursor());
  }

  Ptr<u8> p = text;
  if (*p == 0) return;
  if (remaining-- <= 0) return;
  while (true) {
    LoopHead();
    if (p[0] == kCode && p[1] == kLineBreak) {
      pen_x = x;
      pen_y = pen_y + kLineHeight;
      p += 2;
    } else {
      bool coded = false;
      // A code byte before anything but a break or an icon is dropped and the next byte is drawn
      // normally: "@@" shows one '@'.
      if (p[0] == kCode) {
        ++p;
        coded = true;
      }
      const u8 byte = *p;
      // A code byte at the end ends the text, rather than stepping over its end.
      if (byte == 0) return;
      // Without `coded`, a plain 'A' to 'D' would turn into an icon.
      if (coded && byte >= kFirstIcon && byte <= kLastIcon) {
        PacketWriter out(Packet2dBuffers[Packet2dBufferIndex]);
        out.Gif(Registers(6, false));
        out.Register(gs::Reg::kTexFlush, kTextureFlush);
        out.Register(gs::Reg::kTest_1, kTextTest);
        // The icon is drawn twice in one place: subtracted first to darken what lies behind, then
        // added.
        out.Register(gs::Reg::kAlpha_1, kSubtract);
        out.Register(gs::Reg::kTex1_1, kBilinear);
        out.Register(gs::Reg::kTex0_1, kIconTexture);
        out.Register(gs::Reg::kClamp_1, kClampBoth);
        const Ptr<SubmenuSpriteDef> uv = SubmenuTextIconUv + (byte - kFirstIcon);
        Sprite(out, uv, frame->icon, pen_x, pen_y, depth);
        out.Gif(Registers(1, false));
        out.Register(gs::Reg::kAlpha_1, kAdd);
        Sprite(out, uv, frame->icon, pen_x, pen_y, depth);
        // Puts back the filter, texture and clamp that the next glyph expects from the setup
        // packet.
        out.Gif(Registers(3, true));
        out.Register(gs::Reg::kTex1_1, u64{0});
        out.Register(gs::Reg::kTex0_1, kGlyphTexture);
        out.Register(gs::Reg::kClamp_1, kRepeat);
        Submenu2DGifPath3.From(0x289B0C, out.cursor());
        pen_x = pen_x + kWideAdvance;
        ++p;
      } else if (byte == kSpace) {
        pen_x = pen_x + kSpaceAdvance;
        ++p;
      } else {
        const bool wide = IsLeadByte(byte);
        frame->character[0] = byte;
        // A single byte gets a zero after it, so the decoder sees a one-character string.
        frame->character[1] = wide ? p[1].Load() : u8{0};
        frame->character[2] = 0;

        Ptr<u8> cell;
        if (wide) {
          SjisCharToEuc(frame->character, frame->euc);
          DecodeMenuTextSjis(frame->euc, frame->codes);
          const i32 g = frame->codes[0];
          const Ptr<u8> sheet =
              PackEntryAddress(MenuDataPack, kWideSheet + g / kWidePerSheet).As<u8>();
          const i32 index = g % kWidePerSheet;
          // Glyph 253 is in entry 6 at index 53, row 5 and column 3: 32 + 5 * 3072 + 3 * 12 =
          // 15428 bytes in.
          cell = sheet + (kSheetHeader + index / kWidePerRow * kCellRowBytes +
                          index % kWidePerRow * kWideRowBytes);
        } else {
          DecodeMenuTextLines(frame->character, frame->codes);
          const i32 g = frame->codes[0];
          const Ptr<u8> sheet = PackEntryAddress(MenuDataPack, kNarrowSheet).As<u8>();
          // Glyph 45 is in row 2, column 3: 32 + 2 * 3072 + 3 * 6 = 6194 bytes in.
          cell = sheet + (kSheetHeader + g / kNarrowPerRow * kCellRowBytes +
                          g % kNarrowPerRow * kNarrowRowBytes);
        }

        const Ptr<u8> image = staging[selector];
        // The image still holds an earlier glyph, and a narrow one covers only half the sprite's
        // width; uncleared, the old right half would show.
        MenuClearWords(image.As<u32>(), kStagingWords);
        for (u32 row = 0; row < kGlyphRows; ++row) {
          LoopHead();
          const Ptr<u8> from = cell + static_cast<i32>(kSheetPitch * row);
          const Ptr<u8> to = image + static_cast<i32>(kStagingPitch * row);
          if (wide) {
            MenuCopyWords(to.As<u32>(), from.As<u32>(), kWideRowBytes / 4);
          } else {
            // Six bytes are not whole words, and every other narrow cell starts off a word
            // boundary.
            MenuCopyBytes(to, from, kNarrowRowBytes);
          }
        }
        // Every glyph goes to the same GS block, so each must be uploaded and drawn before the
        // next one.
        SendImageRectToGs(image, kGlyphBlock, 0, 0, kStagingSize, kStagingSize, kStagingFormat);
        selector ^= 1;

        if (!wide && byte >= kFirstCased && byte <= kLastCased) {
          const u32 shift = SubmenuGlyphShiftCases[byte - kFirstCased];
          switch (shift) {
            // The shift moves the pen itself and so shortens the step: from 100 the glyph is drawn
            // at 97, and an advance of 9 ends at 106, a net 6 as in SubmenuMeasureText.
            case kShiftLeft3: pen_x = pen_x + -3.0f; break;
            case kShiftLeft1: pen_x = pen_x + -1.0f; break;
            case kNoShift: break;
            default: return Self.JumpTo(shift, text, limit, 0, colour, x, y, depth);
          }
        }

        PacketWriter out(Packet2dBuffers[Packet2dBufferIndex]);
        out.Gif(PackedTag(1, {gs::GifReg::kAddressData}, gs::Prim{}));
        // The texture address never changes, so without the flush the GS could draw the previous
        // glyph's cached texels.
        out.Register(gs::Reg::kTexFlush, kTextureFlush);
        out.Gif(Registers(1, true));
        out.Register(gs::Reg::kAlpha_1, kSubtract);
        Sprite(out, frame->uv, frame->shadow, pen_x + kShadowOffset, pen_y + kShadowOffset, depth);
        // Coloured text darkens its own shape first, since adding alone would let the background
        // tint it; grey text, with equal r, g and b, skips this.
        if (main->r != main->g || main->r != main->b) {
          Sprite(out, frame->uv, frame->dark, pen_x, pen_y, depth);
        }
        out.Gif(Registers(1, false));
        out.Register(gs::Reg::kAlpha_1, kAdd);
        Sprite(out, frame->uv, colour, pen_x, pen_y, depth);
        Submenu2DGifPath3.From(0x289F8C, out.cursor());

        if (wide) {
          pen_x = pen_x + kWideAdvance;
          // A lead byte just before the end takes only itself, and the text ends there.
          p += frame->character[1] != 0 ? 2 : 1;
        } else {
          // Single bytes outside the table's range, digits for instance, keep this 12.0.
          F32 advance = kSpaceAdvance;
          if (byte >= kFirstCased && byte <= kLastCased) {
            const u32 step = SubmenuGlyphAdvanceCases[byte - kFirstCased];
            switch (step) {
              case kAdvance9: advance = 9.0f; break;
              case kAdvance11: advance = 11.0f; break;
              case kAdvance12: advance = 12.0f; break;
              default: return Self.JumpTo(step, text, limit, 0, colour, x, y, depth);
            }
          }
          pen_x = pen_x + advance;
          ++p;
        }
      }
    }
    if (*p == 0) return;
    // Tested after the step is counted, so a limit of 3 draws three steps and stops.
    if (remaining-- <= 0) return;
  }
}

}  // namespace lifted
