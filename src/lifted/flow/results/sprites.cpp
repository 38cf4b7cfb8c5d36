// Sprites, text and numbers for the 2D screens.
#include "lifted/flow/results/routines.h"
#include "lifted/flow/results/sheets.h"
#include "lifted/records/screen.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace results {

void DrawTexturedBox(u64 sheet, const GsBox& box, const TextureBox& texture,
                     Ptr<FlatColourWords> colour) {
  Local<FlatVertexPair> vertices;
  vertices->Set(box);
  Local<TexCoordPair> coordinates;
  coordinates->s0 = texture.s0, coordinates->t0 = texture.t0;
  coordinates->s1 = texture.s1, coordinates->t1 = texture.t1;
  DrawTexturedSpriteNearest(colour, vertices, sheet, coordinates, kBlendedSprite);
}

void DrawSprite(u64 sheet, const Sprite& sprite, i32 shift, i32 alpha) {
  Local<FlatColourWords> colour;
  colour->Set(kUntinted, Max(0, Min(alpha, kFullStrength)));
  DrawUiSprite(sprite.x + shift, sprite.y, sprite.width, sprite.height, sheet, colour, sprite.u,
               sprite.v);
}

}  // namespace results

namespace {

using results::TextureBox;

// The row and the height are halved apart, so each can lose half a line.
GsBox BoxAt(i32 x, i32 y, i32 width, i32 height) {
  return {ScreenX(x), ScreenY(y / 2), ScreenX(x + width), ScreenY(y / 2 + height / 2)};
}

// ---- Text

// The sheet's row of digits, once for each of the two routines.
GLOBAL(0x4D8504, CalloutDigitRow, F32);
GLOBAL(0x4D8508, TextDigitRow, F32);

constexpr i32 kGlyphWidth = 12;
constexpr i32 kGlyphHeight = 8;
constexpr i32 kLettersInRow = 11;
constexpr i32 kLetterCount = 27;  // A to Z, and '['
constexpr i32 kLettersU = 124;
constexpr i32 kLettersV = 44;

// Whatever is not a letter is looked for among the digits.
void DrawGlyphs(i32 x, i32 y, Ptr<FlatColourWords> colour, Ptr<char> text, F32 digit_row) {
  for (; *text != '\0'; ++text, x += kGlyphWidth) {
    LoopHead();
    const char character = *text;
    if (character == ' ') continue;
    const u8 letter = static_cast<u8>(character - 'A');
    const bool is_letter = letter < kLetterCount;
    const i32 u = is_letter ? kLettersU + kGlyphWidth * (letter % kLettersInRow)
                            : kGlyphWidth * static_cast<i8>(character - '0');
    const F32 v =
        is_letter ? ToFloat(kLettersV + kGlyphHeight * (letter / kLettersInRow)) : digit_row;
    DrawUiSprite(x, y, kGlyphWidth, kGlyphHeight, results::kGlyphSheet, colour, ToFloat(u), v);
  }
}

// ---- Callouts

constexpr i32 kCalloutDepth = 0xFFFFFA;
constexpr i32 kCalloutReach = 32;  // Pixels to the right of the point.
constexpr i32 kLineRise = 16;      // Lines above it.
constexpr i32 kLabelRise = 20;

// Where the point must lie for the line and for the label to be drawn, edges included.
constexpr GsBox kLineBounds{ScreenX(-32), ScreenY(0), ScreenX(kScreenWidth), ScreenY(256)};
constexpr GsBox kLabelBounds{ScreenX(-672), ScreenY(-92), ScreenX(608) + 15, ScreenY(244) + 15};

bool Within(const GsBox& bounds, i32 x, i32 y) {
  return x >= bounds.x0 && x <= bounds.x1 && y >= bounds.y0 && y <= bounds.y1;
}

// ---- Numbers

// The digits lie side by side from (u, v).
struct DigitFont {
  i32 width, height;
  i32 u, v;
  i32 minus_u, minus_v;
};
constexpr DigitFont kLargeDigits{24, 20, 0, 104, 32, 124};
constexpr DigitFont kMediumDigits{20, 16, 0, 88, 200, 88};
constexpr DigitFont kSmallDigits{16, 16, 56, 124, 216, 124};

constexpr Rgb kRed{kFullStrength, 0, 0};

void DrawNumber(const DigitFont& font, i32 x, i32 y, u64 sheet, i32 value, bool red_if_negative) {
  Local<FlatColourWords> colour;
  colour->Set(value < 0 && red_if_negative ? kRed : kUntinted);
  const auto draw_cell = [&](i32 u, i32 v) {
    DrawUiSprite(x, y, font.width, font.height, sheet, colour, ToFloat(u), ToFloat(v));
    x -= font.width;
  };

  u32 rest = static_cast<u32>(Abs(value));
  do {
    draw_cell(font.u + font.width * static_cast<i32>(rest % 10), font.v);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) draw_cell(font.minus_u, font.minus_v);
}

}  // namespace

void DrawUiSprite::Body(i32 x, i32 y, i32 width, i32 height, u64 tex0, Ptr<FlatColourWords> colour,
                        F32 u, F32 v) {
  results::DrawTexturedBox(tex0, BoxAt(x, y, width, height),
                           TextureBox::OfTexels(u, v, u + ToFloat(width), v + ToFloat(height)),
                           colour);
}

void DrawSplashSprite::Body(i32 x, i32 y, i32 width, i32 height, u64 tex0,
                            Ptr<FlatColourWords> colour, F32 u0, F32 v0, F32 u1, F32 v1) {
  results::DrawTexturedBox(tex0, BoxAt(x, y, width, height), TextureBox::OfTexels(u0, v0, u1, v1),
                           colour);
}

void DrawUiText::Body(i32 x, i32 y, Ptr<FlatColourWords> colour, Ptr<char> text) {
  DrawGlyphs(x, y, colour, text, TextDigitRow);
}

// A callout: a short line up and to the right of a point of the world, with a label at its end.
void DrawProjectedSprite::Body(Ptr<Vec4> point, Ptr<FlatColourWords> colour, Ptr<char> label) {
  Local<Vec4> world;
  VectorCopy(world, point);
  world->w = 1.0f;
  Local<IntVec4> screen;
  ProjectToScreen(world, screen);
  if (screen->z < 0 || screen->z > FlatVertexPair::kFrontDepth) return;

  const i32 x = screen->x;
  const i32 y = screen->y;
  if (Within(kLineBounds, x, y)) {
    Local<FlatVertexPair> line;
    line->Set({x, y, x + 16 * kCalloutReach, y - 16 * kLineRise}, kCalloutDepth);
    DrawFlatRectVec(colour, line, kBlendedLine);
  }
  if (Within(kLabelBounds, x, y)) {
    DrawGlyphs(x / 16 - kScreenLeft + kCalloutReach, 2 * (y / 16 - kScreenTop - kLabelRise), colour,
               label, CalloutDigitRow);
  }
}

void DrawNumberLarge::Body(i32 x, i32 y, u64 tex0, i32 value, i32 red_if_negative) {
  DrawNumber(kLargeDigits, x, y, tex0, value, red_if_negative);
}

void DrawNumberMedium::Body(i32 x, i32 y, u64 tex0, i32 value, i32 red_if_negative) {
  DrawNumber(kMediumDigits, x, y, tex0, value, red_if_negative);
}

void DrawNumberSmall::Body(i32 x, i32 y, u64 tex0, i32 value, i32 red_if_negative) {
  DrawNumber(kSmallDigits, x, y, tex0, value, red_if_negative);
}

}  // namespace lifted
