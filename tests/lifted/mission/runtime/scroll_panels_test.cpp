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
#include "lifted/records/tables.h"
#include "lifted/render/environments/routines.h"
#include "lifted/render/primitives/records.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAre;

struct Layer {
  std::vector<float> coordinates;
  std::vector<i32> colour, corners;
  u64 tex0;
  u32 tag;
};

struct ScrollPanels : GameTest {
  ScrollPanels() {
    StubAllBut(RenderScrollTextureMirror, RenderScrollTextureMirror2, RenderScrollTextureCross,
               DrawFlareAndScrollTextureCross, DrawFlareAndScrollTextureA, RenderScrollTextureA,
               RenderScrollTextureB, RenderScrollTextureC, RenderScrollTextureCAndMiniEffects);
    Stub(DrawTexturedSpriteFiltered,
         [this](Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> corners, u64 tex0,
                Ptr<TexCoordPair> st, u32 tag) {
           Layer layer{HostFloats(st), {}, {}, tex0, tag};
           for (i32 i = 0; i < 4; ++i) layer.colour.push_back(colour.As<i32>()[i]);
           for (i32 i = 0; i < 8; ++i) layer.corners.push_back(corners.As<i32>()[i]);
           layers.push_back(layer);
           return 0;
         });
    targets = &Stub(SetDrawTarget, [this](i32, i32, i32, i32, i64, Ptr<FlatColourWords> clear) {
      clears.push_back({clear->r, clear->g, clear->b, clear->a});
      return 0;
    });
    tests = &Stub(SetPixelTest);
    blends = &Stub(SetAlphaBlend);
  }

  std::vector<Layer> layers;
  std::vector<std::vector<i32>> clears;
  const Calls<i32, i32, i32, i32, i64, Ptr<FlatColourWords>>* targets = nullptr;
  const Calls<u32, gs::AlphaTest, u32, gs::AlphaFail, u32, u32, u32, gs::DepthTest, i32>* tests =
      nullptr;
  const Calls<gs::BlendColour, gs::BlendColour, gs::BlendFactor, gs::BlendColour, u32, i32>*
      blends = nullptr;
};

TEST_F(ScrollPanels, TheMirrorTextureScrollsOneWayAndItsMirroredLayerTheOtherWithAPulse) {
  BattleFrameCounter = 2047 + 2048;  // the same as 2047
  SineTable[(2047 & 0x7F) * 32] = -0.99f;

  RenderScrollTextureMirror();

  EXPECT_THAT(StubCallNames(),
              ElementsAre("SetDrawTarget", "sceGsSyncPath", "SetPixelTest", "sceGsSyncPath",
                          "SetAlphaBlend", "sceGsSyncPath", "DrawTexturedSpriteFiltered",
                          "sceGsSyncPath", "FlushGsTextureCache", "DrawTexturedSpriteFiltered",
                          "sceGsSyncPath", "RestoreDrawEnv", "sceGsSyncPath"));
  EXPECT_THAT(*targets, ElementsAre(testing::FieldsAre(128, 128, 0, 0x2F40, 1, testing::_)));
  EXPECT_THAT(clears, ElementsAre(ElementsAre(0, 0, 0, 64)));
  EXPECT_THAT(*tests,
              ElementsAre(std::tuple(1u, gs::AlphaTest::kNever, 255u, gs::AlphaFail::kRgbOnly, 0u,
                                     0u, 1u, gs::DepthTest::kAlways, 1)));
  EXPECT_THAT(*blends, ElementsAre(std::tuple(
                           gs::BlendColour::kSource, gs::BlendColour::kDestination,
                           gs::BlendFactor::kSourceAlpha, gs::BlendColour::kDestination, 0u, 1)));
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_THAT(layers[0].coordinates, ElementsAre(0.99951171875f, 0.0f, 1.99951171875f, 1.0f));
  EXPECT_THAT(layers[0].colour, ElementsAre(128, 128, 128, 128));
  EXPECT_THAT(layers[0].corners,
              ElementsAre(0x7C00, 0x7C00, 0xFFFFF0, 0x10, 0x8400, 0x8400, 0xFFFFF0, 0x10));
  EXPECT_EQ(layers[0].tex0, 0x8007CC05DD30B040u);
  EXPECT_EQ(layers[0].tag, 0x302B4000u);
  EXPECT_THAT(layers[1].coordinates, ElementsAre(2.99951171875f, 1.0f, 1.99951171875f, 0.0f));
  // -15.84 truncates toward zero.
  EXPECT_THAT(layers[1].colour, ElementsAre(128, 128, 128, 49));
  EXPECT_EQ(layers[1].tex0, 0x8007CC05DD30B040u);
}

TEST_F(ScrollPanels, TheMirrorLayersAlphaFollowsTheSineByTruncation) {
  const std::vector<std::pair<float, i32>> cases{{1.0f, 80},  {0.99f, 79},  {0.0f, 64},
                                                 {-0.5f, 56}, {-0.99f, 49}, {-1.0f, 48}};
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
  EXPECT_EQ(names.size(), 17u);
  EXPECT_EQ(std::get<3>(tests->at(0)), gs::AlphaFail::kFrameOnly);
  EXPECT_EQ(std::get<1>(blends->at(0)), gs::BlendColour::kZero);
  EXPECT_THAT(layers.at(0).coordinates, ElementsAre(0, 0, 1, 1));
  EXPECT_THAT(layers.at(1).coordinates, ElementsAre(2, 1, 1, 0));
}

TEST_F(ScrollPanels, TheCrossTexturesMoveAlongCrossingDiagonals) {
  BattleFrameCounter = 1023 + 1024;
  RenderScrollTextureCross();

  EXPECT_THAT(
      StubCallNames(),
      ElementsAre("sceGsSyncPath", "SetPixelTest", "sceGsSyncPath", "SetAlphaBlend",
                  "sceGsSyncPath", "SetDrawTarget", "sceGsSyncPath", "DrawTexturedSpriteFiltered",
                  "sceGsSyncPath", "FlushGsTextureCache", "DrawTexturedSpriteFiltered",
                  "sceGsSyncPath", "RestoreDrawEnv", "sceGsSyncPath"));
  EXPECT_THAT(*targets, ElementsAre(testing::FieldsAre(64, 64, 0, 0x3340, 1, testing::_)));
  EXPECT_THAT(clears, ElementsAre(ElementsAre(0, 0, 0, 32)));
  EXPECT_EQ(std::get<1>(blends->at(0)), gs::BlendColour::kZero);
  ASSERT_EQ(layers.size(), 2u);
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
  const Ptr<MissionHeader> header = NewBytes(0x200).As<MissionHeader>();
  CurrentMission = header;
  const auto& flares = Stub(DrawLightFlare);
  BattleFrameCounter = 0;
  DrawFlareAndScrollTextureCross();

  const std::vector<std::string> names = StubCallNames();
  EXPECT_THAT(std::vector(names.begin(), names.begin() + 3),
              ElementsAre("sceGsSyncPath", "DrawLightFlare", "SetPixelTest"));
  EXPECT_THAT(flares, ElementsAre(std::tuple(Ptr<Vec4>(header.address + 0x1E0))));
  EXPECT_THAT(layers.at(1).coordinates, ElementsAre(1, 0, 2, 1));
}

// The three panels of one kind, by their targets, sources and sprites.
struct PanelCase {
  Fn<void()> routine;
  i32 size, target;
  u64 source;
  i32 low, high;
};

TEST_F(ScrollPanels, EachPanelDrawsItsTextureOverItselfMirroredWithTheOffsetsExchanged) {
  const std::vector<PanelCase> cases{
      {RenderScrollTextureA, 128, 0x3540, 0x8007C805DD30B240, 0x7C00, 0x8400},
      {RenderScrollTextureB, 64, 0x3140, 0x8007C505DD30B180, 0x7E00, 0x8200},
      {RenderScrollTextureC, 128, 0x3340, 0x8007CC05DD30B440, 0x7C00, 0x8400},
  };
  BattleFrameCounter = 1024 + 2048 + 128 * 3 + 2;  // S0 = (1024 + 386) / 2048, T0 = 386 / 1024
  SineTable[2 * 32] = -0.5f;
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.target);
    layers.clear();
    clears.clear();
    ForgetStubCalls();
    c.routine();

    EXPECT_THAT(
        StubCallNames(),
        ElementsAre("sceGsSyncPath", "SetDrawTarget", "sceGsSyncPath", "SetPixelTest",
                    "sceGsSyncPath", "SetAlphaBlend", "sceGsSyncPath", "DrawTexturedSpriteFiltered",
                    "sceGsSyncPath", "FlushGsTextureCache", "DrawTexturedSpriteFiltered",
                    "sceGsSyncPath", "RestoreDrawEnv", "sceGsSyncPath"));
    EXPECT_THAT(targets->back(), testing::FieldsAre(c.size, c.size, 0, c.target, 1, testing::_));
    EXPECT_THAT(clears, ElementsAre(ElementsAre(0, 0, 0, 110)));
    EXPECT_EQ(std::get<3>(tests->back()), gs::AlphaFail::kRgbOnly);
    EXPECT_EQ(std::get<1>(blends->back()), gs::BlendColour::kDestination);
    ASSERT_EQ(layers.size(), 2u);
    const float s0 = 1410 / 2048.0f, t0 = 386 / 1024.0f;
    EXPECT_THAT(layers[0].coordinates, ElementsAre(s0, t0, s0 + 1, t0 + 1));
    EXPECT_THAT(layers[1].coordinates, ElementsAre(t0 + 1, s0 + 1, t0, s0));
    EXPECT_THAT(layers[0].colour, ElementsAre(128, 128, 128, 128));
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
  EXPECT_EQ(names.size(), 15u);
  EXPECT_EQ(names.back(), "DrawMiniEffects");
  EXPECT_EQ(std::get<3>(targets->back()), 0x3340);
}

}  // namespace
}  // namespace lifted
