// Image transfers to and from the GS in chunks and colour tables, and the moving of TEX0 bases in
// image records and model data.

#include "lifted/menu/machine_view/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

// Packs the fields of a GS TEX0 value. Width and height are given as powers of two, so 9 means
// 512. Nothing is masked, so an argument too large for its field would spill into the next one.
u64 Tex0(u64 base, u64 buffer_width, u64 format, u64 width_log, u64 height_log, u64 clut_base,
         u64 clut_layout = 0) {
  return base | buffer_width << 14 | format << 20 | width_log << 26 | height_log << 30 |
         clut_base << 37 | clut_layout << 55;
}

// Replaces the building and sending of packets with recorders, so no transfer takes place. A Build
// lists packet, base, buffer width, format, x, y, width and height in call order, and the nth send
// belongs to the nth build.
class ImagesTest : public GameTest {
 protected:
  using Build = std::tuple<Ptr<ImageUploadPacket>, i32, i32, gs::Psm, i32, i32, i32, i32>;
  const Calls<Ptr<ImageUploadPacket>, i32, i32, gs::Psm, i32, i32, i32, i32>& builds =
      Stub(BuildImageUploadPacket);
  const Calls<Ptr<ImageUploadPacket>, Ptr<void>>& sends = Stub(SendImageUpload);
  const Calls<i32, i32>& syncs = Stub(sceGsSyncPath);
  Ptr<TextureImage> image = NewBytes(0x100).As<TextureImage>();

  ImagesTest() { Stub(FlushCache); }
  // Turns an offset within the image record into the address expected as the source of a send.
  Ptr<void> At(u32 offset) const { return Ptr<void>(image.address + offset); }
};

TEST_F(ImagesTest, AnEmptyRecordUploadsNothing) {
  EXPECT_EQ(UploadSubmenuImages(image).address, 0u);
  // A record of size 0 ends the chain: the next record is the record itself, and the upload
  // answers null without waiting for the GS.
  EXPECT_EQ(NextImageRecord(image), image);
  EXPECT_THAT(syncs, IsEmpty());
  EXPECT_THAT(builds, IsEmpty());
}

TEST_F(ImagesTest, AnEightBitImageGoesInChunksOf64KbThenEachColourTable) {
  image->size = 0x50000;
  image->clut_offset = 0x40000;
  image->tex0 = Tex0(0x100, 8, 19, 9, 9, 0x2000);
  // The field at bit 21 holds one less than the number of colour tables, so 3 gives four.
  image->clut_word = 3 << 21;
  EXPECT_EQ(UploadSubmenuImages(image).address, image.address + 0x50000);

  const Ptr<ImageUploadPacket> d = SubmenuImageUpload;
  const gs::Psm t8 = gs::Psm::kT8, ct32 = gs::Psm::kCt32;
  // A chunk of 512 by 128 one-byte pixels is 0x10000 bytes. Bases count 256-byte units, so each
  // chunk moves the base by 0x100. A colour table of 16 by 16 four-byte entries is 0x400 bytes and
  // moves it by 4.
  EXPECT_THAT(builds, ElementsAreArray<Build>({{d, 0x100, 8, t8, 0, 0, 512, 128},
                                               {d, 0x200, 8, t8, 0, 0, 512, 128},
                                               {d, 0x300, 8, t8, 0, 0, 512, 128},
                                               {d, 0x400, 8, t8, 0, 0, 512, 128},
                                               {d, 0x2000, 1, ct32, 0, 0, 16, 16},
                                               {d, 0x2004, 1, ct32, 0, 0, 16, 16},
                                               {d, 0x2008, 1, ct32, 0, 0, 16, 16},
                                               {d, 0x200C, 1, ct32, 0, 0, 16, 16}}));
  // Data begins 0x20 bytes into the record, and clut_offset is counted from there, so the first
  // colour table is read from 0x40020.
  EXPECT_THAT(sends, ElementsAre(FieldsAre(d, At(0x20)), FieldsAre(d, At(0x10020)),
                                 FieldsAre(d, At(0x20020)), FieldsAre(d, At(0x30020)),
                                 FieldsAre(d, At(0x40020)), FieldsAre(d, At(0x40420)),
                                 FieldsAre(d, At(0x40820)), FieldsAre(d, At(0x40C20))));
  // One wait covers the whole upload, not one for each packet.
  EXPECT_THAT(syncs, ElementsAre(FieldsAre(0, 0)));
}

TEST_F(ImagesTest, AnUploadAtGivenBasesLeavesTheRecordAsItWas) {
  image->size = 0x100;
  image->clut_offset = 0x80;
  const u64 tex0 = Tex0(0x100, 4, 20, 8, 9, 0x2000, 1);
  image->tex0 = tex0;
  UploadSubmenuImagesAt(image, 0x40, 0x80);
  const Ptr<ImageUploadPacket> d = SubmenuImageUploadAt;
  // The bases passed in replace 0x100 and 0x2000 in the packets only. The 256 by 512 four-bit
  // pixels fill exactly one 0x10000-byte chunk, and the layout bit set in tex0 makes the colour
  // table 16 by 1.
  EXPECT_THAT(builds, ElementsAreArray<Build>({{d, 0x40, 4, gs::Psm::kT4, 0, 0, 256, 512},
                                               {d, 0x80, 1, gs::Psm::kCt32, 0, 0, 16, 1}}));
  EXPECT_THAT(sends, ElementsAre(FieldsAre(d, At(0x20)), FieldsAre(d, At(0xA0))));
  EXPECT_EQ(u64{image->tex0}, tex0);
}

TEST_F(ImagesTest, PixelsWithNoChunkSizeAreNotSentRatherThanLoopingForEver) {
  image->size = 0x100;
  image->tex0 = Tex0(0x100, 1, 20, 1, 3, 0x2000);  // two pixels wide: a chunk of 0 rows
  EXPECT_EQ(StopTextOf([&] { UploadSubmenuImages(image); }), "");
  // Skipping the pixels does not skip the colour table, which is sent as 8 by 2 because the layout
  // bit is clear here.
  EXPECT_THAT(builds, ElementsAreArray<Build>(
                          {{SubmenuImageUpload, 0x2000, 1, gs::Psm::kCt32, 0, 0, 8, 2}}));
  image->tex0 = Tex0(0x100, 1, 0, 4, 4, 0x2000);  // 32-bit: no chunk size, no colour table
  EXPECT_EQ(StopTextOf([&] { UploadSubmenuImages(image); }), "");
  // The list still holds the one build of the first upload, so the 32-bit image added none.
  EXPECT_THAT(builds, testing::SizeIs(1));
}

TEST_F(ImagesTest, ARectangleGoesThroughItsOwnDescriptorWithARoundedUpBufferWidth) {
  SendImageRectToGs(Ptr<void>(0x100000), 0x3000, 32, 64, 65, 32, 20);
  SendImageRectToGs(Ptr<void>(0x100000), 0x3000, 0, 0, 32, 32, 20);
  // The packet is written through the uncached mirror of its memory at 0x20000000, while the send
  // gets the plain address 0x01D0B060. Buffer width counts units of 64 pixels, so a width of 65
  // needs 2.
  const Ptr<ImageUploadPacket> uncached(0x21D0B060);
  EXPECT_THAT(builds, ElementsAreArray<Build>({{uncached, 0x3000, 2, gs::Psm::kT4, 32, 64, 65, 32},
                                               {uncached, 0x3000, 1, gs::Psm::kT4, 0, 0, 32, 32}}));
  EXPECT_EQ(std::get<0>(sends[0]).address, 0x01D0B060u);
}

TEST_F(ImagesTest, AReadBackReportsTheBytesOfItsFormat) {
  Stub(BuildImageReadbackPacket);
  const auto& reads = Stub(RunImageReadback);
  // Ten by three pixels take 4 bytes each in format 0 and 1 byte in format 19. In format 20 two
  // pixels share a byte, and the 15 pixels below give 7 because the half byte is dropped.
  EXPECT_EQ(ReadImageRectFromGs(Ptr<void>(0x100000), 0, 0, 0, 10, 3, 0), 120);
  EXPECT_EQ(ReadImageRectFromGs(Ptr<void>(0x100000), 0, 0, 0, 10, 3, 19), 30);
  EXPECT_EQ(ReadImageRectFromGs(Ptr<void>(0x100000), 0, 0, 0, 5, 3, 20), 7);
  EXPECT_EQ(std::get<0>(reads[0]).address, 0x01D0B0C0u);
}

TEST_F(ImagesTest, BasesAreSetOrShiftedWithinTheirFourteenBits) {
  const u64 tex0 = Tex0(0x3FF0, 8, 19, 9, 9, 0x3FFE) | u64{1} << 63;
  image->tex0 = tex0;
  // Both bases are cut to 14 bits: 0x4000 becomes 0 and 0x4123 becomes 0x123. Bit 63 is planted to
  // show that the rest of the value survives.
  EXPECT_EQ(SetTex0Bases(image, 0x4000, 0x4123), image);
  EXPECT_EQ(u64{image->tex0}, Tex0(0, 8, 19, 9, 9, 0x123) | u64{1} << 63);
  image->tex0 = tex0;
  EXPECT_EQ(OffsetTex0Bases(image, 0x20, 3), image);
  // The sums wrap within their fields: 0x3FF0 + 0x20 gives 0x10 and 0x3FFE + 3 gives 1. A carry
  // let through would change the buffer width or the field above the colour table base.
  EXPECT_EQ(u64{image->tex0}, Tex0(0x10, 8, 19, 9, 9, 1) | u64{1} << 63);
}

TEST_F(ImagesTest, EveryTextureBlockOfEveryModelPartIsRewritten) {
  const Ptr<MenuModelData> model = NewBytes(0x400).As<MenuModelData>();
  model->parts = 2;
  model->part[0]->strip_count = 2;
  // The strips field holds an offset from the start of the model data, not an address, so this
  // part's first block lies at model + 0x100.
  model->part[0]->strips = Ptr<ModelStrip>(0x100);
  model->part[1]->strip_count = 1;
  model->part[1]->strips = Ptr<ModelStrip>(0x200);
  const Ptr<u8> bytes = model.As<u8>();
  const auto block = [&](u32 offset) { return (bytes + offset).As<MenuModelTextureBlock>(); };
  block(0x100)->extra_quads = 1;  // so the next block is 64 bytes on
  for (u32 offset : {0x100u, 0x140u, 0x200u, 0x160u})
    block(offset)->tex0 = Tex0(0x10, 4, 20, 8, 8, 0x20);

  // The offset is added once to each block: 0x10 becomes 0x110 and 0x20 becomes 0x1020. A block
  // visited twice would show 0x210.
  OffsetModelTex0Bases(model, 0x100, 0x1000);
  EXPECT_EQ(u64{block(0x100)->tex0}, Tex0(0x110, 4, 20, 8, 8, 0x1020));
  EXPECT_EQ(u64{block(0x140)->tex0}, Tex0(0x110, 4, 20, 8, 8, 0x1020));
  EXPECT_EQ(u64{block(0x200)->tex0}, Tex0(0x110, 4, 20, 8, 8, 0x1020));
  EXPECT_EQ(u64{block(0x160)->tex0}, Tex0(0x10, 4, 20, 8, 8, 0x20));  // not a block
  // Setting replaces the bases whatever the shift above left in them, and the other fields stay as
  // they were.
  SetModelTex0Bases(model, 7, 9);
  EXPECT_EQ(u64{block(0x140)->tex0}, Tex0(7, 4, 20, 8, 8, 9));
}

}  // namespace
}  // namespace lifted
