/*
 * Checks HudVsHeat, which draws a frame of three glyphs and one bar for the current player's heat.
 * The heat is truncated to an integer, held to 999 at most and divided by VsHeatGaugeFull to give
 * the bar's share. HudSheetSelector moves the frame and the bar sideways together, while the
 * element's position moves only the bar. Stubs record the calls, and the tests compare their
 * arguments and, for one draw, their whole order.
 */
#include <bit>

#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/render/textures/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// The console's quotient, which may lie a unit below the host's.
float Ratio(i32 a) { return HostFloat(ToFloat(a) / F32(200.0f)); }

struct Piece {
  i32 x, y, w, h;
  float u, v;
  friend bool operator==(const Piece&, const Piece&) = default;
};
struct Bar {
  i32 red, x0, y0, x1, y1;
  float fraction;
  friend bool operator==(const Bar&, const Bar&) = default;
};

class VersusHeatTest : public GameTest {
 protected:
  VersusHeatTest() {
    Stub(HudPacketBegin);
    Stub(HudPacketFlush);
    for (i32 i = 0; i < 6; ++i) HudTextureWords[i] = 0x3000 + i;
    // Ratio divides by the same 200, so the two must change together.
    PlantFloats(&VsHeatGaugeFull, {200.0});
    CurrentPlayer = 1;
    PlayerProfiles[1]->hud_colour = 3;
    HudColourTable[3]->r = 10;
    element->enabled = 1;
    // The half unit is dropped, which leaves 100 / 200 = 0.5 exactly.
    machine->heat = 100.5f;
  }

  const Ptr<MachineRecord> machine = PlayerRecords[1];
  const Ptr<HudElementRecord> element = HudElementTable[8];
  std::vector<Piece> pieces;
  std::vector<Bar> bars;
  const Calls<u64, i32, i32, i32, u64>& alphas = Stub(HudSetAlpha);
  const Calls<u64>& textures = Stub(HudSetTexture);
  const Calls<i32, i32, i32, i32, u64, Ptr<FlatColourWords>, F32, F32>& glyphs = Stub(
      HudDrawGlyph, [this](i32 x, i32 y, i32 w, i32 h, u64, Ptr<FlatColourWords> c, F32 u, F32 v) {
        EXPECT_EQ(c, Ptr<i32>(element->values).As<FlatColourWords>());
        pieces.push_back({x, y, w, h, HostFloat(u), HostFloat(v)});
      });
  const Calls<Ptr<FlatColourWords>, Ptr<FlatVertexPair>, i32, F32>& fills = Stub(
      HudDrawGaugeFill, [this](Ptr<FlatColourWords> c, Ptr<FlatVertexPair> v, i32 along, F32 f) {
        EXPECT_EQ(along, 1);
        bars.push_back({c->r, v->first->x, v->first->y, v->second->x, v->second->y, HostFloat(f)});
      });
};

TEST_F(VersusHeatTest, ADisabledGaugeDrawsNothing) {
  element->enabled = 0;
  HudVsHeat(element);
  EXPECT_TRUE(stub_calls().empty());
  // Red is still 0, so the player's 10 was not loaded.
  EXPECT_EQ(element->values[0], 0);
}

TEST_F(VersusHeatTest, TheFrameStandsStillAndTheBarFollowsTheStyleAndTheElement) {
  HudSheetSelector = 0;
  element->x = 0, element->y = 0;
  HudVsHeat(element);
  EXPECT_THAT(StubCallNames(), ElementsAre("HudPacketBegin", "HudSetAlpha", "HudSetTexture",
                                           "HudDrawGlyph", "HudSetTexture", "HudDrawGlyph",
                                           "HudDrawGlyph", "HudPacketFlush", "HudDrawGaugeFill"));
  EXPECT_THAT(alphas, ElementsAre(FieldsAre(0, 1, 0, 1, 0)));
  // The long first piece comes from texture 2 and the two end pieces from texture 0, so the
  // texture is set again after the first glyph.
  EXPECT_THAT(textures, ElementsAre(FieldsAre(0x3002u), FieldsAre(0x3000u)));
  EXPECT_THAT(pieces, ElementsAre(Piece{204, 266, 8, 108, 116, 0}, Piece{204, 256, 8, 8, 232, 248},
                                  Piece{204, 376, 8, 8, 224, 248}));
  EXPECT_EQ(element->values[0], 10);
  // The bar is 0x40 / 16 = 4 columns wide and 0x320 / 8 = 100 lines tall, and its first corner is
  // the lower one.
  EXPECT_THAT(bars, ElementsAre(Bar{10, 0x5C20, 0x7928, 0x5C60, 0x7608, 0.5f}));

  pieces.clear(), bars.clear();
  HudSheetSelector = 1;
  element->x = 2, element->y = 4;
  HudVsHeat(element);
  EXPECT_THAT(pieces, ElementsAre(Piece{208, 266, 8, 108, 108, 0}, Piece{208, 256, 8, 8, 232, 248},
                                  Piece{208, 376, 8, 8, 224, 248}));
  // Selector 1 adds 0x40, four columns like the frame's step from 204 to 208. The element at (2,
  // 4) adds 2 * 16 across and 4 * 8 down, both 32.
  EXPECT_THAT(bars, ElementsAre(Bar{10, 0x5C60 + 32, 0x7928 + 32, 0x5CA0 + 32, 0x7608 + 32, 0.5f}));
}

TEST_F(VersusHeatTest, TheHeatIsTruncatedAndHeldBelowAThousand) {
  // The bound applies only from above: 5e9 ends at 999, while -5e9 saturates to the lowest i32 and
  // is kept. -3.7 becomes -3, toward zero.
  const std::pair<float, i32> cases[] = {{999.9f, 999},
                                         {1000.0f, 999},
                                         {5e9f, 999},
                                         {-3.7f, -3},
                                         {-5e9f, static_cast<i32>(0x80000000)}};
  for (const auto& [heat, shown] : cases) {
    machine->heat = F32::FromBits(std::bit_cast<u32>(heat));
    bars.clear();
    HudVsHeat(element);
    ASSERT_EQ(bars.size(), 1u);
    // Exact equality can be asked for because Ratio divides in F32 arithmetic, not the host's.
    EXPECT_EQ(bars[0].fraction, Ratio(shown)) << heat;
  }
}

}  // namespace
}  // namespace lifted
