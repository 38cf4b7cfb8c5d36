/*
 * Checks how the versus HUD draws its row of lamps and its notices for the current player. The
 * fixture stubs the two row-drawing routines and the blend routine, fills two HUD elements and
 * selects player 1. A test then sets countdown slots, runs the real routine and compares the
 * recorded colours, corners and item numbers in draw order. The slot's index becomes the item
 * number, while its value or the frame counter decides the alpha.
 */
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/tables.h"
#include "lifted/render/registers/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// One sprite routine call: the colour's words, the corner and the item.
struct Item {
  std::vector<i32> colour;
  i32 x, y, item;
  friend bool operator==(const Item&, const Item&) = default;
};

class VersusLampsTest : public GameTest {
 protected:
  // The stubs are member initialisers, so they are in place before this body runs. Four different
  // values let a test tell which of the element's words reach a draw and which are replaced.
  VersusLampsTest() {
    CurrentPlayer = 1;
    for (const Ptr<HudElementRecord> element : {lamps, notices}) {
      element->enabled = 1;
      element->values[0] = 10;
      element->values[1] = 20;
      element->values[2] = 30;
      element->values[3] = 40;
    }
  }

  // The blends as (A, B) pairs: (2, 0) takes from the picture, (0, 2) adds to it.
  std::vector<std::pair<i32, i32>> Blends() const {
    // Only the first two blend arguments differ between passes, so the others are checked here and
    // the pairs come back in call order.
    std::vector<std::pair<i32, i32>> pairs;
    for (const auto& [a, b, c, d, fix, context] : blends) {
      EXPECT_EQ(c, gs::BlendFactor::kSourceAlpha);
      EXPECT_EQ(d, gs::BlendColour::kDestination);
      EXPECT_EQ(context, 1);
      pairs.emplace_back(static_cast<i32>(a), static_cast<i32>(b));
    }
    return pairs;
  }

  const Ptr<HudElementRecord> lamps = HudElementTable[5], notices = HudElementTable[6];
  std::vector<Item> items;
  const Calls<gs::BlendColour, gs::BlendColour, gs::BlendFactor, gs::BlendColour, u32, i32>&
      blends = Stub(SetAlphaBlend);
  // Both row stubs take this recorder, so it must be declared ahead of them: members are
  // initialised in declaration order.
  std::function<void(Ptr<FlatColourWords>, Ptr<HudOrigin>, i32)> record =
      [this](Ptr<FlatColourWords> c, Ptr<HudOrigin> origin, i32 item) {
        // The words are copied during the call because the routine rewrites the element's alpha
        // for the next lamp; a kept pointer would show only the last value.
        items.push_back({{c->r, c->g, c->b, c->a}, origin->x, origin->y, item});
      };
  const Calls<Ptr<FlatColourWords>, Ptr<HudOrigin>, i32>& lamp_rows =
      Stub(HudDrawVsIndicatorRow, record);
  const Calls<Ptr<FlatColourWords>, Ptr<HudOrigin>, i32>& notice_rows =
      Stub(HudDrawVsSubWeaponRow, record);
};

TEST_F(VersusLampsTest, WithNoTimerRunningNothingIsDrawn) {
  IndicatorTimers[0]->slots[2] = 50;  // another player's
  AlertTimers[0]->slots[2] = 50;
  HudVsIndicatorLeft(lamps);
  HudVsSubWeapon(notices);
  EXPECT_TRUE(stub_calls().empty());
}

TEST_F(VersusLampsTest, LampsFadeOverTheirLastSevenFramesAndAreDrawnDarkThenGlowing) {
  // Alpha is 16 times the timer, held at 128: 1 gives 16, 7 gives 112, and 8 is the first to reach
  // the ceiling.
  IndicatorTimers[1]->slots[0] = 1;
  IndicatorTimers[1]->slots[3] = 7;
  IndicatorTimers[1]->slots[5] = 8;
  IndicatorTimers[1]->slots[7] = 120;
  lamps->x = 2;
  lamps->y = 4;
  HudVsIndicatorLeft(lamps);

  // One step of the element's x is 16 units and one of its y is 8, so offsets of 2 and 4 both come
  // to 32.
  const i32 x = 0x8040 + 32, y = 0x7B48 + 32;
  std::vector<Item> expected;
  for (const auto& [item, alpha] :
       std::vector<std::pair<i32, i32>>{{0, 16}, {3, 112}, {5, 128}, {7, 128}}) {
    expected.push_back({{128, 128, 128, alpha}, x, y, item});
    expected.push_back({{10, 20, 30, alpha}, x, y, item});
  }
  EXPECT_EQ(items, expected);
  EXPECT_EQ(lamps->values[3], 128);  // the last lamp's alpha stays in the element
  EXPECT_EQ(lamp_rows.size(), 8u);
  const std::pair<i32, i32> dark{2, 0}, glow{0, 2};
  EXPECT_THAT(Blends(), ElementsAre(dark, glow, dark, glow, dark, glow, dark, glow));
}

TEST_F(VersusLampsTest, TheFirstNoticeFadesInAndOutAndTheOthersBlinkTogether) {
  // The first notice reads entry (120 - timer) * 17, so timer 1 gives 119 * 17 = 2023. The others
  // read entry frame * 64, so frame 16 gives 1024.
  SineTable[0] = 0.0f;        // timer 120
  SineTable[1020] = 1.0f;     // timer 60
  SineTable[2023] = 0.0625f;  // timer 1
  SineTable[1024] = 1.0f;     // frame 16
  SineTable[3072] = -1.0f;    // frame 48
  notices->x = 0;
  notices->y = 0;
  const i32 x = 0x5740, y = 0x7208;

  // Here alpha is 128 times the sine, so 0.0625 gives 8. Notice 0 glows in its own colour, not in
  // the element's.
  for (const auto& [timer, alpha] : std::vector<std::pair<i32, i32>>{{120, 0}, {60, 128}, {1, 8}}) {
    AlertTimers[1]->slots[0] = static_cast<i16>(timer);
    items.clear();
    HudVsSubWeapon(notices);
    EXPECT_THAT(items, ElementsAre(Item{{128, 128, 128, alpha}, x, y, 0},
                                   Item{{50, 180, 90, alpha}, x, y, 0}))
        << timer;
  }

  // Slot 0 must be stopped or notice 0 would be drawn as well. Timers as far apart as 2 and 100
  // show that the blink does not depend on them.
  AlertTimers[1]->slots[0] = 0;
  AlertTimers[1]->slots[2] = 2;
  AlertTimers[1]->slots[5] = 100;
  // Alpha is 64 + 64 * sine. Frame 688 gives 688 * 64 = 44032, ten turns of 4096 plus 3072, so it
  // reads the same entry as frame 48.
  for (const auto& [frame, alpha] : std::vector<std::pair<u32, i32>>{{16, 128}, {48 + 640, 0}}) {
    BattleFrameCounter = frame;
    items.clear();
    HudVsSubWeapon(notices);
    EXPECT_THAT(
        items,
        ElementsAre(Item{{128, 128, 128, alpha}, x, y, 2}, Item{{10, 20, 30, alpha}, x, y, 2},
                    Item{{128, 128, 128, alpha}, x, y, 5}, Item{{10, 20, 30, alpha}, x, y, 5}))
        << frame;
  }
  EXPECT_EQ(notices->values[3], 40);  // the element is left alone
  EXPECT_EQ(notice_rows.size(), 6u + 8u);
}

}  // namespace
}  // namespace lifted
