/*
 * Sets up timers through SetupTimerInterrupt and reads their hardware words back, while the two
 * stubbed interrupt calls record what they are given.
 */
#include "lifted/kit/hardware.h"
#include "lifted/system/core/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

TEST_F(GameTest, ATimerSetUpWritesItsTwoWordsAndHooksOnlyTheFirstTwoTimersInterrupts) {
  const auto& handlers = Stub(AddIntcHandler);
  const auto& enables = Stub(IntcCauseEnable);
  const InterruptHandler handler(0x2ABB00);
  EXPECT_EQ(SetupTimerInterrupt(0, 0x83, 1000, handler), 0);
  EXPECT_EQ(hw::Timers[0]->mode, 0x83u);
  EXPECT_EQ(hw::Timers[0]->compare, 1000u);
  EXPECT_EQ(SetupTimerInterrupt(1, 0x84, 2000, handler), 0);
  // 0x2000 above timer 0's words, not on timer 1's.
  EXPECT_EQ(*Ptr<u32>(0x10002010), 0x84u);
  EXPECT_EQ(*Ptr<u32>(0x10002020), 2000u);
  // The interrupt cause is 9 plus the timer's number.
  EXPECT_THAT(handlers, ElementsAre(FieldsAre(9, handler, -1), FieldsAre(10, handler, -1)));
  EXPECT_THAT(enables, ElementsAre(FieldsAre(9), FieldsAre(10)));

  // Timer 3 gets its two words but no handler.
  EXPECT_EQ(SetupTimerInterrupt(3, 0x85, 3000, handler), 0);
  EXPECT_EQ(*Ptr<u32>(0x10006010), 0x85u);
  EXPECT_EQ(handlers.size(), 2u);
  // Timer 4 is refused, and nothing is written for it.
  EXPECT_EQ(SetupTimerInterrupt(4, 0x86, 4000, handler), -1);
  EXPECT_EQ(*Ptr<u32>(0x10008010), 0u);
}

}  // namespace
}  // namespace lifted
