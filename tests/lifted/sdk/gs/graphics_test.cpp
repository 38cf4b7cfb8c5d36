// The graphics and DMA libraries on the real devices and the software GS.

#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/sdk/dma/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "support/log/log_capture.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

using testing::Each;
using testing::HasSubstr;

class Graphics : public RuntimeTest {
 protected:
  // Brings the DMA controller, both VIFs and VUs and the GS paths to a known state before the
  // display mode is set. It drives the devices, so the tests call it inside Run.
  static void Boot() {
    DmaReset(1);
    Vif0Reset(), Vu0Reset(), Vif1Reset(), Vu1Reset();
    GsResetPaths();
    GsInitDisplayMode(kGsFullReset, kGsInterlaced, kGsNtsc, kGsFrameMode);
  }

  const Ptr<ImageUploadPacket> upload = New<ImageUploadPacket>();
  const Ptr<ImageReadbackPacket> readback = New<ImageReadbackPacket>();
};

// True for a run as the player's: in real time, with the VIF1 worker and the GS on their threads.
class Images : public Graphics, public testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(Threaded, Images, testing::Bool());

// Each image goes to the GS at (8, 3) of the buffer at block 0x1180 and is read back from there.
// The byte counts follow the formats: 64 x 300 x 4 = 76800, 16 x 3 x 3 = 144 for 24 bits, 32 x 24
// / 2 = 384 for 4 bits.
TEST_P(Images, AnUploadComesBackAndNothingBehindItChanges) {
  // The options must be set before Run. A parameter of true turns both off.
  options.virtual_time = options.gs_inline = !GetParam();
  const struct {
    gs::Psm format;
    i32 width, height;
    u32 bytes;
  } cases[] = {{gs::Psm::kCt32, 64, 300, 76800}, {gs::Psm::kCt24, 16, 3, 144},
               {gs::Psm::kCt16, 8, 5, 80},       {gs::Psm::kT8H, 32, 2, 64},
               {gs::Psm::kT4, 32, 24, 384},      {gs::Psm::kZ32, 1, 1, 4},
               {gs::Psm::kCt32, 5, 1, 20}};
  Run([&] {
    Boot();
    for (const auto& [format, width, height, bytes] : cases) {
      std::vector<u8> image(bytes);
      // A row of the first image is 256 bytes, over which i * 7 repeats exactly. The i / 251
      // shifts the pattern so that rows differ and a misplaced one is noticed.
      for (u32 i = 0; i < bytes; ++i) image[i] = static_cast<u8>(i * 7 + i / 251 + width);
      const Ptr<void> source = NewBytes(bytes + 16);
      // Images under 100 bytes are read back into the scratchpad and the larger ones into main
      // memory, so both destinations are covered.
      const Ptr<void> copy = bytes < 100 ? Ptr<void>(&hw::Scratchpad) : NewBytes(bytes + 16);
      Plant(source, image);
      // The 16 bytes past the image keep 0xEE unless the readback runs too far.
      FillBlock(copy, 0xEE, bytes + 16);

      EXPECT_EQ(BuildImageUploadPacket(upload, 0x1180, 2, format, 8, 3, width, height), 6);
      EXPECT_EQ(SendImageUpload(upload, source), 0);
      EXPECT_EQ(BuildImageReadbackPacket(readback, 0x1180, 2, format, 8, 3, width, height), 7);
      EXPECT_EQ(RunImageReadback(readback, copy), 0);
      EXPECT_EQ(HostBytes(copy, bytes), image) << width << " x " << height;
      EXPECT_THAT(HostBytes(copy.PlusBytes(bytes), 16), Each(0xEE));
    }
  });
  // The last image began with the bytes 5, 12, 19.
  EXPECT_EQ(GsPixels(0x1180, 128, 4).At(8, 3), 0x050C13u);
}

// The image is 512 x 256 x 4 bytes, or 32768 quadwords, one more than the 15-bit count of a GIF
// tag can hold. The builder answers 0 and writes no byte.
TEST_F(Graphics, AnImageTooLargeForOneTagLeavesThePacketAlone) {
  FillBlock(upload, 0xEE, SizeOf<ImageUploadPacket>());
  EXPECT_EQ(BuildImageUploadPacket(upload, 0, 8, gs::Psm::kCt32, 0, 0, 512, 256), 0);
  EXPECT_THAT(HostBytes(upload, SizeOf<ImageUploadPacket>()), Each(0xEE));
}

// Swap 0 clears the buffer at 0x8C0 to red. Swap 5, odd and so using packet 1, clears the one at 0
// to blue while the red one is shown. One buffer takes 640 x 224 x 4 / 256 = 0x8C0 blocks, and the
// depth buffer follows the two at 0x1180.
TEST_F(Graphics, TheDoubleBufferShowsWhatWasClearedOneSwapEarlier) {
  const Ptr<DoubleBuffer> buffers = New<DoubleBuffer>();
  Run([&] {
    Boot();
    GsMakeDoubleBuffer(buffers, gs::Psm::kCt32, 640, 224, 3, 0x31, 1);
    buffers->packets[0]->clear->colour[0] = 0xFF;
    buffers->packets[1]->clear->colour[2] = 0xFF;
    GsSwapDoubleBuffer(buffers, 0);
    GsSwapDoubleBuffer(buffers, 5);
  });
  const Picture screen = Screen();
  EXPECT_EQ(screen.width, 640u);
  EXPECT_EQ(screen.height, 448u);
  EXPECT_THAT(screen.pixels, Each(0xFF0000u));
  screen.SavePng(card / "screen.png");
  EXPECT_THAT(test::ReadText(card / "screen.png"), testing::StartsWith("\x89PNG"));
  EXPECT_THAT(GsPixels(0x8C0, 640, 224).pixels, Each(0xFF0000u));
  EXPECT_THAT(GsPixels(0, 640, 224).pixels, Each(0x0000FFu));

  // The game reads its depth buffer at block 0x1180, and patches these words in place.
  const Ptr<DrawEnvBlock> draw = buffers->packets[0]->draw;
  // The register counts its base in pages of 32 blocks.
  EXPECT_EQ(draw->zbuf->value, 0x1000000u | 0x1180 / 32);
  EXPECT_EQ(draw->test->value, 0x70000u);
  EXPECT_EQ(buffers->packets[1]->clear->test_after->value, 0x70000u);
  // The offset centres the picture on 2048 in sixteenths of a pixel: 2048 - 320 = 1728 across and
  // 2048 - 112 = 1936 down. The last argument adds half a line, 8 sixteenths. The value returned
  // is also written to the packet.
  EXPECT_EQ(GsSetDrawOffset(draw, 2048, 2048, 1), u64{1936 * 16 + 8} << 32 | 1728 * 16);
  EXPECT_EQ(draw->xyoffset->value, u64{1936 * 16 + 8} << 32 | 1728 * 16);

  // Depth test 0 still enables the test but lets every pixel pass, and masks depth writes with bit
  // 32 of the depth register. A 16-bit format turns dithering on. The frame word holds 256 / 64 =
  // 4 as its width.
  BuildDefaultDrawEnv(draw, gs::Psm::kCt16, 256, 256, 0, 0);
  EXPECT_EQ(draw->frame->value, 0x2040000u);
  EXPECT_EQ(draw->zbuf->value >> 24, 0x100u);
  EXPECT_EQ(draw->dthe->value, 1u);
  EXPECT_EQ(draw->test->value, 0x30000u);
}

// Before the display mode is set the field stays 1, and after it the field alternates. Six waits
// must take exactly six frames.
TEST_F(Graphics, EachWaitTakesOneBlankAndTheFieldsAlternateOnlyWhenInterlaced) {
  std::vector<i32> fields;
  Run([&] {
    for (int i = 0; i < 2; ++i) fields.push_back(GsWaitVerticalBlank(0));
    Boot();
    for (int i = 0; i < 4; ++i) fields.push_back(GsWaitVerticalBlank(0));
  });
  EXPECT_THAT(fields, ElementsAre(1, 1, 1, 0, 1, 0));
  EXPECT_EQ(Frame(), 6u);
}

// The VIF codes travel in the upper half of the DMA tags and are sent only while the channel's tag
// transfer bit is set. The caller sets it beforehand and DmaStartChain must keep it, or VIF1 never
// gets the Direct codes and the pixel is not drawn.
TEST_F(Graphics, AChainKeepsTheCallersTagTransfer) {
  const Ptr<u32> pixels = New<u32>(4);
  pixels[3] = 0x00332211;
  BuildImageUploadPacket(upload, 0, 1, gs::Psm::kCt32, 0, 0, 4, 1);
  PacketWriter chain(NewBytes(64));
  chain.Dma({DmaTagId::kRef, 6, upload}, VifCode::Nop(), VifCode::Direct(6));
  chain.Dma({DmaTagId::kRefe, 1, pixels}, VifCode::Nop(), VifCode::Direct(1));
  Run([&] {
    Boot();
    const Ptr<hw::DmaChannel> channel = DmaChannelAddress(kVif1ChannelNumber);
    channel->chcr = hw::kTransferTags;
    DmaStartChain(channel, chain.start());
  });
  EXPECT_EQ(GsPixels(0, 64, 1).At(3, 0), 0x112233u);
  EXPECT_EQ(DmaChannelAddress(9), &hw::ToScratchpadChannel);
  // Channels end at 9, and a number beyond gives a null pointer.
  EXPECT_FALSE(DmaChannelAddress(10));
}

// No devices are installed, so a register keeps what is written to it.
TEST_F(GameTest, AWaitForAStuckPathGivesUpAndShowsTheRegisters) {
  EXPECT_EQ(sceGsSyncPath(kGsWait, 0), 0);
  hw::GifChannel->chcr = hw::kStart;
  hw::GifStatus = 0x400;
  // Polling returns a mask at once, here with one bit for the running channel and one for the busy
  // GIF. Waiting on the same state gives up with -1.
  EXPECT_EQ(sceGsSyncPath(kGsPoll, 0), 0x12);

  test::LogCapture log;
  EXPECT_EQ(sceGsSyncPath(kGsWait, 0), -1);
  EXPECT_THAT(log.Take(), AllOf(HasSubstr("DMA channel 2"), HasSubstr("GIF_STAT=00000400")));
}

}  // namespace
}  // namespace lifted
