// Texture archives walked and sent to the GS: the rectangles each image makes, and, through the
// real DMA and GIF, the pixels and colour tables that land in the software GS's memory.

#include "lifted/kit/hardware.h"
#include "lifted/records/mission.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "support/runtime/render_fixture.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Checks texture uploads at two levels. The call tests stub the packet builder and the sender, and
// compare the rectangles and data pointers that an archive, an image set or a rotation asks for.
// The GsFixture tests let the transfers run and read the pixels back from the software GS.
// ArchiveBuilder lays out the input for both, and its End is the address that an archive walk
// should return.
u64 Tex0Of(u32 base, u32 buffer_width, gs::Psm format, u32 tw, u32 th, u32 clut_base = 0) {
  return gs::Tex0{
      .tbp0 = base, .tbw = buffer_width, .psm = format, .tw = tw, .th = th, .cbp = clut_base}
      .Encode();
}

// An archive of the given images, each with `pixel_bytes` of pixels and a 1 KB table after them.
struct ArchiveBuilder {
  Ptr<u8> start;
  u32 count = 0;
  // Offset of the next image from the archive's start; the first 0x100 bytes are left for the
  // count and the directory.
  u32 next = 0x100;

  Ptr<TextureImage> Add(u64 tex0, u32 pixel_bytes) {
    const Ptr<TextureImage> image = start.As<TextureImage>(static_cast<i32>(next));
    // The size covers a 0x20 header, the pixels and the table. The table's room is there even for
    // direct colour, since the walk steps by size and not by format.
    image->size = 0x20 + pixel_bytes + 0x400;
    // Counted from the pixels, not from the image's header.
    image->clut_offset = pixel_bytes;
    image->tex0 = tex0;
    start.As<TextureArchive>()->directory[static_cast<i32>(count)]->words[0] = next;
    // The directory entry above uses the old count as its index, so the count may rise only after
    // it is written.
    start.As<TextureArchive>()->image_count = ++count;
    next += image->size;
    return image;
  }
  Ptr<void> End() const { return start.As<void>(static_cast<i32>(next)); }
};

class TextureCalls : public GameTest {
 protected:
  TextureCalls() {
    // The sender's stub keeps only the data pointer, so sent[i] belongs to rectangles[i].
    Stub(SendImageUpload, [this](Ptr<ImageUploadPacket>, Ptr<void> data) {
      sent.push_back(data);
      return 0;
    });
  }

  // A live record of the builder's arguments: packet, base block, buffer width, format, x, y,
  // width and height.
  const Calls<Ptr<ImageUploadPacket>, i32, i32, gs::Psm, i32, i32, i32, i32>& rectangles =
      Stub(BuildImageUploadPacket);
  std::vector<Ptr<void>> sent;
  ArchiveBuilder archive{NewBytes(0x100000).As<u8>()};
};

TEST_F(TextureCalls, LargeImagesGoInTwoHalvesAndIndexedOnesBringTheirTables) {
  // The size fields are powers of two: 8 and 8 mean 256 x 256, which at one byte a pixel is
  // 0x10000 bytes.
  const Ptr<TextureImage> small =
      archive.Add(Tex0Of(0x100, 4, gs::Psm::kT8, 8, 8, 0x3000), 0x10000);
  const Ptr<TextureImage> large =
      archive.Add(Tex0Of(0x200, 8, gs::Psm::kT8, 9, 9, 0x3100), 0x40000);
  archive.Add(Tex0Of(0x400, 4, gs::Psm::kCt32, 8, 8), 0x40000);
  archive.Add(Tex0Of(0x500, 1, gs::Psm::kT4, 4, 4, 0x3200), 0x80);
  EXPECT_EQ(UploadTextureArchive(archive.start, 1), archive.End());
  using enum gs::Psm;
  // The 0x40000-byte images split by rows, 512 x 512 into two of 256 rows and 256 x 256 into two
  // of 128. A table follows its image's last piece: 16 x 16 for 8-bit pixels, 8 x 2 for 4-bit
  // ones, none for direct colour.
  EXPECT_THAT(rectangles, ElementsAre(FieldsAre(testing::_, 0x100, 4, kT8, 0, 0, 256, 256),
                                      FieldsAre(testing::_, 0x3000, 1, kCt32, 0, 0, 16, 16),
                                      FieldsAre(testing::_, 0x200, 8, kT8, 0, 0, 512, 256),
                                      FieldsAre(testing::_, 0x200, 8, kT8, 0, 256, 512, 256),
                                      FieldsAre(testing::_, 0x3100, 1, kCt32, 0, 0, 16, 16),
                                      FieldsAre(testing::_, 0x400, 4, kCt32, 0, 0, 256, 128),
                                      FieldsAre(testing::_, 0x400, 4, kCt32, 0, 128, 256, 128),
                                      FieldsAre(testing::_, 0x500, 1, kT4, 0, 0, 16, 16),
                                      FieldsAre(testing::_, 0x3200, 1, kCt32, 0, 0, 8, 2)));
  EXPECT_EQ(sent[0], small->pixels);
  EXPECT_EQ(sent[1], small->pixels + 0x10000);
  // The lower half starts 512 x 256 = 0x20000 bytes into the pixels.
  EXPECT_EQ(sent[3], large->pixels + 0x20000);
  EXPECT_EQ(sent.size(), 9u);
}

TEST_F(TextureCalls, MovedImagesNeverSplitAndTheirBasesWrapAtSixteenBits) {
  archive.Add(Tex0Of(0x3F00, 8, gs::Psm::kT8, 9, 9, 0x10), 0x40000);
  EXPECT_EQ(UploadTextureArchiveAtAlt(0, archive.start, 1, 0xC200, 0xFFF8), archive.End());
  // 0x3F00 + 0xC200 is 0x10100 and keeps 0x0100; the table's 0x10 + 0xFFF8 is 0x10008 and keeps
  // 0x0008. All 512 rows go in one rectangle.
  EXPECT_THAT(rectangles,
              ElementsAre(FieldsAre(testing::_, 0x0100, 8, gs::Psm::kT8, 0, 0, 512, 512),
                          FieldsAre(testing::_, 0x0008, 1, gs::Psm::kCt32, 0, 0, 16, 16)));
}

TEST_F(TextureCalls, WithoutTheFlagOrWithoutImagesNothingIsSent) {
  archive.Add(Tex0Of(0x100, 1, gs::Psm::kCt32, 6, 2), 0x400);
  // With the flag at 0 the walk still returns the end, so a caller can step over an archive
  // without sending it.
  EXPECT_EQ(UploadTextureArchive(archive.start, 0), archive.End());
  EXPECT_THAT(rectangles, IsEmpty());
  const Ptr<void> empty = NewBytes(0x20);
  // With a count of 0 the walk ends right behind the 0x10-byte header.
  EXPECT_EQ(UploadTextureArchive(empty, 1), empty.As<void>(0x10));
  EXPECT_EQ(UploadTextureArchiveAll(empty), nullptr);
  EXPECT_EQ(UploadTextureImageAlt(0, archive.start.As<TextureImage>(0x100), 0), archive.End());
}

using Textures = GsFixture;

TEST_F(Textures, AnImageAndAColourTableLandInTheGsMemory) {
  ArchiveBuilder archive{NewBytes(0x8000).As<u8>()};
  const Ptr<TextureImage> direct = archive.Add(Tex0Of(0x400, 1, gs::Psm::kCt32, 6, 2), 64 * 4 * 4);
  const Ptr<TextureImage> indexed =
      archive.Add(Tex0Of(0x500, 1, gs::Psm::kT8, 4, 4, 0x600), 16 * 16);
  // All three colour bytes are equal, so this check does not depend on the order of red and blue.
  for (u32 i = 0; i < 64 * 4; ++i) direct->pixels.As<u32>()[static_cast<i32>(i)] = 0x010101 * i;
  for (u32 i = 0; i < 256; ++i) {
    (indexed->pixels + 256).As<u32>()[static_cast<i32>(i)] = 0x800000 | i << 8;
  }
  Run([&] {
    Boot();
    EXPECT_EQ(UploadTextureArchive(archive.start, 1), archive.End());
    EXPECT_EQ(GsTexFlushSync(), 0);
  });
  const Picture image = GsPixels(0x400, 64, 4);
  EXPECT_EQ(image.At(0, 0), 0u);
  EXPECT_EQ(image.At(5, 2), 0x010101u * (2 * 64 + 5));
  const Picture clut = GsPixels(0x600, 64, 16);
  // Colour i was planted as blue 0x80 and green i.
  EXPECT_EQ(clut.At(0, 0), 0x80u);
  EXPECT_EQ(clut.At(15, 15), 255u << 8 | 0x80);
  // Row 1, column 3 of a table 16 entries wide is entry 16 + 3 = 19.
  EXPECT_EQ(clut.At(3, 1), 19u << 8 | 0x80);
  // The flush chain: an END tag of two quadwords, a PACKED A+D tag, TEXFLUSH.
  EXPECT_THAT(HostBytes(Ptr<void>(0x1C1B130), 48),
              testing::ContainerEq(HostBytes(
                  [&] {
                    const Ptr<u32> words = NewBytes(48).As<u32>();
                    const u32 expected[12] = {0x70000002, 0, 0,          0, 0x00008001, 0x10004000,
                                              0xE,        0, 0xFFFFFFFF, 0, 0x3F,       0};
                    for (i32 i = 0; i < 12; ++i) words[i] = expected[i];
                    return words.As<void>();
                  }(),
                  48)));
  EXPECT_FALSE(hw::GifChannel->Busy());
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

// Two sets of 0x80000 bytes, each made of two halves of 0x40000, stand behind the pool's two image
// pointers.
class ImageSets : public GsFixture {
 protected:
  ImageSets() {
    WorkPool = pool;
    pool->gs_image = set_a;
    pool->mission_gs_image = set_b;
  }

  const Ptr<WorkPoolRecord> pool = NewBytes(0x50).As<WorkPoolRecord>();
  const Ptr<u32> set_a = NewBytes(0x80000).As<u32>(), set_b = NewBytes(0x80000).As<u32>();
};

TEST_F(ImageSets, AHalfLoadedFromOneSetIsSavedBackIntoTheOther) {
  // A half is 0x10000 words. The period of 77 does not divide the 64-pixel rows, so neighbouring
  // rows differ and a shifted row would show.
  for (i32 i = 0; i < 0x10000; ++i) set_a[i] = 0x00010203u * static_cast<u32>(i % 77);
  // A marker in the second half, which the save must overwrite even though only the first half was
  // loaded.
  set_b[0x10000] = 0x12345678;
  Run([&] {
    Boot();
    EXPECT_EQ(LoadGsImageSetHalf(0), 0);
    EXPECT_EQ(SaveGsImageSet(1), 0);
    EXPECT_NE(hw::GifMode & 4u, 0u);
  });
  EXPECT_EQ(HostBytes(set_b, 0x40000), HostBytes(set_a, 0x40000));
  // The picture swaps red and blue, so the planted 0x010203 reads as 0x030201.
  EXPECT_EQ(GsPixels(0x2640, 64, 1024).At(13, 200), 0x030201u * ((200 * 64 + 13) % 77));
  EXPECT_EQ(set_b[0x10000], 0u);  // the second half came from blocks 0x2A40 on, never written
}

using ImageSetCalls = TextureCalls;

TEST_F(ImageSetCalls, EachHalfHasItsBlockAndItsPlaceInASet) {
  WorkPool = NewBytes(0x50).As<WorkPoolRecord>();
  WorkPool->gs_image = Ptr<void>(0x01000000);
  WorkPool->mission_gs_image = Ptr<void>(0x01100000);
  EXPECT_EQ(LoadGsImageSetHalf(3), 0);
  EXPECT_EQ(LoadGsImageSetHalf(1), 0);
  // The halves are numbered 0 to 3; 4 returns 3 and adds no rectangle.
  EXPECT_EQ(LoadGsImageSetHalf(4), 3);
  EXPECT_THAT(rectangles,
              ElementsAre(FieldsAre(Ptr<ImageUploadPacket>(0x1C1B1D0), 0x2A40, 1, gs::Psm::kCt32, 0,
                                    0, 64, 1024),
                          FieldsAre(testing::_, 0x2A40, 1, gs::Psm::kCt32, 0, 0, 64, 1024)));
  // Halves 3 and 1 share a GS block but come from different sets, each 0x40000 bytes into its own.
  EXPECT_THAT(sent, ElementsAre(Ptr<void>(0x01140000), Ptr<void>(0x01040000)));
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

// A 128 x 8 image of 32-bit pixels, each holding its own (x, y).
class Rotations : public GsFixture {
 protected:
  static constexpr u32 kBase = 0x1000, kImageWidth = 128, kImageHeight = 8;

  // Runs a real upload, so call it inside Run and after Boot. The buffer width of 2 counts units
  // of 64 pixels, for the 128-pixel rows.
  void PlantImage() {
    const Ptr<u32> pixels = NewBytes(kImageWidth * kImageHeight * 4).As<u32>();
    for (u32 y = 0; y < kImageHeight; ++y) {
      for (u32 x = 0; x < kImageWidth; ++x)
        pixels[static_cast<i32>(y * kImageWidth + x)] = x << 8 | y;
    }
    Local<ImageUploadPacket> packet;
    BuildImageUploadPacket(packet, kBase, 2, gs::Psm::kCt32, 0, 0, kImageWidth, kImageHeight);
    SendImageUpload(packet, pixels);
    // The upload must be over before the local packet goes out of scope and before a rotation
    // reads the same GS memory.
    textures_wait();
  }
  static void textures_wait() { hw::GifChannel->WaitUntilIdle(); }

  // In the picture's 0xRRGGBB, the word x << 8 | y reads as y << 16 | x << 8.
  static u32 Holding(u32 x, u32 y) { return y << 16 | x << 8; }
};

TEST_F(Rotations, RowsTurnDownOrUpAndColumnsLeftWithWrapAround) {
  Run([&] {
    Boot();
    PlantImage();
    TransferGsRect(kBase, kImageWidth, kImageHeight, 0, 3);
  });
  const Picture down = GsPixels(kBase, kImageWidth, kImageHeight);
  // A shift of 3 takes row 2 to row 5, while row 7 wraps round to row 2.
  for (const auto& [x, y] : std::vector<std::pair<u32, u32>>{{0, 0}, {5, 2}, {127, 3}, {9, 7}}) {
    EXPECT_EQ(down.At(x, (y + 3) % kImageHeight), Holding(x, y)) << x << " " << y;
  }
}

TEST_F(Rotations, RowsTurnUp) {
  Run([&] {
    Boot();
    PlantImage();
    RotateGsRectUp(kBase, kImageWidth, kImageHeight, 0, 2);
  });
  const Picture up = GsPixels(kBase, kImageWidth, kImageHeight);
  EXPECT_EQ(up.At(4, 0), Holding(4, 2));
  // Row 0 leaves at the top and comes back at 0 - 2 + 8 = 6.
  EXPECT_EQ(up.At(4, 6), Holding(4, 0));
  EXPECT_EQ(up.At(100, 7), Holding(100, 1));
}

TEST_F(Rotations, ColumnsTurnLeft) {
  Run([&] {
    Boot();
    PlantImage();
    RotateGsRectLeft(kBase, kImageWidth, kImageHeight, 0, 5);
  });
  const Picture left = GsPixels(kBase, kImageWidth, kImageHeight);
  EXPECT_EQ(left.At(0, 1), Holding(5, 1));
  EXPECT_EQ(left.At(122, 4), Holding(127, 4));
  // The first five columns wrap to the right edge: column 0 lands at 128 - 5 = 123 and column 4 at
  // 127.
  EXPECT_EQ(left.At(123, 4), Holding(0, 4));
  EXPECT_EQ(left.At(127, 7), Holding(4, 7));
}

using RotationCalls = GameTest;

TEST_F(RotationCalls, ANarrowImageIsWidenedToItsPagesStartAndCopiedLowerRightFirst) {
  const auto& stores = Stub(BuildImageReadbackPacket);
  const auto& loads = Stub(BuildImageUploadPacket);
  Stub(RunImageReadback);
  Stub(SendImageUpload);
  const auto& copies = Stub(SendGifPacket);
  TransferGsRect(0x2E60 + 8, 64, 64, 0x13, 1);
  // 8 blocks into the page: the transfers start 24 blocks before it, 96 pixels to its left.
  EXPECT_THAT(stores,
              ElementsAre(FieldsAre(testing::_, 0x2E60 - 16, 2, gs::Psm::kT8, 96, 63, 160, 1)));
  EXPECT_THAT(loads,
              ElementsAre(FieldsAre(testing::_, 0x2E60 - 16, 2, gs::Psm::kT8, 96, 0, 160, 1)));
  // Stops the test here if there was no copy, since the next line reads the first record.
  ASSERT_EQ(copies.size(), 1u);
  const Ptr<u64> packet = std::get<0>(copies[0]).As<u64>();
  EXPECT_EQ(packet[0], 0x1000400000008004u);
  const u64 base = 0x2E60 - 16;
  EXPECT_EQ(packet[2],
            base | 2u << 16 | u64{0x13} << 24 | base << 32 | u64{2} << 48 | u64{0x13} << 56);
  // Source and target overlap by all but one row. Direction 3 starts at the lower right, so each
  // row is read before the copy writes over it; from the top, row 0 would spread downwards.
  EXPECT_EQ(packet[4], 96u | u64{96} << 32 | u64{1} << 48 | u64{3} << 59);
  // The copy keeps the image's own width of 64 and moves 63 rows, the last one having been saved
  // apart.
  EXPECT_EQ(packet[6], 64u | u64{63} << 32);
  EXPECT_EQ(packet[8], 2u);
  EXPECT_EQ(packet[9], 0x53u);
}

}  // namespace
}  // namespace lifted
