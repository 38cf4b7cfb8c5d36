/*
 * Pins the bit layout of the GS register types against constants written out by hand. One test
 * decodes a word of all ones and encodes it again, which leaves just the bits that belong to a
 * field. That cannot tell whether two fields of one width have changed places, so the other test
 * encodes or decodes chosen values and compares the results.
 */
#include "runtime/gs/registers.h"

#include <gtest/gtest.h>

namespace ps2host::gs {
namespace {

// The bits that survive decoding and encoding are those that have a field.
template <typename Register>
constexpr u64 kDefinedBits = Register::Decode(~u64{0}).Encode();

TEST(Registers, FieldsCoverTheHardwaresBits) {
  EXPECT_EQ(kDefinedBits<GifTag>, 0xFFFFC0000000FFFF);
  EXPECT_EQ(kDefinedBits<Prim>, 0x7FFu);
  EXPECT_EQ(kDefinedBits<Uv>, 0x3FFF3FFFu);
  EXPECT_EQ(kDefinedBits<Tex0>, ~u64{0});
  EXPECT_EQ(kDefinedBits<Tex1>, 0x00000FFF001803FDu);
  EXPECT_EQ(kDefinedBits<Clamp>, 0x00000FFFFFFFFFFFu);
  EXPECT_EQ(kDefinedBits<MipTbp>, 0x0FFFFFFFFFFFFFFFu);
  EXPECT_EQ(kDefinedBits<Texa>, 0x000000FF000080FFu);
  EXPECT_EQ(kDefinedBits<TexClut>, 0x3FFFFFu);
  EXPECT_EQ(kDefinedBits<Scissor>, 0x07FF07FF07FF07FFu);
  EXPECT_EQ(kDefinedBits<Alpha>, 0x000000FF000000FFu);
  // Inside a TEST body a plain Test names the googletest base class, so the register type needs
  // its namespace.
  EXPECT_EQ(kDefinedBits<gs::Test>, 0x7FFFFu);
  EXPECT_EQ(kDefinedBits<Frame>, 0xFFFFFFFF3F3F01FF);
  EXPECT_EQ(kDefinedBits<Zbuf>, 0x000000010F0001FFu);
  EXPECT_EQ(kDefinedBits<BitBltBuf>, 0x3F3F3FFF3F3F3FFFu);
  EXPECT_EQ(kDefinedBits<TrxPos>, 0x1FFF07FF07FF07FFu);
  EXPECT_EQ(kDefinedBits<TrxReg>, 0x00000FFF00000FFFu);
  EXPECT_EQ(kDefinedBits<DispFb>, 0x003FFFFF000FFFFFu);
  EXPECT_EQ(kDefinedBits<Display>, 0x007FFFFF1FFFFFFFu);
}

// Scenes are built with the same types that decode them, so the layouts are pinned here.
TEST(Registers, FieldsLieWhereTheHardwareHasThem) {
  EXPECT_EQ((Tex0{0x1A40, 4, Psm::kT4, 8, 7, true, TextureFunction::kHighlight, 0x3001, Psm::kCt16,
                  ClutStorage::kCsm2, 5, ClutLoad::kIfNotCbp0}
                 .Encode()),
            0x1A40 | 4 << 14 | 0x14 << 20 | 8 << 26 | 7ull << 30 | 1ull << 34 | 2ull << 35 |
                0x3001ull << 37 | 2ull << 51 | 1ull << 55 | 5ull << 56 | 4ull << 61);
  EXPECT_EQ((Clamp{WrapMode::kClamp, WrapMode::kRegionClamp, 3, 4, 5, 6}.Encode()),
            1 | 2 << 2 | 3 << 4 | 4 << 14 | 5 << 24 | 6ull << 34);
  // 1 | 6 << 1 | 0x40 << 4 | 2 << 12 | 1 << 15 | 1 << 16 | 2 << 17 gives 0x5A40D; the false leaves
  // bit 14 clear.
  EXPECT_EQ((gs::Test{true, AlphaTest::kGreater, 0x40, AlphaFail::kDepthOnly, false, true, true,
                      DepthTest::kGreaterEqual}
                 .Encode()),
            0x5A40Du);
  EXPECT_EQ((Alpha{BlendColour::kSource, BlendColour::kDestination, BlendFactor::kFixed,
                   BlendColour::kZero, 0x40}
                 .Encode()),
            0x40000000A4u);
  EXPECT_EQ((Prim{.type = PrimType::kSprite, .tme = true, .abe = true, .fst = true}.Encode()),
            0x156u);
  EXPECT_EQ((GifTag{.nloop = 3, .eop = true, .pre = true, .prim = 6, .nreg = 2}.Encode()),
            0x2003400000008003u);
  // k is a signed 12-bit field: 0xFF0 has its top bit set, so it stands for 0xFF0 - 0x1000 = -16.
  EXPECT_EQ(Tex1::Decode(0xFF0ull << 32).k, -16);
  // The register keeps four bits of the format, here 0xA, so Decode has to supply the upper ones.
  EXPECT_EQ(Zbuf::Decode(0x0A00008C).psm, Psm::kZ16S);
  EXPECT_EQ((Rgbaq{1, 2, 3, 4, 1.0f}.Encode()), 0x3F80000004030201u);
  // Depth and fog sit four bits up in their words: 0xABCDEF becomes 0x0ABCDEF0 and 0x12 becomes
  // 0x120, with the flag at bit 15.
  EXPECT_EQ((PackedXyzf{1, 2, 0xABCDEF, 0x12, true}.Encode()),
            Quadword::FromWords(1, 2, 0x0ABCDEF0, 0x8120));
}

}  // namespace
}  // namespace ps2host::gs
