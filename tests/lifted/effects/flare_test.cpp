// The light flare's sprites for a light at the centre, off it, covered and off the screen.

#include "lifted/effects/flares/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Records every sprite that DrawLightFlare submits and compares place, alpha, texture, size and
// depth. Stubs replace the projection, the depth readback and the sprite drawing, so a test sets
// `screen` and `depth_buffer`, calls Draw and reads `drawn`. The log and the read count grow from
// one Draw to the next, so a test that draws twice has to clear `drawn` in between.
struct Drawn {
  i32 x, y, alpha;
  u64 tex0;
  i32 size, depth;
  bool operator==(const Drawn&) const = default;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of Drawn. The stream
// is put back to decimal because std::hex would otherwise stick for the size and depth.
void PrintTo(const Drawn& d, std::ostream* out) {
  *out << "(" << d.x << ", " << d.y << ", a " << d.alpha << ", " << std::hex << d.tex0 << std::dec
       << ", size " << d.size << ", depth " << d.depth << ")";
}

constexpr u64 kGhost = 0x8007CD85DD30BB40, kGlow = 0x8007CE05DD30BB80, kOuter = 0x8007CE85DD30BBC0;

class Flare : public GameTest {
 protected:
  Flare() {
    Stub(sceGsSyncPath);
    Stub(SetAlphaBlend);
    Stub(FlushGsTextureCache);
    Stub(BuildImageUploadPacket);
    Stub(SendImageUpload);
    Stub(BuildImageReadbackPacket);
    Stub(RunImageReadback, [this](Ptr<ImageReadbackPacket>, Ptr<void> to) {
      ++reads;
      *to.As<u32>() = depth_buffer;
      return 0;
    });
    // The point passed in is ignored; the tests steer the flare through `screen` alone.
    Stub(ProjectToScreen,
         [this](Ptr<Vec4>, Ptr<IntVec4> out) { out->Set(screen[0], screen[1], screen[2], 16); });
    Stub(DrawCenteredSprite, [this](Ptr<IntVec4> at, Ptr<FlatColourWords> colour, Ptr<TexCoordPair>,
                                    u64 tex0, i32 width, i32, i32 depth, u32, i32, i32) {
      drawn.push_back({at->x, at->y, colour->a, tex0, width, static_cast<i32>(depth)});
      return 0;
    });
  }

  void Draw() { DrawLightFlare(NewVector(0, 0, 0)); }

  // In sixteenths of a pixel: 0x8000 is 2048 * 16, the centre, and the depth is 0x1000 on the same
  // scale.
  std::array<i32, 3> screen = {0x8000, 0x8000, 0x1000 * 16};
  u32 depth_buffer = 0;
  i32 reads = 0;
  std::vector<Drawn> drawn;
  const Calls<u32, gs::AlphaTest, u32, gs::AlphaFail, u32, u32, u32, gs::DepthTest, i32>& tests =
      Stub(SetPixelTest);
};

TEST_F(Flare, AtTheCentreEveryGhostSitsOnTheLightWithItsFullAlpha) {
  Draw();
  ASSERT_EQ(drawn.size(), 18u);
  const i32 alphas[15] = {8, 16, 48, 24, 8, 24, 16, 32, 16, 8, 16, 16, 12, 16, 8};
  const i32 sizes[15] = {512, 64, 100, 16, 54, 24, 22, 16, 46, 80, 24, 30, 12, 128, 288};
  // The ghosts come first and share one fixed depth, whatever the light's own depth is.
  for (i32 i = 0; i < 15; ++i) {
    EXPECT_EQ(drawn[i], (Drawn{0x8000, 0x8000, alphas[i], kGhost, sizes[i], 0xFFFFF0})) << i;
  }
  // The glows use the light's depth, 0x1000 * 16 = 0x10000, plus an offset of their own.
  EXPECT_EQ(drawn[15], (Drawn{0x8000, 0x8000, 96, kGlow, 240, 0x10000 + 12800}));
  EXPECT_EQ(drawn[16], (Drawn{0x8000, 0x8000, 64, kOuter, 400, 0x10000 + 20480}));
  EXPECT_EQ(drawn[17], (Drawn{0x8000, 0x8000, 48, kGlow, 1400, 0x10000 + 20480}));
  EXPECT_EQ(reads, 1);
  ASSERT_EQ(tests.size(), 3u);
  // Element 7 of the recorded arguments is the depth test.
  EXPECT_EQ(std::get<7>(tests[0]), gs::DepthTest::kAlways);
  EXPECT_EQ(std::get<7>(tests[2]), gs::DepthTest::kGreater);
}

// With the light 100 pixels right of the centre, 1600 / 100 gives 16 units per pixel along the
// line. The first ghost lies 72 pixels beyond the light, and its alpha is 8 * 118 / 128 = 7 in
// whole numbers.
TEST_F(Flare, OffTheCentreTheGhostsStringAlongTheLineAndFade) {
  screen[0] = (2048 + 100) * 16;
  Draw();
  ASSERT_EQ(drawn.size(), 18u);
  // 100 pixels out: a strength of 128 - 10000 / 1000.
  EXPECT_EQ(drawn[0],
            (Drawn{screen[0] + 72 * 1600 / 100, 0x8000, 8 * 118 / 128, kGhost, 512, 0xFFFFF0}));
  // 212 pixels back from a light only 100 out puts the last ghost 112 pixels past the centre, on
  // the other side.
  EXPECT_EQ(drawn[14].x, screen[0] - 212 * 1600 / 100);
  EXPECT_EQ(drawn[15].size, 240 - 57);  // sqrt(10000 / 152576) x 225 = 57.6
  EXPECT_EQ(drawn[16].size, 400 - 92);
  EXPECT_EQ(drawn[17].alpha, 48 - 21);
}

TEST_F(Flare, ACoveredLightKeepsItsGlowsButLosesItsGhosts) {
  // One step above the light's depth is enough to cover it; the equal depth further down is the
  // other side of that limit.
  depth_buffer = 0xFF000000 | 0x1001;  // nearer than the light's 0x1000
  Draw();
  // Without the fifteen ghosts the glows move to the front of the log, so drawn[2] is what was
  // drawn[17] before.
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].tex0, kGlow);
  EXPECT_EQ(drawn[2].size, 1400);
  depth_buffer = 0x1000;  // equal depths leave it visible
  drawn.clear();
  Draw();
  EXPECT_EQ(drawn.size(), 18u);
}

TEST_F(Flare, OffTheScreenNothingIsReadAndThereIsNoGlareAndBehindItNothingAtAll) {
  // 112 pixels from the centre vertically already counts as off the screen.
  screen[1] = (2048 + 112) * 16;
  Draw();
  EXPECT_EQ(reads, 0);
  // One fewer than the 18 of a visible light; the ghosts stay, as no depth was read that could
  // hide them.
  EXPECT_EQ(drawn.size(), 17u);
  drawn.clear();
  // A negative depth puts the light behind the viewer.
  screen[2] = -16;
  Draw();
  EXPECT_THAT(drawn, IsEmpty());
}

}  // namespace
}  // namespace lifted
