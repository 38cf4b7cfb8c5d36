#include "ui/glyphs/glyph_canvas.h"

#include <gtest/gtest.h>

#include <array>

namespace gv2::ui {
namespace {

constexpr GlyphRgb kWhite = {255, 255, 255};

// Alpha of each pixel, to compare shapes.
std::vector<float> Alphas(const GlyphCanvas& canvas) {
  std::vector<float> alphas;
  for (const GlyphPixel& p : canvas.pixels) alphas.push_back(p.a);
  return alphas;
}

TEST(GlyphCanvas, CoverageFollowsTheDistanceFromTheEdge) {
  // Scale 1: pixel (c, r) is sampled at (c + 0.5, r + 0.5). A horizontal stroke at y = 4.5 with a
  // pen of 2 has its edges at 3.5 and 5.5.
  GlyphCanvas canvas(1, 16, 12);
  const std::array<GlyphPolyline, 1> line{GlyphPolyline{{2, 4.5f}, {12, 4.5f}}};
  canvas.StrokePolylines(line, 2, {200, 100, 50});
  EXPECT_FLOAT_EQ(canvas.At(6, 4).a, 1);     // On the centre line.
  EXPECT_FLOAT_EQ(canvas.At(6, 3).a, 0.5f);  // 1 from the centre: exactly on the edge.
  EXPECT_FLOAT_EQ(canvas.At(6, 2).a, 0);
  EXPECT_FLOAT_EQ(canvas.At(6, 3).r, 100);  // Premultiplied.
  // The round end reaches 1 unit beyond the last point.
  EXPECT_FLOAT_EQ(canvas.At(13, 4).a, 0);
  EXPECT_FLOAT_EQ(canvas.At(12, 4).a, 1);
}

TEST(GlyphCanvas, OnePointIsARoundDotAndARepeatedPointChangesNothing) {
  // Scale 2 samples at quarter units: pixel (8, 8) at (4.25, 4.25), (8, 12) 2 units below it.
  GlyphCanvas dot(2, 16, 16);
  const std::array<GlyphPolyline, 1> one{GlyphPolyline{{4.25f, 4.25f}}};
  dot.StrokePolylines(one, 4, kWhite);
  EXPECT_FLOAT_EQ(dot.At(8, 8).a, 1);
  EXPECT_FLOAT_EQ(dot.At(8, 12).a, 0.5f);
  EXPECT_FLOAT_EQ(dot.At(12, 12).a, 0);  // The square's corner is outside the disc.

  GlyphCanvas plain(4, 32, 32), repeated(4, 32, 32);
  const std::array<GlyphPolyline, 1> a{GlyphPolyline{{1, 1}, {6, 5}}};
  const std::array<GlyphPolyline, 1> b{GlyphPolyline{{1, 1}, {1, 1}, {6, 5}, {6, 5}}};
  plain.StrokePolylines(a, 1.5f, kWhite);
  repeated.StrokePolylines(b, 1.5f, kWhite);
  EXPECT_EQ(Alphas(plain), Alphas(repeated));
}

TEST(GlyphCanvas, PolygonsFillTheSameWhicheverWayTheyRun) {
  GlyphCanvas clockwise(8, 64, 64), anticlockwise(8, 64, 64);
  const std::array<GlyphPoint, 3> forward{GlyphPoint{1, 1}, {7, 2}, {3, 7}};
  const std::array<GlyphPoint, 3> backward{GlyphPoint{3, 7}, {7, 2}, {1, 1}};
  clockwise.FillConvexPolygon(forward, kWhite);
  anticlockwise.FillConvexPolygon(backward, kWhite);
  EXPECT_EQ(Alphas(clockwise), Alphas(anticlockwise));
  EXPECT_FLOAT_EQ(clockwise.At(28, 28).a, 1);
  EXPECT_FLOAT_EQ(clockwise.At(60, 60).a, 0);
}

TEST(GlyphCanvas, RoundedRectanglesLoseTheirCorners) {
  GlyphCanvas canvas(1, 20, 20);
  canvas.FillRoundedRect(2, 2, 18, 18, 4, kWhite);
  EXPECT_FLOAT_EQ(canvas.At(10, 10).a, 1);
  EXPECT_FLOAT_EQ(canvas.At(10, 2).a, 1);  // Half a pixel inside the top edge.
  EXPECT_FLOAT_EQ(canvas.At(2, 2).a, 0);   // The corner is cut away.
  EXPECT_FLOAT_EQ(canvas.At(10, 1).a, 0);
}

TEST(GlyphCanvas, DrawingTwiceDeepensOnlyTheEdges) {
  GlyphCanvas canvas(1, 16, 12);
  const std::array<GlyphPolyline, 1> line{GlyphPolyline{{2, 4.5f}, {12, 4.5f}}};
  canvas.StrokePolylines(line, 2, {10, 20, 30});
  canvas.StrokePolylines(line, 2, {10, 20, 30});
  EXPECT_FLOAT_EQ(canvas.At(6, 4).a, 1);
  EXPECT_FLOAT_EQ(canvas.At(6, 4).b, 30);
  EXPECT_FLOAT_EQ(canvas.At(6, 3).a, 0.75f);
}

TEST(GlyphCanvas, ShapesOutsideTheCanvasOrWithoutPointsDrawNothing) {
  GlyphCanvas canvas(8, 64, 64);
  const std::array<GlyphPolyline, 2> lines{GlyphPolyline{}, GlyphPolyline{{-20, -20}, {-9, -3}}};
  canvas.StrokePolylines(lines, 2, kWhite);
  canvas.FillConvexPolygon({}, kWhite);
  canvas.FillRoundedRect(100, 100, 120, 120, 2, kWhite);
  // Reaching in over the edge is clipped, not wrapped to the other side.
  canvas.FillRoundedRect(-4, 2, 0.5f, 4, 0, kWhite);
  EXPECT_GT(canvas.At(0, 20).a, 0);
  EXPECT_FLOAT_EQ(canvas.At(63, 19).a, 0);
  float total = 0;
  for (const GlyphPixel& p : canvas.pixels) total += p.a;
  EXPECT_FLOAT_EQ(total, 4 * 16);  // Only columns 0 to 3 of rows 16 to 31.
}

TEST(GlyphCanvas, ConvertsToStraightBytesWithHalfAlpha) {
  GlyphCanvas canvas(1, 2, 1);
  canvas.pixels[0] = {127.5f, 63.75f, 0, 0.5f};
  canvas.pixels[1] = {0, 0, 0, 0};
  const std::vector<u32> words = canvas.ToRgba8();
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0], 0x400080FFu);  // Red 255, green 128, blue 0, alpha 64.
  EXPECT_EQ(words[1], 0u);

  GlyphCanvas full(1, 1, 1);
  full.pixels[0] = {250, 252, 255, 1};
  EXPECT_EQ(full.ToRgba8()[0], 0x80FFFCFAu);
}

}  // namespace
}  // namespace gv2::ui
