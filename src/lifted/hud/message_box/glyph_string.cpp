// Strings in the large font: two-byte characters as 24 x 24 glyphs (16 x 16 in small mode),
// digits and letters as alphanumeric glyphs, and control bytes that switch modes, colour and line.
#include "lifted/hud/message_box/drawing.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/screen.h"
#include "lifted/render/textures/routines.h"

namespace lifted {
namespace {

using message_box::GlyphQuad;
using message_box::WaitForGif;

constexpr u8 kEnd = 0;
constexpr u8 kListMode = 1;   // two-byte characters are looked up in the font's list
constexpr u8 kSmallMode = 2;  // and drawn as small glyphs
constexpr u8 kLineFeed = 10;
constexpr u8 kSpace = 0x20;
constexpr u8 kAlphaEscape = '?';   // and one digit
constexpr u8 kColourEscape = '_';  // and three digits
constexpr u8 kDoubleByteLead = 0x80;

constexpr i32 kSpaceAdvance = 12;
constexpr i32 kLineStep = 12;
constexpr i32 kSmallLineStep = 8;
constexpr i32 kGlyphsPerRow = 42;
constexpr i32 kDepthWord = 0x0124F800;

constexpr i32 kStartLevel = 112;
constexpr i32 kNoPalette = 255;  // Neither palette uploaded yet.
constexpr i32 kPaletteA = 16;
constexpr i32 kPaletteB = 32;
constexpr F32 kStartCoordinate = 0.75f;

// Flags of the glyph upload.
constexpr u32 kWithPalette = 0x01, kWide = 0x10, kAlphanumeric = 0x20;

constexpr gs::Tex0 GlyphTexture(u32 log_width, u32 log_height) {
  return {.tbp0 = 0x3B20,
          .tbw = 1,
          .psm = gs::Psm::kT8,
          .tw = log_width,
          .th = log_height,
          .tcc = true,
          .cbp = 0x3FFC,
          .cld = gs::ClutLoad::kAlwaysSetCbp0};
}
constexpr u64 kLargeTexture = GlyphTexture(5, 5).Encode();
constexpr u64 kSmallTexture = GlyphTexture(4, 4).Encode();
constexpr u64 kAlphanumericTexture = GlyphTexture(4, 5).Encode();
static_assert(kLargeTexture == 0x4007FF8555307B20);
static_assert(kSmallTexture == 0x4007FF8511307B20);
static_assert(kAlphanumericTexture == 0x4007FF8551307B20);

// Antialiased as well as blended.
constexpr u32 kGlyphSprite =
    TagWord(3, {.type = gs::PrimType::kSprite, .tme = true, .abe = true, .aa1 = true});
static_assert(kGlyphSprite == 0x306B4000);

enum class Kind { kLarge, kSmall, kAlphanumeric };

struct KindShape {
  u64 texture;
  i32 width, height;  // of the second corner from the first, in the GS's sixteenths
  i32 advance;
  bool waits;
};
constexpr KindShape kShapes[] = {{kLargeTexture, 0x180, 0xC0, 24, true},
                                 {kSmallTexture, 0xF0, 0x80, 16, true},
                                 {kAlphanumericTexture, 0xC0, 0xC0, 12, false}};

// What lasts from one character to the next.
struct Pen {
  Ptr<GlyphQuad> quad;
  i32 x, y;
  i32 palette;
};

// Two bytes of a character, by the font's direct table or by its list.
i32 GlyphOfCharacter(u8 first, u8 second, bool listed) {
  const Ptr<FontCodeTable> codes = FontCodes;
  if (!listed) {
    const i32 code = (first & 0x7F) << 7 | (second & 0x7F);
    const u8 column = codes->places[code][0];
    const u8 row = codes->places[code][1];
    return row * kGlyphsPerRow + column;
  }
  i32 glyph = 0;
  for (; glyph < FontCodeTable::kListed; ++glyph) {
    LoopHead();
    if (codes->listed[glyph][1] == first && codes->listed[glyph][0] == second) break;
  }
  return glyph;  // kListed when it is not there
}

void Upload(Pen& pen, Kind kind, i32 glyph) {
  const Ptr<FontDataBlock> font = FontData;
  switch (kind) {
    case Kind::kLarge: {
      const u32 flags = kWide | (pen.palette != kPaletteA ? kWithPalette : 0);
      UploadGlyphImage(font->glyphs[glyph], font->palette_a, flags);
      pen.palette = kPaletteA;
      return;
    }
    case Kind::kSmall: UploadSmallGlyph(glyph, 1); return;  // palette A each time
    case Kind::kAlphanumeric: {
      const u32 flags = kAlphanumeric | (pen.palette != kPaletteB ? kWithPalette : 0);
      UploadGlyphImage(font->alphanumerics[glyph], font->palette_b, flags);
      pen.palette = kPaletteB;
      return;
    }
  }
}

void DrawGlyph(Pen& pen, Kind kind, i32 glyph) {
  const KindShape& shape = kShapes[static_cast<i32>(kind)];
  const Ptr<GlyphQuad> quad = pen.quad;
  if (kind == Kind::kSmall) {
    // Left in place for every glyph after it, of whatever kind.
    const F32 edge = SmallGlyphEdge;
    quad->coordinates->s0 = 0.0f;
    quad->coordinates->t0 = edge;
    quad->coordinates->s1 = edge;
    quad->coordinates->t1 = 0.0f;
  }
  Upload(pen, kind, glyph);
  GsTexFlushSync();
  const i32 x = ScreenX(pen.x), y = ScreenY(pen.y);
  quad->vertices->first->x = x;
  quad->vertices->first->y = y;
  quad->vertices->first->z = kDepthWord;
  quad->vertices->second->x = x + shape.width;
  quad->vertices->second->y = y + shape.height;
  quad->vertices->second->z = kDepthWord;
  DrawTexturedSpriteClut(&TextColourBlock, quad->vertices, shape.texture, quad->coordinates,
                         kGlyphSprite, 1);
  if (shape.waits) WaitForGif();
  pen.x += shape.advance;
}

i32 Level(u8 digit) { return (digit - '0') * 16; }

}  // namespace

// The colour that the escapes set is not put back at the end.
void DrawGlyphString::Body(i32 x, i32 y, Ptr<char> text) {
  Local<GlyphQuad> quad;
  const i32 line_start = x;
  message_box::SetTranslucentBlend();
  Pen pen{quad, x, y, kNoPalette};
  bool listed = false, small = false;
  TextColourBlock->r = kStartLevel;
  quad->coordinates->t1 = kStartCoordinate;
  TextColourBlock->a = kFullStrength;
  quad->coordinates->s0 = 0.0f;
  quad->coordinates->t0 = 0.0f;
  quad->coordinates->s1 = kStartCoordinate;
  quad->vertices->first->w = 0;
  quad->vertices->second->w = 0;
  TextColourBlock->b = kStartLevel;
  TextColourBlock->g = kStartLevel;

  Ptr<u8> p = text.As<u8>();
  for (u8 c = *p; c != kEnd; c = *p) {
    LoopHead();
    if (c >= kDoubleByteLead) {
      // A lead byte just before the terminator takes it as its second byte, as the game does.
      const i32 glyph = GlyphOfCharacter(c, p[1], listed);
      DrawGlyph(pen, small ? Kind::kSmall : Kind::kLarge, glyph);
      p += 2;
      continue;
    }
    if (c >= '0' && c <= '9') {
      DrawGlyph(pen, Kind::kAlphanumeric, c - '0');
    } else if (c >= 'A' && c <= 'Z') {
      DrawGlyph(pen, Kind::kAlphanumeric, c - 'A' + 10);
    } else if (c >= 'a' && c <= 'z') {
      DrawGlyph(pen, Kind::kAlphanumeric, c - 'a' + 36);
    } else if (c == kListMode) {
      listed = true;
    } else if (c == kSmallMode) {
      small = true;
    } else if (c == kSpace) {
      pen.x += kSpaceAdvance;
    } else if (c == kAlphaEscape) {
      TextColourBlock->a = Level(p[1]);
      ++p;
    } else if (c == kColourEscape) {
      TextColourBlock->r = Level(p[1]);
      TextColourBlock->g = Level(p[2]);
      TextColourBlock->b = Level(p[3]);
      p += 3;
    } else if (c == kLineFeed) {
      pen.x = line_start;
      pen.y += small ? kSmallLineStep : kLineStep;
    }
    ++p;
  }
}

void DrawFormattedValue1::Body(i32 x, i32 y, i32 value) {
  FormatString(FormatTextBuffer, ValueFormat1, {value});
  DrawGlyphString(x, y, FormatTextBuffer);
}

void DrawFormattedValue2::Body(i32 x, i32 y, i32 value) {
  FormatString(FormatTextBuffer, ValueFormat2, {value});
  DrawGlyphString(x, y, FormatTextBuffer);
}

void DrawFormattedPair1::Body(i32 x, i32 y, i32 second, i32 first) {
  FormatString(FormatTextBuffer, PairFormat1, {first, second});
  DrawGlyphString(x, y, FormatTextBuffer);
}

void DrawFormattedPair2::Body(i32 x, i32 y, i32 second, i32 first) {
  FormatString(FormatTextBuffer, PairFormat2, {first, second});
  DrawGlyphString(x, y, FormatTextBuffer);
}

}  // namespace lifted
