/*
 * Runs the initialisers that take a block of memory and publish pointers into it, then compares
 * the stored pointer words and returned sizes with fixed values. Plain guest addresses stand for
 * the blocks, and each expected pointer is derived from the address passed in. The later tests
 * cover a buffer cut in half, one slot shared by consecutive regions, and the reset of three load
 * counters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using WorkAreasTest = GameTest;

struct ChainCase {
  const char* name;
  Fn<i32(Ptr<void>)> routine;
  u32 pointer_word;
  // True when the routine rounds a start address up to a multiple of 16 before publishing it.
  bool rounds;
  i32 bytes;
};

TEST_F(WorkAreasTest, EachInitialiserPublishesItsRecordAndSaysHowLongItIs) {
  const ChainCase cases[] = {
      {"corner sprite", InitCornerSpriteWork, 0x4D97E0, true, 144},
      {"choice dialog", InitChoiceDialogWork, 0x4DA0E8, true, 784},
      {"screen model", InitScreenModelWork, 0x4DA0D8, true, 0x2B40},
      {"screen model B", InitScreenModelWorkB, 0x4DA0DC, false, 0x2B40},
      {"menu pack", InitMenuPackWork, 0x4DA0D0, false, 4},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Ptr<u32> word(c.pointer_word);
    EXPECT_EQ(c.routine(Ptr<void>(0x100000)), c.bytes);
    EXPECT_EQ(*word, 0x100000u);
    // The first address is already a multiple of 16 and is published unchanged by both kinds, so
    // only this call tells them apart: 0x100008 becomes 0x100010 or stays. The returned length
    // does not grow by the 8 bytes skipped.
    EXPECT_EQ(c.routine(Ptr<void>(0x100008)), c.bytes);
    EXPECT_EQ(*word, c.rounds ? 0x100010u : 0x100008u);
  }
}

TEST_F(WorkAreasTest, TheDialogBufferIsSplitIntoTwoHalvesAndTheFirstHalfIsSelected) {
  DialogBufferHalfSelect = 7;
  EXPECT_EQ(InitDialogBufferWork(Ptr<void>(0x200004)), 0x90000);
  EXPECT_EQ(DialogBufferFirstHalf.Load().address, 0x200004u);
  EXPECT_EQ(DialogBufferEntryA.Load().address, 0x200004u);
  EXPECT_EQ(DialogBufferEntryB.Load().address, 0x200004u);
  // Half of the 0x90000 bytes is 0x48000, counted from the unrounded start 0x200004.
  EXPECT_EQ(DialogBufferSecondHalf.Load().address, 0x248004u);
  EXPECT_EQ(DialogBufferHalfSelect, 0);
}

TEST_F(WorkAreasTest, SlotOneHoldsScreenDsRecordThenThePackBufferThenTheRest) {
  MenuWorkAreaTable[1] = Ptr<u8>(0x300008);
  const u32 end = LayoutWorkAreaSlot1();
  // The slot's start 0x300008 is rounded up to 0x300010 first, and the regions then follow without
  // gaps, the last beginning at 0x3F07B0. The return value is that same address, so nothing is
  // added for the last region.
  EXPECT_EQ(ScreenDWorkPointer.Load().address, 0x300010u);
  EXPECT_EQ(MenuPackBuffer.Load().address, 0x300010u + 0x7A0);
  EXPECT_EQ(ScreenDAreaPointer.Load().address, 0x300010u + 0x7A0 + 0xF0000);
  EXPECT_EQ(end, 0x300010u + 0x7A0 + 0xF0000);
}

TEST_F(WorkAreasTest, TheSharedLoadStartsOverAtItsFirstStep) {
  MenuLoadProgress = 14;
  LateBlockIndex = 3;
  EarlyBlockIndex = 9;
  ResetSharedScreenLoad();
  EXPECT_EQ(MenuLoadProgress, 0);
  EXPECT_EQ(LateBlockIndex, 0);
  EXPECT_EQ(EarlyBlockIndex, 0);
}

}  // namespace
}  // namespace lifted
