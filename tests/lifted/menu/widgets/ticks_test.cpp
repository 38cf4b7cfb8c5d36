#include "lifted/kit/hardware.h"
#include "lifted/menu/widgets/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using TicksTest = GameTest;

TEST_F(TicksTest, ATickValueIsTheCountAbovePeriodsOf60000AndWrapsAt32Bits) {
  struct Case {
    i32 periods;
    u32 count;
    i32 ticks;
  };
  const Case cases[] = {
      {0, 0, 0},
      {3, 1234, 3 * 60000 + 1234},
      {35791, 0, 2147460000},
      {35791, 59999, -2147447297},  // the sum wraps
      {35792, 7, -2147447289},      // and from 35792 periods on the product alone
      {71583, 0, 12704},            // past 2^32 it comes round again
  };
  for (const Case& c : cases) {
    TickOverflowCount = c.periods;
    hw::Timers[0]->count = c.count;
    EXPECT_EQ(ReadTickCounter(), c.ticks) << c.periods;
  }
}

TEST_F(TicksTest, AResetClearsBothPartsAndTheHandlerCountsAPeriodAndKeepsTheMode) {
  TickOverflowCount = 41;
  hw::Timers[0]->count = 900;
  ResetTickCounter();
  EXPECT_EQ(TickOverflowCount, 0);
  EXPECT_EQ(ReadTickCounter(), 0);

  hw::Timers[0]->mode = 0x43;  // reset on compare, bus clock / 256, not counting
  EXPECT_EQ(TickCounterInterruptHandler(), 1);
  EXPECT_EQ(TickCounterInterruptHandler(), 2);
  EXPECT_EQ(TickOverflowCount, 2);
  EXPECT_EQ(hw::Timers[0]->mode & 0x3FF, 0x43u);
  TickOverflowCount = -1;
  EXPECT_EQ(TickCounterInterruptHandler(), 0);
}

}  // namespace
}  // namespace lifted
