// Marking the fixed ranges of scenery objects, and clearing the effect routines' work area.

#include "lifted/effects/mini/routines.h"
#include "lifted/records/object.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using Work = GameTest;

TEST_F(Work, TheListedRangesOfPoolOneAreMarkedAndNoOtherRecord) {
  constexpr i32 kRecords = 470;
  const Ptr<ObjectRecord> pool = New<ObjectRecord>(kRecords);
  ObjectPools[1] = pool;
  for (i32 i = 0; i < kRecords; ++i) pool[i]->flags = static_cast<u16>(0x8010 | (i & 3));
  MarkObjectRanges();
  const auto listed = [](i32 i) {
    return i <= 162 || (i >= 182 && i <= 357) || (i >= 368 && i <= 412) || (i >= 422 && i <= 426) ||
           i == 465 || i == 466;
  };
  for (i32 i = 0; i < kRecords; ++i) {
    const u16 before = static_cast<u16>(0x8010 | (i & 3));
    ASSERT_EQ(pool[i]->flags, listed(i) ? (before | 7) : before) << i;
  }
}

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

}  // namespace
}  // namespace lifted
