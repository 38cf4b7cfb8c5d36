// Marking the fixed ranges of scenery objects, and clearing the effect routines' work area.

#include "lifted/effects/mini/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/object.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using Work = GameTest;

// Marking must OR in the value 7 and keep the other bits. The starting flags therefore vary in
// their low two bits and carry 0x8010 as well: object 5 goes from 0x8011 to 0x8017. The pool runs
// three records past the last listed index, 466, to catch an overrun.
TEST_F(Work, TheListedRangesOfPoolOneAreMarkedAndNoOtherRecord) {
  constexpr i32 kRecords = 470;
  const Ptr<ObjectRecord> pool = New<ObjectRecord>(kRecords);
  ObjectPools[1] = pool;
  for (i32 i = 0; i < kRecords; ++i) pool[i]->flags = static_cast<u16>(0x8010 | (i & 3));
  MarkObjectRanges();
  const auto listed = [](i32 i) {
    // The gaps that must stay unmarked are 163 to 181, 358 to 367, 413 to 421 and 427 to 464.
    return i <= 162 || (i >= 182 && i <= 357) || (i >= 368 && i <= 412) || (i >= 422 && i <= 426) ||
           i == 465 || i == 466;
  };
  for (i32 i = 0; i < kRecords; ++i) {
    const u16 before = static_cast<u16>(0x8010 | (i & 3));
    ASSERT_EQ(pool[i]->flags, listed(i) ? (before | 7) : before) << i;
  }
}

// Objects 0 to 34 pair with 94 to 128. Bit 0x0004 on the first of a pair ORs 7 into the second, so
// 0x0100 becomes 0x0107, while the source keeps its own flags. Objects 0 and 34 test both ends of
// the range, and object 35 shows that 129 is left alone.
TEST_F(Work, AFinishedObjectMarksItsPartnerNinetyFourOn) {
  const Ptr<ObjectRecord> pool = New<ObjectRecord>(130);
  ObjectPools[1] = pool;
  for (i32 i = 0; i < 130; ++i) pool[i]->flags = 0x0100;
  pool[0]->flags = 0x0004;
  pool[34]->flags = 0x0104;
  pool[10]->flags = 0x0003;  // not finished
  pool[35]->flags = 0x0004;  // beyond the pairs
  // The second pass must change nothing, because the routine may meet partners that are already
  // marked.
  for (i32 run = 0; run < 2; ++run) {
    PropagateObjectFlags();
    for (i32 i = 0; i < 130; ++i) {
      const u16 expected = i == 94 || i == 128 ? 0x0107
                           : i == 0 || i == 35 ? 0x0004
                           : i == 34           ? 0x0104
                           : i == 10           ? 0x0003
                                               : 0x0100;
      ASSERT_EQ(pool[i]->flags, expected) << i;
    }
  }
}

// The planted area begins 0x10 bytes before the first block and runs 0x20 past the second. The
// 0x40 bytes between the blocks must keep their fill too, so a single clear across the whole span
// would fail.
TEST_F(Work, TheResetClearsBothBlocksAndThePicksAndNothingBetween) {
  const Ptr<u8> area(0x1C38470);
  std::vector<u8> ones(0x130, 0xA5);
  Plant(area, ones);
  DistantPicks[0] = 3;
  DistantPicks[1] = 4;
  ResetEffectBlocks();
  const std::vector<u8> after = HostBytes(area, 0x130);
  for (u32 at = 0; at < 0x130; ++at) {
    const u32 address = 0x1C38470 + at;
    const bool cleared = (address >= 0x1C38480 && address < 0x1C38500) ||
                         (address >= 0x1C38540 && address < 0x1C38580);
    ASSERT_EQ(after[at], cleared ? 0 : 0xA5) << std::hex << address;
  }
  EXPECT_EQ(DistantPicks[0], 0);
  EXPECT_EQ(DistantPicks[1], 0);
}

TEST_F(Work, TheScratchBlocksFirstHalfIsClearedByEitherEntry) {
  // Both entry addresses are called directly, with the block refilled before each, so neither can
  // pass on the other's work.
  for (const u32 entry : {ClearEffectScratchFirstHalf.pc, ClearEffectScratchFirstHalfJump.pc}) {
    Plant(EffectScratch, std::vector<u8>(64, 0x5A));
    Fn<void()>{entry}();
    const std::vector<u8> bytes = HostBytes(EffectScratch, 64);
    for (u32 k = 0; k < 64; ++k) ASSERT_EQ(bytes[k], k < 32 ? 0 : 0x5A) << k;
  }
}

// Entities 6 to 29 lose bit 0x0008 of their control word, 0xFFFF becoming 0xFFF7, and their
// neighbours on both sides keep it. The enable flag starts at 1 so that its reset to 0 is visible.
TEST_F(Work, ThePairedMoversStartWithTheirBlocksClearAndTheirMoversIn) {
  const Ptr<EntityRecord> entities = New<EntityRecord>(32);
  MissionEntities = entities;
  for (i32 i = 0; i < 32; ++i) entities[i]->control_word = 0xFFFF;
  Plant(Ptr<u8>(0x1C38470), std::vector<u8>(0x110, 0xA5));
  PairedMoverEnable = 1;
  InitPairedMovers();
  EXPECT_EQ(PairedMoverEnable, 0);
  for (i32 i = 0; i < 32; ++i) {
    EXPECT_EQ(entities[i]->control_word, i >= 6 && i < 30 ? 0xFFF7 : 0xFFFF) << i;
  }
  const std::vector<u8> after = HostBytes(Ptr<u8>(0x1C38470), 0x110);
  for (u32 at = 0; at < 0x110; ++at) {
    const u32 address = 0x1C38470 + at;
    // No upper bound is needed here: the planted 0x110 bytes stop at 0x1C38580, exactly where the
    // second block ends.
    const bool cleared = (address >= 0x1C38480 && address < 0x1C38500) || address >= 0x1C38540;
    ASSERT_EQ(after[at], cleared ? 0 : 0xA5) << std::hex << address;
  }
}

}  // namespace
}  // namespace lifted
