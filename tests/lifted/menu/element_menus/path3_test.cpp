// Register writes, an image upload and a drawn rectangle reach the software GS through GIF DMA
// from the two scratchpad buffers, by turns.
#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/sdk/dma/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "support/kit/gif_decoder.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

using gs::Reg;

constexpr u32 kImageBlock = 0x2000;

class MenuPath3 : public RuntimeTest {
 protected:
  MenuPath3() {
    Menu2DPacketTable[0] = Ptr<void>(0x70000000);
    Menu2DPacketTable[1] = Ptr<void>(0x70001100);
  }

  static void Boot() {
    DmaReset(1);
    GsResetPaths();
    GsInitDisplayMode(kGsFullReset, kGsInterlaced, kGsNtsc, kGsFrameMode);
  }

  // A 640-pixel frame at block 0, with the menus' drawing field at (0x6C00, 0x7900).
  static void PrepareFrame() {
    MenuGsRegisterWrite(static_cast<u64>(Reg::kFrame_1), GsValue(gs::Frame{.fbw = 10}).word);
    MenuGsRegisterWrite(static_cast<u64>(Reg::kZbuf_1),
                        GsValue(gs::Zbuf{.zbp = 0x100, .zmsk = true}).word);
    MenuGsRegisterWrite(static_cast<u64>(Reg::kScissor_1),
                        GsValue(gs::Scissor{.scax1 = 639, .scay1 = 223}).word);
    MenuGsRegisterWrite(static_cast<u64>(Reg::kXyOffset_1),
                        GsValue(gs::XyOffset{.ofx = 0x6C00, .ofy = 0x7900}).word);
    MenuGsRegisterWrite(static_cast<u64>(Reg::kTest_1),
                        GsValue(gs::Test{.zte = true, .ztst = gs::DepthTest::kAlways}).word);
  }

  // A sprite of one colour over whole pixels, built where a drawer builds it.
  static void DrawRect(u32 left, u32 top, u32 right, u32 bottom, u32 r, u32 g, u32 b) {
    PacketWriter packet(Menu2DPacketTable[Menu2DPacketIndex]);
    packet.Gif(PackedTag(2, {gs::GifReg::kRgbaq, gs::GifReg::kXyzf2},
                         gs::Prim{.type = gs::PrimType::kSprite}));
    packet.Rgba(r, g, b, 0x80);
    packet.Position(0x6C00 + left * 16, 0x7900 + top * 16, 0);
    packet.Rgba(r, g, b, 0x80);
    packet.Position(0x6C00 + right * 16, 0x7900 + bottom * 16, 0);
    MenuGifPath3(static_cast<i32>(packet.Quadwords()));
  }
};

TEST_F(MenuPath3, ARectangleIsDrawnAfterTheRegisterWritesThatSetItsFrame) {
  std::vector<u32> indices;
  Run([&] {
    Boot();
    Menu2DPacketIndex = 0;
    PrepareFrame();
    indices.push_back(Menu2DPacketIndex);
    DrawRect(0, 0, 640, 224, 0x20, 0x20, 0x20);
    indices.push_back(Menu2DPacketIndex);
    DrawRect(100, 50, 140, 60, 0xFF, 0, 0);
    indices.push_back(Menu2DPacketIndex);
    hw::GifChannel->WaitUntilIdle();
    sceGsSyncPath(0, 0);
  });
  // Five writes, then two packets: each send turns to the other buffer.
  EXPECT_THAT(indices, ElementsAre(1, 0, 1));
  const Picture frame = GsPixels(0, 640, 224);
  EXPECT_EQ(frame.At(99, 55), 0x202020u);
  EXPECT_EQ(frame.At(100, 50), 0xFF0000u);
  EXPECT_EQ(frame.At(139, 59), 0xFF0000u);
  EXPECT_EQ(frame.At(140, 55), 0x202020u);
  EXPECT_EQ(frame.At(120, 60), 0x202020u);
}

TEST_F(MenuPath3, ASolidRectangleElementIsDrawnByItsDrawerThroughTheChannel) {
  const Ptr<Menu2DRect> rect = New<Menu2DRect>();
  // 1/16 pixel: x from 100 to 140, and lines 50 to 60 of the field, given on the 448-line screen.
  rect->x0 = 100 * 16;
  rect->y0 = 50 * 32;
  rect->x1 = 140 * 16;
  rect->y1 = 60 * 32;
  rect->alpha = 0x80;
  rect->colour = 0x00C040;
  Run([&] {
    Boot();
    Menu2DPacketIndex = 0;
    PrepareFrame();
    DrawRect(0, 0, 640, 224, 0x20, 0x20, 0x20);
    DrawMenu2DSolidRect(rect);
    hw::GifChannel->WaitUntilIdle();
    sceGsSyncPath(0, 0);
  });
  const Picture frame = GsPixels(0, 640, 224);
  EXPECT_EQ(frame.At(100, 50), 0x00C040u);
  EXPECT_EQ(frame.At(139, 59), 0x00C040u);
  EXPECT_EQ(frame.At(99, 55), 0x202020u);
  EXPECT_EQ(frame.At(140, 55), 0x202020u);
  EXPECT_EQ(frame.At(120, 49), 0x202020u);
  EXPECT_EQ(frame.At(120, 60), 0x202020u);
}

TEST_F(MenuPath3, ARegisterWriteIsOneAPlusDQuadwordAtTheStartOfTheCurrentBuffer) {
  Run([&] {
    Boot();
    Menu2DPacketIndex = 1;
    MenuGsRegisterWrite(static_cast<u64>(Reg::kAlpha_1), 0x48);
    hw::GifChannel->WaitUntilIdle();
  });
  EXPECT_EQ(Menu2DPacketIndex, 0u);
  EXPECT_THAT(DecodeGif(Menu2DPacketTable[1], 2), ElementsAre(DecodedWrite{Reg::kAlpha_1, 0x48}));
  EXPECT_EQ(Ptr<u32>(0x70001100)[0], 0x8001u);
  EXPECT_EQ(Ptr<u32>(0x70001100)[1], 0x10000000u);
}

TEST_F(MenuPath3, AnImageGoesIntoGsMemoryWithItsWidthRoundedUpToWholeBuffers) {
  // 100 pixels wide: two buffer widths of 64.
  const Ptr<u32> image = NewBytes(100 * 4 * 4).As<u32>();
  for (u32 y = 0; y < 4; ++y) {
    for (u32 x = 0; x < 100; ++x) image[y * 100 + x] = 0x80000000u | y << 16 | x;
  }
  Run([&] {
    Boot();
    Menu2DPacketIndex = 0;
    UploadMenu2DImage(image, kImageBlock, 0, 0, 100, 4, 0);
    hw::GifChannel->WaitUntilIdle();
    sceGsSyncPath(0, 0);
  });
  EXPECT_EQ(Menu2DPacketIndex, 1u);
  const Picture picture = GsPixels(kImageBlock, 128, 4);
  EXPECT_EQ(picture.At(0, 0), 0x000000u);
  EXPECT_EQ(picture.At(99, 0), 0x630000u);  // Red is the low byte of the word.
  EXPECT_EQ(picture.At(37, 3), 0x250003u);
}

}  // namespace
}  // namespace lifted
