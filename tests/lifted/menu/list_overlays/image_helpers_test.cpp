/*
 * Checks the helpers for the menu's working picture, which holds one byte a pixel in rows of 128,
 * and for its colour table. The fixture puts fresh records behind the global pointers, so a test
 * plants bytes there, calls a helper and reads the memory back. Saving is checked against the
 * spare picture as well.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/element_menus/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class ImageHelpersTest : public GameTest {
 protected:
  ImageHelpersTest() {
    Menu2DImagePtr = New<Menu2DImageRecord>();
    Menu2DSpareImagePtr = New<Menu2DImageRecord>();
    Menu2DPalettePtr = New<u32>(256);
    Stub(FlushCache);
    StubPending();
  }
};

TEST_F(ImageHelpersTest, APaletteColourComesFromItsColourTablePlaceWithoutAlpha) {
  const Ptr<u32> palette = Menu2DPalettePtr;
  for (i32 p = 0; p < 32; ++p) palette[p] = 0x80000000u | static_cast<u32>(p);
  palette[16] = 0xFF563412u;
  // Index 8 reads place 16 and index 16 reads place 8, while 0, 24 and 29 stay where they are. The
  // lowest byte of an entry becomes the highest of the result, so 0xFF563412 gives 0x123456.
  EXPECT_EQ(GetPaletteRgb(8), 0x123456u);
  EXPECT_EQ(GetPaletteRgb(16), 0x080000u);
  EXPECT_EQ(GetPaletteRgb(24), 0x180000u);
  EXPECT_EQ(GetPaletteRgb(0), 0u);
  EXPECT_EQ(GetPaletteRgb(29), 0x1D0000u);
}

TEST_F(ImageHelpersTest, PixelsAreBytesOfTheWorkingPicture) {
  SetGridByte(127, 127, 0x1FF);
  EXPECT_EQ(GetGridByte(127, 127), 0xFFu);
  // Pixels start 0x20 bytes in, so the last one is at 0x20 + 127 * 128 + 127 = 0x401F.
  EXPECT_EQ(Menu2DImagePtr.Load().As<u8>()[0x401F], 0xFF);
  SetGridByte(3, 1, 7);
  EXPECT_EQ(Menu2DImagePtr.Load()->pixels[131], 7);
}

TEST_F(ImageHelpersTest, AMaskPaintsTheBitsItSetsFromTheLeastSignificant) {
  const Ptr<u8> mask = New<u8>(2048);
  mask[0] = 0x01;
  // A row of 128 pixels takes 16 mask bytes, so bit 7 of byte 16 is pixel 7 of row 1.
  mask[16] = 0x80;
  Menu2DImagePtr.Load()->pixels[1] = 9;
  EXPECT_EQ(FillGridByMask(mask, 0x105), 0);
  EXPECT_EQ(GetGridByte(0, 0), 5u);
  EXPECT_EQ(GetGridByte(1, 0), 9u);
  EXPECT_EQ(GetGridByte(7, 1), 5u);
  EXPECT_EQ(GetGridByte(6, 1), 0u);
}

TEST_F(ImageHelpersTest, OnlyTheFirstColourKeepsItsAlpha) {
  const Ptr<u32> palette = New<u32>(257);
  for (i32 k = 0; k < 257; ++k) palette[k] = 0x11223344u;
  SetPaletteAlpha(palette);
  EXPECT_EQ(palette[0], 0x11223344u);
  EXPECT_EQ(palette[1], 0x80223344u);
  EXPECT_EQ(palette[255], 0x80223344u);
  EXPECT_EQ(palette[256], 0x11223344u);
}

TEST_F(ImageHelpersTest, SavingCopiesThePictureAndSettlesTheCount) {
  struct Case {
    i32 k, q, settled;
  };
  // 5 and 3 settle at their distance, 2, in either order, but equal words give 1, and a negative
  // second word can break the pattern: 7 and -2 give 7.
  for (const Case c : {Case{5, 3, 2}, Case{3, 5, 2}, Case{4, 4, 1}, Case{-3, 0, 3}, Case{7, -2, 7},
                       Case{-5, -2, 3}, Case{-3, -5, -2}}) {
    const Ptr<i32> words = New<i32>(2);
    words[0] = c.k;
    words[1] = c.q;
    SaveMenu2DImageCopy(words, words + 1);
    EXPECT_EQ(words[0], c.settled) << c.k << " " << c.q;
    EXPECT_EQ(words[1], 0);
  }
  const Ptr<u8> image = Menu2DImagePtr.Load().As<u8>();
  image[0] = 1;
  image[0x2000] = 2;
  image[0x441F] = 3;
  const Ptr<i32> words = New<i32>(2);
  SaveMenu2DImageCopy(words, words + 1);
  // Changed after the copy, so the 2 expected below shows that the spare picture has bytes of its
  // own.
  image[0x2000] = 9;
  EXPECT_EQ(HostBytes(Menu2DSpareImagePtr.Load(), 0x4420)[0], 1);
  EXPECT_EQ(HostBytes(Menu2DSpareImagePtr.Load(), 0x4420)[0x2000], 2);
  EXPECT_EQ(HostBytes(Menu2DSpareImagePtr.Load(), 0x4421)[0x441F], 3);
  EXPECT_EQ(StubCallNames().back(), "FlushCache");
}

}  // namespace
}  // namespace lifted
