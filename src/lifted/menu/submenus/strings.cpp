// The submenus' strings: drawn glyph by glyph from a bitmap font, measured, and converted from the
// menus' two-byte text.

#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/render/primitives/routines.h"

namespace lifted {
namespace {

constexpr u8 kSpace = 0x20;
constexpr u8 kUnderscore = 0x5F;
constexpr u8 kTableEnd = 0x20;

// ---- The drawing state of text: every pixel fails the alpha test and so updates the frame only;
// the font is a 4-bit indexed 256 x 256 texture with its palette.

constexpr u64 kTextTest = 0x31001;
constexpr u64 kAdditive = 0x48;     // Cs x As / 128 + Cd
constexpr u64 kSubtractive = 0x42;  // -Cs x As / 128 + Cd, the shadow pass
constexpr u64 kNearest = 0;
constexpr u64 kFontTexture = 0x8007908621412A40;
constexpr u64 kFlushData = 0xFFFFFFFF;

// The room of each glyph table, in entries: each ends where the next word of the data begins
// (the alternate table where the main one does, the main one at the shadowed one, and the
// shadowed one at the window sprites).
u32 GlyphRoom(Ptr<SubmenuGlyph> table, Ptr<void> next) {
  return (next.address - table.address) / SizeOf<SubmenuGlyph>();
}

// The two drawers differ only in what this holds.
struct StringFont {
  Ptr<SubmenuGlyph> glyphs;
  u32 entries;  // the table's room: the search ends there if no end marker came first
  Ptr<F32> shrink;
  bool flushes_texture;        // the state packet ends with TEXFLUSH
  bool half_space_underscore;  // '_' advances half a space rather than 4.0
};

StringFont AltFont() {
  return {SubmenuGlyphsAlt, GlyphRoom(SubmenuGlyphsAlt, SubmenuGlyphs), &SubmenuGlyphShrinkAlt,
          true, false};
}
StringFont MainFont() {
  return {SubmenuGlyphs, GlyphRoom(SubmenuGlyphs, SubmenuGlyphsShadowed), &SubmenuGlyphShrink,
          false, true};
}

F32 SpaceAdvance(Ptr<SubmenuGlyph> glyphs, i32 spacing) {
  return ToFloat(i32{glyphs[0]->width} + spacing);
}

// Entry 0 first, then the rest up to the end marker or the end of the table's room, whichever
// comes first. A character that no entry holds made the game search for ever; here it has no glyph.
Ptr<SubmenuGlyph> FindGlyph(Ptr<SubmenuGlyph> glyphs, u32 entries, i8 character) {
  const i32 wanted = character;  // a byte of 0x80 or above matches nothing
  if (i32{glyphs[0]->code} == wanted) return glyphs;
  for (u32 i = 1; i < entries; ++i) {
    LoopHead();
    const u8 code = glyphs[i]->code;
    if (code == kTableEnd) return Ptr<SubmenuGlyph>();
    if (i32{code} == wanted) return glyphs + i;
  }
  return Ptr<SubmenuGlyph>();
}

void SendStatePacket(const StringFont& font, bool shadow) {
  PacketWriter packet(CurrentBuffer2d());
  const u32 registers = font.flushes_texture ? 5 : 4;
  packet.Gif(AddressDataTag(registers));
  packet.Register(gs::Reg::kTest_1, kTextTest);
  packet.Register(gs::Reg::kAlpha_1, shadow ? kSubtractive : kAdditive);
  packet.Register(gs::Reg::kTex1_1, kNearest);
  packet.Register(gs::Reg::kTex0_1, kFontTexture);
  if (font.flushes_texture) packet.Register(gs::Reg::kTexFlush, kFlushData);
  Submenu2DGifPath3(packet.cursor());
}

// The two corners' texels, with four fraction bits, as SubmenuEmitPrimitive copies them.
struct GlyphTexels : Record {
  SIZE(32);
  FIELD(0x00, u0, i32);
  FIELD(0x04, v0, i32);
  FIELD(0x10, u1, i32);
  FIELD(0x14, v1, i32);
};

// The glyph's cell in the font texture, with four fraction bits; gives back its size in texels.
struct GlyphSize {
  i32 width, height;
};
GlyphSize FillTexels(Ptr<GlyphTexels> texels, Ptr<SubmenuGlyph> glyph) {
  const i32 u = glyph->u;
  const i32 v = glyph->v;
  const i32 width = glyph->width;
  const i32 height = glyph->height;
  texels->u0 = u * 16;
  texels->v0 = v * 16;
  texels->u1 = (u + width) * 16;
  texels->v1 = (v + height) * 16;
  return {width, height};
}

void DrawGlyph(Ptr<SubmenuGlyph> glyph, Ptr<GlyphTexels> texels, Ptr<void> colour, F32 x, F32 y,
               F32 depth, F32 shrink) {
  PacketWriter packet(CurrentBuffer2d());
  const gs::Prim sprite{.type = gs::PrimType::kSprite, .tme = true, .abe = true, .fst = true};
  packet.Gif(PackedTag(2, {gs::GifReg::kUv, gs::GifReg::kRgbaq, gs::GifReg::kXyz2}, sprite));
  const auto [width, height] = FillTexels(texels, glyph);
  const Ptr<void> end =
      SubmenuEmitPrimitive(packet.cursor(), texels, colour, x, y, ToFloat(width) - shrink,
                           ToFloat(height) - shrink, depth);
  Submenu2DGifPath3(end);
}

i32 DrawString(const StringFont& font, Ptr<char> text, i32 count, i32 shadow, Ptr<void> colour,
               F32 x, F32 y, F32 depth) {
  SendStatePacket(font, shadow != 0);
  i32 result = 0;
  Ptr<u8> c = text.As<u8>();
  if (*c != 0 && count <= 0) result = count;
  if (*c != 0 && count > 0) {
    Local<GlyphTexels> texels;
    const F32 shrink = *font.shrink;
    F32 pen = x;
    i32 left = count;
    for (;;) {
      LoopHead();
      const u8 character = *c;
      if (character == kSpace) {
        pen = pen + SpaceAdvance(font.glyphs, SubmenuTextSpacing);
      } else if (character == kUnderscore) {
        pen =
            pen + (font.half_space_underscore ? SpaceAdvance(font.glyphs, SubmenuTextSpacing) * 0.5f
                                              : 4.0f);
      } else if (const Ptr<SubmenuGlyph> glyph =
                     FindGlyph(font.glyphs, font.entries, static_cast<i8>(character))) {
        DrawGlyph(glyph, texels, colour, pen, y, depth, shrink);
        pen = pen + ToFloat(i32{glyph->width} + SubmenuTextSpacing);
      }
      ++c;
      if (*c == 0) break;
      if (--left <= 0) break;
    }
  }
  SubmenuTextSpacing = 0;
  return result;
}

// The advance of one character as the drawer will make it; a character without a glyph has none.
F32 Advance(const StringFont& font, u8 character, i32 spacing) {
  if (character == kSpace) return SpaceAdvance(font.glyphs, spacing);
  if (character == kUnderscore) {
    return font.half_space_underscore ? SpaceAdvance(font.glyphs, spacing) * 0.5f : 4.0f;
  }
  const Ptr<SubmenuGlyph> glyph = FindGlyph(font.glyphs, font.entries, static_cast<i8>(character));
  return glyph ? ToFloat(i32{glyph->width} + spacing) : F32(0.0f);
}

// Calls `visit` with the advance of each character that the drawer would process.
template <class Visit>
void ForEachAdvance(const StringFont& font, Ptr<char> text, i32 count, Visit visit) {
  const i32 spacing = SubmenuTextSpacing;
  Ptr<u8> c = text.As<u8>();
  if (*c == 0 || count <= 0) return;
  for (i32 left = count;;) {
    LoopHead();
    visit(Advance(font, *c, spacing));
    ++c;
    if (*c == 0 || --left <= 0) return;
  }
}

F32 CentredStart(const StringFont& font, Ptr<char> text, i32 count, F32 x) {
  F32 width = 0.0f;
  ForEachAdvance(font, text, count, [&](F32 advance) { width = width + advance; });
  return x - width * 0.5f;
}

// One subtraction per character, not one of the sum.
F32 RightStart(const StringFont& font, Ptr<char> text, i32 count, F32 x) {
  F32 start = x;
  ForEachAdvance(font, text, count, [&](F32 advance) { start = start - advance; });
  return start;
}

// ---- The shadowed drawer: its own font, every glyph optionally with a grey copy subtracted one
// unit right and down, in the same packet.

constexpr i32 kShadowGrey = 210;

struct ColourQuad : Record {
  SIZE(16);
  FIELD(0x0, red, i32);
  FIELD(0x4, green, i32);
  FIELD(0x8, blue, i32);
  FIELD(0xC, alpha, i32);
};

Ptr<void> WriteSpriteBlock(Ptr<void> at, u64 blend, Ptr<GlyphTexels> texels, Ptr<void> colour,
                           F32 x, F32 y, F32 width, F32 height, F32 depth) {
  PacketWriter packet(at);
  gs::GifTag blend_tag = AddressDataTag(1);
  blend_tag.eop = false;
  packet.Gif(blend_tag);
  packet.Register(gs::Reg::kAlpha_1, blend);
  const gs::Prim sprite{.type = gs::PrimType::kSprite, .tme = true, .abe = true, .fst = true};
  packet.Gif(PackedTag(2, {gs::GifReg::kUv, gs::GifReg::kRgbaq, gs::GifReg::kXyz2}, sprite));
  return SubmenuEmitPrimitive(packet.cursor(), texels, colour, x, y, width, height, depth);
}

// ---- Measuring.

constexpr F32 kLineHeight = 24.0f;
constexpr F32 kWideWidth = 24.0f;  // a double-byte character or an inline mark
constexpr F32 kSpaceWidth = 12.0f;
constexpr u32 kNarrowCase = 0x28A1B8;  // 6.0
constexpr u32 kMiddleCase = 0x28A1C8;  // 10.0
constexpr u32 kWideCase = 0x28A1D8;    // 12.0
constexpr u8 kWidthTableFirst = 'I';
constexpr u32 kWidthTableLength = 44;

bool IsDoubleByteLead(u8 c) { return static_cast<u8>(c + 128) < 33 || c >= 0xE0; }

}  // namespace

i32 SubmenuDrawStringAlt::Body(Ptr<char> text, i32 count, i32 shadow, Ptr<void> colour, F32 x,
                               F32 y, F32 depth) {
  return DrawString(AltFont(), text, count, shadow, colour, x, y, depth);
}

i32 SubmenuDrawString::Body(Ptr<char> text, i32 count, i32 shadow, Ptr<void> colour, F32 x, F32 y,
                            F32 depth) {
  return DrawString(MainFont(), text, count, shadow, colour, x, y, depth);
}

i32 SubmenuDrawStringAltCentred::Body(Ptr<char> text, i32 count, Ptr<void> colour, F32 x, F32 y,
                                      F32 depth) {
  const F32 start = CentredStart(AltFont(), text, count, x);
  SubmenuDrawStringAlt(text, count, 1, colour, start + 1.0f, y + 1.0f, depth);
  return SubmenuDrawStringAlt(text, count, 0, colour, start, y, depth);
}

i32 SubmenuDrawStringAltRight::Body(Ptr<char> text, i32 count, Ptr<void> colour, F32 x, F32 y,
                                    F32 depth) {
  const F32 start = RightStart(AltFont(), text, count, x);
  SubmenuDrawStringAlt(text, count, 1, colour, start + 1.0f, y + 1.0f, depth);
  return SubmenuDrawStringAlt(text, count, 0, colour, start, y, depth);
}

i32 SubmenuDrawStringRight::Body(Ptr<char> text, i32 count, Ptr<void> colour, F32 x, F32 y,
                                 F32 depth) {
  const F32 start = RightStart(MainFont(), text, count, x);
  SubmenuDrawString(text, count, 1, colour, start + 1.0f, y + 1.0f, depth);
  return SubmenuDrawString(text, count, 0, colour, start, y, depth);
}

i32 SubmenuDrawShadowedString::Body(Ptr<char> text, i32 count, Ptr<void> colour, i32 shadow, F32 x,
                                    F32 y, F32 depth) {
  Local<GlyphTexels> texels;
  Local<ColourQuad> grey;
  const i32 alpha = colour.As<ColourQuad>()->alpha;
  grey->red = kShadowGrey;
  grey->green = kShadowGrey;
  grey->blue = kShadowGrey;
  grey->alpha = alpha;

  PacketWriter state(CurrentBuffer2d());
  state.Gif(AddressDataTag(3));
  state.Register(gs::Reg::kTest_1, kTextTest);
  state.Register(gs::Reg::kTex1_1, kNearest);
  state.Register(gs::Reg::kTex0_1, kFontTexture);
  Submenu2DGifPath3(state.cursor());

  Ptr<u8> c = text.As<u8>();
  if (*c == 0) return 0;
  for (i32 left = count;;) {
    LoopHead();
    if (left <= 0) return left;
    const u8 character = *c;
    F32 advance = 0.0f;
    if (character == kSpace) {
      advance = ToFloat(i32{SubmenuGlyphsShadowed[0]->width} + 1) * 0.5f;
    } else if (const Ptr<SubmenuGlyph> glyph =
                   FindGlyph(SubmenuGlyphsShadowed, GlyphRoom(SubmenuGlyphsShadowed, WindowSprites),
                             static_cast<i8>(character))) {
      const auto [width, height] = FillTexels(texels, glyph);
      Ptr<void> at = CurrentBuffer2d();
      if (shadow != 0) {
        at = WriteSpriteBlock(at, kSubtractive, texels, grey, x + 1.0f, y + 1.0f, ToFloat(width),
                              ToFloat(height), depth);
      }
      at = WriteSpriteBlock(at, kAdditive, texels, colour, x, y, ToFloat(width), ToFloat(height),
                            depth);
      Submenu2DGifPath3(at);
      advance = ToFloat(width);
    }
    x = x + advance;
    ++c;
    --left;
    if (*c == 0) return 0;
  }
}

void SubmenuMeasureText::Body(Ptr<char> text, Ptr<F32> width, Ptr<F32> height) {
  F32 widest = 0.0f;
  F32 line = 0.0f;
  i32 breaks = 0;
  Ptr<u8> p = text.As<u8>();
  while (*p != 0) {
    LoopHead();
    const u8 c = *p;
    if (c == '@') {
      const u8 d = p[1];
      if (d == '/') {
        if (widest < line) widest = line;
        ++breaks;
        p += 2;
        line = 0.0f;
        continue;
      }
      if (d == 'A' || d == 'B' || d == 'C' || d == 'D') {
        line = line + kWideWidth;
        p += 2;
        continue;
      }
      // Any other byte after '@' is measured alone; a text that ends in '@' ends here.
      ++p;
      if (d == 0) break;
    }
    const u8 m = *p;
    if (IsDoubleByteLead(m)) {
      line = line + kWideWidth;
      // A lead byte just before the end reads nothing beyond it.
      p += p[1] == 0 ? 1 : 2;
      continue;
    }
    if (m == kSpace) {
      line = line + kSpaceWidth;
      ++p;
      continue;
    }
    const u8 k = static_cast<u8>(m - kWidthTableFirst);
    const u32 entry = k < kWidthTableLength ? u32{SubmenuWidthCaseTable[k]} : kWideCase;
    switch (entry) {
      case kNarrowCase: line = line + 6.0f; break;
      case kMiddleCase: line = line + 10.0f; break;
      case kWideCase: line = line + 12.0f; break;
      default: return Self.JumpTo(entry, text, width, height);
    }
    ++p;
  }
  if (widest < line) widest = line;
  ++breaks;
  *width = widest;
  *height = ToFloat(breaks) * kLineHeight;
}

i32 SjisCharToEuc::Body(Ptr<u8> from, Ptr<u8> to) {
  const u8 c1 = from[0];
  const u8 c2 = from[1];
  u8 single = c2;
  if (c1 != 0) {
    u8 row = c1 < 0xA0 ? static_cast<u8>(2 * c1 - 0xE0) : static_cast<u8>(2 * c1 - 0x160);
    if (c2 < 0x9F) --row;
    const u8 cell = c2 < 0x80   ? static_cast<u8>(c2 - 0x1F)
                    : c2 < 0x9F ? static_cast<u8>(c2 - 0x20)
                                : static_cast<u8>(c2 - 0x7E);
    if (row != 0) {
      const u8 low = cell & 0x7F;
      if (low < 0x20 || low > 0x7E) return 0;
      if (row < 0x20 || row > 0x7E) return 0;
      to[1] = static_cast<u8>(low | 0x80);
      to[0] = static_cast<u8>(row | 0x80);
      return 1;
    }
    single = cell;
  }
  if (single < 0x80) {
    to[0] = single;
  } else {
    to[1] = single;
    to[0] = 0x8E;
  }
  return 1;
}

}  // namespace lifted
