// The HUD's text drawers: a number as glyphs of one style, in a HUD packet of its own.
#include <optional>

#include "lifted/hud/widgets/routines.h"
#include "lifted/render/textures/routines.h"

namespace lifted {

namespace {

// Zero-based indexes into HudTextureWords, so the number in each name is one more than its value.
constexpr i32 kSheet1 = 0, kSheet3 = 2;

// Where one character lies in its sheet (u, v) and its size. There is no x because the drawer
// derives it from the character's index; dy lowers a glyph shorter than its line.
struct Glyph {
  i32 dy, w, h, u, v;
};
using GlyphOf = std::optional<Glyph> (*)(i8 c);

// The fixed-pitch drawers differ only in their sheet, pitch and glyphs: each character takes one
// cell, drawn or not, and the text ends at its 0 byte.
void DrawFixedPitch(Ptr<FlatColourWords> colour, Ptr<HudTextPosition> position, Ptr<char> text,
                    i32 sheet_index, i32 pitch, GlyphOf glyph_of) {
  const u64 sheet = HudTextureWords[sheet_index];
  const i32 x = position->x;
  const i32 y = position->y;
  HudPacketBegin();
  HudSetTexture(sheet);
  // Read as signed bytes, so codes from 0x80 up are negative and every glyph function turns them
  // down.
  const Ptr<i8> bytes = text.As<i8>();
  for (i32 i = 0; bytes[i] != 0; ++i) {
    LoopHead();
    const std::optional<Glyph> glyph = glyph_of(bytes[i]);
    // Skips the drawing but not the cell, since x comes from i: at pitch 38 the 2 of "1 2" still
    // lands at x + 76.
    if (!glyph) continue;
    HudDrawGlyph(x + pitch * i, y + glyph->dy, glyph->w, glyph->h, sheet, colour, ToFloat(glyph->u),
                 ToFloat(glyph->v));
  }
  // Reached for an empty text too, so each HudPacketBegin has its flush.
  HudPacketFlush();
}

// A digit: c - '0' from 0 to 9, compared unsigned.
std::optional<i32> Digit(i8 c) {
  // A byte below '0' wraps to a huge value, so the single test below rejects both sides: '/'
  // becomes 0xFFFFFFFF.
  const u32 d = static_cast<u32>(static_cast<i32>(c) - '0');
  if (d >= 10) return std::nullopt;
  return static_cast<i32>(d);
}

std::optional<Glyph> Glyph36x28(i8 c) {
  const std::optional<i32> d = Digit(c);
  if (!d) return std::nullopt;
  // The first row holds 0 to 3 and the second 4 to 9: 9 is at u = 180, v = 196.
  if (*d < 4) return Glyph{0, 36, 28, 36 * *d, 168};
  return Glyph{0, 36, 28, 36 * (*d - 4), 196};
}

std::optional<Glyph> Glyph26x20(i8 c) {
  const std::optional<i32> d = Digit(c);
  if (!d) return std::nullopt;
  // Five digits to a row: 7 gives u = 52, v = 148.
  return Glyph{0, 26, 20, 26 * (*d % 5), 128 + 20 * (*d / 5)};
}

std::optional<Glyph> Glyph12x8(i8 c) {
  // '/' sits just before '0' in ASCII, so one unsigned test covers the eleven codes from '/' to
  // '9'.
  if (static_cast<u32>(static_cast<i32>(c) - '/') <= 10) {
    if (c == '/') return Glyph{0, 12, 8, 220, 238};
    return Glyph{0, 12, 8, 12 * (c - '0'), 238};
  }
  if (c == '-') return Glyph{0, 12, 8, 244, 207};
  return std::nullopt;
}

std::optional<Glyph> Glyph8x8(i8 c) {
  if (c >= '0' && c <= '9') return Glyph{0, 8, 8, 8 * (c - '0'), 248};
  // The marks are 4 high, so a dy of 2 centres them in the 8-high line.
  if (c == '-') return Glyph{2, 8, 4, 244, 238};
  if (c == '/') return Glyph{2, 8, 4, 236, 228};
  return std::nullopt;
}

// '/' takes d = -1: left of the sheet's first column in the first row.
std::optional<Glyph> Glyph12x10A(i8 c) {
  if (c < '/' || c > '9') return std::nullopt;
  return Glyph{0, 12, 10, 12 * (c - '0'), 128};
}

std::optional<Glyph> Glyph12x10B(i8 c) {
  if (c < '/' || c > '9') return std::nullopt;
  // '/' comes out at u = 80, one cell left of '0' at 92.
  return Glyph{0, 12, 10, 92 + 12 * (c - '0'), 200};
}

// The 12 x 14 drawer's punctuation, as its table names the handlers.
constexpr u32 kPercent = 0x11474C, kPoint = 0x114770, kNarrowSpace = 0x11479C;
constexpr u32 kWideSpace = 0x1147A8, kMinus = 0x1147B4;

// Keeps the table lookup in range: the five marks lie 0 to 14 above the space, the digits 16 to
// 25.
bool Accepted(i8 c) {
  return c == '%' || c == '.' || c == ' ' || c == '*' || c == '-' ||
         static_cast<u32>(static_cast<u8>(c)) - '0' < 10;
}

}  // namespace

void HudDrawText36x28::Body(Ptr<FlatColourWords> colour, Ptr<HudTextPosition> position,
                            Ptr<char> text) {
  // The pitch is 2 more than the glyph width, which leaves a gap between digits.
  DrawFixedPitch(colour, position, text, kSheet1, 38, Glyph36x28);
}

void HudDrawText26x20::Body(Ptr<FlatColourWords> colour, Ptr<HudTextPosition> position,
                            Ptr<char> text) {
  DrawFixedPitch(colour, position, text, kSheet1, 28, Glyph26x20);
}

void HudDrawText12x8::Body(Ptr<FlatColourWords> colour, Ptr<HudTextPosition> position,
                           Ptr<char> text) {
  DrawFixedPitch(colour, position, text, kSheet1, 12, Glyph12x8);
}

void HudDrawText8x8::Body(Ptr<FlatColourWords> colour, Ptr<HudTextPosition> position,
                          Ptr<char> text) {
  DrawFixedPitch(colour, position, text, kSheet1, 8, Glyph8x8);
}

void HudDrawText12x10A::Body(Ptr<FlatColourWords> colour, Ptr<HudTextPosition> position,
                             Ptr<char> text) {
  DrawFixedPitch(colour, position, text, kSheet3, 12, Glyph12x10A);
}

void HudDrawText12x10B::Body(Ptr<FlatColourWords> colour, Ptr<HudTextPosition> position,
                             Ptr<char> text) {
  DrawFixedPitch(colour, position, text, kSheet3, 12, Glyph12x10B);
}

// A pen that each accepted character moves by its own advance; other bytes are skipped.
void HudDrawText12x14::Body(Ptr<FlatColourWords> colour, Ptr<HudTextPosition> position,
                            Ptr<char> text) {
  const u64 sheet = HudTextureWords[kSheet1];
  HudPacketBegin();
  HudSetTexture(sheet);
  // Starts one cell early because the pen moves before each glyph is drawn; a leading digit then
  // lands exactly on position->x.
  i32 pen = position->x - 12;
  const Ptr<i8> bytes = text.As<i8>();
  for (i32 i = 0; bytes[i] != 0; ++i) {
    LoopHead();
    const i8 c = bytes[i];
    if (!Accepted(c)) continue;
    const u32 k = static_cast<u32>(static_cast<i32>(static_cast<i8>(c - 0x20)));
    // Of the accepted characters only digits reach 15, so the rest index PunctuationHandlers.
    if (k >= 15) {
      pen += 12;
      HudDrawGlyph(pen, position->y, 12, 14, sheet, colour, ToFloat(12 * (c - '0')), 224.0f);
      continue;
    }
    const u32 handler = PunctuationHandlers[k];
    switch (handler) {
      case kPercent:
        pen += 12;
        HudDrawGlyph(pen, position->y + 5, 12, 8, sheet, colour, 232.0f, 238.0f);
        break;
      case kPoint:
        // The pen marks the left edge of a 12-wide cell, so a narrow point needs the extra 8 to
        // touch the previous glyph. For "1.5" at x = 100, the 1 is at 100, the point at 112 and
        // the 5 at 116.
        pen += 4;
        HudDrawGlyph(pen + 8, position->y + 10, 4, 4, sheet, colour, 252.0f, 232.0f);
        break;
      // Spaces only move the pen.
      case kNarrowSpace: pen += 2; break;
      case kWideSpace: pen += 12; break;
      case kMinus:
        pen += 12;
        HudDrawGlyph(pen, position->y + 2, 12, 8, sheet, colour, 244.0f, 206.0f);
        break;
      // Any other handler address leaves the method here with the caller's three arguments, so
      // neither the loop nor the flush below runs.
      default: return Self.JumpTo(handler, colour, position, text);
    }
  }
  HudPacketFlush();
}

}  // namespace lifted
