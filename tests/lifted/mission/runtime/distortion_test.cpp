// The screen distortion overlays: their amplitude rules, and the grid of sprites that each draws
// from the frame buffer, checked against coordinates worked out by hand.
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "lifted/mission/runtime/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/screen.h"
#include "lifted/records/tables.h"
#include "lifted/render/primitives/records.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

struct Sprite {
  std::array<i32, 8> vertices;
  std::array<float, 4> coordinates;
  u64 tex0;
};

struct Distortion : GameTest {
  Distortion() {
    pixel_tests = &Stub(SetPixelTest);
    blends = &Stub(SetAlphaBlend);
    Stub(sceGsSyncPath);
    Stub(DrawTexturedSpriteFiltered, [this](Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> pair,
                                            u64 tex0, Ptr<TexCoordPair> st, u32 tag) {
      EXPECT_EQ(tag, 0x302B4000u);
      EXPECT_THAT(HostBytes(colour, 16),
                  ElementsAre(128, 0, 0, 0, 128, 0, 0, 0, 128, 0, 0, 0, 64, 0, 0, 0));
      Sprite sprite{};
      for (i32 i = 0; i < 8; ++i) sprite.vertices[i] = pair.As<i32>()[i];
      sprite.coordinates = {HostFloat(st->s0), HostFloat(st->t0), HostFloat(st->s1),
                            HostFloat(st->t1)};
      sprite.tex0 = tex0;
      sprites.push_back(sprite);
      return 0;
    });
    for (i32 i = 0; i < 256; ++i) RandomFloatTable[i] = 0.5f;  // no shift
  }

  Ptr<F32> Amplitude() { return Ptr<u32>(MissionScratchB).As<F32>(); }
  std::vector<float> AmplitudeNow() {
    return {HostFloat(Amplitude()[0]), HostFloat(Amplitude()[1])};
  }
  // The sprite of column c and row r, drawn column by column.
  const Sprite& At(i32 c, i32 r) const { return sprites.at(c * 14 + r); }

  std::vector<Sprite> sprites;
  const Calls<u32, gs::AlphaTest, u32, gs::AlphaFail, u32, u32, u32, gs::DepthTest, i32>*
      pixel_tests = nullptr;
  const Calls<gs::BlendColour, gs::BlendColour, gs::BlendFactor, gs::BlendColour, u32, i32>*
      blends = nullptr;
};

TEST_F(Distortion, TheGridCoversThePictureColumnByColumnWithTheBlendAndTestItSets) {
  DistortionFlagB = 0;
  DrawScreenDistortionB();

  const std::vector<std::string> names = StubCallNames();
  EXPECT_EQ(names.size(), 4u + 224u);
  EXPECT_THAT(std::vector(names.begin(), names.begin() + 4),
              ElementsAre("SetPixelTest", "sceGsSyncPath", "SetAlphaBlend", "sceGsSyncPath"));
  // Alpha below 255 passes, the depth test always does; (Cs - Cd) x As / 128 + Cd, context 1.
  EXPECT_THAT(*pixel_tests,
              ElementsAre(std::tuple(1u, gs::AlphaTest::kLess, 255u, gs::AlphaFail::kKeep, 0u, 0u,
                                     1u, gs::DepthTest::kAlways, 1)));
  EXPECT_THAT(*blends, ElementsAre(std::tuple(
                           gs::BlendColour::kSource, gs::BlendColour::kDestination,
                           gs::BlendFactor::kSourceAlpha, gs::BlendColour::kDestination, 0u, 1)));
  ASSERT_EQ(sprites.size(), 224u);
  EXPECT_EQ(At(0, 0).tex0, 0x8007E08628028000u);
  EXPECT_THAT(At(0, 0).vertices,
              ElementsAre(0x6BF8, 0x78F8, 0xFFFFFA, 16, 0x6E78, 0x79F8, 0xFFFFFA, 16));
  EXPECT_THAT(At(15, 13).vertices,
              ElementsAre(0x9178, 0x85F8, 0xFFFFFA, 16, 0x93F8, 0x86F8, 0xFFFFFA, 16));
  // Each sprite samples its own area: 40 of 1024 across, 16 of 256 down.
  EXPECT_THAT(At(3, 5).coordinates,
              ElementsAre(120 / 1024.0f, 80 / 256.0f, 160 / 1024.0f, 96 / 256.0f));
  EXPECT_THAT(AmplitudeNow(), ElementsAre(0, 0));
}

TEST_F(Distortion, TheOtherBufferAndTheOddFieldMoveTheTextureAndTheRows) {
  ShownBuffer[0] = 1;
  OddField = 1;
  DrawScreenDistortionB();
  EXPECT_EQ(At(0, 0).tex0, 0x8007E086280288C0u);
  EXPECT_EQ(At(0, 0).vertices[1], 0x7900);
  EXPECT_EQ(At(0, 0).vertices[5], 0x7A00);
  EXPECT_EQ(At(4, 13).vertices[1], 0x8600);
}

TEST_F(Distortion, EachDiagonalTakesOneTableEntryAndTheWaveMovesWithTheClock) {
  DistortionFlagA = 0;
  BattleFrameCounter = 250;
  RandomFloatTable[1] = 1.0f;  // column 3, row 1: 250 + 6 + 1 wraps to 1
  RandomFloatTable[0] = 0.0f;  // column 3, row 0
  DrawScreenDistortionA();

  // The amplitude starts over at 6 by 3; entry 1 shifts by half of it, entry 0 back by half.
  EXPECT_THAT(AmplitudeNow(), ElementsAre(6, 3));
  EXPECT_THAT(At(3, 1).coordinates,
              ElementsAre(123 / 1024.0f, 17.5f / 256.0f, 163 / 1024.0f, 33.5f / 256.0f));
  EXPECT_THAT(At(3, 0).coordinates,
              ElementsAre(117 / 1024.0f, 0.0f, 157 / 1024.0f, 14.5f / 256.0f));
  // The same entry lies on the other cells of the diagonal.
  EXPECT_EQ(At(2, 3).coordinates[0], 83 / 1024.0f);
}

TEST_F(Distortion, TheCoordinatesAreHeldWithinThePictureOnlyAtItsOuterEdges) {
  DistortionFlagA = 0;
  for (i32 i = 0; i < 256; ++i) RandomFloatTable[i] = 0.0f;  // back by (3, 1.5)
  DrawScreenDistortionA();
  EXPECT_THAT(At(0, 0).coordinates, ElementsAre(0.0f, 0.0f, 37 / 1024.0f, 14.5f / 256.0f));

  sprites.clear();
  for (i32 i = 0; i < 256; ++i) RandomFloatTable[i] = 1.0f;  // on by (3, 1.5)
  DrawScreenDistortionA();
  EXPECT_THAT(At(15, 13).coordinates, ElementsAre(603 / 1024.0f, 209.5f / 256.0f, 0.625f, 0.875f));
}

TEST_F(Distortion, WhileItsFlagIsSetTheFirstOverlayScalesItsAmplitudeOnEveryCall) {
  DistortionFlagA = 1;
  DistortionScaleA = 0.5f;
  Amplitude()[0] = 6.0f;
  Amplitude()[1] = 3.0f;
  DrawScreenDistortionA();
  EXPECT_THAT(AmplitudeNow(), ElementsAre(3, 1.5));

  // A second call for an inserted picture, with the words put back: the state is as before.
  const std::vector<float> saved = AmplitudeNow();
  DrawScreenDistortionA();
  EXPECT_THAT(AmplitudeNow(), ElementsAre(1.5, 0.75));
  Amplitude()[0] = GuestFloat(saved[0]);
  Amplitude()[1] = GuestFloat(saved[1]);
  EXPECT_THAT(AmplitudeNow(), ElementsAre(3, 1.5));
}

TEST_F(Distortion, WhileItsFlagIsSetTheSecondOverlayRestartsOrGrowsUpToItsCaps) {
  DistortionFlagB = 1;
  DistortionRestartBelow = 0.25f;
  DistortionRestartX = 1.0f;
  DistortionRestartY = 2.0f;
  DistortionScaleX = 4.0f;
  DistortionScaleY = 2.0f;
  const std::vector<std::tuple<float, float, std::vector<float>>> cases{
      {0.125f, 9.0f, {1, 2}},  // below the threshold: the restart values, unscaled
      {1.0f, 1.0f, {4, 2}},    // scaled
      {1.5f, 1.5f, {6, 3}},    // exactly the caps
      {2.0f, 2.0f, {6, 3}},    // capped
      {0.25f, 0.5f, {1, 1}},   // the threshold itself scales
  };
  for (const auto& [x, y, expected] : cases) {
    Amplitude()[0] = GuestFloat(x);
    Amplitude()[1] = GuestFloat(y);
    DrawScreenDistortionB();
    EXPECT_EQ(AmplitudeNow(), expected) << x;
  }
}

}  // namespace
}  // namespace lifted
