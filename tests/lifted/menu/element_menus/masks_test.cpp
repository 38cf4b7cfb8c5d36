// The 1-bit masks: made cleared, points and dotted outlines written, and the colour pulse.
#include <set>
#include <utility>
#include <vector>

#include "elements_fixture.h"

namespace lifted {
namespace {

using Point = std::pair<i32, i32>;

class ElementMasks : public ElementListsTest {
 public:
  // A mask record of its own over a fresh bitmap.
  Ptr<Menu2DMask> NewMask(i32 width, i32 height) {
    // One bit a point, so the width has to be a multiple of 8 for each row to fill whole bytes.
    const Ptr<Menu2DMask> mask = New<Menu2DMask>();
    mask->bits = NewBytes(static_cast<u32>(width * height / 8)).As<u8>();
    mask->width = width;
    mask->height = height;
    mask->byte_count = width * height / 8;
    return mask;
  }

  // Reads the bitmap back without the routines under test. The lowest bit of a byte is its
  // leftmost point: with a width of 128, (8, 1) is bit 0 of byte 16 + 1 = 17.
  static std::set<Point> SetPoints(Ptr<Menu2DMask> mask) {
    std::set<Point> points;
    for (i32 y = 0; y < mask->height; ++y) {
      for (i32 x = 0; x < mask->width; ++x) {
        if ((mask->bits.Load()[y * (mask->width >> 3) + (x >> 3)] >> (x & 7) & 1) != 0) {
          points.insert({x, y});
        }
      }
    }
    return points;
  }
};

TEST_F(ElementMasks, AMaskIsMadeOverItsCallersBitmapAndClearsIt) {
  // 128 * 128 / 8 = 2048 bytes of bitmap and 16 more as a guard, all set beforehand so that both
  // the clearing and its end can be seen.
  const Ptr<u8> bits = NewBytes(2048 + 16).As<u8>();
  Plant(bits, std::vector<u8>(2048 + 16, 0xFF));
  const Ptr<void> view = NewBytes(16);
  const Ptr<Menu2DElement> element = CreateMenu2DMaskElement(5, bits, view, 3, 4, 128, 128, 2, 7);
  ASSERT_EQ(element, Menu2DListBase[5]);
  const Ptr<Menu2DMask> mask = element->data.As<Menu2DMask>();
  EXPECT_EQ(element->kind, kMenu2DMaskKind);
  EXPECT_EQ(element->update.Load().pc, UpdateMenu2DMaskColour.pc);
  EXPECT_EQ(mask->bits.Load(), bits);
  EXPECT_EQ(mask->byte_count, 2048);
  EXPECT_EQ(mask->view.Load(), view);
  EXPECT_EQ(mask->x, 3);
  EXPECT_EQ(mask->y, 4);
  EXPECT_EQ(mask->cell_width, 2);
  EXPECT_EQ(mask->cell_height, 7);
  EXPECT_EQ(mask->colour, 0x909000u);
  EXPECT_EQ(mask->alpha, 128);
  EXPECT_EQ(mask->depth, 0xF5243u);
  EXPECT_EQ(mask->pulse_up, 0);
  std::vector<u8> expected(2048, 0);
  expected.insert(expected.end(), 16, 0xFF);
  EXPECT_EQ(HostBytes(bits, 2048 + 16), expected);

  // From a full list nothing is made and the bitmap is left alone.
  for (i32 n = 1; n < 128; ++n) AllocMenu2DElement(5);
  // The first creation left zeros here, so new bytes are needed to show that a failed one does not
  // clear.
  Plant(bits, std::vector<u8>(16, 0xEE));
  EXPECT_EQ(CreateMenu2DMaskElement(5, bits, view, 0, 0, 128, 128, 1, 1), Ptr<Menu2DElement>());
  EXPECT_EQ(bits[0], 0xEE);
}

TEST_F(ElementMasks, APointSetsItsBitOrSaysOnWhichSideOfTheBitmapItLies) {
  const Ptr<Menu2DMask> mask = NewMask(128, 16);
  EXPECT_EQ(SetMaskBit(mask, 0, 0), 1);
  // A point inside returns its byte as it stands after the write: bit 0 is already set, so adding
  // bit 7 gives 1 + 128 = 129. Setting the same point twice gives the same byte again.
  EXPECT_EQ(SetMaskBit(mask, 7, 0), 129);
  EXPECT_EQ(SetMaskBit(mask, 8, 1), 1);
  EXPECT_EQ(mask->bits.Load()[17], 1);
  EXPECT_EQ(SetMaskBit(mask, 7, 0), 129);  // Already set.
  const std::vector<u8> before = HostBytes(mask->bits, 256);
  // Off either side in x the result is 0, above the bitmap it is 1, and from the first row below
  // it, here 16, it is -1. None of the four calls may change a byte.
  EXPECT_EQ(SetMaskBit(mask, -1, 0), 0);
  EXPECT_EQ(SetMaskBit(mask, 128, 0), 0);
  EXPECT_EQ(SetMaskBit(mask, 5, -1), 1);
  EXPECT_EQ(SetMaskBit(mask, 5, 16), -1);
  EXPECT_EQ(HostBytes(mask->bits, 256), before);
}

TEST_F(ElementMasks, ADottedOutlineTakesEverySecondPointOfEachEdgeAndItsCorners) {
  // Points go every 2 from the smaller corner, and the far corner is added where the step misses
  // it: an edge from 0 to 3 gives 0, 2 and 3. Corners may come in either order. In the clipped
  // case the steps still count from -2, so the left edge keeps rows 0 and 2, and the points at x
  // 16 and 18 are dropped.
  const struct {
    i32 x0, y0, x1, y1;
    std::set<Point> points;
  } kCases[] = {
      {0, 0, 4, 2, {{0, 0}, {2, 0}, {4, 0}, {0, 2}, {2, 2}, {4, 2}}},
      {4, 2, 0, 0, {{0, 0}, {2, 0}, {4, 0}, {0, 2}, {2, 2}, {4, 2}}},
      {0, 0, 3, 0, {{0, 0}, {2, 0}, {3, 0}}},
      {0, 0, 3, 3, {{0, 0}, {2, 0}, {3, 0}, {0, 2}, {3, 2}, {0, 3}, {2, 3}, {3, 3}}},
      {5, 5, 5, 5, {{5, 5}}},
      // Clipped to the 16 x 16 bitmap.
      {14, -2, 18, 2, {{14, 0}, {14, 2}}},
      {13, 1, 15, 5, {{13, 1}, {15, 1}, {13, 3}, {15, 3}, {13, 5}, {15, 5}}},
  };
  for (const auto& c : kCases) {
    // A new bitmap for each case, since drawing only adds points.
    const Ptr<Menu2DMask> mask = NewMask(16, 16);
    DrawMaskDottedRect(mask, c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(SetPoints(mask), c.points) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
  }
}

TEST_F(ElementMasks, ClearingWritesEveryByteOfTheCountAndNothingOfAnEmptyMask) {
  const Ptr<Menu2DMask> mask = NewMask(16, 16);
  Plant(mask->bits, std::vector<u8>(32, 0x5A));
  // The count alone decides how much is cleared, not width and height: 30 of the 32 bytes go and
  // the last two keep 0x5A.
  mask->byte_count = 30;
  EXPECT_EQ(ClearMaskBitmap(mask), mask->bits.Load().address);
  std::vector<u8> expected(30, 0);
  expected.insert(expected.end(), {0x5A, 0x5A});
  EXPECT_EQ(HostBytes(mask->bits, 32), expected);
  mask->byte_count = 0;
  // An empty mask returns all ones in place of the bitmap's address.
  EXPECT_EQ(ClearMaskBitmap(mask), 0xFFFFFFFFu);
}

TEST_F(ElementMasks, TheColourPulsesBetween144And255InStepsOfEight) {
  const Ptr<Menu2DElement> element =
      CreateMenu2DMaskElement(0, NewBytes(32).As<u8>(), NewBytes(16), 0, 0, 16, 16, 8, 8);
  const Ptr<Menu2DMask> mask = element->data.As<Menu2DMask>();
  // The low 16 bits get a value of their own, so the test can show that only the top byte pulses.
  mask->colour = 0x909ABC;
  std::vector<u32> levels;
  for (i32 n = 0; n < 30; ++n) {
    UpdateMenu2DMaskColour(element);
    levels.push_back(mask->colour >> 16);
    EXPECT_EQ(mask->colour & 0xFFFF, 0x9ABCu);
  }
  // A new mask starts out falling, so the first step would go from 144 to 136, is held at 144 and
  // turns upward. At the top, 248 + 8 is held at 255, and from there the steps run 247, 239 and so
  // on to 151, whose next value, 143, is again held at 144.
  std::vector<u32> expected = {144};
  for (u32 level = 152; level <= 248; level += 8) expected.push_back(level);
  expected.push_back(255);
  for (u32 level = 247; level > 144; level -= 8) expected.push_back(level);
  expected.push_back(144);
  expected.push_back(152);
  EXPECT_EQ(levels, expected);

  // No lower bound while rising.
  mask->colour = 100 << 16;
  mask->pulse_up = 1;
  UpdateMenu2DMaskColour(element);
  EXPECT_EQ(mask->colour, 108u << 16);
}

}  // namespace
}  // namespace lifted
