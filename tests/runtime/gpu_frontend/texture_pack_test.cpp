/*
 * Checks the steps between a texture in GS memory and its replacement image: computing a key from
 * texels, palette and registers, writing the key as a file stem and parsing it back, coding
 * blocks, and decoding PNG and DDS files into images with mip levels. KeyTest fills memory from a
 * fixed seed, so its hashes repeat from run to run. The DDS tests share the global
 * block_compression, which decides whether blocks are kept or decoded to RGBA8; each of them sets
 * it before decoding, so none depends on what another left behind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstring>
#include <random>

#include "runtime/gpu_frontend/texture_pack/block_codecs.h"
#include "runtime/gpu_frontend/texture_pack/image.h"
#include "runtime/gpu_frontend/texture_pack/key.h"
#include "runtime/gs/memory/pixel_buffer.h"
#include "runtime/gs/registers/texture.h"
#include "support/gpu_frontend/dds_file.h"

namespace ps2host::texture_pack {
namespace {

// `tw` and `th` are powers of two: 8 stands for 256 texels.
u64 Tex0(gs::Psm psm, u32 tw, u32 th, u32 csa = 0) {
  return gs::Tex0{.tbp0 = 0x1000, .tbw = 4, .psm = psm, .tw = tw, .th = th, .csa = csa}.Encode();
}

class KeyTest : public testing::Test {
 protected:
  KeyTest() {
    std::mt19937 random(7);
    for (u8& byte : memory.bytes()) byte = static_cast<u8>(random());
    // Entry i holds the byte i four times, so any two groups of 16 entries differ and must hash
    // differently.
    for (u32 i = 0; i < 256; ++i) clut[i] = i * 0x01010101u;
  }
  gs::LocalMemory memory;
  u32 clut[256];
};

TEST_F(KeyTest, A32BitTextureWithoutRegionsHasItsShapeAndAStemOfTwoParts) {
  const Key key = ComputeKey(memory, Tex0(gs::Psm::kCt32, 8, 8), 0, 0, clut);
  EXPECT_NE(key.hash, 0u);
  EXPECT_EQ(key.clut_hash, 0u);
  EXPECT_EQ(key.region_width, 0u);
  // The format is in the low bits, the width's power from bit 6 and the height's from bit 10: 8 <<
  // 6 is 0x200, 8 << 10 is 0x2000, and PSMCT32 adds 0.
  EXPECT_EQ(key.shape, 0x2200u);
  char expected[64];
  // The hash is written without leading zeros, the shape with all eight digits. Palette and region
  // parts are left out when they are zero.
  std::snprintf(expected, sizeof(expected), "%llx-00002200",
                static_cast<unsigned long long>(key.hash));
  EXPECT_EQ(FileStem(key), expected);
  EXPECT_EQ(ParseStem(FileStem(key)), key);
}

TEST_F(KeyTest, FormatsAndSizesThatPacksCannotReplaceHaveNoKey) {
  EXPECT_TRUE(ComputeKey(memory, Tex0(static_cast<gs::Psm>(0x09), 8, 8), 0, 0, clut).IsNone());
  EXPECT_TRUE(ComputeKey(memory, Tex0(static_cast<gs::Psm>(0x3B), 8, 8), 0, 0, clut).IsNone());
  // The GS samples at most 1024 texels either way; larger fields would ask for gigabytes.
  EXPECT_TRUE(ComputeKey(memory, Tex0(gs::Psm::kCt32, 11, 4), 0, 0, clut).IsNone());
  EXPECT_TRUE(ComputeKey(memory, Tex0(gs::Psm::kCt32, 4, 15), 0, 0, clut).IsNone());
  // 2 to the 10th is 1024, the largest size taken; the 11 above stands for 2048.
  EXPECT_FALSE(ComputeKey(memory, Tex0(gs::Psm::kCt32, 10, 10), 0, 0, clut).IsNone());
}

TEST_F(KeyTest, PaletteAlphaAndRegionsEnterTheKey) {
  // A 4-bit texture hashes the 16 entries that CSA selects, and has no TEXA in its shape.
  const Key first = ComputeKey(memory, Tex0(gs::Psm::kT4, 6, 6, 0), 0, 0xFF, clut);
  // CSA counts in groups of 16 entries, so 1 selects entries 16 to 31. The texels are the same,
  // and the palette's hash alone changes.
  const Key second = ComputeKey(memory, Tex0(gs::Psm::kT4, 6, 6, 1), 0, 0xFF, clut);
  EXPECT_EQ(first.hash, second.hash);
  EXPECT_NE(first.clut_hash, second.clut_hash);
  // 0x14 for the format, 0x180 and 0x1800 for the two sizes: 0x1994. The TEXA value of 0xFF passed
  // in leaves no trace.
  EXPECT_EQ(first.shape, 0x14u | 6 << 6 | 6 << 10);

  // A 16-bit texture's shape holds TA0, AEM and TA1.
  const u64 texa = gs::Texa{.ta0 = 0x12, .aem = true, .ta1 = 0x34}.Encode();
  const Key sixteen = ComputeKey(memory, Tex0(gs::Psm::kCt16, 5, 5), 0, texa, clut);
  // TA0 takes bits 15 to 22, AEM bit 23 and TA1 bits 24 to 31, which fills the 32-bit shape.
  EXPECT_EQ(sixteen.shape >> 15, 0x12u | 1 << 8 | 0x34 << 9);

  // A region clamp over the whole texture is no window; one past its end is.
  const u64 whole = gs::Clamp{.wms = gs::WrapMode::kRegionClamp, .minu = 0, .maxu = 63}.Encode();
  const u64 wider = gs::Clamp{.wms = gs::WrapMode::kRegionClamp, .minu = 0, .maxu = 64}.Encode();
  EXPECT_EQ(ComputeKey(memory, Tex0(gs::Psm::kCt32, 6, 6), whole, 0, clut).region_width, 0u);
  const Key windowed = ComputeKey(memory, Tex0(gs::Psm::kCt32, 6, 6), wider, 0, clut);
  // Columns 0 to 64 inclusive make 65. The height stays 0, as the vertical wrap mode is not a
  // region clamp, hence "r65x0" in the stem.
  EXPECT_EQ(windowed.region_width, 65u);
  EXPECT_THAT(FileStem(windowed), testing::HasSubstr("-r65x0-"));
}

TEST(ParseStem, AcceptsEveryArrangementOfPartsAndNothingElse) {
  struct Case {
    const char* text;
    bool valid;
    Key key;
  };
  // The key's fields are hash, palette hash, region width, region height and shape. Upper-case
  // digits are read like lower-case ones, and bit 14 of the shape is dropped: 0x6200 becomes
  // 0x2200. Refused are a shape of fewer than eight digits, empty parts, a hash of 17 digits,
  // which exceeds 64 bits, and a region placed before the palette hash.
  const Case cases[] = {
      {"1f-00002200", true, {0x1f, 0, 0, 0, 0x2200}},
      {"1F-00002200", true, {0x1f, 0, 0, 0, 0x2200}},
      {"1f-r64x32-00002200", true, {0x1f, 0, 64, 32, 0x2200}},
      {"1f-c0ffee-00002200", true, {0x1f, 0xc0ffee, 0, 0, 0x2200}},
      {"1f-c0ffee-r64x32-00002200", true, {0x1f, 0xc0ffee, 64, 32, 0x2200}},
      {"1f-00006200", true, {0x1f, 0, 0, 0, 0x2200}},
      {"1f-2200", false, {}},
      {"1f--00002200", false, {}},
      {"1f-r64-00002200", false, {}},
      {"11111111111111111-00002200", false, {}},
      {"1f-a-b-c-00002200", false, {}},
      {"1f-r1x1-c0ffee-00002200", false, {}},
      {"1f-rAxB-00002200", false, {}},
  };
  for (const Case& c : cases) {
    const std::optional<Key> key = ParseStem(c.text);
    EXPECT_EQ(key.has_value(), c.valid) << c.text;
    if (key && c.valid) {
      EXPECT_EQ(*key, c.key) << c.text;
    }
  }
}

TEST(BlockCodecs, ColourHalvesDecodeWithTheirModes) {
  // Red and blue endpoints; four-colour mode because e0 > e1.
  const u8 four[8] = {0x00, 0xF8, 0x1F, 0x00, 0b11100100, 0, 0, 0};
  u8 rgba[64];
  // Indices take two bits each from the lowest up, so 0b11100100 reads 0, 1, 2, 3 and the first
  // four texels show the whole palette: red, blue, then two mixes, with (2 * 255 + 0) / 3 = 170
  // and 85.
  DecodeBc1Colors(four, false, rgba);
  EXPECT_EQ(std::vector<u8>(rgba, rgba + 16),
            (std::vector<u8>{255, 0, 0, 255, 0, 0, 255, 255, 170, 0, 85, 255, 85, 0, 170, 255}));
  // The same endpoints swapped: three colours and transparent black.
  const u8 three[8] = {0x1F, 0x00, 0x00, 0xF8, 0b11100100, 0, 0, 0};
  // Texel 2 is now the mean of both endpoints, 127.5 rounded up to 128, and texel 3 has alpha 0 as
  // well as no colour.
  DecodeBc1Colors(three, false, rgba);
  EXPECT_EQ(std::vector<u8>(rgba + 8, rgba + 16), (std::vector<u8>{128, 0, 128, 255, 0, 0, 0, 0}));
}

TEST(BlockCodecs, EncodedLevelsDecodeCloseToTheirTexels) {
  for (const BlockFormat format : {BlockFormat::kBc1, BlockFormat::kBc2, BlockFormat::kBc3}) {
    // Neither side is a multiple of 4, so the level takes 2 x 2 blocks of which three are only
    // partly covered.
    std::vector<u8> level(6 * 5 * 4);
    for (size_t i = 0; i < level.size() / 4; ++i) {
      // Black and white alone, so both colours of a block can be its endpoints and the error comes
      // from moving these inwards.
      const bool dark = i % 3 == 0;
      const u8 texel[4] = {static_cast<u8>(dark ? 0 : 255), static_cast<u8>(dark ? 0 : 255),
                           static_cast<u8>(dark ? 0 : 255), 255};
      std::memcpy(&level[i * 4], texel, 4);
    }
    std::vector<u8> blocks;
    EncodeBlocks(format, level, 6, 5, blocks);
    EXPECT_EQ(blocks.size(), BlockLevelBytes(static_cast<u32>(format), 6, 5));
    // The endpoints move inwards by a sixteenth of their distance.
    const std::vector<u8> decoded = DecodeBlocks(format, blocks, 6, 5);
    ASSERT_EQ(decoded.size(), level.size());
    // 255 / 16 is just under 16, which gives the limit.
    for (size_t i = 0; i < level.size(); ++i)
      EXPECT_LE(std::abs(decoded[i] - level[i]), 16) << static_cast<int>(format) << " at " << i;
    // A flat level of a colour that RGB565 holds comes back exactly.
    std::vector<u8> flat(8 * 4 * 4, 255);
    blocks.clear();
    EncodeBlocks(format, flat, 8, 4, blocks);
    EXPECT_EQ(DecodeBlocks(format, blocks, 8, 4), flat);
  }
}

void AppendPng(void* context, void* data, int size) {
  auto& out = *static_cast<std::vector<u8>*>(context);
  out.insert(out.end(), static_cast<u8*>(data), static_cast<u8*>(data) + size);
}

// A white picture. The buffer has room for four channels; with three, the rows are packed closer
// and its end stays unused.
std::vector<u8> Png(int width, int height, int channels) {
  std::vector<u8> pixels(size_t{4} * width * height, 255);
  std::vector<u8> file;
  stbi_write_png_to_func(AppendPng, &file, width, height, channels, pixels.data(),
                         width * channels);
  return file;
}

TEST(ReplacementImages, PngsGetTheirMipChainAndOpaqueAlphaWhenTheyHaveNone) {
  const auto rgb = DecodeImage(Png(256, 64, 3), false);
  ASSERT_TRUE(rgb);
  // A full chain from 256 down to 1 would have nine levels; it stops at eight.
  EXPECT_EQ(rgb->levels, 8u);
  // 128 is full alpha on the GS and is filled in for a PNG without alpha. One that has its own
  // alpha keeps it, as the 255 below shows.
  EXPECT_EQ(rgb->data[3], 128);
  const auto rgba = DecodeImage(Png(1, 1, 4), false);
  ASSERT_TRUE(rgba);
  EXPECT_EQ(rgba->levels, 1u);
  EXPECT_EQ(rgba->data[3], 255);
  // Sizes past those of DDS files are refused before anything is decoded.
  EXPECT_FALSE(DecodeImage(Png(8193, 1, 3), false));
  EXPECT_TRUE(DecodeImage(Png(8192, 1, 3), false));
}

TEST(ReplacementImages, DdsFilesKeepTheirBlocksAndGainTheLevelsTheyLack) {
  block_compression = true;
  // A DXT1 block covers 4 x 4 texels in 8 bytes, so 1024 texels are 256 blocks across, and each
  // further level has half as many.
  const size_t three_levels = (256 * 256 + 128 * 128 + 64 * 64) * 8;
  const auto image = DecodeImage(test::Dds("DXT1", 1024, 1024, 3, three_levels), true);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->format, ImageFormat::kBc1);
  // Three levels come from the file and five are made, the last being 8 x 8 texels.
  EXPECT_EQ(image->levels, 8u);
  size_t expected = 0;
  for (u32 i = 0; i < 8; ++i) expected += BlockLevelBytes(1, 1024 >> i, 1024 >> i);
  EXPECT_EQ(image->data.size(), expected);

  // The header claims 10 levels; the file holds 4 whole ones.
  const size_t four = (16 * 16 + 8 * 8 + 4 * 4 + 2 * 2) * 16 + 5;
  // The 5 bytes left over are too few for the fifth level, whose single block takes 16, so the
  // chain goes on from the fourth. 64 halved down to 1 makes seven levels.
  EXPECT_EQ(DecodeImage(test::Dds("DXT5", 64, 64, 10, four), true)->levels, 7u);  // down to 1 x 1
  block_compression = false;
  const auto decoded = DecodeImage(test::Dds("DXT5", 64, 64, 10, four), true);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->format, ImageFormat::kRgba8);
  EXPECT_EQ(decoded->levels, 7u);  // four from the file, then halved down to 1 x 1
}

TEST(ReplacementImages, Bc7FilesKeepTheirLevelsOrAreDecoded) {
  // A DX10 header: the DXGI format at 128, the blocks from 148.
  std::vector<u8> file = test::Dds("DX10", 256, 256, 1, 20 + 64 * 64 * 16);
  const u32 bc7 = 98;
  std::memcpy(&file[128], &bc7, 4);
  // Every block in mode 6 with both endpoints (10, 20, 30, 40) and their p-bits clear.
  for (size_t at = 148; at < file.size(); at += 16) {
    std::fill(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at) + 16, 0);
    // Mode 6 is marked by six clear bits and then a set one.
    u64 low = 1u << 6;
    // Endpoints have seven bits, and the p-bit supplies the lowest: 10 >> 1 is 5, and 5 * 2 + 0 is
    // 10 again. Even values therefore come back exactly.
    const u64 values[4] = {10 >> 1, 20 >> 1, 30 >> 1, 40 >> 1};
    // From bit 7 on, each channel holds its two endpoints side by side, 14 bits together. Alpha,
    // the last, starts at bit 49.
    for (u32 channel = 0; channel < 4; ++channel)
      low |= (values[channel] | values[channel] << 7) << (7 + 14 * channel);
    // The upper half of the block, with the indices, stays zero; as both endpoints are equal, the
    // indices would not change the colour anyway.
    std::memcpy(&file[at], &low, 8);
  }
  block_compression = true;
  const auto kept = DecodeImage(file, true);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->format, ImageFormat::kBc7);
  // BC7 blocks that are kept gain no levels, while the decoded image below is halved until it has
  // eight.
  EXPECT_EQ(kept->levels, 1u);
  block_compression = false;
  const auto decoded = DecodeImage(file, true);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->format, ImageFormat::kRgba8);
  EXPECT_EQ(decoded->levels, 8u);
  EXPECT_THAT(std::vector<u8>(decoded->data.begin(), decoded->data.begin() + 8),
              testing::ElementsAre(10, 20, 30, 40, 10, 20, 30, 40));
}

TEST(ReplacementImages, DdsFilesOfOtherKindsOrSizesFail) {
  block_compression = false;
  EXPECT_FALSE(DecodeImage(test::Dds("DXT1", 0, 4, 1, 8), true));
  // The data is large enough for 2049 blocks of 8 bytes, so it is the width over 8192 that is
  // refused.
  EXPECT_FALSE(DecodeImage(test::Dds("DXT1", 8193, 4, 1, 8 * 2049), true));
  EXPECT_FALSE(DecodeImage(test::Dds("DXT2", 4, 4, 1, 16), true));
  EXPECT_FALSE(DecodeImage(test::Dds("", 4, 4, 1, 48, 0xFF0000, 24), true));
  // 8 x 8 texels need four blocks, 32 bytes, and one is lacking.
  EXPECT_FALSE(DecodeImage(test::Dds("DXT1", 8, 8, 1, 31), true));  // no whole level
  // A level count of 0 in the header does not make the file fail.
  const auto bgra = DecodeImage(test::Dds("", 1, 1, 0, 4), true);
  ASSERT_TRUE(bgra);
  const std::vector<u8> file = test::Dds("", 1, 1, 0, 4);
  // Texels begin at byte 128. With the default masks red is the third byte and blue the first, so
  // the two change places in the image; a red mask of 0xFF, as below, leaves red first.
  EXPECT_EQ(bgra->data[0], file[130]);
  EXPECT_EQ(bgra->data[2], file[128]);
  const auto rgba = DecodeImage(test::Dds("", 1, 1, 0, 4, 0xFF), true);
  EXPECT_EQ(rgba->data[0], file[128]);
}

}  // namespace
}  // namespace ps2host::texture_pack
