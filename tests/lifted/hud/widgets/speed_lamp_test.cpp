// "BL GAUGE" and "BL INFO": the speed figure, the arc's alpha reference, and the lamp's pulse.
#include <bit>
#include <cmath>

#include "lifted/hud/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/tables.h"
#include "lifted/render/registers/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Records what the gauge and the lamp pass to their drawing routines: figures as text with their
// x, the arc's corners and alpha reference, and each glyph's alpha.
class SpeedLamp : public GameTest {
 protected:
  SpeedLamp() {
    Stub(HudPacketBegin);
    Stub(HudPacketFlush);
    Stub(HudSetAlpha);
    Stub(HudSetTexture);
    Stub(SetPixelTest);
    PlantString(SpeedTenthsFormat, "t%d");
    PlantString(SpeedWholeFormat, "w%d");
    // The figure uses two text drawers from the table. Both append to one list, so the order of
    // tenths and whole part across them is kept.
    for (const i32 d : {2, 3}) {
      HudTextDrawerTable[d] = HudTextDrawer(0xF3000 + 0x100 * d);
      Stub(HudTextDrawer(0xF3000 + 0x100 * d),
           [this](Ptr<FlatColourWords>, Ptr<HudTextPosition> at, Ptr<char> text) {
             texts.push_back(HostString(text) + "@" + std::to_string(at->x));
           });
    }
    Stub(HudDrawThresholdSprite,
         [this](Ptr<FlatColourWords>, Ptr<FlatVertexPair> v, Ptr<TexCoordPair>, u32 reference) {
           references.push_back(reference);
           arcs.push_back({v->first->x, v->first->y, v->second->x, v->second->y});
         });
    element->enabled = 1;
  }
  const Ptr<HudElementRecord> element = HudElementTable[18];
  std::vector<std::string> texts;
  std::vector<u32> references;
  std::vector<std::vector<i32>> arcs;
  const Calls<i32, i32, i32, i32, u64, Ptr<FlatColourWords>, F32, F32>& glyphs =
      Stub(HudDrawGlyph, [this](i32, i32, i32, i32, u64, Ptr<FlatColourWords> c, F32, F32) {
        alphas.push_back(c->a);
      });
  std::vector<i32> alphas;
};

// The expected figures fit speed * 2160 in tenths: 0.0625 gives 135, printed as 13 and 5. Against
// a full scale of 270 that is one half, so the reference falls from 216 to 108. Past full scale it
// stops at 1, and a full scale of zero ends there too.
TEST_F(SpeedLamp, TheFigureShowsTenthsFirstAndTheArcReferenceFallsWithSpeed) {
  struct Case {
    float speed, full_scale;
    std::vector<std::string> texts;
    u32 reference;
  };
  element->x = 4;
  element->y = 6;
  HudSheetSelector = 1;
  for (const Case& c : {Case{0.0f, 500.0f, {"t0@140", "w0@100"}, 216},
                        Case{0.0625f, 270.0f, {"t5@140", "w13@100"}, 108},  // half the scale
                        Case{5.03f, 500.0f, {"t4@140", "w1086@100"}, 1},
                        Case{0.0625f, 0.0f, {"t5@140", "w13@100"}, 1}}) {
    texts.clear();
    references.clear();
    PlantFloats(&SpeedArcFullScale, {c.full_scale});
    PlayerRecords[0]->ground_speed = F32::FromBits(std::bit_cast<u32>(c.speed));
    HudBlGauge(element);
    EXPECT_EQ(texts, c.texts) << c.speed;
    EXPECT_THAT(references, ElementsAre(c.reference)) << c.speed << " " << c.full_scale;
  }
  // Positions turn into GS units as 4 * 16 = 64 across and 6 * 8 = 48 down. The arc is 0x500 wide,
  // 80 pixels, and is placed by its right edge; style 0 moves it four pixels left and three lines
  // up.
  EXPECT_THAT(arcs.back(),
              ElementsAre(64 + 0x7140 - 0x500, 48 + 0x7920, 64 + 0x7140, 48 + 0x7920 + 0x280));
  HudSheetSelector = 0;
  HudBlGauge(element);
  EXPECT_THAT(arcs.back(),
              ElementsAre(64 + 0x7100 - 0x500, 48 + 0x78F0, 64 + 0x7100, 48 + 0x78F0 + 0x280));
  // Three glyphs for each of the four style 1 calls, then four for the one style 0 call.
  EXPECT_EQ(glyphs.size(), 4u * 3 + 4);
}

TEST_F(SpeedLamp, TheLampPulsesWithTheFrameCountOnlyInTheChargedState) {
  std::vector<double> sine;
  // One full turn in 4096 entries, planted because the routines read their sine from this table.
  for (i32 k = 0; k < 4096; ++k) sine.push_back(std::sin(2 * 3.141592653589793 * k / 4096));
  PlantFloats(SineTable, sine);
  struct Case {
    i16 state;
    u32 frame;
    i32 alpha, red;
  };
  // A pulse lasts 64 frames around an alpha of 64: frame 16 is the peak (128), frame 48 the trough
  // (0), and frame 80 repeats frame 16. States 2 and -3 both give a steady 80, so the state is
  // compared with its sign.
  for (const Case c : {Case{3, 16, 128, 255}, Case{3, 16 + 64, 128, 255}, Case{3, 0, 64, 255},
                       Case{3, 48, 0, 255}, Case{2, 16, 80, 80}, Case{-3, 16, 80, 80}}) {
    alphas.clear();
    PlayerRecords[0]->charged_action_kind = c.state;
    BattleFrameCounter = c.frame;
    HudBlInfo(element);
    EXPECT_THAT(alphas, ElementsAre(c.alpha, c.alpha)) << c.state << " " << c.frame;
    EXPECT_EQ(element->values[0], c.red);
  }

  // Without this the glyphs drawn above would still be in the log and the emptiness check would
  // fail.
  ForgetStubCalls();
  element->enabled = 0;
  element->values[0] = 1;
  HudBlGauge(element);
  HudBlInfo(element);
  EXPECT_TRUE(stub_calls().empty());
  EXPECT_EQ(element->values[0], 1);
}

}  // namespace
}  // namespace lifted
