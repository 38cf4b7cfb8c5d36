// "RADAR": the packets it sends, its frame in each style, and where the compass marks land as
// the heading turns.
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/records/profile.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"
#include "support/game/game_test.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

using gs::Reg;

constexpr double kPi = 3.14159265358979;

class HudRadarWidget : public GameTest {
 protected:
  HudRadarWidget() {
    Packet2dBuffers[0] = buffers[0], Packet2dBuffers[1] = buffers[1];
    Stub(KickGifScratchpadPacket, [this](Ptr<void> packet, i32 quadwords) {
      sent.push_back(DecodeGif(packet, static_cast<u32>(quadwords)));
    });
    Stub(SetAlphaBlend);
    Stub(SetPixelTest);
    for (i32 i = 0; i < 6; ++i) HudTextureWords[i] = 0x1000 + i;
    PlantFloats(&IdentityMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    PlantFloats(RadarHeadingWrap, {kPi, 2 * kPi, -kPi, 2 * kPi});
    PlantFloats(RadarMarkPoints, {10.5, 0, 0, 1, 0, 0, -20.5, 1, -0.9, 0, 0.9, 1, 0, 7, 3.5, 1});
    PlayerProfiles[0]->hud_colour = 1;
    HudColourTable[1]->r = 77;
    element->enabled = 1;
  }

  // The top-left corner of each sprite of a packet, as pixels and lines.
  static std::vector<std::pair<i32, i32>> Corners(const std::vector<DecodedWrite>& packet) {
    std::vector<std::pair<i32, i32>> corners;
    const std::vector<u64> xyz = ValuesOf(Reg::kXyzf2, packet);
    for (size_t i = 0; i < xyz.size(); i += 2) {
      corners.push_back({(static_cast<i32>(xyz[i] & 0xFFFF) - 0x6C00) / 16,
                         (static_cast<i32>(xyz[i] >> 16 & 0xFFFF) - 0x7900) / 8});
    }
    return corners;
  }

  const Ptr<HudElementRecord> element = HudElementTable[0];
  std::vector<std::vector<DecodedWrite>> sent;
  const Ptr<u8> buffers[2] = {NewBytes(2048).As<u8>(), NewBytes(2048).As<u8>()};
};

TEST_F(HudRadarWidget, TheDiscGoesFirstThenOneHudPacketWithTheFrameAndTheMarks) {
  element->x = 2;
  element->y = 4;
  PlayerRecords[0]->spec->trait_tag = 1;
  HudSheetSelector = 1;
  // K0 - 0 is K0 itself, which no test moves: the marks turn by -pi, to (-x, -z).
  MachineObjects[0]->angles->y = 0.0f;
  HudRadar(element);
  ASSERT_EQ(sent.size(), 3u);  // the disc's two halves, then the HUD packet
  EXPECT_THAT(Corners(sent[0]), ElementsAre(std::pair{75 + 2, (12 + 4) / 2 * 2}));
  const std::vector<DecodedWrite>& hud = sent[2];
  EXPECT_EQ(ValuesOf(Reg::kTex0_1, hud), (std::vector<u64>{0x1000, 0x1000}));
  EXPECT_EQ(ValuesOf(Reg::kAlpha_1, hud).size(), 1u);
  // Marks truncate toward zero: -10.5 lands on column 554, and -3.5 three lines up.
  EXPECT_THAT(Corners(hud),
              ElementsAre(std::pair{512, 16}, std::pair{448, 52}, std::pair{554, 68},
                          std::pair{564, 88}, std::pair{564, 68}, std::pair{564, 66}));
  EXPECT_EQ(element->values[0], 77);
}

TEST_F(HudRadarWidget, TheHeadingIsWrappedIntoOneTurnAndThePlainFrameHasFourPieces) {
  HudSheetSelector = 0;
  // K0 - h is 3/2 pi, above K0, so a turn comes off: the marks turn by -pi/2.
  MachineObjects[0]->angles->y = F32::FromBits(0xBFC90FDB);  // -pi/2
  HudRadar(element);
  ASSERT_EQ(sent.size(), 3u);
  const std::vector<DecodedWrite>& hud = sent[2];
  EXPECT_EQ(ValuesOf(Reg::kTex0_1, hud), (std::vector<u64>{0x1003, 0x1000}));
  // (x, z) lands at (z, -x) from (564, 69); y plays no part.
  EXPECT_THAT(Corners(hud), ElementsAre(std::pair{512, 16}, std::pair{510, 16}, std::pair{446, 50},
                                        std::pair{482, 50}, std::pair{564, 58}, std::pair{544, 68},
                                        std::pair{564, 68}, std::pair{567, 68}));

  sent.clear();
  element->enabled = 0;
  element->values[0] = 5;
  HudRadar(element);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(element->values[0], 5);
}

}  // namespace
}  // namespace lifted
