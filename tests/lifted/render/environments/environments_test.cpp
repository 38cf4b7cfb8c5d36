// Draw environments sent to the software GS, seen in what is drawn under them; the decal texture's
// packets as they are sent; and the batch perspective transform.

#include "lifted/records/screen.h"
#include "lifted/render/environments/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/runtime/render_fixture.h"

namespace lifted {
namespace {

constexpr u32 kTargetBlock = 0x2800;
constexpr u32 kClearSprite = TagWord(2, {.type = gs::PrimType::kSprite});

class Environments : public GsFixture {
 protected:
  Environments() {
    // The buffer drawn into while index 0 is shown, and while any other is: both the first frame.
    for (const u32 packet : {0u, 1u}) {
      PacketWriter block(DisplayBuffers[0]->packets[packet]->draw);
      block.Register(gs::Reg::kFrame_1, gs::Frame{.fbp = 0, .fbw = kWidth / 64});
      block.Register(gs::Reg::kZbuf_1, gs::Zbuf{.zbp = 2 * kPages, .zmsk = true});
      block.Register(gs::Reg::kXyOffset_1, gs::XyOffset{.ofx = 1728 * 16, .ofy = 1936 * 16});
      block.Register(gs::Reg::kScissor_1,
                     gs::Scissor{.scax1 = packet == 0 ? 99u : 639u, .scay1 = 223});
      block.Register(gs::Reg::kPrModeCont, 1);
      block.Register(gs::Reg::kColClamp, 1);
      block.Register(gs::Reg::kDthe, 0);
      block.Register(gs::Reg::kTest_1, gs::Test{.ztst = gs::DepthTest::kAlways});
    }
  }

  // A flat sprite over the whole of the GS's coordinate space that the picture can show.
  void Flood(Rgb colour) {
    const Ptr<FlatColourWords> words = New<FlatColourWords>();
    words->Set(colour);
    const Ptr<FlatVertexPair> box = New<FlatVertexPair>();
    box->Set({0, 0, 0xFFF0, 0xFFF0});
    DrawFlatRect(words, box, kClearSprite);
    sceGsSyncPath(kGsWait, 0);
  }
};

TEST_F(Environments, ATargetIsClearedWhollyAndDrawnIntoThenTheDisplaysEnvironmentComesBack) {
  const Ptr<FlatColourWords> colour = New<FlatColourWords>();
  colour->Set({0x10, 0x20, 0x30});
  std::vector<i32> results;
  Run([&] {
    Boot();
    results.push_back(SetDrawTarget(64, 32, 0, kTargetBlock, 1, colour));
    // The space's centre is the target's.
    const Ptr<FlatColourWords> dot = New<FlatColourWords>();
    dot->Set({0xFF, 0xFF, 0xFF});
    const Ptr<FlatVertexPair> box = New<FlatVertexPair>();
    box->Set({0x8000, 0x8000, 0x8010, 0x8010});
    DrawFlatRect(dot, box, kClearSprite);
    // Index 1 selects the block that lets only 100 columns through.
    ShownBuffer[0] = 1;
    results.push_back(RestoreDrawEnv());
    Flood({0x40, 0x50, 0x60});
  });
  EXPECT_THAT(results, ElementsAre(0, 0));
  const Picture target = GsPixels(kTargetBlock, 64, 32);
  EXPECT_EQ(target.At(32, 16), 0xFFFFFFu);
  EXPECT_EQ(target.At(0, 0), 0x102030u);
  EXPECT_EQ(target.At(63, 31), 0x102030u);
  EXPECT_EQ(target.At(31, 16), 0x102030u);
  const Picture picture = Frame1();
  EXPECT_EQ(picture.At(99, 223), 0x405060u);
  EXPECT_EQ(picture.At(100, 0), 0u);
}

// Each half puts the space's centre on its own centre, half a line lower in the odd field.
TEST_F(Environments, TheSplitScreenHalvesDrawOnlyIntoThemselves) {
  const Ptr<FlatColourWords> dot = New<FlatColourWords>();
  dot->Set({0xFF, 0xFF, 0xFF});
  const Ptr<FlatVertexPair> box = New<FlatVertexPair>();
  box->Set({0x8000, 0x8000, 0x8010, 0x8010});
  Run([&] {
    Boot();
    SetSplitScreenDrawEnv(-5);  // any value but 0 is the right half
    Flood({0x40, 0x50, 0x60});
    DrawFlatRect(dot, box, kClearSprite);
    SetSplitScreenDrawEnv(0);
    DrawFlatRect(dot, box, kClearSprite);
  });
  const Picture picture = Frame1();
  picture.SavePng(card / "halves.png");
  EXPECT_EQ(picture.At(319, 100), 0u);
  EXPECT_EQ(picture.At(320, 0), 0x405060u);
  EXPECT_EQ(picture.At(639, 223), 0x405060u);
  EXPECT_EQ(picture.At(480, 112), 0xFFFFFFu);
  EXPECT_EQ(picture.At(481, 112), 0x405060u);
  EXPECT_EQ(picture.At(160, 112), 0xFFFFFFu);
  EXPECT_EQ(picture.At(159, 112), 0u);
}

// The decal texture is cleared under its whole area and then drawn into inside a border.
TEST_F(Environments, TheDecalTextureIsClearedAndThenDrawnIntoInsideItsBorder) {
  std::vector<std::vector<u64>> sent;
  Stub(sceGsPutDrawEnv, [&](Ptr<DrawEnvPacket> packet) {
    std::vector<u64> words;
    for (u32 i = 0; i < 18; ++i) words.push_back(packet.As<u64>()[i]);
    sent.push_back(words);
    return 0;
  });
  std::vector<u32> rect_words;
  const auto& rects =
      Stub(DrawFlatRect, [&](Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> corners, u32) {
        for (u32 i = 0; i < 4; ++i) rect_words.push_back(colour.As<u32>()[i]);
        for (u32 i = 0; i < 8; ++i) rect_words.push_back(corners.As<u32>()[i]);
      });
  Stub(FlushCache);
  Stub(sceGsSyncPath, [](i32, i32) { return 7; });
  EXPECT_EQ(PrepareDecalTexture(), 7);
  EXPECT_THAT(StubCallNames(),
              ElementsAre("FlushCache", "sceGsPutDrawEnv", "sceGsSyncPath", "DrawFlatRect",
                          "sceGsSyncPath", "FlushCache", "sceGsPutDrawEnv", "sceGsSyncPath"));
  ASSERT_EQ(sent.size(), 2u);
  for (const auto& words : sent) {
    EXPECT_EQ(words[0], 0x1000000000008008u);
    EXPECT_EQ(words[1], 0xEu);
    EXPECT_EQ(words[2], 0x020401DAu);  // FRAME_1
    EXPECT_EQ(words[3], 0x4Cu);
    EXPECT_EQ(words[6], 0x0000780000007800u);  // XYOFFSET_1
    EXPECT_EQ(words[16], 0x30000u);            // TEST_1
  }
  EXPECT_EQ(sent[0][8], 0x00FF000000FF0000u);
  EXPECT_EQ(sent[1][8], 0x00FE000100FE0001u);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(std::get<2>(rects[0]), 0x20034000u);
  EXPECT_THAT(rect_words,
              ElementsAre(0, 0, 0, 0, 0x7800, 0x7800, 0xFFFFF0, 0, 0x8800, 0x8800, 0xFFFFF0, 0));
}

// Three at a time, then one at a time, each result in the slot of its point.
TEST_F(Environments, TheBatchTransformTakesThreesThenSingles) {
  const auto& triples = Stub(TransformPerspective3);
  const auto& singles = Stub(TransformPerspective);
  const Ptr<Vec4> points = New<Vec4>(6);
  const Ptr<IntVec4> screen = New<IntVec4>(6);
  std::vector<std::pair<size_t, size_t>> calls;
  for (const i32 count : {3, 4, 5, 6}) {
    TransformPointsPerspective(screen, points, count);
    calls.push_back({triples.size(), singles.size()});
  }
  EXPECT_THAT(calls, ElementsAre(std::pair{1u, 0u}, std::pair{2u, 1u}, std::pair{3u, 3u},
                                 std::pair{5u, 3u}));
  EXPECT_THAT(triples[4],
              FieldsAre(screen + 3, screen + 4, screen + 5, points + 3, points + 4, points + 5));
  EXPECT_THAT(singles[2], FieldsAre(screen + 4, points + 4));
}

}  // namespace
}  // namespace lifted
