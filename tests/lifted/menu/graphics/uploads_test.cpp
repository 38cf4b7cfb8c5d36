/*
 * Checks where menu images and their palettes go in GS memory, what is recorded about them, and
 * how the texture cache is flushed afterwards. Stubs for building and sending a packet log each
 * transfer as text and each source address as a number, so a test can compare both in order. The
 * upload routines share the texture and palette lists, their counts and the menu chain, which the
 * tests set or inspect around each call. The register write itself runs against the real routine
 * in the last test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "support/game/game_test.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr u32 kT8 = 0x13, kT4 = 0x14, kT8H = 0x1B, kT4HL = 0x24, kT4HH = 0x2C, kCt32 = 0;
constexpr u32 kClutAfterPixels = 0x800;

// The defaults describe a 16 x 16 image of 8 bits at block 0x100 with its palette at block 0x20.
// Sizes are held as logarithms, so 4 means 16 pixels.
struct Image {
  u32 base = 0x100;
  u32 width = 1;
  u32 format = kT8;
  u32 log_width = 4;
  u32 log_height = 4;
  u32 clut_base = 0x20;
  u32 clut_format = 0;
  u32 tex1 = 0;

  u64 Tex0() const {
    // The fields sit at their places in the GS TEX0 register. The bits left out, such as those
    // between the height and the palette base, stay zero.
    return u64{base} | u64{width} << 14 | u64{format} << 20 | u64{log_width} << 26 |
           u64{log_height} << 30 | u64{clut_base} << 37 | u64{clut_format} << 51;
  }
};

class MenuUploadTest : public GameTest {
 protected:
  MenuUploadTest() {
    Stub(BuildImageUploadPacket, [this](Ptr<ImageUploadPacket>, i32 block, i32 width,
                                        gs::Psm format, i32 x, i32 y, i32 w, i32 h) {
      built.push_back(Transfer(block, width, static_cast<u32>(format), x, y, w, h));
      // The nonzero answer lets the upload go on to the send.
      return 6;
    });
    Stub(SendImageUpload, [this](Ptr<ImageUploadPacket>, Ptr<void> from) {
      sent.push_back(from.address);
      return 0;
    });
    Stub(FlushCache);
    Stub(SendGsRegisterWrite, [this](u32 reg, u64 value) {
      // Register writes reuse the transfer text, with the register in the block's place and the
      // value in the width's. A texture flush, register 0x3F with value 0, thus reads "3F w0"
      // followed by zeros.
      direct_writes.push_back(
          Transfer(static_cast<i32>(reg), static_cast<i32>(value), 0, 0, 0, 0, 0));
    });
    chain = NewBytes(0x400);
    MenuChain2Ptr = chain;
  }

  static std::string Transfer(i32 block, i32 width, u32 format, i32 x, i32 y, i32 w, i32 h) {
    char text[96];
    std::snprintf(text, sizeof text, "%X w%d f%X (%d,%d) %dx%d", block, width, format, x, y, w, h);
    return text;
  }

  Ptr<MenuImageRecord> New(const Image& image) {
    const Ptr<MenuImageRecord> record =
        NewBytes(0x20 + kClutAfterPixels + 0x800).As<MenuImageRecord>();
    // The palette offset counts from the pixels at 0x20, not from the start of the record, which
    // Palette below repeats.
    record->clut_offset = kClutAfterPixels;
    record->tex0 = image.Tex0();
    record->tex1 = image.tex1;
    return record;
  }

  u32 Pixels(Ptr<MenuImageRecord> record) const { return record.address + 0x20; }
  u32 Palette(Ptr<MenuImageRecord> record) const {
    return record.address + 0x20 + kClutAfterPixels;
  }

  std::vector<std::string> built;
  std::vector<u32> sent;
  std::vector<std::string> direct_writes;
  Ptr<void> chain;
};

// Where each image goes, by path and by the kind of its bases, and in how many pieces.
TEST_F(MenuUploadTest, AnImageGoesToItsPlacesInOneOrTwoTransfersWithThePaletteOfItsFormat) {
  // At 32 bits this image is 256 * 256 * 4 = 0x40000 bytes, the size at which path 1 splits it in
  // two. The next one is half that and goes whole.
  const Image big{.base = 0x200, .width = 4, .format = kCt32, .log_width = 8, .log_height = 8};
  const Image half_big{.base = 0x200, .width = 4, .format = kCt32, .log_width = 8, .log_height = 7};
  struct Case {
    const char* name;
    Image image;
    bool second_form;
    u32 path;
    std::vector<std::string> transfers;
    bool palette_sent;
  } cases[] = {
      {"offsets", {}, false, 1, {"700 w1 f13 (0,0) 16x16", "60 w1 f0 (0,0) 16x16"}, true},
      {"bases", {}, true, 1, {"600 w1 f13 (0,0) 16x16", "40 w1 f0 (0,0) 16x16"}, true},
      {"path byte", {}, false, 0x101, {"700 w1 f13 (0,0) 16x16", "60 w1 f0 (0,0) 16x16"}, true},
      {"4-bit", {.format = kT4}, false, 1, {"700 w1 f14 (0,0) 16x16", "60 w1 f0 (0,0) 8x2"}, true},
      {"no own palette", {.tex1 = 1u << 21}, false, 1, {"700 w1 f13 (0,0) 16x16"}, false},
      {"8-bit high", {.format = kT8H}, false, 1, {"700 w1 f1B (0,0) 16x16"}, false},
      {"4-bit high low", {.format = kT4HL}, false, 1, {"700 w1 f24 (0,0) 16x16"}, false},
      {"4-bit high high", {.format = kT4HH}, false, 1, {"700 w1 f2C (0,0) 16x16"}, false},
      {"256 KB", big, false, 1, {"800 w4 f0 (0,0) 256x128", "800 w4 f0 (0,128) 256x128"}, false},
      {"under 256 KB", half_big, false, 1, {"800 w4 f0 (0,0) 256x128"}, false},
      {"pixels only", big, false, 0, {"800 w4 f0 (0,0) 256x256"}, false},
      {"pixels only at a base", {}, true, 2, {"600 w1 f13 (0,0) 16x16"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    built.clear();
    sent.clear();
    const Ptr<MenuImageRecord> record = New(c.image);
    const i32 result = c.second_form ? UploadMenuTextureB(record, 0, c.path, 0x600, 0x40)
                                     : UploadMenuTexture(record, 0, c.path, 0x600, 0x40);
    EXPECT_EQ(result, 1);
    EXPECT_THAT(built, ElementsAreArray(c.transfers));
    std::vector<u32> sources = {Pixels(record)};
    // Two transfers without a palette mean a split image, whose second half starts 256 * 128 * 4 =
    // 0x20000 bytes into the pixels.
    if (c.transfers.size() == 2 && !c.palette_sent) sources.push_back(Pixels(record) + 0x20000);
    if (c.palette_sent) sources.push_back(Palette(record));
    EXPECT_THAT(sent, ElementsAreArray(sources));
  }
}

// Which lists an upload enters, by its flag and its path; and what a refused image changes.
TEST_F(MenuUploadTest, TheFlagAndThePathDecideWhatIsRecordedAndARefusedImageIsCountedInTheList) {
  struct Case {
    const char* name;
    Image image;
    u32 flag;
    u32 path;
    i32 result;
    i32 textures;
    i32 palettes;
    i32 uploads;
  } cases[] = {
      {"nothing", {}, 0, 1, 1, 0, 0, 1},
      {"high flag byte", {}, 0x100, 1, 1, 0, 0, 1},
      {"the list", {}, 1, 1, 1, 1, 0, 1},
      {"the palette too", {}, 2, 1, 1, 1, 1, 1},
      {"a 4-bit palette", {.format = kT4}, 2, 1, 1, 1, 1, 1},
      {"a palette not sent", {.tex1 = 1u << 21}, 2, 1, 1, 1, 1, 1},
      {"pixels only", {}, 2, 0, 1, 1, 0, 1},
      {"refused", {.clut_format = 2}, 1, 1, -1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuTextureCount = 0;
    MenuPaletteCount = 0;
    MenuUploadCount = 5;
    built.clear();
    const Ptr<MenuImageRecord> record = New(c.image);
    // A pattern that changes from byte to byte lets the copy be checked by samples.
    for (u32 i = 0; i < 1024; ++i) record.As<u8>()[Palette(record) - record.address + i] = i * 7;
    EXPECT_EQ(UploadMenuTexture(record, c.flag, c.path, 0, 0), c.result);
    EXPECT_EQ(MenuTextureCount, c.textures);
    EXPECT_EQ(MenuPaletteCount, c.palettes);
    EXPECT_EQ(MenuUploadCount, 5 + c.uploads);
    if (c.textures == 1) {
      EXPECT_EQ(MenuTextureList[0]->tex0, c.image.Tex0());
      EXPECT_EQ(MenuTextureList[0]->tex1, u64{c.image.tex1});
    }
    if (c.palettes == 1) {
      // The recorded address is in bytes: block 0x20 times 256 bytes a block is 0x2000.
      EXPECT_EQ(MenuPaletteAddresses[0], 0x2000u);
      for (u32 i = 0; i < 1024; i += 255) EXPECT_EQ(MenuPaletteCopies[0][i], u8(i * 7)) << i;
    }
    if (c.result == -1) EXPECT_THAT(built, IsEmpty());
  }
}

// Past 32 uploads the game writes its list over the palette addresses, and its palette copies
// over the list and both counts.
TEST_F(MenuUploadTest, TheListAndThePaletteCopiesStopAtTheirThirtyTwoPlaces) {
  // Both lists start out full, so flag 2 asks for a 33rd place in each. The image is still
  // uploaded, and the first entries and the data pack pointer must keep their marks.
  MenuTextureCount = 32;
  MenuPaletteCount = 32;
  MenuPaletteAddresses[0] = 0x1111;
  MenuTextureList[0]->tex0 = 0x2222;
  MenuDataPack = Ptr<DataPack>(0x3330);
  EXPECT_EQ(UploadMenuTexture(New({}), 2, 1, 0, 0), 1);
  EXPECT_EQ(MenuTextureCount, 32);
  EXPECT_EQ(MenuPaletteCount, 32);
  EXPECT_EQ(MenuPaletteAddresses[0], 0x1111u);
  EXPECT_EQ(MenuTextureList[0]->tex0, 0x2222u);
  EXPECT_EQ(MenuDataPack.Load().address, 0x3330u);
}

TEST_F(MenuUploadTest, ThePathWithThePaletteQueuesTheTextureFlushAndTheOthersWriteItAtOnce) {
  UploadMenuTexture(New({}), 0, 1, 0, 0);
  // The queued flush takes four quadwords: a tag that counts three, one of VIF codes and two of
  // GIF data. The GIF data therefore starts at byte 32.
  EXPECT_EQ(MenuChain2Ptr.Load().address, chain.address + 64);
  EXPECT_EQ(chain.As<u32>()[0], 0x10000003u);
  EXPECT_THAT(DecodeGif(chain.As<u8>() + 32, 2), ElementsAre(Writes(gs::Reg::kTexFlush, 0)));
  EXPECT_THAT(direct_writes, IsEmpty());

  UploadMenuTexture(New({}), 0, 0, 0, 0);
  UploadTextureAndClutDirect(New({}), 0);
  // The chain pointer has not moved since the first upload, so neither of these two flushes was
  // queued.
  EXPECT_EQ(MenuChain2Ptr.Load().address, chain.address + 64);
  EXPECT_THAT(direct_writes, ElementsAre("3F w0 f0 (0,0) 0x0", "3F w0 f0 (0,0) 0x0"));
}

// The direct form takes the image's own places and sends a large image whole.
TEST_F(MenuUploadTest, TheDirectUploadUsesTheImagesOwnPlacesInOneTransfer) {
  EXPECT_EQ(UploadTextureAndClutDirect(New({}), 2), 1);
  EXPECT_THAT(built, ElementsAre("100 w1 f13 (0,0) 16x16", "20 w1 f0 (0,0) 16x16"));
  EXPECT_EQ(MenuPaletteCount, 1);
  built.clear();
  UploadTextureAndClutDirect(
      New({.base = 0x200, .width = 4, .format = kCt32, .log_width = 8, .log_height = 8}), 0);
  EXPECT_THAT(built, ElementsAre("200 w4 f0 (0,0) 256x256"));
  EXPECT_EQ(UploadTextureAndClutDirect(New({.clut_format = 1}), 0), -1);
}

// A transfer too large for one packet is not sent from a packet that was never written.
TEST_F(MenuUploadTest, ATransferThatIsRefusedIsNotSent) {
  // This replaces the fixture's stub, whose answer of 6 would let the send happen.
  Stub(BuildImageUploadPacket);
  UploadMenuTexture(New({}), 0, 1, 0, 0);
  EXPECT_THAT(sent, IsEmpty());
}

// Runs on the plain fixture because the upload fixture stubs the routine under test.
TEST_F(GameTest, ARegisterWriteGoesAtOnceThroughItsOwnChainOnChannelOne) {
  Stub(FlushCache);
  SendGsRegisterWrite(0x3F, 0x123456789A);
  const Ptr<u32> words = Ptr<Quadword>(GsRegisterWriteChain).As<u32>();
  // An end tag with three quadwords, then the VIF codes, a GIF tag for one A+D write, and the
  // value split low word first with the register number after it.
  const u32 expected[] = {0x70000003, 0,          0,   0, 0,          0,    0x11000000, 0x51000002,
                          0x00008001, 0x10000000, 0xE, 0, 0x3456789A, 0x12, 0x3F,       0};
  for (u32 i = 0; i < 16; ++i) EXPECT_EQ(words[i], expected[i]) << i;
  EXPECT_EQ(GsRegisterWriteChainEnd.Load().address, 0x1CD68D0u);
  EXPECT_EQ(hw::Vif1Channel->tadr, 0x1CD6890u);
  // With the count at zero the channel begins by fetching the tag at tadr. The control value 0x105
  // is the start bit 0x100, chain mode 4 and the from-memory direction 1.
  EXPECT_EQ(hw::Vif1Channel->qwc, 0u);
  EXPECT_EQ(hw::Vif1Channel->chcr, 0x105u);
}

}  // namespace
}  // namespace lifted
