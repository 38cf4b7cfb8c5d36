// Fills, fades, bars and flat primitives, sent through the DMA controller and the GIF into the
// software GS.

#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/render/fills/routines.h"
#include "lifted/render/primitives/routines.h"
#include "support/runtime/render_fixture.h"

namespace lifted {
namespace {

using Fills = GsFixture;

using testing::Each;

// The rows of one column, as runs of one colour: {colour, first row}.
std::vector<std::pair<u32, u32>> Runs(const Picture& picture, u32 x) {
  std::vector<std::pair<u32, u32>> runs;
  for (u32 y = 0; y < picture.height; ++y) {
    if (runs.empty() || runs.back().first != picture.At(x, y))
      runs.push_back({picture.At(x, y), y});
  }
  return runs;
}

TEST_F(Fills, AFillCoversBothContextsAndAFadeBlendsOverTheSecond) {
  Run([&] {
    Boot();
    FillScreen(0x20, 0x40, 0x160, 0x80);  // blue is cut to 8 bits
    EXPECT_EQ(Packet2dBufferIndex, 0);
    EXPECT_EQ(hw::GifChannel->tadr, 0x435490u);
    DrawFadeOverlay(255, 255, 255, 0x40);
  });
  EXPECT_THAT(Frame1().pixels, Each(kSurface));
  // Half way from the surface to white, each step rounded down: 32 + 223 / 2, and so on.
  EXPECT_THAT(Frame2().pixels, Each(0x8F9FAFu));
  Frame2().SavePng(card / "fade.png");
}

TEST_F(Fills, TwoPacketsInARowGoToTheTwoBuffers) {
  Run([&] {
    Boot();
    ClearScreenContext1();
    EXPECT_EQ(Packet2dBufferIndex, 1);
    ClearScreenContext2();
    EXPECT_EQ(Packet2dBufferIndex, 0);
  });
  const auto words = [](u32 buffer) {
    const Ptr<u32> start(0x70001000 + 0x1000 * buffer);
    return std::array<u32, 4>{start[0], start[1], start[2], start[3]};
  };
  EXPECT_EQ(words(0)[1], 0x20034000u);
  EXPECT_EQ(words(1)[1], 0x21034000u);
  EXPECT_EQ(words(1)[0], 0x8002u);
  EXPECT_EQ(words(1)[2], 0x41u);
  // What the flat drawer staged stays for the next one to overwrite.
  EXPECT_EQ(Staging2d()->flat_cursor, Ptr<void>(0x70002000 + 80));
  EXPECT_THAT(Frame1().pixels, Each(0u));
  EXPECT_THAT(Frame2().pixels, Each(0u));
}

TEST_F(Fills, BarsMarkerAndLinesLandWhereTheirWordsSay) {
  Run([&] {
    Boot();
    FillScreen(0x20, 0x40, 0x60, 0x80);
    DrawLetterboxBars(10, 20);
    DrawLetterboxBars(0, 0);  // draws nothing
    DrawOriginMarker();
    // A vertical line down column 300 from row 0 to row 100, offset from the clear area's corners.
    DrawScreenLine(0xFF, 0, 0, 0x80, 300, 96, 300 - 640, -344);
    // The HUD's line halves its frame rows: row 120 to row 150.
    const Ptr<FlatColourWords> green = New<FlatColourWords>();
    green->Set({0, 0xFF, 0});
    DrawFlatLine(green, 500, 240, 500, 300, 0);
  });
  const Picture picture = Frame1();
  picture.SavePng(card / "bars.png");
  using Run = std::pair<u32, u32>;
  EXPECT_THAT(Runs(picture, 100), ElementsAre(Run{0, 0}, Run{kSurface, 10}, Run{0, 204}));
  EXPECT_THAT(Runs(picture, 0),
              ElementsAre(Run{0xFFFFFF, 0}, Run{0, 8}, Run{kSurface, 10}, Run{0, 204}));
  EXPECT_EQ(picture.At(7, 7), 0xFFFFFFu);
  EXPECT_EQ(picture.At(8, 7), 0u);
  EXPECT_EQ(picture.At(300, 50), 0xFF0000u);
  EXPECT_EQ(picture.At(299, 50), kSurface);
  EXPECT_EQ(picture.At(301, 50), kSurface);
  EXPECT_EQ(picture.At(300, 150), kSurface);
  EXPECT_EQ(picture.At(500, 135), 0x00FF00u);
  EXPECT_EQ(picture.At(500, 100), kSurface);
  EXPECT_EQ(picture.At(500, 160), kSurface);
}

// A kick takes only the scratchpad offset from its address, and sends exactly what it is told.
TEST_F(Fills, AScratchpadKickSendsTheSameBytesWithOrWithoutTheBase) {
  Run([&] {
    Boot();
    for (const u32 base : {0x70000000u, 0u}) {
      PacketWriter packet(Ptr<void>(0x70003000));
      const gs::Prim sprite{.type = gs::PrimType::kSprite};
      packet.Gif(
          PackedTag(1, {gs::GifReg::kRgbaq, gs::GifReg::kXyzf2, gs::GifReg::kXyzf2}, sprite));
      packet.Rgba(base ? 0xFF : 0, 0, base ? 0 : 0xFF, 0x80);
      packet.Position(16 * (1728 + (base ? 0 : 10)), 1936 * 16, 0);
      packet.Position(16 * (1728 + (base ? 10 : 20)), 1937 * 16, 0);
      KickGifScratchpadPacketNormal(Ptr<void>(base | 0x3000), packet.Quadwords());
      KickGifScratchpadPacket(Ptr<void>(base | 0x3000), packet.Quadwords());
    }
  });
  const Picture picture = Frame1();
  EXPECT_EQ(picture.At(0, 0), 0xFF0000u);
  EXPECT_EQ(picture.At(9, 0), 0xFF0000u);
  EXPECT_EQ(picture.At(10, 0), 0x0000FFu);
  EXPECT_EQ(picture.At(19, 0), 0x0000FFu);
  EXPECT_EQ(picture.At(20, 0), 0u);
}

}  // namespace
}  // namespace lifted
