/*
 * Checks ScaleSpriteAboutCenter, which moves a sprite's two corners in place by an amount worked
 * out from a width, a height and a factor. One column is 16 units across and one line is 8 units
 * down. The tests cover truncated halves, growth, crossed edges and a factor too large for an
 * integer.
 */
#include "lifted/hud/markers/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class SpriteScaleTest : public GameTest {};

// An edge moves by half the size less that half scaled and truncated. Width 50 at 0.5 gives 25 -
// 12 = 13, and 13 * 16 = 208 is added to the left edge and taken from the right.
TEST_F(SpriteScaleTest, OppositeEdgesMoveByTheDifferenceOfTheHalfSizes) {
  struct Case {
    i32 w, h;
    double s;
    i32 x0, y0, x1, y1;
  };
  // From a sprite at (0x7000, 0x8000) - (0x7320, 0x8120).
  const Case cases[] = {
      {50, 36, 1.0, 0x7000, 0x8000, 0x7320, 0x8120},
      {50, 36, 0.0, 0x7000 + 400, 0x8000 + 144, 0x7320 - 400, 0x8120 - 144},  // to a line
      {51, 37, 0.0, 0x7000 + 400, 0x8000 + 144, 0x7320 - 400, 0x8120 - 144},  // halves of 25, 18
      {50, 36, 0.5, 0x7000 + 208, 0x8000 + 72, 0x7320 - 208, 0x8120 - 72},    // 12.5 gives 12
      {144, 44, 3.0, 0x7000 - 2304, 0x8000 - 352, 0x7320 + 2304, 0x8120 + 352},
      {-5, 0, 0.0, 0x7000 - 32, 0x8000, 0x7320 + 32, 0x8120},                  // -5 / 2 is -2
      {50, 36, -1.0, 0x7000 + 800, 0x8000 + 288, 0x7320 - 800, 0x8120 - 288},  // crossed
  };
  for (const Case& c : cases) {
    const Ptr<FlatVertexPair> sprite = New<FlatVertexPair>();
    sprite->first->Set(0x7000, 0x8000, 7, 8);
    sprite->second->Set(0x7320, 0x8120, 9, 10);
    ScaleSpriteAboutCenter(sprite, c.w, c.h, GuestFloat(c.s));
    EXPECT_EQ(sprite->first->x, c.x0) << c.w << " " << c.s;
    EXPECT_EQ(sprite->first->y, c.y0) << c.w << " " << c.s;
    EXPECT_EQ(sprite->second->x, c.x1) << c.w << " " << c.s;
    EXPECT_EQ(sprite->second->y, c.y1) << c.w << " " << c.s;
    EXPECT_EQ(sprite->first->z, 7);  // depth and fog are left alone
    EXPECT_EQ(sprite->second->w, 10);
  }
}

TEST_F(SpriteScaleTest, AHugeFactorSaturatesTheScaledHalfAndTheEdgesWrap) {
  const Ptr<FlatVertexPair> sprite = New<FlatVertexPair>();
  sprite->first->Set(0x7000, 0x8000, 0, 0);
  sprite->second->Set(0x7320, 0x8120, 0, 0);
  ScaleSpriteAboutCenter(sprite, 50, 36, GuestFloat(1e30));
  // The scaled halves saturate to 0x7FFFFFFF, and the edge sums wrap.
  EXPECT_EQ(sprite->first->x, static_cast<i32>(0x7000u + 16u * (25u - 0x7FFFFFFFu)));
  // Unsigned arithmetic gives the wrapped sum without signed overflow in the expected value
  // itself. Here it is 0x7320 - 0x1A0 = 0x7180, which lies left of the first corner's 0x71A0.
  EXPECT_EQ(sprite->second->x, static_cast<i32>(0x7320u + 16u * (0x7FFFFFFFu - 25u)));
  EXPECT_EQ(sprite->first->y, static_cast<i32>(0x8000u + 8u * (18u - 0x7FFFFFFFu)));
}

}  // namespace
}  // namespace lifted
