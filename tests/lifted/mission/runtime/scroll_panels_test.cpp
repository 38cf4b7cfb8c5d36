// The animated textures rendered into small GS targets: the calls in their order, and each
// layer's coordinates, colour and texture worked out by hand from the clock.
#include <string>
#include <tuple>
#include <vector>

#include "lifted/effects/flares/routines.h"
#include "lifted/effects/mini/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/records/screen.h"
#include "lifted/records/tables.h"
#include "lifted/render/environments/routines.h"
#include "lifted/render/primitives/records.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// One recorded sprite draw. The values are copied out of guest memory during the call, so later
// writes to the same addresses cannot alter what a test compares.
struct Layer {
  std::vector<float> coordinates;
  std::vector<i32> colour, corners;
  u64 tex0;
  u32 tag;
};

// The routines named in the constructor run for real and everything they call is a stub. A test
// sets the clock and the sine table, runs a routine, then checks the order of calls and the
// recorded layers. Layers and clears pile up over several runs, so a test that indexes them from 0
// clears them before each run.
struct ScrollPanels : GameTest {
  ScrollPanels() {
    StubAllBut(RenderScrollTextureMirror, RenderScrollTextureMirror2, RenderScrollTextureCross,
               DrawFlareAndScrollTextureCross, DrawFlareAndScrollTextureA, RenderScrollTextureA,
               RenderScrollTextureB, RenderScrollTextureC, RenderScrollTextureCAndMiniEffects,
               RenderGlowTextures, RenderPulseTexture, RenderScrollTexturePulse,
               RenderFourPulsePanelsA, RenderFourPulsePanelsB, RenderScrollPulsePanelSplit,
               RenderScrollPulsePanelAndJitter, AnimateObjectsAndScrollTexture);
    Stub(DrawTexturedSpriteFiltered,
         [this](Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> corners, u64 tex0,
                Ptr<TexCoordPair> st, u32 tag) {
           Layer layer{HostFloats(st), {}, {}, tex0, tag};
           // The colour is read as four words and the corners as eight, two vertices of four words
           // each; the fourth colour word is the alpha that the pulse tests look at.
           for (i32 i = 0; i < 4; ++i) layer.colour.push_back(colour.As<i32>()[i]);
           for (i32 i = 0; i < 8; ++i) layer.corners.push_back(corners.As<i32>()[i]);
           layers.push_back(layer);
           return 0;
         });
    // The clear colour arrives by pointer, so it is read while the call is running. The call log
    // keeps just the pointer, which is why the tests match that argument with a wildcard and check
    // clears instead.
    targets = &Stub(SetDrawTarget, [this](i32, i32, i32, i32, i64, Ptr<FlatColourWords> clear) {
      clears.push_back({clear->r, clear->g, clear->b, clear->a});
      return 0;
    });
    tests = &Stub(SetPixelTest);
    blends = &Stub(SetAlphaBlend);
  }

  std::vector<Layer> layers;
  std::vector<std::vector<i32>> clears;
  // These point at the logs that the stubs fill, set in the constructor, so a test can look at the
  // arguments of the first or the latest call.
  const Calls<i32, i32, i32, i32, i64, Ptr<FlatColourWords>>* targets = nullptr;
  const Calls<u32, gs::AlphaTest, u32, gs::AlphaFail, u32, u32, u32, gs::DepthTest, i32>* tests =
      nullptr;
  const Calls<gs::BlendColour, gs::BlendColour, gs::BlendFactor, gs::BlendColour, u32, i32>*
      blends = nullptr;
};

TEST_F(ScrollPanels, TheMirrorTextureScrollsOneWayAndItsMirroredLayerTheOtherWithAPulse) {
  BattleFrameCounter = 2047 + 2048;  // the same as 2047
  // The sine is looked up by the clock modulo 128, with a stride of 32 entries; 2047 and 4095 both
  // give step 127, so this one entry serves the run.
  SineTable[(2047 & 0x7F) * 32] = -0.99f;

  RenderScrollTextureMirror();

  EXPECT_THAT(StubCallNames(),
              ElementsAre("SetDrawTarget", "sceGsSyncPath", "SetPixelTest", "sceGsSyncPath",
                          "SetAlphaBlend", "sceGsSyncPath", "DrawTexturedSpriteFiltered",
                          "sceGsSyncPath", "FlushGsTextureCache", "DrawTexturedSpriteFiltered",
                          "sceGsSyncPath", "RestoreDrawEnv", "sceGsSyncPath"));
  EXPECT_THAT(*targets, ElementsAre(FieldsAre(128, 128, 0, 0x2F40, 1, testing::_)));
  EXPECT_THAT(clears, ElementsAre(ElementsAre(0, 0, 0, 64)));
  // An alpha test that never passes sends each pixel down the failure path, which writes RGB
  // alone. The target's alpha therefore stays at the 64 of the clear, whatever alpha the layers
  // carry.
  EXPECT_THAT(*tests,
              ElementsAre(std::tuple(1u, gs::AlphaTest::kNever, 255u, gs::AlphaFail::kRgbOnly, 0u,
                                     0u, 1u, gs::DepthTest::kAlways, 1)));
  // The GS computes (source - destination) x source alpha / 128 + destination, a mix of the two
  // layers; an alpha of 128 replaces the destination outright.
  EXPECT_THAT(*blends, ElementsAre(std::tuple(
                           gs::BlendColour::kSource, gs::BlendColour::kDestination,
                           gs::BlendFactor::kSourceAlpha, gs::BlendColour::kDestination, 0u, 1)));
  ASSERT_EQ(layers.size(), 2u);
  // The clock modulo 2048 over 2048 is the offset: 2047 / 2048 = 0.99951171875. The offset wraps
  // after a whole texture width, so a repeating texture shows no jump.
  EXPECT_THAT(layers[0].coordinates, ElementsAre(0.99951171875f, 0.0f, 1.99951171875f, 1.0f));
  EXPECT_THAT(layers[0].colour, ElementsAre(128, 128, 128, 128));
  // Corners are in sixteenths of a pixel around 0x8000: 0x8400 - 0x7C00 = 0x800, which is 128
  // pixels, the size of the target.
  EXPECT_THAT(layers[0].corners,
              ElementsAre(0x7C00, 0x7C00, 0xFFFFF0, 0x10, 0x8400, 0x8400, 0xFFFFF0, 0x10));
  EXPECT_EQ(layers[0].tex0, 0x8007CC05DD30B040u);
  EXPECT_EQ(layers[0].tag, 0x302B4000u);
  // The second layer runs from offset + 2 down to offset + 1 and from 1 down to 0, so it is
  // flipped both ways. As the offset grows its picture moves right while the first one moves left.
  EXPECT_THAT(layers[1].coordinates, ElementsAre(2.99951171875f, 1.0f, 1.99951171875f, 0.0f));
  // -15.84 truncates toward zero.
  EXPECT_THAT(layers[1].colour, ElementsAre(128, 128, 128, 49));
  EXPECT_EQ(layers[1].tex0, 0x8007CC05DD30B040u);
}

// The alpha is 64 plus 16 times the sine, with the product cut toward zero. For 0.99 that is 64 +
// 15 = 79 and for -0.99 it is 64 - 15 = 49; rounding down would give 48 there.
TEST_F(ScrollPanels, TheMirrorLayersAlphaFollowsTheSineByTruncation) {
  const std::vector<std::pair<float, i32>> cases{{1.0f, 80},  {0.99f, 79},  {0.0f, 64},
                                                 {-0.5f, 56}, {-0.99f, 49}, {-1.0f, 48}};
  // 133 modulo 128 is 5, so the sine is read from entry 5 x 32. Using a clock above 128 also
  // checks the wrap.
  BattleFrameCounter = 128 + 5;
  for (const auto& [sine, alpha] : cases) {
    layers.clear();
    SineTable[5 * 32] = GuestFloat(sine);
    RenderScrollTextureMirror();
    EXPECT_EQ(layers.at(1).colour[3], alpha) << sine;
  }
}

TEST_F(ScrollPanels, TheSecondMirrorRoutineSetsStateThatIsReplacedAndDrawsTheSame) {
  BattleFrameCounter = 0;
  RenderScrollTextureMirror2();

  const std::vector<std::string> names = StubCallNames();
  EXPECT_THAT(std::vector(names.begin(), names.begin() + 5),
              ElementsAre("SetAlphaBlend", "sceGsSyncPath", "SetPixelTest", "sceGsSyncPath",
                          "SetDrawTarget"));
  // Four more calls than the 13 of the first mirror routine: a blend, a pixel test and a sync
  // after each. The usual sequence then follows and sets both states again before anything is
  // drawn.
  EXPECT_EQ(names.size(), 17u);
  // Entry 0 of each log is the state that gets replaced. Its failure mode would let alpha through
  // to the frame and its blend would add instead of mix, so these checks tell it apart from the
  // state in force while drawing.
  EXPECT_EQ(std::get<3>(tests->at(0)), gs::AlphaFail::kFrameOnly);
  EXPECT_EQ(std::get<1>(blends->at(0)), gs::BlendColour::kZero);
  EXPECT_THAT(layers.at(0).coordinates, ElementsAre(0, 0, 1, 1));
  EXPECT_THAT(layers.at(1).coordinates, ElementsAre(2, 1, 1, 0));
}

TEST_F(ScrollPanels, TheCrossTexturesMoveAlongCrossingDiagonals) {
  // This scroll wraps at 1024, not 2048: 2047 modulo 1024 is 1023.
  BattleFrameCounter = 1023 + 1024;
  RenderScrollTextureCross();

  EXPECT_THAT(
      StubCallNames(),
      ElementsAre("sceGsSyncPath", "SetPixelTest", "sceGsSyncPath", "SetAlphaBlend",
                  "sceGsSyncPath", "SetDrawTarget", "sceGsSyncPath", "DrawTexturedSpriteFiltered",
                  "sceGsSyncPath", "FlushGsTextureCache", "DrawTexturedSpriteFiltered",
                  "sceGsSyncPath", "RestoreDrawEnv", "sceGsSyncPath"));
  EXPECT_THAT(*targets, ElementsAre(FieldsAre(64, 64, 0, 0x3340, 1, testing::_)));
  EXPECT_THAT(clears, ElementsAre(ElementsAre(0, 0, 0, 32)));
  // With zero as the subtracted colour the blend becomes source x alpha / 128 + destination, so
  // the second layer is added over the first instead of mixed with it.
  EXPECT_EQ(std::get<1>(blends->at(0)), gs::BlendColour::kZero);
  ASSERT_EQ(layers.size(), 2u);
  // The second layer's horizontal offset is (1024 - 1023) / 1024, running backward while the
  // vertical one runs forward with the first layer's. That makes the two diagonals cross.
  const float x = 1023 / 1024.0f, back = 1 / 1024.0f;
  EXPECT_THAT(layers[0].coordinates, ElementsAre(x, x, x + 1, x + 1));
  EXPECT_THAT(layers[0].colour, ElementsAre(128, 128, 128, 64));
  EXPECT_THAT(layers[0].corners,
              ElementsAre(0x7E00, 0x7E00, 0xFFFFF0, 0x10, 0x8200, 0x8200, 0xFFFFF0, 0x10));
  EXPECT_EQ(layers[0].tex0, 0x8007CC85DD40B380u);
  EXPECT_EQ(layers[0].tag, 0x300B4000u);
  EXPECT_THAT(layers[1].coordinates, ElementsAre(back, x, back + 1, x + 1));
  EXPECT_EQ(layers[1].tex0, 0x8007CCA5DD40B3A0u);
  EXPECT_EQ(layers[1].tag, 0x302B4000u);
}

TEST_F(ScrollPanels, TheFlareComesFirstWithNoSyncBeforeTheCrossTexture) {
  // The flare's position is taken from the mission header, so CurrentMission has to point at one
  // before the routine runs.
  const Ptr<MissionHeader> header = NewBytes(0x200).As<MissionHeader>();
  CurrentMission = header;
  const auto& flares = Stub(DrawLightFlare);
  BattleFrameCounter = 0;
  DrawFlareAndScrollTextureCross();

  const std::vector<std::string> names = StubCallNames();
  EXPECT_THAT(std::vector(names.begin(), names.begin() + 3),
              ElementsAre("sceGsSyncPath", "DrawLightFlare", "SetPixelTest"));
  EXPECT_THAT(flares, ElementsAre(std::tuple(Ptr<Vec4>(header.address + 0x1E0))));
  // At clock 0 the backward offset is 1024 / 1024 = 1 and is not wrapped to 0, hence 1 to 2
  // across. A repeating texture looks the same either way, but the numbers passed differ.
  EXPECT_THAT(layers.at(1).coordinates, ElementsAre(1, 0, 2, 1));
}

// The three panels of one kind, by their targets, sources and sprites.
struct PanelCase {
  Fn<void()> routine;
  i32 size, target;
  u64 source;
  // The sprite's corners in sixteenths of a pixel, used for both axes: a size of 64 gives 0x8000 -
  // 0x200 = 0x7E00 and 0x8000 + 0x200 = 0x8200.
  i32 low, high;
};

TEST_F(ScrollPanels, EachPanelDrawsItsTextureOverItselfMirroredWithTheOffsetsExchanged) {
  const std::vector<PanelCase> cases{
      {RenderScrollTextureA, 128, 0x3540, 0x8007C805DD30B240, 0x7C00, 0x8400},
      {RenderScrollTextureB, 64, 0x3140, 0x8007C505DD30B180, 0x7E00, 0x8200},
      {RenderScrollTextureC, 128, 0x3340, 0x8007CC05DD30B440, 0x7C00, 0x8400},
  };
  // The sum is 3458, which is 1410 modulo 2048, 386 modulo 1024 and 2 modulo 128. The three
  // remainders differ, so an offset or a sine step taken with the wrong period shows.
  BattleFrameCounter = 1024 + 2048 + 128 * 3 + 2;  // S0 = (1024 + 386) / 2048, T0 = 386 / 1024
  SineTable[2 * 32] = -0.5f;
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.target);
    layers.clear();
    clears.clear();
    // The list of call names has to start empty for each panel, since the whole sequence is
    // compared below.
    ForgetStubCalls();
    c.routine();

    EXPECT_THAT(
        StubCallNames(),
        ElementsAre("sceGsSyncPath", "SetDrawTarget", "sceGsSyncPath", "SetPixelTest",
                    "sceGsSyncPath", "SetAlphaBlend", "sceGsSyncPath", "DrawTexturedSpriteFiltered",
                    "sceGsSyncPath", "FlushGsTextureCache", "DrawTexturedSpriteFiltered",
                    "sceGsSyncPath", "RestoreDrawEnv", "sceGsSyncPath"));
    EXPECT_THAT(targets->back(), FieldsAre(c.size, c.size, 0, c.target, 1, testing::_));
    // This alpha of 110 is what the finished target keeps, because the pixel test lets the layers
    // write RGB alone.
    EXPECT_THAT(clears, ElementsAre(ElementsAre(0, 0, 0, 110)));
    EXPECT_EQ(std::get<3>(tests->back()), gs::AlphaFail::kRgbOnly);
    EXPECT_EQ(std::get<1>(blends->back()), gs::BlendColour::kDestination);
    ASSERT_EQ(layers.size(), 2u);
    const float s0 = 1410 / 2048.0f, t0 = 386 / 1024.0f;
    EXPECT_THAT(layers[0].coordinates, ElementsAre(s0, t0, s0 + 1, t0 + 1));
    // Across runs from T0 + 1 down to T0 and down from S0 + 1 to S0. The layer is mirrored on both
    // axes and each axis scrolls at the other one's speed.
    EXPECT_THAT(layers[1].coordinates, ElementsAre(t0 + 1, s0 + 1, t0, s0));
    EXPECT_THAT(layers[0].colour, ElementsAre(128, 128, 128, 128));
    // 64 + 16 x -0.5 = 56.
    EXPECT_THAT(layers[1].colour, ElementsAre(128, 128, 128, 56));
    EXPECT_THAT(layers[1].corners,
                ElementsAre(c.low, c.low, 0xFFFFF0, 0x10, c.high, c.high, 0xFFFFF0, 0x10));
    EXPECT_EQ(layers[0].tex0, c.source);
    EXPECT_EQ(layers[1].tex0, c.source);
    EXPECT_EQ(layers[1].tag, 0x302B4000u);
  }
}

TEST_F(ScrollPanels, TheFlareGoesBeforeTheFirstPanelAndTheMiniEffectsAfterTheThird) {
  const Ptr<MissionHeader> header = NewBytes(0x200).As<MissionHeader>();
  CurrentMission = header;
  const auto& flares = Stub(DrawLightFlare);
  DrawFlareAndScrollTextureA();
  std::vector<std::string> names = StubCallNames();
  EXPECT_THAT(std::vector(names.begin(), names.begin() + 3),
              ElementsAre("sceGsSyncPath", "DrawLightFlare", "SetDrawTarget"));
  EXPECT_THAT(flares, ElementsAre(std::tuple(Ptr<Vec4>(header.address + 0x1E0))));
  EXPECT_EQ(std::get<3>(targets->back()), 0x3540);

  ForgetStubCalls();
  Stub(DrawMiniEffects);
  RenderScrollTextureCAndMiniEffects();
  names = StubCallNames();
  // The third panel makes 14 calls; the mini effects are the fifteenth and come after the drawing
  // environment is restored, so they do not land in the panel's target.
  EXPECT_EQ(names.size(), 15u);
  EXPECT_EQ(names.back(), "DrawMiniEffects");
  EXPECT_EQ(std::get<3>(targets->back()), 0x3340);
}

TEST_F(ScrollPanels, TheGlowTexturesAddAPulsingGlowOverEachBaseAndTheLastHasOnlyItsGlow) {
  // 905 modulo 128 is 9, the step whose sine is set below.
  BattleFrameCounter = 128 * 7 + 9;
  SineTable[9 * 32] = 0.99f;
  RenderGlowTextures();

  const std::vector<std::string> names = StubCallNames();
  // The calls for one image with a base and a glow. The texture cache is flushed between the two
  // sprites, after the base has been synced.
  const std::vector<std::string> image{
      "SetDrawTarget", "sceGsSyncPath",       "DrawTexturedSpriteFiltered",
      "sceGsSyncPath", "FlushGsTextureCache", "DrawTexturedSpriteFiltered",
      "sceGsSyncPath"};
  std::vector<std::string> expected{"sceGsSyncPath", "SetPixelTest", "sceGsSyncPath",
                                    "SetAlphaBlend", "sceGsSyncPath"};
  for (i32 i = 0; i < 3; ++i) expected.insert(expected.end(), image.begin(), image.end());
  // The fourth image has a single sprite, so it needs no flush, and the drawing environment is
  // restored once, after all four targets.
  expected.insert(expected.end(), {"SetDrawTarget", "sceGsSyncPath", "DrawTexturedSpriteFiltered",
                                   "sceGsSyncPath", "RestoreDrawEnv", "sceGsSyncPath"});
  EXPECT_EQ(names, expected);
  std::vector<i32> bases;
  for (const auto& call : *targets) bases.push_back(std::get<3>(call));
  EXPECT_THAT(bases, ElementsAre(0x32E0, 0x3200, 0x34C0, 0x35C0));
  EXPECT_THAT(clears, testing::Each(ElementsAre(0, 0, 0, 64)));
  EXPECT_EQ(std::get<1>(blends->at(0)), gs::BlendColour::kZero);
  std::vector<std::tuple<u64, i32, u32>> drawn;
  // The glows pulse around 64, 80, 80 and 32. At a sine of 0.99 the truncated swings are 15, 47,
  // 47 and 23, which gives 79, 127, 127 and 55, while the three bases stay at 64.
  for (const Layer& layer : layers) drawn.emplace_back(layer.tex0, layer.colour[3], layer.tag);
  // 0.99 times 16, 48, 48 and 24, each truncated toward zero.
  EXPECT_THAT(drawn, ElementsAre(std::tuple(0x8007C085DD30B380u, 64, 0x300B4000u),
                                 std::tuple(0x8007C005DD30B340u, 79, 0x302B4000u),
                                 std::tuple(0x8007BE2621412FC0u, 64, 0x300B4000u),
                                 std::tuple(0x8007C106213133C0u, 127, 0x302B4000u),
                                 std::tuple(0x8007BCC621413500u, 64, 0x300B4000u),
                                 std::tuple(0x8007C185DD30B580u, 127, 0x302B4000u),
                                 std::tuple(0x8007C285DD30B600u, 55, 0x302B4000u)));
  EXPECT_THAT(layers.back().coordinates, ElementsAre(0, 0, 1, 1));
  EXPECT_THAT(layers.back().corners,
              ElementsAre(0x7E00, 0x7E00, 0xFFFFF0, 0x10, 0x8200, 0x8200, 0xFFFFF0, 0x10));
}

// Centre and swing are 64 and 16 for the first glow, 32 and 24 for the last, 64 and 64 for the
// pulse texture, 64 and 32 for the overlay. At -0.99 the pulse is 64 - 63 = 1, because -63.36 is
// cut toward zero.
TEST_F(ScrollPanels, ThePulseSwingsByTruncationBetweenItsBounds) {
  // Sines of -1, -0.99 and 1: the glow's first and last images, the pulse texture and the
  // overlay of the sliding texture.
  const std::vector<std::tuple<float, i32, i32, i32, i32>> cases{
      {-1.0f, 48, 8, 0, 32}, {-0.99f, 49, 9, 1, 33}, {1.0f, 80, 56, 128, 96}};
  BattleFrameCounter = 0;
  for (const auto& [sine, first, last, pulse, overlay] : cases) {
    SCOPED_TRACE(sine);
    SineTable[0] = GuestFloat(sine);
    layers.clear();
    RenderGlowTextures();
    RenderPulseTexture();
    RenderScrollTexturePulse();
    // Seven layers from the glow textures, one from the pulse texture and two from the sliding
    // one, in that order; the indexes 1, 6, 7 and 9 below depend on it.
    ASSERT_EQ(layers.size(), 10u);
    EXPECT_EQ(layers[1].colour[3], first);
    EXPECT_EQ(layers[6].colour[3], last);
    EXPECT_EQ(layers[7].colour[3], pulse);
    EXPECT_EQ(layers[9].colour[3], overlay);
  }
}

TEST_F(ScrollPanels, ThePulseTextureIsOneOpaqueLayerInItsFlatTarget) {
  RenderPulseTexture();
  EXPECT_THAT(StubCallNames(), ElementsAre("sceGsSyncPath", "SetPixelTest", "sceGsSyncPath",
                                           "SetAlphaBlend", "sceGsSyncPath", "SetDrawTarget",
                                           "sceGsSyncPath", "DrawTexturedSpriteFiltered",
                                           "sceGsSyncPath", "RestoreDrawEnv", "sceGsSyncPath"));
  EXPECT_THAT(*targets, ElementsAre(FieldsAre(64, 32, 0, 0x2C00, 1, testing::_)));
  EXPECT_THAT(clears, ElementsAre(ElementsAre(0, 0, 0, 128)));
  ASSERT_EQ(layers.size(), 1u);
  // The target is 64 by 32, so the vertical corners are half as far apart: 0x8100 - 0x7F00 =
  // 0x200, or 32 pixels.
  EXPECT_THAT(layers[0].corners,
              ElementsAre(0x7E00, 0x7F00, 0xFFFFF0, 0x10, 0x8200, 0x8100, 0xFFFFF0, 0x10));
  EXPECT_EQ(layers[0].tex0, 0x8007C10555306C20u);
  EXPECT_EQ(layers[0].tag, 0x300B4000u);
}

TEST_F(ScrollPanels, TheSlidingTextureWrapsEvery4096FramesUnderItsMixedOverlay) {
  // 6144 modulo 4096 is 2048, half a period, so the base starts at 0.5. The overlay keeps the
  // coordinates 0 to 1 at any scroll position.
  BattleFrameCounter = 4096 + 2048;
  RenderScrollTexturePulse();
  EXPECT_THAT(
      StubCallNames(),
      ElementsAre("sceGsSyncPath", "SetPixelTest", "sceGsSyncPath", "SetAlphaBlend",
                  "sceGsSyncPath", "SetDrawTarget", "sceGsSyncPath", "DrawTexturedSpriteFiltered",
                  "sceGsSyncPath", "FlushGsTextureCache", "DrawTexturedSpriteFiltered",
                  "sceGsSyncPath", "RestoreDrawEnv", "sceGsSyncPath"));
  EXPECT_EQ(std::get<1>(blends->at(0)), gs::BlendColour::kDestination);
  EXPECT_EQ(std::get<3>(targets->at(0)), 0x2D40);
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_THAT(layers[0].coordinates, ElementsAre(0.5, 0, 1.5, 1));
  EXPECT_THAT(layers[0].colour, ElementsAre(128, 128, 128, 64));
  EXPECT_EQ(layers[0].tex0, 0x8007BF85DD30AD80u);
  EXPECT_THAT(layers[1].coordinates, ElementsAre(0, 0, 1, 1));
  EXPECT_EQ(layers[1].tex0, 0x8007C005DD30ADC0u);
  EXPECT_EQ(layers[1].tag, 0x302B4000u);
}

TEST_F(ScrollPanels, TheSplitScreenPanelsGiveDrawingBackToTheRightHalf) {
  const auto& halves = Stub(SetSplitScreenDrawEnv);
  SineTable[0] = 0.5f;
  RenderGlowTextures();
  // The full-screen run is kept as the reference, at the same clock and sine, so the split-screen
  // routines are compared with it call by call and layer by layer.
  const std::vector<Layer> whole = layers;
  const std::vector<std::string> whole_names = StubCallNames();
  for (const Fn<void()> split : {RenderFourPulsePanelsA, RenderFourPulsePanelsB}) {
    layers.clear();
    ForgetStubCalls();
    split();
    std::vector<std::string> names = StubCallNames();
    ASSERT_EQ(names.size(), whole_names.size());
    EXPECT_EQ(names[names.size() - 2], "SetSplitScreenDrawEnv");
    // The next to last call is the one permitted difference; once it is put back, the two lists
    // must be equal.
    names[names.size() - 2] = "RestoreDrawEnv";
    EXPECT_EQ(names, whole_names);
    ASSERT_EQ(layers.size(), whole.size());
    for (size_t i = 0; i < layers.size(); ++i) {
      EXPECT_EQ(layers[i].tex0, whole[i].tex0);
      EXPECT_EQ(layers[i].colour, whole[i].colour);
    }
  }

  layers.clear();
  ForgetStubCalls();
  // The last step before the wrap: 4095 / 4096 = 0.999755859375.
  BattleFrameCounter = 4095;
  RenderScrollPulsePanelSplit();
  EXPECT_EQ(StubCallNames().size(), 14u);
  EXPECT_EQ(StubCallNames()[12], "SetSplitScreenDrawEnv");
  EXPECT_EQ(std::get<3>(targets->back()), 0x2D40);
  EXPECT_THAT(layers.at(0).coordinates, ElementsAre(0.999755859375f, 0, 1.999755859375f, 1));
  EXPECT_EQ(layers.at(0).tex0, 0x8007BF85DD30AD80u);
  EXPECT_EQ(layers.at(1).tex0, 0x8007C005DD30ADC0u);
  // ForgetStubCalls leaves this log alone, so it holds one call from each of the three
  // split-screen routines, each with the argument 1.
  EXPECT_THAT(halves, testing::Each(std::tuple(1)));
  EXPECT_EQ(halves.size(), 3u);
}

TEST_F(ScrollPanels, TheJitterPanelIsFollowedByTheFrameBufferShakenByAFixedAmplitude) {
  BattleFrameCounter = 250;
  // -31.7 is cut to -31, so the overlay's alpha is 64 - 31 = 33.
  SineTable[(250 & 0x7F) * 32] = -0.990625f;  // 32 times it is -31.7
  // A table value of 0.5 is the rest position and shifts nothing. Two entries are then set to the
  // extremes so that two cells move fully, one each way.
  for (i32 i = 0; i < 256; ++i) RandomFloatTable[i] = 0.5f;
  RandomFloatTable[2] = 1.0f;  // column 3, row 2
  RandomFloatTable[0] = 0.0f;  // column 3, row 0
  ShownBuffer[0] = 1;
  OddField = 0;

  RenderScrollPulsePanelAndJitter();

  const std::vector<std::string> names = StubCallNames();
  // 14 calls for the panel, 4 to set the new test and blend with their syncs, then 16 columns of
  // 14 cells drawn with no sync in between.
  ASSERT_EQ(names.size(), 14u + 4u + 224u);
  EXPECT_THAT(std::vector(names.begin() + 12, names.begin() + 19),
              ElementsAre("RestoreDrawEnv", "sceGsSyncPath", "SetPixelTest", "sceGsSyncPath",
                          "SetAlphaBlend", "sceGsSyncPath", "DrawTexturedSpriteFiltered"));
  EXPECT_EQ(names.back(), "DrawTexturedSpriteFiltered");
  EXPECT_EQ(std::get<3>(targets->back()), 0x3340);
  EXPECT_EQ(layers.at(0).tex0, 0x8007C405DD30B380u);
  EXPECT_EQ(layers.at(1).tex0, 0x8007C485DD30B3C0u);
  EXPECT_EQ(layers.at(1).colour[3], 33);
  // The panel's test, which never passed, must be replaced before the frame is drawn: now pixels
  // with an alpha below 255 pass and the others are dropped.
  EXPECT_THAT(tests->back(), FieldsAre(1u, gs::AlphaTest::kLess, 255u, gs::AlphaFail::kKeep, 0u, 0u,
                                       1u, gs::DepthTest::kAlways, 1));
  EXPECT_EQ(std::get<1>(blends->back()), gs::BlendColour::kDestination);
  // The cells, column by column: 6 and 3 texels for a full wave.
  const auto cell = [this](i32 c, i32 r) { return layers.at(2 + c * 14 + r); };
  // At rest the cell starts at 3 x 40 = 120 across and 2 x 16 = 32 down. A value of 1 is 0.5 above
  // rest, which adds 6 x 0.5 = 3 and 3 x 0.5 = 1.5 texels.
  EXPECT_THAT(cell(3, 2).coordinates,
              ElementsAre(123 / 1024.0f, 33.5f / 256.0f, 163 / 1024.0f, 49.5f / 256.0f));
  // A value of 0 shifts by -3 and -1.5 texels. The top edge would be -1.5 and is held at 0, while
  // the bottom edge still moves to 16 - 1.5 = 14.5, so the cell is stretched a little.
  EXPECT_THAT(cell(3, 0).coordinates, ElementsAre(117 / 1024.0f, 0, 157 / 1024.0f, 14.5f / 256));
  // 0x280 across and 0x100 down are 40 by 16 pixels, so the 16 by 14 cells make up 640 by 224. The
  // corner lies half a pixel, eight sixteenths, before 0x6C00 and 0x7900.
  EXPECT_THAT(cell(0, 0).corners,
              ElementsAre(0x6BF8, 0x78F8, 0xFFFFFA, 16, 0x6E78, 0x79F8, 0xFFFFFA, 16));
  EXPECT_THAT(cell(0, 0).colour, ElementsAre(128, 128, 128, 64));
  EXPECT_EQ(cell(0, 0).tex0, 0x8007E086280288C0u);
  EXPECT_EQ(cell(0, 0).tag, 0x302B4000u);
}

TEST_F(ScrollPanels, TenObjectsTakeAPhaseAndThePanelsSecondTextureMovesTheOtherWayAcross) {
  // The highest object written is number 80, so the pool needs 81 records.
  const Ptr<ObjectRecord> pool = New<ObjectRecord>(81);
  ObjectPools[1] = pool;
  // A different rate for each entry shows whether the rates are paired with the objects in the
  // right order.
  for (i32 k = 0; k < 10; ++k) ObjectPhaseRates[k] = GuestFloat(0.5 * (k + 1));
  const i32 objects[] = {10, 13, 15, 16, 18, 73, 74, 75, 78, 80};
  BattleFrameCounter = 399 + 400 * 5;  // 2399: S0 = 351 / 2048, T0 = 351 / 1024
  SineTable[(2399 & 0x7F) * 32] = 1.0f;

  AnimateObjectsAndScrollTexture();

  for (i32 k = 0; k < 10; ++k) {
    EXPECT_EQ(HostFloat(pool[objects[k]]->phase), 399 * 0.5f * (k + 1)) << k;
  }
  // Object 11 lies between two of the animated ones and must stay untouched.
  EXPECT_EQ(HostFloat(pool[11]->phase), 0.0f);
  EXPECT_THAT(
      StubCallNames(),
      ElementsAre("sceGsSyncPath", "SetDrawTarget", "sceGsSyncPath", "SetPixelTest",
                  "sceGsSyncPath", "SetAlphaBlend", "sceGsSyncPath", "DrawTexturedSpriteFiltered",
                  "sceGsSyncPath", "FlushGsTextureCache", "DrawTexturedSpriteFiltered",
                  "sceGsSyncPath", "RestoreDrawEnv", "sceGsSyncPath"));
  EXPECT_THAT(targets->back(), FieldsAre(128, 128, 0, 0x3540, 1, testing::_));
  EXPECT_THAT(clears, ElementsAre(ElementsAre(0, 0, 0, 110)));
  EXPECT_EQ(std::get<1>(blends->back()), gs::BlendColour::kDestination);
  const float s0 = 351 / 2048.0f, t0 = 351 / 1024.0f, back = (2048 - 351) / 2048.0f;
  EXPECT_THAT(layers.at(0).coordinates, ElementsAre(s0, t0, s0 + 1, t0 + 1));
  EXPECT_THAT(layers.at(0).colour, ElementsAre(128, 128, 128, 128));
  EXPECT_EQ(layers.at(0).tex0, 0x8007C805DD30B3C0u);
  // Unlike in the other panels this layer is not flipped and its offsets are not exchanged: it
  // shares T0 with the first and runs backward across, from (2048 - 351) / 2048.
  EXPECT_THAT(layers.at(1).coordinates, ElementsAre(back, t0, back + 1, t0 + 1));
  EXPECT_THAT(layers.at(1).colour, ElementsAre(128, 128, 128, 80));
  EXPECT_EQ(layers.at(1).tex0, 0x8007C805DD30B400u);

  // 400 is a full period, so the phase must be written back to 0. Object 80 held 399 x 5 = 1995
  // from the first run, so a skipped write would show.
  BattleFrameCounter = 400;
  AnimateObjectsAndScrollTexture();
  EXPECT_EQ(HostFloat(pool[80]->phase), 0.0f);
}

}  // namespace
}  // namespace lifted
