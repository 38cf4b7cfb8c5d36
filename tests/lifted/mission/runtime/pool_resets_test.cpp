/*
 * Checks two resets that work on pools at fixed guest addresses: ending the effects that carry a
 * given id, and wiping the task pool. Both tests plant values inside and just outside what may
 * change, call the routine and read the memory back.
 */
#include <vector>

#include "lifted/flow/memory/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

Ptr<u8> Effect(i32 i) { return Ptr<u8>(0x3A5180 + 0x100 * i); }

TEST_F(GameTest, EffectsOfOneIdEndOnTheSpotAndOthersAreLeftAlone) {
  StubPending();
  struct Setup {
    u16 serial, id;
    i32 life;
  };
  // The second record has the wanted id but serial 0, so it is not in use and its life of 30 must
  // survive.
  const Setup setups[] = {{5, 7, 30}, {0, 7, 30}, {6, 8, 30}, {9, 7, 1}};
  for (i32 i = 0; i < 4; ++i) {
    *Effect(i * 170).As<u16>() = setups[i].serial;  // spread over the pool, up to its last record
    *(Effect(i * 170) + 2).As<u16>() = setups[i].id;
    *(Effect(i * 170) + 4).As<i32>() = setups[i].life;
    *(Effect(i * 170) + 14).As<u16>() = 0x55;
  }
  // The low half of 0x10007 is 7, so an id cut to 16 bits would wrongly end the effects planted
  // above.
  KillEffectsOfId(0x10007);  // above 0xFFFF: nothing
  KillEffectsOfId(-1);
  EXPECT_EQ(*Effect(0).As<u16>(), 5);
  KillEffectsOfId(7);
  const Setup after[] = {{0, 7, 0}, {0, 7, 30}, {6, 8, 30}, {0, 7, 0}};
  for (i32 i = 0; i < 4; ++i) {
    EXPECT_EQ(*Effect(i * 170).As<u16>(), after[i].serial) << i;
    EXPECT_EQ(*(Effect(i * 170) + 2).As<u16>(), after[i].id) << i;
    EXPECT_EQ(*(Effect(i * 170) + 4).As<i32>(), after[i].life) << i;
    EXPECT_EQ(*(Effect(i * 170) + 14).As<u16>(), 0x55) << i;
  }
}

TEST_F(GameTest, TheTaskPoolIsWipedRecordByRecord) {
  // ClearWords stays real because the test looks at the memory it wipes.
  StubAllBut(ResetTaskPool, ClearWords);
  for (const u32 at : {0x342900u, 0x342900u + 0x17Cu, 0x3728FCu, 0x3A2900u, 0x3A293Cu, 0x4D91CCu}) {
    *Ptr<u32>(at) = 0xAB;
  }
  *Ptr<u32>(0x372900) = 0xCD;  // past the pool
  *Ptr<u32>(0x3A2940) = 0xCD;
  ResetTaskPool();
  for (const u32 at : {0x342900u, 0x342900u + 0x17Cu, 0x3728FCu, 0x3A2900u, 0x3A293Cu, 0x4D91CCu}) {
    EXPECT_EQ(u32(*Ptr<u32>(at)), 0u) << at;
  }
  EXPECT_EQ(u32(*Ptr<u32>(0x372900)), 0xCDu);
  EXPECT_EQ(u32(*Ptr<u32>(0x3A2940)), 0xCDu);
}

}  // namespace
}  // namespace lifted
