// Uploads and queued transfers through the console's DMA and GS, read back from GS memory.
#include <gtest/gtest.h>

#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/menu/graphics/routines.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/memory/pixel_buffer.h"
#include "runtime/gs/ring/producers.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

// The blocks go into the image's tex0 and the offsets are passed to the upload, so a result at the
// sum of the two shows that both were used.
constexpr u32 kTextureBlock = 0x100;
constexpr u32 kTextureOffset = 0x600;
constexpr u32 kClutBlock = 0x20;
constexpr u32 kClutOffset = 0x40;

// Reads one pixel straight from the GS model's memory. The sync and the finished jobs come first,
// so that transfers already sent have landed before the read.
u32 ReadGs(u32 block, u32 buffer_width, gs::Psm format, u32 x, u32 y) {
  ps2host::SyncGs("test");
  gs::Gs& model = gs::GetGs();
  model.FinishJobs();
  return gs::PixelBuffer(block, buffer_width, format).Read(model.memory(), x, y);
}

TEST_F(RuntimeTest, AnIndexedImageAndItsPaletteLandAtTheirBlocksPlusTheOffsets) {
  // 16 x 16 8-bit pixels, then 256 colours.
  const Ptr<MenuImageRecord> image = NewBytes(0x20 + 256 + 1024).As<MenuImageRecord>();
  // The palette's offset counts from the pixels, not from the start of the record.
  image->clut_offset = 256;
  // The fields are the GS's TEX0 layout: block, buffer width in units of 64 pixels, 8-bit indexed
  // format, width and height as powers of two (4 gives 16), and the palette's block.
  image->tex0 = u64{kTextureBlock} | u64{1} << 14 | u64{0x13} << 20 | u64{4} << 26 | u64{4} << 30 |
                u64{kClutBlock} << 37;
  const Ptr<u8> pixels = image->pixels;
  for (u32 i = 0; i < 256; ++i) pixels[i] = static_cast<u8>(255 - i);
  const Ptr<u32> palette = (pixels + 256).As<u32>();
  for (u32 i = 0; i < 256; ++i) palette[i] = 0x80000000 | i * 0x010203;
  const Ptr<void> chain = NewBytes(0x100);
  MenuChain2Ptr = chain;

  i32 result = 0;
  Run([&] { result = UploadMenuTexture(image, 1, 1, kTextureOffset, kClutOffset); });

  EXPECT_EQ(result, 1);
  EXPECT_EQ(MenuTextureCount, 1);
  const u32 texture = kTextureBlock + kTextureOffset;
  EXPECT_EQ(ReadGs(texture, 1, gs::Psm::kT8, 0, 0), 255u);
  // Pixel (5, 3) is number 3 * 16 + 5 = 53.
  EXPECT_EQ(ReadGs(texture, 1, gs::Psm::kT8, 5, 3), 255u - 53);
  EXPECT_EQ(ReadGs(texture, 1, gs::Psm::kT8, 15, 15), 0u);
  const u32 clut = kClutBlock + kClutOffset;
  EXPECT_EQ(ReadGs(clut, 1, gs::Psm::kCt32, 0, 0), 0x80000000u);
  // The palette is sent as a 16 x 16 image, so (7, 2) holds colour 2 * 16 + 7 = 39.
  EXPECT_EQ(ReadGs(clut, 1, gs::Psm::kCt32, 7, 2), 0x80000000u | 39 * 0x010203);
  EXPECT_EQ(ReadGs(clut, 1, gs::Psm::kCt32, 15, 15), 0x80000000u | 255 * 0x010203);
  // Nothing at the image's own blocks.
  EXPECT_EQ(ReadGs(kTextureBlock, 1, gs::Psm::kT8, 0, 0), 0u);
}

TEST_F(RuntimeTest, AQueuedTransferLandsWhenTheChainRuns) {
  constexpr u32 kBlock = 0x2000;
  const Ptr<u32> pixels = NewBytes(8 * 4 * 4).As<u32>();
  // The top byte numbers the pixels, so the far corner (15, 5) of the 8 x 4 rectangle at (8, 2)
  // must hold number 31, 0x1F.
  for (u32 i = 0; i < 32; ++i) pixels[i] = 0x01000000 * i + 0x00ABCDEF;
  const Ptr<void> sub_chain = NewBytes(0x200);
  const Ptr<void> chain = NewBytes(0x100);
  MenuSubChain2Ptr = sub_chain;
  MenuChain2Ptr = chain;

  u32 before = 1;
  Run([&] {
    QueueImageTransfer(pixels, kBlock, 1, 0, 8, 2, 8, 4);
    // Read before the channel starts, this shows that queueing alone moves no pixels.
    before = ReadGs(kBlock, 1, gs::Psm::kCt32, 8, 2);
    // The queued transfer does not end the chain. Without this tag the DMA would read on past what
    // was written.
    PacketWriter end(MenuChain2Ptr);
    end.Dma({.id = DmaTagId::kEnd});
    // With no count left over, the channel begins by fetching the tag at tadr.
    hw::Vif1Channel->qwc = 0;
    hw::Vif1Channel->tadr = chain.address;
    hw::Vif1Channel->chcr = hw::kFromMemory | hw::kChainMode | hw::kStart;
    hw::Vif1Channel->WaitUntilIdle();
  });

  EXPECT_EQ(before, 0u);
  EXPECT_EQ(ReadGs(kBlock, 1, gs::Psm::kCt32, 8, 2), 0x00ABCDEFu);
  EXPECT_EQ(ReadGs(kBlock, 1, gs::Psm::kCt32, 15, 5), 0x1FABCDEFu);
  EXPECT_EQ(ReadGs(kBlock, 1, gs::Psm::kCt32, 7, 2), 0u);
}

}  // namespace
}  // namespace lifted
