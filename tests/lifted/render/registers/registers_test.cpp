// The register setters' packets, and their effect on what the GS draws.

#include "lifted/records/screen.h"
#include "lifted/render/fills/routines.h"
#include "lifted/render/registers/routines.h"
#include "support/runtime/render_fixture.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

// The tag's words, then each row's data and register.
std::vector<u64> Words(Ptr<void> slot, u32 rows) {
  // Memory is read as 64-bit words in pairs, with the tag filling the first pair, so one row gives
  // four words and eleven rows give twenty-four.
  const Ptr<u64> words = slot.As<u64>();
  std::vector<u64> result;
  for (u32 i = 0; i < 2 * (rows + 1); ++i) result.push_back(words[i]);
  return result;
}
// The row count sits in the low bits and bit 15 closes the packet, so one row gives
// 0x1000400000008001. A count of 0x8000 or more would run into that bit.
constexpr u64 Tag(u32 rows) { return u64{0x10004000} << 32 | 0x8000 | rows; }

using Setters = GsFixture;

TEST_F(Setters, EachPacketHoldsItsFieldsUnmaskedAndTheContextIsOneOrElseTwo) {
  // Only context 1 picks the first register of a pair. The contexts 0, 2, 7 and -1 used below all
  // give the second, such as 0x43 instead of 0x42 for the blend.
  struct Case {
    const char* name;
    std::function<void()> call;
    Ptr<void> slot;
    u64 data, reg;
  };
  // With a zero reference the fixed arguments give 0x31001. The reference is shifted by 4 into an
  // eight-bit field, so 0x200 lands on bit 13, in the field above, and gives 0x33001.
  const auto test = [](u32 aref, i32 context) {
    SetPixelTest(1, gs::AlphaTest::kNever, aref, gs::AlphaFail::kFrameOnly, 0, 0, 1,
                 gs::DepthTest::kAlways, context);
  };
  using enum gs::BlendColour;
  // Arguments keep their sign when they are widened: a fog green of -1 shifted by 8 sets every bit
  // from 8 up, which is ~0xFF.
  const Case cases[] = {
      {"blend",
       [] {
         // Each selector takes two bits: 0 | 1 << 2 | 0 << 4 | 1 << 6 = 0x44.
         SetAlphaBlend(kSource, kDestination, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);
       },
       AlphaBlendPacket, 0x44, 0x42},
      {"blend 2", [] { SetAlphaBlend(kZero, kZero, gs::BlendFactor::kFixed, kSource, 0x80, 2); },
       AlphaBlendPacket, 0x80'0000'002A, 0x43},
      {"blend 0", [] { SetAlphaBlend(kZero, kZero, gs::BlendFactor::kFixed, kSource, 0x80, 0); },
       AlphaBlendPacket, 0x80'0000'002A, 0x43},
      {"test", [&] { test(0, 1); }, PixelTestPacket, 0x31001, 0x47},
      {"test spills", [&] { test(0x200, 7); }, PixelTestPacket, 0x33001, 0x48},
      {"z", [] { SetZBuffer(0x1180, 0x31, 0, 1); }, ZBufferPacket, 0x31001180, 0x4E},
      {"z masked", [] { SetZBuffer(0x8C, 0x31, 1, -1); }, ZBufferPacket, 0x1'3100'008C, 0x4F},
      {"texa", [] { SetTextureAlpha(0x80, 1, 0x80); }, TextureAlphaPacket, 0x80'0000'8080, 0x3B},
      {"fog", [] { SetFogColor(1, 2, 3); }, FogColourPacket, 0x030201, 0x3D},
      {"fog negative", [] { SetFogColor(0, -1, 0); }, FogColourPacket, ~u64{0xFF}, 0x3D},
      {"filter", [] { SetTextureFilter(1, 2, 1, 5, 1, 3, 0x10, 1); }, TextureFilterPacket,
       0x10'0000'0000 | 3 << 19 | 1 << 9 | 5 << 6 | 1 << 5 | 2 << 2 | 1, 0x14},
      {"filter 2", [] { SetTextureFilter(0, 0, 0, 0, 0, 0, 0, 2); }, TextureFilterPacket, 0, 0x15},
      {"mipmaps", [] { SetMipmapBases(1, 2, 3, 4, 5, 6, 1); }, MipmapBasesPacket,
       u64{6} << 54 | u64{5} << 40 | u64{4} << 34 | 3 << 20 | 2 << 14 | 1, 0x34},
      {"mipmaps 2", [] { SetMipmapBases(0, 0, 0, 0, 0, 0, 0); }, MipmapBasesPacket, 0, 0x35},
      {"flush", [] { FlushGsTextureCache(); }, TextureFlushPacket, 0xFFFFFFFF, 0x3F},
  };
  Run([&] {
    Boot();
    for (const Case& c : cases) {
      c.call();
      // The slot is read straight after its call, because several cases share one slot and the
      // next setter overwrites it.
      EXPECT_THAT(Words(c.slot, 1), ElementsAre(Tag(1), 0xE, c.data, c.reg)) << c.name;
    }
  });
}

TEST_F(Setters, TheWholeScreenStatesTakeTheBlendParamsAndTheFieldFlag) {
  // These values show up in context 2 of the full-screen state: 0 | 1 << 2 | 2 << 4 | 1 << 6 =
  // 0x64, with the fixed factor 0x40 in the upper word.
  FullScreenBlendParams->fix = 0x40, FullScreenBlendParams->a = 0;
  FullScreenBlendParams->b = 1, FullScreenBlendParams->d = 1;
  Run([&] {
    Boot();
    SetFullScreenGsState();
    EXPECT_THAT(Words(FullScreenStatePacket, 7),
                ElementsAreArray<u64>({Tag(7), 0xE, 0, 0x49, 0x0A, 0x42, 0, 0x49, 0x40'0000'0064,
                                       0x43, 0x7000F, 0x47, 0x50FF5, 0x48, 0, 0x08}));
    SetAdditiveGsState();
    // The params set above have no effect here: both contexts get 0x48, which is 0 | 2 << 2 | 0 <<
    // 4 | 1 << 6.
    EXPECT_THAT(Words(AdditiveStatePacket, 7),
                ElementsAreArray<u64>({Tag(7), 0xE, 0, 0x49, 0x48, 0x42, 0, 0x49, 0x48, 0x43,
                                       0x70FF5, 0x47, 0x71FF1, 0x48, 0, 0x3D}));
    // A set field flag moves the y offset from 0x7900 to 0x7908, half a line in sixteenths. The
    // low byte of 0x100 is zero, so a test of that byte alone would miss it.
    OddField = 0x100;
    SetSplitScreenGsState(0);
    const std::vector<u64> left = Words(SplitScreenStatePacket, 11);
    EXPECT_EQ(left[0], Tag(11));
    // The comparison starts after the tag pair and the first three rows, which leaves eight of the
    // eleven rows.
    EXPECT_THAT(std::vector<u64>(left.begin() + 8, left.end()),
                ElementsAreArray<u64>({0x44, 0x43, 0x7000F, 0x47, 0x70FF5, 0x48, 0, 0x08,
                                       0x00DF0000013F0000, 0x40, 0x00DF0000013F0000, 0x41,
                                       0x0000790800007600, 0x18, 0x0000790800007600, 0x19}));
    OddField = 0;
    SetFullScreenViewport();
    EXPECT_THAT(Words(FullScreenViewportPacket, 4),
                ElementsAreArray<u64>({Tag(4), 0xE, 0x00DF0000027F0000, 0x40, 0x00DF0000027F0000,
                                       0x41, 0x0000790000006C00, 0x18, 0x0000790000006C00, 0x19}));
    // The right half draws the picture's left half into columns 320 on.
    SetSplitScreenGsState(2);
    FillScreen(0x20, 0x40, 0x60, 0x80);
  });
  const Picture picture = GsPixels(kFrame1, kWidth, kHeight);
  // Column 319 is the last one outside the right half's scissor, so the fill must leave it at
  // zero.
  EXPECT_EQ(picture.At(319, 100), 0u);
  EXPECT_EQ(picture.At(320, 100), kSurface);
  EXPECT_EQ(picture.At(639, 223), kSurface);
}

}  // namespace
}  // namespace lifted
