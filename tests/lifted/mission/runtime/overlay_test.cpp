/*
 * Checks the sprite that draws the shown frame buffer back over the middle of the screen. The
 * centred overlay routine and the routine that takes frame coordinates both stay real, and the
 * last step, DrawTexturedSpriteNearest, is replaced by one that copies its arguments. The tests
 * compare these copies in the units of the GS: sixteenths of a pixel for positions and fractions
 * of the texture for coordinates.
 */
#include <vector>

#include "lifted/mission/runtime/routines.h"
#include "lifted/records/screen.h"
#include "lifted/render/primitives/records.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class OverlayTest : public GameTest {
 protected:
  OverlayTest() {
    StubAllBut(DrawFrameBufferOverlayCentred, DrawTexturedSpriteFrameCoords);
    // The words are copied out during the call, so the checks do not depend on what guest memory
    // holds later.
    Stub(DrawTexturedSpriteNearest,
         [this](Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> vertices, u64 tex0,
                Ptr<TexCoordPair> coordinates, u32 tag) {
           Sprite sprite;
           // Two vertices of four words each: x, y, depth and a fourth word that the tests expect
           // to be 16.
           for (const u32 offset : {0u, 4u, 8u, 12u, 16u, 20u, 24u, 28u}) {
             sprite.vertices.push_back(*(vertices.As<u8>() + offset).As<i32>());
           }
           for (const u32 offset : {0u, 4u, 8u, 12u}) {
             sprite.colour.push_back(*(colour.As<u8>() + offset).As<i32>());
           }
           sprite.coordinates = HostFloats(coordinates);
           sprite.tex0 = tex0;
           sprite.tag = tag;
           sprites.push_back(sprite);
           return 0;
         });
  }

  struct Sprite {
    std::vector<i32> vertices, colour;
    std::vector<float> coordinates;
    u64 tex0;
    u32 tag;
  };
  std::vector<Sprite> sprites;
  const Calls<i32, i32>& syncs = Stub(sceGsSyncPath);
};

TEST_F(OverlayTest, TheWholeScreenIsDrawnBackFromTheShownFrameBuffer) {
  OddField = 1;
  DrawFrameBufferOverlayCentred(640, 448, 0x1234);
  ASSERT_EQ(sprites.size(), 1u);
  const Sprite& sprite = sprites[0];
  // x starts at 0x6BF8, half a pixel left of 0x6C00. The 448 frame lines become 224 field lines.
  EXPECT_THAT(sprite.vertices, ElementsAre(0x6BF8, 0x7900, 0x1234, 16, 640 * 16 + 0x6BF8,
                                           224 * 16 + 0x7900, 0x1234, 16));
  EXPECT_THAT(sprite.colour, ElementsAre(128, 128, 128, 64));
  // The texture counts as 1024 by 512, so 640 and 448 give 0.625 and 0.875.
  EXPECT_THAT(sprite.coordinates, ElementsAre(0, 0, 0.625, 0.875));
  EXPECT_EQ(sprite.tex0, 0x8007E08628028000u);
  EXPECT_EQ(sprite.tag, 0x302B4000u);
  EXPECT_EQ(sprite.tag, kBlendedSprite);
  EXPECT_THAT(syncs, ElementsAre(FieldsAre(0, 0)));
}

TEST_F(OverlayTest, AnOddRectangleKeepsItsHalfPixelAndTheEvenFieldRisesHalfALine) {
  ShownBuffer[0] = 1;
  OddField = 0;
  DrawFrameBufferOverlayCentred(101, 51, 7);
  const Sprite& sprite = sprites.at(0);
  // x0 = 269.5 and y0 = 198.5: the corner is pixel 269 and frame line 198, field line 99.
  EXPECT_THAT(sprite.vertices, ElementsAre(269 * 16 + 0x6BF8, 99 * 16 + 0x7900 - 8, 7, 16,
                                           370 * 16 + 0x6BF8, 124 * 16 + 0x7900 - 8, 7, 16));
  // The positions drop the half pixel but the coordinates keep it: the right edge is 269.5 + 101 =
  // 370.5, drawn at pixel 370.
  EXPECT_THAT(sprite.coordinates,
              ElementsAre(269.5 / 1024, 198.5 / 512, 370.5 / 1024, 249.5 / 512));
  // The low 14 bits hold the buffer's block, here 0x8C0 where the first buffer gave 0.
  EXPECT_EQ(sprite.tex0, 0x8007E086280288C0u);

  sprites.clear();
  OddField = 1;
  const Ptr<FlatColourWords> colour = New<FlatColourWords>();
  DrawTexturedSpriteFrameCoords(-3, -1, 0, 3, -3, 5, colour, 0.0f, 0.0f, 0.0f, 0.0f);
  // Halves are taken toward zero: -1 gives 0, -3 gives -1.
  EXPECT_THAT(sprites.at(0).vertices,
              ElementsAre(-48 + 0x6BF8, 0x7900, 0, 16, 0x6BF8, -16 + 0x7900, 0, 16));
}

}  // namespace
}  // namespace lifted
