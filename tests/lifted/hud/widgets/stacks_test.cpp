// "BOOST IND" and "SUB WEAPON": which rows show, their glow pairs, and their alphas.
#include <cmath>

#include "lifted/hud/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/tables.h"
#include "lifted/render/registers/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

struct Row {
  i32 row, r, g, b, a, x, y;
  friend bool operator==(const Row&, const Row&) = default;
};

// Records the rows that both stacks draw, with the colour and position each had at the time. The
// element's values are 10 to 13, so a row in the element's own colour reads 10, 11, 12, with 13 as
// the alpha before any change.
class HudStacks : public GameTest {
 protected:
  HudStacks() {
    std::vector<double> sine;
    for (i32 k = 0; k < 4096; ++k) sine.push_back(std::sin(2 * 3.141592653589793 * k / 4096));
    PlantFloats(SineTable, sine);
    // One recorder serves both row routines, since each test runs only one of the two stacks.
    for (const auto routine : {HudDrawBoostRow, HudDrawSubWeaponRow}) {
      Stub(routine, [this](Ptr<FlatColourWords> c, Ptr<HudOrigin> at, i32 row) {
        rows.push_back({row, c->r, c->g, c->b, c->a, at->x, at->y});
      });
    }
    element->enabled = 1;
    element->x = 2;
    element->y = 3;
    for (i32 i = 0; i < 4; ++i) element->values[i] = 10 + i;
    // Timers are read for this player, so a slot running for player 0 must draw nothing.
    CurrentPlayer = 1;
  }
  const Ptr<HudElementRecord> element = HudElementTable[5];
  std::vector<Row> rows;
  const Calls<gs::BlendColour, gs::BlendColour, gs::BlendFactor, gs::BlendColour, u32, i32>&
      blends = Stub(SetAlphaBlend);
};

// Each running slot draws its row twice in one place, first in grey and then in the element's
// colour. The alpha is held at 128 for most of the time and then falls: with 5 frames left it is 5
// * 16 = 80.
TEST_F(HudStacks, EachRunningIndicatorIsAGlowPairThatFadesOverItsLastFrames) {
  HudBoostIndicator(element);
  EXPECT_TRUE(rows.empty());
  EXPECT_TRUE(blends.empty());
  EXPECT_EQ(element->values[3], 13);

  IndicatorTimers[1]->slots[2] = 119;
  IndicatorTimers[1]->slots[6] = 5;
  IndicatorTimers[0]->slots[0] = 50;  // another player's
  HudBoostIndicator(element);
  const i32 x = 2 * 16 + 0x6C00, y = 3 * 8 + 0x7900;
  EXPECT_THAT(rows, ElementsAre(Row{2, 128, 128, 128, 128, x, y}, Row{2, 10, 11, 12, 128, x, y},
                                Row{6, 128, 128, 128, 80, x, y}, Row{6, 10, 11, 12, 80, x, y}));
  // The boost stack stores its fading alpha in the element, so the last row's 80 stays there after
  // the call.
  EXPECT_EQ(element->values[3], 80);
  ASSERT_EQ(blends.size(), 4u);
  EXPECT_EQ(std::get<0>(blends[0]), gs::BlendColour::kZero);  // darken, then add
  EXPECT_EQ(std::get<1>(blends[1]), gs::BlendColour::kZero);
}

// Slot 0's alpha follows its timer in an arch, 127 at the midpoint of 60 and down to 3 at 119.
// Slot 3 ignores how little time is left and follows the frame count: 128 at frame 16, 0 at frame
// 48, where its rows are still sent.
TEST_F(HudStacks, AlertZeroArchesInGreenAndTheOthersPulseWithTheFrameCount) {
  struct Case {
    i16 alert0;
    u32 frame;
    std::vector<Row> rows;
  };
  const i32 x = 2 * 16 + 0x6C00, y = 3 * 8 + 0x7900;
  const Case cases[] = {
      {60,
       16,
       {{0, 128, 128, 128, 127, x, y},
        {0, 50, 180, 90, 127, x, y},
        {3, 128, 128, 128, 128, x, y},
        {3, 10, 11, 12, 128, x, y}}},
      {119,
       48,
       {{0, 128, 128, 128, 3, x, y},
        {0, 50, 180, 90, 3, x, y},
        {3, 128, 128, 128, 0, x, y},
        {3, 10, 11, 12, 0, x, y}}},
  };
  for (const Case& c : cases) {
    rows.clear();
    AlertTimers[1]->slots[0] = c.alert0;
    AlertTimers[1]->slots[3] = 1;
    BattleFrameCounter = c.frame;
    HudSubWeapon(element);
    EXPECT_EQ(rows, c.rows) << c.alert0;
  }
  EXPECT_EQ(element->values[3], 13);  // the element's own colour stays

  // The timers are still running here, so it is the cleared flag alone that keeps the rows away.
  rows.clear();
  element->enabled = 0;
  HudSubWeapon(element);
  EXPECT_TRUE(rows.empty());
}

}  // namespace
}  // namespace lifted
