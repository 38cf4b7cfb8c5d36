// Textured sprites, quads, triangles and the projected line, sent through the DMA controller and
// the GIF into the software GS.

#include "lifted/kit/hardware.h"
#include "lifted/records/camera.h"
#include "lifted/records/screen.h"
#include "lifted/render/fills/routines.h"
#include "lifted/render/primitives/routines.h"
#include "support/runtime/render_fixture.h"

namespace lifted {
namespace {

constexpr u32 kRed = 0x800000FF, kGreen = 0x8000FF00;  // as texels
constexpr u32 kBuffer0 = 0x70001000, kBuffer1 = 0x70002000;

constexpr u32 kTexturedSprite = TagWord(3, {.type = gs::PrimType::kSprite, .tme = true});

class Sprites : public GsFixture {
 protected:
  Sprites() {
    colour->Set(kUntinted);
    PlantFloats(whole, {0, 0, 1, 1});
  }

  // A box of pixels and lines of the field.
  static GsBox Pixels(i32 x0, i32 y0, i32 x1, i32 y1) {
    return {ScreenX(x0), ScreenY(y0), ScreenX(x1), ScreenY(y1)};
  }

  static std::vector<u32> WordsAt(u32 address, u32 count = 4) {
    std::vector<u32> words;
    for (u32 i = 0; i < count; ++i) words.push_back(Ptr<u32>(address)[i]);
    return words;
  }

  const Ptr<FlatColourWords> colour = New<FlatColourWords>();
  const Ptr<FlatVertexPair> corners = New<FlatVertexPair>();
  const Ptr<TexCoordPair> whole = New<TexCoordPair>();
};

// Each drawer sets its own texture state, so one after another they land as their texels say.
TEST_F(Sprites, EachSpriteDrawerShowsTheTextureAndFlipsTheBuffer) {
  std::vector<i32> results;
  Run([&] {
    Boot();
    UploadTexture(kRed, kGreen);
    // Twice as wide as the texture: each texel two pixels across.
    corners->Set(Pixels(100, 40, 132, 56));
    results.push_back(
        DrawTexturedSpriteNearest(colour, corners, kTextureTex0, whole, kTexturedSprite));
    corners->Set(Pixels(200, 40, 264, 72));
    results.push_back(
        DrawTexturedSpriteFiltered(colour, corners, kTextureTex0, whole, kTexturedSprite));
    // The second context's registers, sampled only because PRIM says CTXT.
    corners->Set(Pixels(300, 40, 364, 72));
    results.push_back(DrawTexturedSpriteFilteredCtx2(
        colour, corners, kTextureTex0, whole,
        TagWord(3, {.type = gs::PrimType::kSprite, .tme = true, .ctxt = true})));
  });
  EXPECT_THAT(results, ElementsAre(1, 0, 1));
  const Picture one = Frame1(), two = Frame2();
  one.SavePng(card / "sprites.png");
  EXPECT_EQ(one.At(101, 45), 0xFF0000u);
  EXPECT_EQ(one.At(114, 45), 0xFF0000u);
  EXPECT_EQ(one.At(117, 45), 0x00FF00u);
  EXPECT_EQ(one.At(130, 55), 0x00FF00u);
  EXPECT_EQ(one.At(99, 45), 0u);
  EXPECT_EQ(one.At(132, 45), 0u);
  EXPECT_EQ(one.At(116, 39), 0u);
  EXPECT_EQ(one.At(116, 56), 0u);
  // Bilinear: far from the seam the halves are pure.
  EXPECT_EQ(one.At(210, 50), 0xFF0000u);
  EXPECT_EQ(one.At(254, 60), 0x00FF00u);
  EXPECT_EQ(two.At(310, 50), 0xFF0000u);
  EXPECT_EQ(two.At(354, 60), 0x00FF00u);
  EXPECT_EQ(one.At(310, 50), 0u);
  // What the last one staged stays: its tags and its write pointer past the 12 quadwords.
  EXPECT_EQ(Staging2d()->texture_cursor, Ptr<void>(kBuffer0 + 192));
  EXPECT_THAT(WordsAt(0x700000A0), ElementsAre(0x8004, 0x10004000, 0xE, 0));
  EXPECT_THAT(WordsAt(kBuffer0 + 16 * 5), ElementsAre(0x8002, 0x310B4000, 0x412, 0));
  EXPECT_THAT(WordsAt(kBuffer0 + 16 * 2), ElementsAre(0x60, 0, 0x15, 0));
  EXPECT_THAT(WordsAt(kBuffer1 + 16 * 1), ElementsAre(0, 0, 0x00, 0));  // PRIM
  EXPECT_THAT(WordsAt(0x70001000 + 16 * 6, 4), ElementsAre(0, 0, 0x3F800000, 0));
}

// The sprite's colour words go out as they are, above 255 too, and Q is 1 whatever the caller's
// coordinates hold.
TEST_F(Sprites, TheCallersWordsAreCopiedUnchanged) {
  colour->Set({0x1234, 0x80, 0x80}, 0x80);
  PlantFloats(whole, {-0.5, 0.25, 2, -1});
  corners->first->Set(1, 2, 3, 0x8010);
  corners->second->Set(4, 5, 6, 7);
  Run([&] {
    Boot();
    DrawTexturedSpriteNearest(colour, corners, kTextureTex0, whole, 0x12345678);
  });
  EXPECT_THAT(WordsAt(kBuffer0 + 16 * 1), ElementsAre(0, 0, 0x3F, 0));  // TEXFLUSH
  EXPECT_THAT(WordsAt(kBuffer0 + 16 * 2), ElementsAre(0, 0, 0x14, 0));  // nearest
  EXPECT_THAT(WordsAt(kBuffer0 + 16 * 5), ElementsAre(0x8002, 0x12345678, 0x412, 0));
  EXPECT_THAT(WordsAt(kBuffer0 + 16 * 6), ElementsAre(0xBF000000, 0x3E800000, 0x3F800000, 0));
  EXPECT_THAT(WordsAt(kBuffer0 + 16 * 7), ElementsAre(0x1234, 0x80, 0x80, 0x80));
  EXPECT_THAT(WordsAt(kBuffer0 + 16 * 8), ElementsAre(1, 2, 3, 0x8010));
  EXPECT_THAT(WordsAt(kBuffer0 + 16 * 9), ElementsAre(0x40000000, 0xBF800000, 0x3F800000, 0));
  EXPECT_THAT(WordsAt(kBuffer0 + 16 * 10), ElementsAre(0x1234, 0x80, 0x80, 0x80));
  EXPECT_THAT(WordsAt(kBuffer0 + 16 * 11), ElementsAre(4, 5, 6, 7));
}

// A quad takes the rectangle's corners in strip order and a colour per vertex; a triangle a pair
// per vertex.
TEST_F(Sprites, AQuadAndATriangleCoverWhatTheirVerticesSay) {
  const Ptr<FlatColourWords> colours = New<FlatColourWords>(4);
  for (u32 i = 0; i < 4; ++i) colours[i]->Set(kUntinted);
  const Ptr<IntVec4> positions = New<IntVec4>(4);
  positions[0]->Set(ScreenX(20), ScreenY(100), 0, 0);
  positions[1]->Set(ScreenX(84), ScreenY(100), 0, 0);
  positions[2]->Set(ScreenX(20), ScreenY(132), 0, 0);
  positions[3]->Set(ScreenX(84), ScreenY(132), 0, 0);
  // The right half of the texture only.
  const Ptr<TexCoordPair> right = New<TexCoordPair>();
  PlantFloats(right, {0.5, 0, 1, 0.5});
  // A triangle over pixels 400 to 464, all its pairs in the left half.
  const Ptr<IntVec4> corners3 = New<IntVec4>(3);
  corners3[0]->Set(ScreenX(400), ScreenY(100), 0, 0);
  corners3[1]->Set(ScreenX(464), ScreenY(100), 0, 0);
  corners3[2]->Set(ScreenX(400), ScreenY(164), 0, 0);
  const Ptr<Vec4> pairs = New<Vec4>(3);
  PlantFloats(pairs, {0.1, 0.1, 9, 9, 0.4, 0.1, 9, 9, 0.1, 0.4, 9, 9});
  const u32 triangle = TagWord(3, {.type = gs::PrimType::kTriangle, .tme = true});
  std::vector<i32> results;
  Run([&] {
    Boot();
    UploadTexture(kRed, kGreen);
    const u32 strip = TagWord(3, {.type = gs::PrimType::kTriangleStrip, .tme = true});
    results.push_back(DrawTexturedQuad(colours, positions, kTextureTex0, right, strip));
    EXPECT_EQ(Staging2d()->texture_cursor, Ptr<void>(kBuffer0 + 288));
    results.push_back(DrawTexturedTriangle(colours, corners3, kTextureTex0, pairs, triangle));
    EXPECT_EQ(Staging2d()->texture_cursor, Ptr<void>(kBuffer1 + 240));
  });
  EXPECT_THAT(results, ElementsAre(1, 0));
  // The quad's texture coordinates in strip order.
  const auto st = [](u32 vertex) {
    return HostFloats(Ptr<void>(kBuffer0 + 16 * (6 + 3 * vertex)), 3);
  };
  EXPECT_THAT(st(0), ElementsAre(0.5f, 0.0f, 1.0f));
  EXPECT_THAT(st(1), ElementsAre(1.0f, 0.0f, 1.0f));
  EXPECT_THAT(st(2), ElementsAre(0.5f, 0.5f, 1.0f));
  EXPECT_THAT(st(3), ElementsAre(1.0f, 0.5f, 1.0f));
  EXPECT_THAT(WordsAt(kBuffer1 + 16 * 5), ElementsAre(0x8003, triangle, 0x412, 0));
  const Picture picture = Frame1();
  picture.SavePng(card / "quad.png");
  EXPECT_EQ(picture.At(50, 116), 0x00FF00u);
  EXPECT_EQ(picture.At(19, 116), 0u);
  EXPECT_EQ(picture.At(405, 105), 0xFF0000u);
  EXPECT_EQ(picture.At(460, 160), 0u);  // past the hypotenuse
}

// Centred on a point of the GS's space; kept when it only touches the area's edge.
TEST_F(Sprites, ACentredSpriteIsDrawnAroundItsCentreUnlessItLiesOffTheArea) {
  const Ptr<IntVec4> centre = New<IntVec4>();
  std::vector<i32> results;
  std::vector<i32> indices;
  Run([&] {
    Boot();
    UploadTexture(kRed, kGreen);
    const auto draw = [&](i32 x, i32 y, i64 depth) {
      centre->x = x, centre->y = y;
      results.push_back(
          DrawCenteredSprite(centre, colour, whole, kTextureTex0, 64, 64, depth, 0, 320, 224));
      indices.push_back(Packet2dBufferIndex);
    };
    draw(0x8000, 0x8000, 0xFFFFF0);
    // The corners are in the frame before anything is tested: 32 pixels and 16 lines around it.
    draw(0x6C00 - 512, 0x8000, 0xFFFFFF);  // the right edge on the left bound
    draw(0x6C00 - 513, 0x8000, 0xFFFFFF);  // one unit further left
    draw(0x8000, 0x7200 - 257, 0);         // wholly above
    draw(0x9400 + 513, 0x8000, 0);         // wholly right
    draw(0x8000, 0x8E00 + 257, 0);         // wholly below
    draw(0x8000, 0x8000, 0x1000000);
    draw(0x8000, 0x8000, -1);
  });
  EXPECT_THAT(results, ElementsAre(0, 0, 1, 1, 224 + 2048, 1, 1, 0xFF0000));
  EXPECT_THAT(indices, ElementsAre(1, 0, 0, 0, 0, 0, 0, 0));
  const Picture picture = Frame1();
  picture.SavePng(card / "centred.png");
  EXPECT_EQ(picture.At(295, 112), 0xFF0000u);
  EXPECT_EQ(picture.At(345, 100), 0x00FF00u);
  EXPECT_EQ(picture.At(320, 94), 0u);
  EXPECT_EQ(picture.At(320, 129), 0u);
  EXPECT_EQ(picture.At(286, 112), 0u);
}

// Added to the picture, and its first corner's colour left as the buffer held it.
TEST_F(Sprites, TheAdditiveSpriteAddsItsTexelsAndLeavesOneQuadwordAlone) {
  const Ptr<IntVec4> centre = New<IntVec4>();
  centre->x = 0x8000, centre->y = 0x8000;
  for (u32 i = 0; i < 4; ++i) Ptr<u32>(kBuffer0 + 16 * 8)[i] = 0xDEAD0000 + i;
  std::vector<i32> results;
  Run([&] {
    Boot();
    UploadTexture(0x80000080, 0x80008000);
    FillScreen(0x20, 0x40, 0x60, 0x80);  // both buffers; the index comes back to 0
    results.push_back(DrawCenteredSpriteAdditive(centre, colour, whole, kTextureTex0, 64, 64,
                                                 0xFFFFF0, 0x200000, 320, 224));
    centre->x = 0x9400 + 513;
    results.push_back(DrawCenteredSpriteAdditive(centre, colour, whole, kTextureTex0, 64, 64,
                                                 0xFFFFF0, 0x200000, 320, 224));
    centre->x = 0x8000;
    results.push_back(DrawCenteredSpriteAdditive(centre, colour, whole, kTextureTex0, 64, 64, -1,
                                                 0x200000, 320, 224));
  });
  EXPECT_THAT(results, ElementsAre(0, 1, 0xFF0000));
  EXPECT_EQ(Packet2dBufferIndex, 1);
  EXPECT_THAT(WordsAt(kBuffer0), ElementsAre(0x8005, 0x10004000, 0xE, 0));
  EXPECT_THAT(WordsAt(kBuffer0 + 16 * 1), ElementsAre(0x48, 0, 0x42, 0));
  EXPECT_THAT(WordsAt(kBuffer0 + 16 * 2), ElementsAre(0x31FF1, 0, 0x47, 0));
  EXPECT_THAT(WordsAt(kBuffer0 + 16 * 6), ElementsAre(0x8002, 0x302B4000, 0x412, 0));
  EXPECT_THAT(WordsAt(kBuffer0 + 16 * 8),
              ElementsAre(0xDEAD0000, 0xDEAD0001, 0xDEAD0002, 0xDEAD0003));
  EXPECT_THAT(WordsAt(kBuffer0 + 16 * 9), ElementsAre(0x8000 - 512, 0x8000 - 256, 0xFFFFF0, 16));
  const Picture picture = Frame1();
  picture.SavePng(card / "additive.png");
  EXPECT_EQ(picture.At(295, 112), 0xA04060u);
  EXPECT_EQ(picture.At(345, 112), 0x20C060u);
  EXPECT_EQ(picture.At(280, 112), 0x204060u);
}

// The ends are projected with the camera matrix; a flat line shows the second end's colour.
TEST_F(Sprites, AProjectedLineRunsBetweenItsEndsOnTheScreen) {
  PlantFloats(CameraMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  const Ptr<Vec4> ends = New<Vec4>(2);
  PlantFloats(ends, {1728 + 100, 1936 + 50, 7, 1, 1728 + 200, 1936 + 50, 7, 1});
  const Ptr<FlatColourWords> colours = New<FlatColourWords>(2);
  colours[0]->Set({0xFF, 0, 0});
  colours[1]->Set({0, 0, 0xFF});
  i32 result = -1;
  Run([&] {
    Boot();
    result = DrawProjectedLine(ends, ends + 1, colours, colours + 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_THAT(WordsAt(kBuffer0), ElementsAre(0x8002, 0x2000C000, 0x41, 0));
  EXPECT_THAT(WordsAt(kBuffer0 + 16), ElementsAre(0xFF, 0, 0, 0x80));
  EXPECT_THAT(WordsAt(kBuffer0 + 32), ElementsAre(1828 * 16, 1986 * 16, 112, 16));
  EXPECT_THAT(WordsAt(kBuffer0 + 64), ElementsAre(1928 * 16, 1986 * 16, 112, 16));
  EXPECT_EQ(Staging2d()->flat_cursor, Ptr<void>(kBuffer0 + 80));
  const Picture picture = Frame1();
  EXPECT_EQ(picture.At(150, 50), 0x0000FFu);
  EXPECT_EQ(picture.At(150, 51), 0u);
  EXPECT_EQ(picture.At(250, 50), 0u);
}

}  // namespace
}  // namespace lifted
