// The movie picture's colours, its publication and the game's picture buffer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "video/mpeg/picture_path.h"

namespace ps2host {
namespace {

// Builds pictures of one colour and checks what the video path makes of them: 32-bit pixels, the
// published picture read back with its size, and the guest's buffer of 16 by 16 macroblocks. The
// planes are rounded up to whole macroblocks, so 700 by 470 gets a luma pitch of 704 and 480 rows,
// and chroma half of that both ways. The published picture and the environment variable outlive a
// call, so the tests that set them clear them at the end.
DecodedPicture Flat(u32 width, u32 height, u8 y, u8 cb, u8 cr) {
  DecodedPicture picture;
  picture.width = width;
  picture.height = height;
  picture.luma_pitch = (width + 15) & ~15u;
  picture.chroma_pitch = picture.luma_pitch / 2;
  const u32 padded_height = (height + 15) & ~15u;
  picture.y.assign(size_t{picture.luma_pitch} * padded_height, y);
  picture.cb.assign(size_t{picture.chroma_pitch} * padded_height / 2, cb);
  picture.cr.assign(size_t{picture.chroma_pitch} * padded_height / 2, cr);
  return picture;
}

TEST(PicturePathTest, ConvertsVideoRangeColoursWithTheirClamps) {
  struct Case {
    u8 y, cb, cr;
    u32 bgra;
  };
  const Case cases[] = {
      {16, 128, 128, 0xFF000000},  {235, 128, 128, 0xFFFFFFFF},
      {0, 128, 128, 0xFF000000},    // below 16 counts as 16
      {255, 128, 255, 0xFFFFAFFF},  // red 480 and blue 278 clamp to 255
      {128, 64, 200, 0},            // by the formulas alone
  };
  for (const Case& c : cases) {
    std::vector<u32> pixels;
    ConvertPictureToPixels(Flat(2, 2, c.y, c.cb, c.cr), pixels, true, 0xFF, true);
    ASSERT_EQ(pixels.size(), 4u);
    // The factors count in 1/64 and give twice the channel's value, so that the added 1 rounds the
    // final halving. Luma 235 gives 219 * 149 >> 6 = 509, and (509 + 1) >> 1 = 255.
    const i32 l = ((std::max<i32>(c.y, 16) - 16) * 149) >> 6;
    // The sign is tested before the conversion to unsigned, which would turn a small negative sum
    // into a huge number and clamp it to 255 instead of 0.
    const auto channel = [](i32 sum) { return sum < 0 ? 0u : std::min<u32>(sum >> 1, 255); };
    const u32 r = channel(l + (((c.cr - 128) * 204) >> 6) + 1);
    // Each chroma term is shifted by itself, and a negative one rounds down: for {255, 128, 255}
    // the red difference gives -13208 >> 6 = -207, and (556 - 207 + 1) >> 1 = 175, the 0xAF in the
    // table.
    const u32 g = channel(l + (((c.cb - 128) * -50) >> 6) + (((c.cr - 128) * -104) >> 6) + 1);
    const u32 b = channel(l + (((c.cb - 128) * 258) >> 6) + 1);
    EXPECT_EQ(pixels[0], 0xFF000000u | r << 16 | g << 8 | b);
    if (c.bgra) EXPECT_EQ(pixels[0], c.bgra);
    // The guest's order swaps red and blue.
    ConvertPictureToPixels(Flat(2, 2, c.y, c.cb, c.cr), pixels, false, 0x80, true);
    EXPECT_EQ(pixels[3], 0x80000000u | b << 16 | g << 8 | r);
  }
}

TEST(PicturePathTest, InterpolatesChromaBetweenItsSamples) {
  DecodedPicture picture = Flat(8, 8, 128, 128, 128);
  const u8 samples[2][2] = {{40, 200}, {120, 10}};
  for (u32 r = 0; r < 2; ++r) {
    for (u32 c = 0; c < 2; ++c) picture.cb[r * picture.chroma_pitch + c] = samples[r][c];
  }
  std::vector<u32> interpolated, nearest;
  ConvertPictureToPixels(picture, interpolated, true, 0xFF, false);
  ConvertPictureToPixels(picture, nearest, true, 0xFF, true);
  const auto blue = [](u32 pixel) { return pixel & 0xFF; };
  // Pixel (1, 1) takes (9 C00 + 3 C01 + 3 C10 + C11 + 8) >> 4; pixel (0, 0) takes C00.
  const i32 cb = (9 * 40 + 3 * 200 + 3 * 120 + 10 + 8) >> 4;
  // The weights give 1338 >> 4 = 83, so a flat picture of that sample must show the same blue; the
  // nearest sample would be C00 = 40.
  DecodedPicture flat = Flat(2, 2, 128, static_cast<u8>(cb), 128);
  std::vector<u32> expected;
  ConvertPictureToPixels(flat, expected, true, 0xFF, true);
  EXPECT_EQ(blue(interpolated[8 + 1]), blue(expected[0]));
  EXPECT_EQ(interpolated[0], nearest[0]);
  EXPECT_NE(interpolated[8 + 1], nearest[8 + 1]);
}

TEST(PicturePathTest, PublishesOnlyShowablePicturesAndClears) {
  std::vector<u32> pixels{1, 2, 3};
  u32 width = 0, height = 0;
  ClearNativeVideoPicture();
  PublishNativeVideoPicture(Flat(1, 720, 16, 128, 128));
  EXPECT_FALSE(NativeVideoSize(&pixels, &width, &height));
  PublishNativeVideoPicture(Flat(2, 2, 235, 128, 128));
  // A null output fails the call before the pixels are touched, and the picture stays published.
  EXPECT_FALSE(NativeVideoSize(&pixels, &width, nullptr));
  EXPECT_EQ(pixels.size(), 3u);
  ASSERT_TRUE(NativeVideoSize(&pixels, &width, &height));
  EXPECT_EQ(width, 2u);
  EXPECT_EQ(pixels, std::vector<u32>(4, 0xFFFFFFFF));
  ClearNativeVideoPicture();
  EXPECT_FALSE(NativeVideoSize(&pixels, &width, &height));
}

TEST(PicturePathTest, FillsWholeMacroblocksRepeatingTheLastRowAndColumn) {
  DecodedPicture picture = Flat(700, 470, 16, 128, 128);
  picture.y[469 * picture.luma_pitch + 699] = 235;  // the last pixel white
  std::vector<u32> buffer(2000 * 256, 0x12345678);
  FillGuestPictureBuffer(picture, reinterpret_cast<u8*>(buffer.data()), 2000, true);
  const u32 columns = 44, rows = 30;
  // 44 * 30 = 1320 macroblocks are filled of the 2000 offered, so the last has index 1319.
  const u32 last = (rows - 1) * columns + columns - 1;
  // The last macroblock's bottom-right corner repeats pixel (699, 469).
  EXPECT_EQ(buffer[last * 256 + 15 * 16 + 15], 0x80FFFFFFu);
  EXPECT_EQ(buffer[last * 256 + 5 * 16 + 11], 0x80FFFFFFu);  // row 469, column 699 exactly
  EXPECT_EQ(buffer[last * 256 + 0], 0x80000000u);
  EXPECT_EQ(buffer[columns * rows * 256], 0x12345678u);  // the rest untouched
  // With room for 100 macroblocks the fill must stop early; the 101st is a guard that keeps its 7.
  std::vector<u32> small(101 * 256, 7);
  FillGuestPictureBuffer(picture, reinterpret_cast<u8*>(small.data()), 100, true);
  EXPECT_EQ(small[99 * 256], 0x80000000u);
  EXPECT_EQ(small[100 * 256], 7u);
}

TEST(PicturePathTest, TheNearestSwitchTakesOnlyOneOrOn) {
  for (const char* value : {"1", "on"}) {
    // The value changes within one process, so the switch has to be read afresh at each call.
    setenv("PS2HOST_NATIVE_VIDEO_NEAREST", value, 1);
    EXPECT_TRUE(NativeVideoNearest()) << value;
  }
  for (const char* value : {"on ", "ON", "yes", "1 ", ""}) {
    setenv("PS2HOST_NATIVE_VIDEO_NEAREST", value, 1);
    EXPECT_FALSE(NativeVideoNearest()) << value;
  }
  unsetenv("PS2HOST_NATIVE_VIDEO_NEAREST");
  EXPECT_FALSE(NativeVideoNearest());
}

}  // namespace
}  // namespace ps2host
