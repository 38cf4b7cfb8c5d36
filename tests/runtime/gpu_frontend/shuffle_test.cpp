/*
 * Draws sprites that view a depth buffer as 16-bit colour, or that write depth into the frame's
 * own memory, and checks which calls reach the recording GPU. MakeTargets comes first: one draw
 * creates both targets, and the recorded calls are then emptied so that a test sees just its own
 * draw. ShuffleSprite and the tests then overwrite registers in the same shared context, so the
 * order of these steps matters.
 */
#include "runtime/gpu_frontend/draws/shuffle.h"

#include "runtime/gpu_frontend/draws/draw_translation.h"
#include "runtime/gpu_frontend/front_end_fixture.h"

namespace ps2host::gpu_frontend {
namespace {

using test::RecordedDraw;
using testing::ElementsAre;
using testing::IsEmpty;

class ShuffleTest : public FrontEndTest {
 protected:
  // A colour target at page 0 and a depth target of `zpsm` at page 4, both 64 pixels wide.
  void MakeTargets(gs::Psm zpsm = gs::Psm::kZ32) {
    context.frame = gs::Frame{.fbw = 1}.Encode();
    context.scissor = gs::Scissor{0, 63, 0, 63}.Encode();
    context.zbuf = gs::Zbuf{.zbp = 4, .psm = zpsm}.Encode();
    context.test =
        gs::Test{.atst = gs::AlphaTest::kAlways, .zte = true, .ztst = gs::DepthTest::kGreaterEqual}
            .Encode();
    // Writes colour and depth, which brings both targets into being.
    TranslateDraw(fe, Sprite(0, 0, 64, 64), 0);
    gpu().calls.clear();
    gpu().draws.clear();
  }

  // Views the 32-bit colour target at page 0 as 16-bit and takes the depth at page 4 (block 4 * 32
  // = 128) as its texture. Bits set in `fbmsk` are protected from writing.
  gs::DrawCall ShuffleSprite(u32 fbmsk = 0) {
    context.frame = gs::Frame{.fbw = 1, .psm = gs::Psm::kCt16, .fbmsk = fbmsk}.Encode();
    context.zbuf = gs::Zbuf{.zbp = 4, .zmsk = true}.Encode();
    context.test = gs::Test{.atst = gs::AlphaTest::kAlways}.Encode();
    context.tex0 = gs::Tex0{.tbp0 = 4 * 32,
                            .tbw = 1,
                            .psm = gs::Psm::kZ16,
                            .tw = 6,
                            .th = 7,
                            .tcc = true,
                            .tfx = gs::TextureFunction::kDecal}
                       .Encode();
    ++generation;
    std::vector<gs::Vertex> corners = {At(0, 0), At(32, 64)};
    // 8 is half a texel, so that samples fall on the middle of texels.
    corners[0].u = 8, corners[0].v = 8;
    corners[1].u = 32 * 16 + 8, corners[1].v = 64 * 16 + 8;
    return Call({.type = gs::PrimType::kSprite, .tme = true, .fst = true}, corners);
  }
};

TEST_F(ShuffleTest, ASpriteThatViewsDepthAsColourBecomesOneShuffle) {
  MakeTargets();
  TranslateDraw(fe, ShuffleSprite(0x00FF00FF), 0);
  EXPECT_THAT(gpu().draws, IsEmpty());
  // FBMSK 0x00FF00FF protects red and blue. What is left to write in 16 bits is green (0x03E0) and
  // alpha (0x8000), together 83E0.
  EXPECT_THAT(gpu().Calls("Shuffle"), ElementsAre("Shuffle 0 into 0 from 4 mask 83E0"));
  EXPECT_TRUE(fe.targets.Find({0, 1, 0, TargetKind::kColour})->dirty);
}

TEST_F(ShuffleTest, AFullyMaskedShuffleDrawsNothingAndOneThatCannotBeExactIsDrawnAsItSays) {
  MakeTargets();
  TranslateDraw(fe, ShuffleSprite(0xFFFFFFFF), 0);
  EXPECT_THAT(gpu().draws, IsEmpty());
  EXPECT_THAT(gpu().Calls("Shuffle"), IsEmpty());

  // A 24-bit depth buffer holds nothing in the upper halves that a 16-bit view reads.
  FrontEndTest::fe.targets.all().clear();
  // Would otherwise still point at a target of the list just cleared.
  fe.targets.remembered = nullptr;
  MakeTargets(gs::Psm::kZ24);
  TranslateDraw(fe, ShuffleSprite(), 0);
  EXPECT_THAT(gpu().Calls("Shuffle"), IsEmpty());
  EXPECT_EQ(gpu().draws.size(), 1u);
}

TEST_F(ShuffleTest, FlatDepthIntoTheFramesOwnMemoryIsDrawnAsColourInItsLayout) {
  MakeTargets();
  context.zbuf = gs::Zbuf{.zbp = 0}.Encode();
  context.test =
      gs::Test{.atst = gs::AlphaTest::kAlways, .zte = true, .ztst = gs::DepthTest::kAlways}
          .Encode();
  ++generation;
  std::vector<gs::Vertex> corners = {At(8, 8), At(40, 24)};
  // Equal depth at both corners makes the value constant, so it can be drawn as one flat colour.
  corners[0].z = corners[1].z = 0x123456;
  TranslateDraw(fe, Call({.type = gs::PrimType::kSprite}, corners), 0);
  ASSERT_GE(gpu().draws.size(), 2u);
  EXPECT_FALSE(gpu().draws[0].state.zte);  // the colour itself
  // The draws after the first carry the depth value itself as vertex colour, in the frame's 32-bit
  // format.
  for (size_t i = 1; i < gpu().draws.size(); ++i) {
    EXPECT_EQ(gpu().draws[i].state.psm, 0u);
    EXPECT_EQ(gpu().draws[i].vertices[0].rgba, 0x123456u);
  }
}

}  // namespace
}  // namespace ps2host::gpu_frontend
