// Drawing the pool: the batches and their packets, the range test, and the pixels that the GS
// draws from them.

#include "lifted/effects/mini/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/records/camera.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/records.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

struct Kick {
  u32 start;
  i32 quadwords;
  std::vector<u32> words;
};

// The camera puts the world's origin at (2048, 2048) with a depth of 1; the fog is 100 + 28.
class MiniEffectPackets : public GameTest {
 protected:
  MiniEffectPackets() {
    Packet2dBuffers[0] = buffers[0];
    Packet2dBuffers[1] = buffers[1];
    PlantFloats(CameraMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2048, 2048, 0, 1});
    PlantFloats(InverseCameraRotation, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    const std::vector<u32> constants = {
        0x10, 0x20, 0x30, 0x40,  // line colour
        0x50, 0x60, 0x70, 0x80,  // sprite colour
    };
    for (u32 i = 0; i < constants.size(); ++i)
      Ptr<u32>(0x4CA290)[static_cast<i32>(i)] = constants[i];
    PlantFloats(Ptr<void>(0x4CA2B0), {0, 0, 1, 0, 1, 1, 1, 0, -8, -8, 0, 1, 8, 8, 0, 1});
    Local<Vec4> fog;
    PlantFloats(fog, {0, 0, 0, 100});
    vu0::Load(vu0::vf12, fog);
    PlantFloats(fog, {0, 0, 0, 28});
    vu0::Load(vu0::vf13, fog);
    Stub(sceGsSyncPath);
    Stub(SetAlphaBlend);
    Stub(SetPixelTest);
    Stub(KickGifScratchpadPacket, [this](Ptr<void> packet, i32 quadwords) {
      const std::vector<u8> bytes = HostBytes(packet, 16 * static_cast<u32>(quadwords));
      std::vector<u32> words(bytes.size() / 4);
      std::memcpy(words.data(), bytes.data(), bytes.size());
      kicks.push_back({packet.address, quadwords, words});
    });
  }

  static void Use(i32 k, u8 variant, const std::vector<double>& position,
                  const std::vector<double>& tail = {0, 0, 0, 1}) {
    MiniEffectPool[k]->in_use = static_cast<i16>(k + 1);
    MiniEffectPool[k]->variant = variant;
    PlantFloats(MiniEffectPool[k]->position, position);
    PlantFloats(MiniEffectPool[k]->tail, tail);
  }

  static std::vector<u32> Slice(const std::vector<u32>& words, u32 quadword, u32 count) {
    return {words.begin() + 4 * quadword, words.begin() + 4 * (quadword + count)};
  }

  const Ptr<void> buffers[2] = {NewBytes(2304), NewBytes(2304)};
  std::vector<Kick> kicks;
};

TEST_F(MiniEffectPackets, AnEmptyPoolSendsNothingButSetsTheBlendAndTheTests) {
  Packet2dBufferIndex = 1;
  DrawMiniEffects();
  EXPECT_TRUE(kicks.empty());
  EXPECT_EQ(Packet2dBufferIndex, 1);
  EXPECT_EQ(StubCallNames(), (std::vector<std::string>{"sceGsSyncPath", "SetAlphaBlend",
                                                       "SetPixelTest", "sceGsSyncPath"}));
}

TEST_F(MiniEffectPackets, EachBatchOfSixteenIsOnePacketInRecordOrder) {
  const auto& blends = Stub(SetAlphaBlend);
  const auto& tests = Stub(SetPixelTest);
  Use(0, 0, {10, 20, 1000, 1}, {30, 40, 2000, 1});
  Use(2, 0x80, {100, 50, 500, 1});                    // negative as a byte: a sprite all the same
  Use(5, 0, {2100, 20, 1000, 1}, {30, 40, 2000, 1});  // the first end is out of range
  Use(20, 0, {10, 20, 1000, 1}, {30, 40, -1, 1});     // the second end is behind
  Use(31, 3, {100, 50, 500, 1});
  DrawMiniEffects();

  EXPECT_THAT(blends, ElementsAre(FieldsAre(gs::BlendColour::kSource, gs::BlendColour::kDestination,
                                            gs::BlendFactor::kSourceAlpha,
                                            gs::BlendColour::kDestination, 0u, 1)));
  EXPECT_THAT(tests, ElementsAre(FieldsAre(1u, gs::AlphaTest::kNever, 0u, gs::AlphaFail::kFrameOnly,
                                           0u, 0u, 1u, gs::DepthTest::kGreaterEqual, 1)));
  ASSERT_EQ(kicks.size(), 2u);
  EXPECT_EQ(kicks[0].start, buffers[0].address);
  EXPECT_EQ(kicks[0].quadwords, 19);
  EXPECT_EQ(kicks[1].start, buffers[1].address);
  EXPECT_EQ(kicks[1].quadwords, 14);
  EXPECT_EQ(Packet2dBufferIndex, 0);

  const std::vector<u32>& first = kicks[0].words;
  // The line: its tag, then colour and vertex twice; 12.4 fixed point, fog in the fourth word.
  EXPECT_THAT(Slice(first, 0, 5), ElementsAre(0x00008002, 0x2020C000, 0x41, 0,                    //
                                              0x10, 0x20, 0x30, 0x40, 32928, 33088, 16000, 2048,  //
                                              0x10, 0x20, 0x30, 0x40, 33248, 33408, 32000, 2048));
  // The sprite: its texture, its tag, and its corners about its position.
  EXPECT_THAT(Slice(first, 5, 9), ElementsAre(0x00008001, 0x10004000, 0x0E, 0,              //
                                              0x55307640, 0x8007CC05, 6, 0,                 //
                                              0x00008002, 0x302B4000, 0x412, 0,             //
                                              0, 0, 0x3F800000, 0, 0x50, 0x60, 0x70, 0x80,  //
                                              34240, 33440, 8000, 2048,                     //
                                              0x3F800000, 0x3F800000, 0x3F800000, 0,        //
                                              0x50, 0x60, 0x70, 0x80, 34496, 33696, 8000, 2048));
  // A first end out of range keeps both ends from drawing.
  EXPECT_EQ(first[4 * 16 + 3], 2048u | 0x8000);
  EXPECT_EQ(first[4 * 18 + 3], 2048u | 0x8000);
  // A second end out of range marks only itself.
  const std::vector<u32>& second = kicks[1].words;
  EXPECT_EQ(second[4 * 2 + 3], 2048u);
  EXPECT_EQ(second[4 * 4 + 3], 2048u | 0x8000);
  EXPECT_THAT(Slice(second, 5, 2),
              ElementsAre(0x00008001, 0x10004000, 0x0E, 0, 0x55307640, 0x8007CC05, 6, 0));
  EXPECT_THAT(StubCallNames(),
              ElementsAre("sceGsSyncPath", "SetAlphaBlend", "SetPixelTest",
                          "KickGifScratchpadPacket", "KickGifScratchpadPacket", "sceGsSyncPath"));
}

TEST_F(MiniEffectPackets, TheRangeTestTakesTheWholeScreenAndNoMore) {
  struct Case {
    double x, y, z;
    bool drawn;
  };
  // x and y up to 0xFFFF, z up to 0xFFFFFF in 12.4 fixed point.
  const Case cases[] = {
      {4095.9375 - 2048, 4095.9375 - 2048, 1048575.9375, true},
      {4096 - 2048, 0, 10, false},
      {-2048.0625, 0, 10, false},
      {0, 4096 - 2048, 10, false},
      {0, 0, 1048576, false},
      {0, 0, -0.0625, false},
      {0, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
    kicks.clear();
    Use(0, 0, {0, 0, 1, 1}, {c.x, c.y, c.z, 1});
    DrawMiniEffects();
    ASSERT_EQ(kicks.size(), 1u);
    EXPECT_EQ(kicks[0].words[4 * 4 + 3] & 0x8000, c.drawn ? 0u : 0x8000u);
    EXPECT_EQ(kicks[0].words[4 * 2 + 3] & 0x8000, 0u);
  }
}

}  // namespace
}  // namespace lifted
