#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ui/glyphs/key_caps.h"
#include "ui/glyphs/stroke_font.h"

namespace gv2::ui {
namespace {

constexpr GlyphRgb kWhite = {255, 255, 255};

bool Near(GlyphPoint a, GlyphPoint b) {
  return std::abs(a.x - b.x) < 1e-5f && std::abs(a.y - b.y) < 1e-5f;
}

TEST(StrokeFont, CharactersOutsideTheFontAreHalfUnitBlanks) {
  for (const u32 code : {u32{' '}, u32{'a'}, u32{'z'}, u32{'?'}, u32{':'}, u32{'('}, u32{'^'},
                         u32{'_'}, u32{'@'}, u32{200}, u32{255}}) {
    const StrokeGlyph glyph = GlyphOutline(code);
    EXPECT_TRUE(glyph.strokes.empty()) << code;
    EXPECT_EQ(glyph.advance, 0.5f) << code;
  }
  // Only the low byte counts.
  EXPECT_EQ(GlyphOutline(0x100 + 'W').advance, 1.25f);
  EXPECT_EQ(GlyphOutline('\'').advance, 0.3f);
}

TEST(StrokeFont, DotsAreSinglePointsAndLoopsClose) {
  ASSERT_EQ(GlyphOutline('.').strokes.size(), 1u);
  EXPECT_EQ(GlyphOutline('.').strokes[0].size(), 1u);
  EXPECT_EQ(GlyphOutline(';').strokes[0].size(), 1u);
  for (const char c : std::string("0OQ")) {
    const StrokeGlyph glyph = GlyphOutline(c);
    EXPECT_TRUE(Near(glyph.strokes[0].front(), glyph.strokes[0].back())) << c;
  }
  const StrokeGlyph six = GlyphOutline('6'), eight = GlyphOutline('8');
  EXPECT_TRUE(Near(six.strokes[1].front(), six.strokes[1].back()));
  for (const GlyphPolyline& loop : eight.strokes) EXPECT_TRUE(Near(loop.front(), loop.back()));
  const StrokeGlyph d_glyph = GlyphOutline('D');
  const GlyphPolyline& d = d_glyph.strokes[0];
  EXPECT_EQ(d.front(), (GlyphPoint{0, 0}));
  EXPECT_EQ(d.back(), (GlyphPoint{0, 0}));
  // "D" runs down, along the bottom to (0.4, 1), which is also where its arc begins.
  EXPECT_TRUE(Near(d[2], d[3]));
  EXPECT_EQ(d.size(), 3u + 25u + 1u);
}

TEST(StrokeFont, ArcsRunEitherWay) {
  const GlyphPolyline forward = ArcPoints(0, 0, 2, 1, 0, 90, 24);
  ASSERT_EQ(forward.size(), 25u);
  EXPECT_TRUE(Near(forward.front(), {2, 0}));
  EXPECT_TRUE(Near(forward.back(), {0, 1}));  // 90 degrees points down.
  const GlyphPolyline backward = ArcPoints(0, 0, 2, 1, 90, 0, 24);
  for (size_t i = 0; i < forward.size(); ++i) EXPECT_TRUE(Near(forward[i], backward[24 - i]));
  // "C" opens to the right: it starts above and ends below its gap.
  const StrokeGlyph c_glyph = GlyphOutline('C');
  const GlyphPolyline& c = c_glyph.strokes[0];
  EXPECT_LT(c.front().y, 0.5f);
  EXPECT_GT(c.back().y, 0.5f);
}

// The box around the ink, in pixels: left, top, right, bottom; empty without ink.
struct Ink {
  i32 left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  i32 Width() const { return right - left + 1; }
  bool empty() const { return right < 0; }
};

Ink InkOf(const GlyphCanvas& canvas) {
  Ink ink;
  for (i32 row = 0; row < canvas.height; ++row) {
    for (i32 column = 0; column < canvas.width; ++column) {
      if (canvas.At(column, row).a < 0.5f) continue;
      ink.left = std::min(ink.left, column);
      ink.right = std::max(ink.right, column);
      ink.top = std::min(ink.top, row);
      ink.bottom = std::max(ink.bottom, row);
    }
  }
  return ink;
}

Ink TextInk(std::string_view text, float stroke_width = 0) {
  GlyphCanvas canvas(8, 128, 128);
  DrawStrokeText(canvas, text, 0, 0, 16, 16, kWhite, 0.5f, stroke_width);
  return InkOf(canvas);
}

i32 Height(const Ink& ink) { return ink.bottom - ink.top + 1; }

TEST(StrokeText, NarrowTextKeepsItsHeightAndWideTextShrinksToFitCentred) {
  // Half of the 128-pixel box is 64 pixels; the pen stays inside that band.
  const Ink a = TextInk("A"), ab = TextInk("AB"), wide = TextInk("WWWWWW");
  EXPECT_GT(ab.Width(), a.Width());
  EXPECT_NEAR(Height(a), 64, 1);
  EXPECT_NEAR(Height(ab), 64, 1);
  EXPECT_NEAR(wide.Width(), 0.9 * 128, 2);
  EXPECT_LT(Height(wide), 40);
  for (const Ink& ink : {a, ab, wide}) {
    EXPECT_NEAR(ink.left + ink.right, 127, 2);  // Centred both ways.
    EXPECT_NEAR(ink.top + ink.bottom, 127, 2);
  }
  EXPECT_TRUE(TextInk("").empty());
  EXPECT_TRUE(TextInk("?").empty());
}

TEST(StrokeText, AnExplicitPenThinsOnlyWhenTheTextShrinksHard) {
  // A dash's ink is as tall as the pen: 1.5 units of 8 pixels.
  EXPECT_NEAR(Height(TextInk("-", 1.5f)), 12, 1);
  EXPECT_NEAR(Height(TextInk("---", 1.5f)), 12, 1);      // Shrunk to 0.87: the pen stays.
  EXPECT_NEAR(Height(TextInk("--------", 1.5f)), 5, 1);  // Shrunk to 0.30: 0.43 of the pen.
  // The automatic pen is 0.17 of the text's height, never under 0.45 units.
  EXPECT_NEAR(Height(TextInk("-")), 0.17 * 64, 1);
  EXPECT_NEAR(Height(TextInk("------------")), 0.45 * 8, 1);
}

TEST(KeyCaps, KeypadKeysSitUnderNumAndUnknownKeysStayBlank) {
  const GlyphRect box{0, 0, 16, 16};
  GlyphCanvas keypad(8, 128, 128), main_row(8, 128, 128), unknown(8, 128, 128);
  DrawKeyCapGlyph(keypad, box, 103, 4, 1);
  DrawKeyCapGlyph(main_row, box, '7', 4, 1);
  DrawKeyCapGlyph(unknown, box, 108, 4, 1);
  // The keypad cap is split at 0.36 of its height, 46 pixels down.
  const auto ink_between = [](const GlyphCanvas& canvas, i32 top, i32 bottom) {
    for (i32 row = top; row < bottom; ++row) {
      for (i32 column = 0; column < canvas.width; ++column) {
        if (canvas.At(column, row).a >= 0.5f) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(ink_between(keypad, 0, 46));
  EXPECT_TRUE(ink_between(keypad, 46, 128));
  const Ink pad = InkOf(keypad);
  EXPECT_NEAR(keypad.At(pad.left, pad.top).r / keypad.At(pad.left, pad.top).a, 250, 0.5);
  EXPECT_NEAR(Height(InkOf(main_row)), 0.78 * 128, 2);  // The whole box, alone.
  EXPECT_TRUE(InkOf(unknown).empty());
}

TEST(KeyCaps, ArrowsTurnClockwiseAndWrapAfterFour) {
  const GlyphRect box{0, 0, 16, 16};
  const auto arrow = [&](i32 turns) {
    GlyphCanvas canvas(8, 128, 128);
    DrawArrowGlyph(canvas, box, turns, kWhite);
    return canvas;
  };
  const GlyphCanvas up = arrow(0), right = arrow(1), four = arrow(4), negative = arrow(-2);
  // The tip of an upward arrow is at the top centre; turned once it is at the right.
  EXPECT_GT(up.At(64, 48).a, 0.5f);
  EXPECT_LT(up.At(64, 98).a, 0.5f);
  EXPECT_GT(right.At(80, 64).a, 0.5f);
  EXPECT_LT(right.At(30, 64).a, 0.5f);
  for (i32 i = 0; i < 128 * 128; ++i) {
    ASSERT_NEAR(four.pixels[i].a, up.pixels[i].a, 1e-3f) << i;
    ASSERT_EQ(negative.pixels[i].a, up.pixels[i].a) << i;
  }
}

}  // namespace
}  // namespace gv2::ui
