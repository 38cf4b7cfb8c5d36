// "TARGET AP": the frame of each style and the six bars from the two players' ratios.
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/machine.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::ElementsAreArray;

class TargetApWidget : public GameTest {
 protected:
  TargetApWidget() {
    Stub(HudPacketBegin);
    Stub(HudPacketFlush);
    Stub(HudSetAlpha);
    Stub(HudSetTexture);
    Stub(HudDrawGaugeFill, [this](Ptr<FlatColourWords>, Ptr<FlatVertexPair> v, i32, F32 f) {
      // Where the bar ends, as the gauge fill would put it.
      const i32 end = v->first->x + Trunc(f * ToFloat(v->second->x - v->first->x));
      bars.push_back({(v->first->x - 0x6C00) / 16, (end - 0x6C00) / 16, v->first->y});
    });
    element->x = 196;
    element->y = 20;
  }
  const Ptr<HudElementRecord> element = HudElementTable[17];
  std::vector<std::vector<i32>> bars;
  const Calls<i32, i32, i32, i32, u64, Ptr<FlatColourWords>, F32, F32>& glyphs = Stub(HudDrawGlyph);
};

TEST_F(TargetApWidget, TheCurrentPlayersBarsGrowLeftAndTheOthersRightEvenWhenDisabled) {
  PlantFloats(&StatRatios, {50.0, 100.0, 25.0, 0.0, 80.0, 100.0});
  element->enabled = 0;  // the driver tests it, not the widget
  HudSheetSelector = 1;
  HudTargetAp(element);
  const i32 y = 8 * 20;
  EXPECT_THAT(bars,
              ElementsAre(ElementsAre(314, 264, y + 0x7910), ElementsAre(314, 214, y + 0x7940),
                          ElementsAre(314, 289, y + 0x7970), ElementsAre(326, 326, y + 0x7910),
                          // 80 / 100 rounds toward zero, just below 0.8
                          ElementsAre(326, 405, y + 0x7940), ElementsAre(326, 426, y + 0x7970)));
  EXPECT_EQ(glyphs.size(), 11u);

  bars.clear();
  CurrentPlayer = 1;
  HudSheetSelector = 0;
  HudTargetAp(element);
  EXPECT_EQ(bars[0][1], 314);  // the second player's alert ratio is 0
  EXPECT_EQ(bars[3][1], 326 + 50);
  EXPECT_EQ(glyphs.size(), 11u + 12u);
}

}  // namespace
}  // namespace lifted
