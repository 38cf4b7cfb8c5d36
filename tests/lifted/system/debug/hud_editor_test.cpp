/*
 * Feeds button words to the debug editors for HUD elements and for a pair of floats, and compares
 * the values they leave. An index chooses an element, HudEditSelect turns it into the pointer that
 * HudEditStep works through, and the two can differ until the next selection. Held buttons move
 * positions and values, while stepping the index and switching an element need a new press.
 */
#include "lifted/records/pad.h"
#include "lifted/system/debug/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

struct HudEditor : GameTest {
  HudEditor() {
    // The index has to be set before the selection, which makes the pointer from it.
    HudEditIndex = 3;
    HudEditSelect();
  }

  // Held, and newly pressed where `pressed` says so.
  void Press(u32 held, u32 pressed = 0) {
    // A newly pressed button is also held, so callers need not name it twice.
    PadEdgeWords[1]->held = held | pressed;
    PadEdgeWords[1]->up_before = pressed;
  }

  const Ptr<HudElementRecord> element = &HudElementTable[3];
};

TEST_F(HudEditor, PositionsWrapAroundTheScreenAndValuesAroundAByte) {
  EXPECT_EQ(HudEditPointer.Load(), element);
  // Positions wrap within 0 to 639 and 0 to 447. Up and down together cancel out, and 300 becomes
  // 300 - 256 = 44 even with no value button held.
  const struct {
    u32 buttons;
    i32 x, y, value0, value3;
    i32 new_x, new_y, new_value0, new_value3;
  } cases[] = {
      {kButtonL1 | kButtonLeft, 0, 0, 0, 0, 639, 0, 0, 0},
      {kButtonL1 | kButtonRight, 639, 0, 0, 0, 0, 0, 0, 0},
      {kButtonL1 | kButtonUp, 5, 0, 0, 0, 5, 447, 0, 0},  // and no value moves without its button
      {kButtonCircle | kButtonUp, 0, 0, 255, 7, 0, 0, 0, 7},
      {kButtonSquare | kButtonDown, 0, 0, 9, 0, 0, 0, 9, 255},
      {kButtonCircle | kButtonUp | kButtonDown, 0, 0, 200, 0, 0, 0, 200, 0},
      {kButtonUp, 0, 0, 300, -1, 0, 0, 44, 255},  // always brought back into a byte
  };
  for (const auto& c : cases) {
    element->x = c.x;
    element->y = c.y;
    element->values[0] = c.value0;
    element->values[3] = c.value3;
    Press(c.buttons);
    HudEditStep();
    EXPECT_EQ(element->x, c.new_x) << c.buttons;
    EXPECT_EQ(element->y, c.new_y) << c.buttons;
    EXPECT_EQ(element->values[0], c.new_value0) << c.buttons;
    EXPECT_EQ(element->values[3], c.new_value3) << c.buttons;
  }
}

TEST_F(HudEditor, NewPressesStepTheIndexAroundThe33ElementsAndSwitchTheEditedOne) {
  HudEditIndex = 32;
  // R1 takes the index from 32 to 0, and L2 switches element 3, which the pointer still names, not
  // element 0.
  Press(0, kButtonR1 | kButtonL2);
  HudEditStep();
  EXPECT_EQ(HudEditIndex, 0);
  EXPECT_EQ(element->enabled, 1);
  EXPECT_EQ(HudEditPointer.Load(), element);  // until the next selection

  Press(0, kButtonR2 | kButtonL2);
  HudEditStep();
  EXPECT_EQ(HudEditIndex, 32);
  EXPECT_EQ(element->enabled, 0);

  Press(kButtonR1);  // held, not new
  HudEditStep();
  EXPECT_EQ(HudEditIndex, 32);
  HudEditSelect();
  EXPECT_EQ(HudEditPointer.Load(), &HudElementTable[32]);
}

TEST_F(HudEditor, TheTuningFloatsStepAndStayInTheirRanges) {
  // The second float moves by 0.5 and is held at its ends: 199.75 would become 200.25 and stays at
  // 200, and 50.25 would become 49.75 and stays at 50.
  const struct {
    u32 pressed;
    F32 first, second, new_first, new_second;
  } cases[] = {
      {kButtonR1, 499.0f, 60.0f, 500.0f, 60.0f},
      {kButtonR2, 101.0f, 60.0f, 100.0f, 60.0f},
      {kButtonR1 | kButtonR2, 300.0f, 60.0f, 300.0f, 60.0f},
      {kButtonL1, 300.0f, 199.75f, 300.0f, 200.0f},
      {kButtonL2, 300.0f, 50.25f, 300.0f, 50.0f},
      {kButtonL1, 300.0f, 60.0f, 300.0f, 60.5f},
  };
  for (const auto& c : cases) {
    TuningFirst = c.first;
    TuningSecond = c.second;
    Press(0, c.pressed);
    TuneFloatPair();
    EXPECT_EQ(TuningFirst.Load().bits, c.new_first.bits) << c.pressed;
    EXPECT_EQ(TuningSecond.Load().bits, c.new_second.bits) << c.pressed;
  }
  PadEdgeWords[1]->held = 0x1F0FF;
  PadEdgeWords[1]->up_before = 0xF00F0;
  // The two words also share bit 16, but only the low 16 bits are returned.
  EXPECT_EQ(PadBitsInBoth(), 0xF0u);
}

}  // namespace
}  // namespace lifted
