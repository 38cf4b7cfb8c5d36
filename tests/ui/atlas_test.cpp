#include "ui/prompts/atlas.h"

#include <gtest/gtest.h>

namespace gv2::ui {
namespace {

constexpr i32 kCellPixels = 128;

u32 PixelAt(const std::vector<u32>& atlas, i32 x, i32 y) {
  return atlas[static_cast<size_t>(y) * kPromptAtlasSize + x];
}

// At a point in drawing units (8 pixels each).
u32 At(const std::vector<u32>& atlas, float ux, float uy) {
  return PixelAt(atlas, static_cast<i32>(ux * 8), static_cast<i32>(uy * 8));
}

u32 Rgb(u32 r, u32 g, u32 b) { return 0x80000000u | b << 16 | g << 8 | r; }

// The alpha bytes of one cell, to compare the shapes drawn in it.
std::vector<u8> CellAlphas(const std::vector<u32>& atlas, i32 column, i32 row) {
  std::vector<u8> alphas;
  for (i32 y = row * kCellPixels; y < (row + 1) * kCellPixels; ++y) {
    for (i32 x = column * kCellPixels; x < (column + 1) * kCellPixels; ++x) {
      alphas.push_back(static_cast<u8>(PixelAt(atlas, x, y) >> 24));
    }
  }
  return alphas;
}

size_t CountColour(const std::vector<u32>& atlas, i32 column, i32 row, u32 colour) {
  size_t count = 0;
  for (i32 y = row * kCellPixels; y < (row + 1) * kCellPixels; ++y) {
    for (i32 x = column * kCellPixels; x < (column + 1) * kCellPixels; ++x) {
      count += PixelAt(atlas, x, y) == colour;
    }
  }
  return count;
}

PromptKeyTable Keys(std::initializer_list<std::pair<i32, u32>> bound) {
  PromptKeyTable keys{};
  for (const auto& [bit, key] : bound) keys[static_cast<size_t>(bit)] = key;
  return keys;
}

TEST(PromptAtlas, XboxButtonsSitWhereTheGameDrawsItsSymbols) {
  const std::vector<u32> atlas = DrawButtonPromptAtlas(PromptFamily::Xbox, {});
  ASSERT_EQ(atlas.size(), size_t{kPromptAtlasSize} * kPromptAtlasSize);
  // Cross's cell: a grey rim around a dark face, with a green "A".
  EXPECT_EQ(At(atlas, 8 - 6.85f, 8), Rgb(126, 132, 140));
  EXPECT_EQ(At(atlas, 2.5f, 8), Rgb(36, 40, 46));
  EXPECT_GT(CountColour(atlas, 0, 0, Rgb(92, 224, 96)), 500u);
  EXPECT_GT(CountColour(atlas, 1, 0, Rgb(248, 92, 92)), 500u);  // Circle: a red "B".
  EXPECT_EQ(PixelAt(atlas, 0, 0), 0u);                          // Outside the disc.
  // L2's cell holds a trigger, taller than L1's bumper.
  EXPECT_EQ(At(atlas, 24, 17.4f), Rgb(184, 192, 204));
  EXPECT_EQ(At(atlas, 8, 17.4f), 0u);
  EXPECT_EQ(At(atlas, 8, 18.4f), Rgb(168, 176, 186));
  // Left's cell: the arrow is narrow at the left and wide at the right.
  EXPECT_NE(At(atlas, 37.5f, 40), 0u);
  EXPECT_EQ(At(atlas, 37.5f, 37), 0u);
  EXPECT_NE(At(atlas, 42.5f, 37), 0u);
  EXPECT_EQ(At(atlas, 44.5f, 40), 0u);
  for (i32 column = 0; column < 4; ++column) {
    const std::vector<u8> empty = CellAlphas(atlas, column, 3);
    EXPECT_EQ(std::count(empty.begin(), empty.end(), 0), kCellPixels * kCellPixels);
  }
  for (const u32 word : atlas) ASSERT_LE(word >> 24, 128u);
}

TEST(PromptAtlas, NintendoSwapsTheLettersAndAnyOtherFamilyIsXbox) {
  const std::vector<u32> nintendo = DrawButtonPromptAtlas(PromptFamily::Nintendo, {});
  const std::vector<u32> xbox = DrawButtonPromptAtlas(PromptFamily::Xbox, {});
  // Nintendo's "B" on Cross is Xbox's "B" on Circle, and its "A" on Circle is Xbox's "A".
  EXPECT_EQ(CellAlphas(nintendo, 0, 0), CellAlphas(xbox, 1, 0));
  EXPECT_EQ(CellAlphas(nintendo, 1, 0), CellAlphas(xbox, 0, 0));
  EXPECT_EQ(At(nintendo, 2.5f, 8), Rgb(40, 44, 52));
  EXPECT_EQ(DrawButtonPromptAtlas(PromptFamily::PlayStation, {}), xbox);
  EXPECT_EQ(DrawButtonPromptAtlas(static_cast<PromptFamily>(9), {}), xbox);
}

// Where a key cap shows its label: the caps are opaque, and only the labels are this light.
std::vector<bool> LabelMask(const std::vector<u32>& atlas, i32 column, i32 row) {
  std::vector<bool> mask;
  for (i32 y = row * kCellPixels; y < (row + 1) * kCellPixels; ++y) {
    for (i32 x = column * kCellPixels; x < (column + 1) * kCellPixels; ++x) {
      mask.push_back((PixelAt(atlas, x, y) & 0xFF) >= 245);
    }
  }
  return mask;
}

TEST(PromptAtlas, KeyCapsShowTheBoundKeysAndStandInsForUnboundOnes) {
  // Cross (bit 14) on X, Triangle (12) on F10, and Space bound nowhere.
  const std::vector<u32> plain = DrawButtonPromptAtlas(PromptFamily::Keyboard, Keys({}));
  const std::vector<u32> space = DrawButtonPromptAtlas(PromptFamily::Keyboard, Keys({{14, 32}}));
  const std::vector<u32> escape = DrawButtonPromptAtlas(PromptFamily::Keyboard, Keys({{13, 27}}));
  const std::vector<u32> space_elsewhere =
      DrawButtonPromptAtlas(PromptFamily::Keyboard, Keys({{15, 32}}));
  const std::vector<u32> dash = DrawButtonPromptAtlas(PromptFamily::Keyboard, Keys({{15, 0}}));

  // An unbound Cross shows the space bar, unless Space is bound elsewhere; then it is a dash, as
  // every other unbound button is.
  EXPECT_EQ(LabelMask(plain, 0, 0), LabelMask(space, 0, 0));
  EXPECT_NE(LabelMask(space_elsewhere, 0, 0), LabelMask(plain, 0, 0));
  EXPECT_EQ(LabelMask(space_elsewhere, 0, 0), LabelMask(dash, 3, 0));
  // An unbound Circle reads "ESC", as Escape does.
  EXPECT_EQ(LabelMask(plain, 1, 0), LabelMask(escape, 1, 0));
  EXPECT_NE(LabelMask(plain, 1, 0), LabelMask(plain, 2, 0));

  const std::vector<u32> bound =
      DrawButtonPromptAtlas(PromptFamily::Keyboard, Keys({{14, 'X'}, {12, 121}}));
  EXPECT_NE(LabelMask(bound, 0, 0), LabelMask(plain, 0, 0));
  EXPECT_NE(LabelMask(bound, 2, 0), LabelMask(plain, 2, 0));
  // The cap's dark edge, light body and top face.
  EXPECT_EQ(At(bound, 8, 15.1f), Rgb(92, 98, 110));
  EXPECT_EQ(At(bound, 8, 1.05f), Rgb(168, 176, 188));
  EXPECT_EQ(At(bound, 2, 8), Rgb(38, 42, 50));
  const std::vector<u8> empty = CellAlphas(bound, 2, 3);
  EXPECT_EQ(std::count(empty.begin(), empty.end(), 0), kCellPixels * kCellPixels);
}

}  // namespace
}  // namespace gv2::ui
