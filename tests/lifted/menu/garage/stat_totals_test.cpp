/*
 * Checks how ComputeGarageStatTotals fills eleven words from a table of part records and the slots
 * an assembly has chosen. Some words come from sum routines, which are stubbed with numbers that
 * name their word, and the others are read from single records. Word 7 combines both: a sum from
 * slot 3's record, plus a ratio of slot 4's number to a sum over the second assembly. The tests
 * start from a full assembly and then empty slots or change a number to see which reads and calls
 * drop out.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::ElementsAreArray;

// Fourteen part records, an assembly and a second assembly, with every sum routine answering its
// own number so that each word shows where it came from.
class GarageStatTotalsTest : public GameTest {
 protected:
  GarageStatTotalsTest() {
    for (i32 k = 0; k < kPartSlots; ++k) table[k] = NewBytes(0xB0).As<PartRecord>();
    // Slot k picks record k here and 20 + k in the second assembly. The stubs tell the two apart
    // by address, not by these values.
    for (i32 k = 0; k < kPartSlots; ++k) PartSlotTables[0][k] = k;
    for (i32 k = 0; k < kPartSlots; ++k) PartSlotTables[2][k] = 20 + k;
    Stub(SumPartStat128, [](PartChoices, PartRecords) { return 1000; });
    Stub(SumItemStat26, [](PartChoices, PartRecords) { return 1005; });
    Stub(SumPartStat130, [](PartChoices, PartRecords) { return 1006; });
    Stub(SumPartStat116, [](PartChoices, PartRecords) { return 1008; });
    Stub(SumPartStat114, [](PartChoices, PartRecords) { return 1010; });
    // One routine serves three calls: word 1 with the flag set, word 9 without it, and the divisor
    // of word 7.
    Stub(SumPartStat114B, [this](PartChoices choices, PartRecords records, i64 with_kind3) {
      sums.push_back({choices.address, with_kind3});
      EXPECT_EQ(records.address, table.address);
      // This comes before the look at the flag, because the second assembly is also summed with
      // the flag set and would otherwise answer 1001.
      if (choices == second()) return divisor;
      return with_kind3 != 0 ? 1001 : 1009;
    });
    // The top bit is set, so a signed read would give a negative word 4.
    records(1)->stat136 = 0x9001;  // unsigned halfwords stay positive
    records(3)->stat138 = 33;
    records(3)->stat140 = 3;
    records(3)->stat158 = 4;
    records(4)->stat128 = 1;
    records(6)->stat128 = 66;
    totals = New<i32>(12);
    // A marker just past the eleven words shows that nothing is written beyond them.
    totals[11] = 0x5A5A;
  }

  Ptr<i32> second() { return PartSlotTables[2]; }
  Ptr<PartRecord> records(i32 slot) { return table[slot]; }
  std::vector<i32> Totals() {
    std::vector<i32> words;
    for (i32 i = 0; i < 11; ++i) words.push_back(totals[i]);
    return words;
  }

  Ptr<Ptr<PartRecord>> table = New<Ptr<PartRecord>>(kPartSlots);
  Ptr<i32> totals;
  // Read by the stub at the time of the call, so a test can change it after the fixture is built.
  i32 divisor = 3;
  std::vector<std::pair<u32, i64>> sums;
};

TEST_F(GarageStatTotalsTest, AFullAssemblyGivesEveryWordInOrder) {
  const i32 last = ComputeGarageStatTotals(totals, table, PartSlotTables[0]);

  // Word 7: 10 * (3 + 4) and 1 / 3 * 1000 truncated.
  EXPECT_THAT(Totals(), ElementsAreArray(
                            {1000, 1001, 66, 33, 0x9001, 1005, 1006, 70 + 333, 1008, 1009, 1010}));
  // The return value is the last word computed, not a status.
  EXPECT_EQ(last, 1010);
  EXPECT_EQ(totals[11], 0x5A5A);
  // The second SumPartStat114B call falls between the routines of words 6 and 8, which shows the
  // words being filled in order.
  EXPECT_THAT(StubCallNames(), ElementsAre("SumPartStat128", "SumPartStat114B", "SumItemStat26",
                                           "SumPartStat130", "SumPartStat114B", "SumPartStat116",
                                           "SumPartStat114B", "SumPartStat114"));
  const u32 first = Ptr<i32>(PartSlotTables[0]).address, second = this->second().address;
  EXPECT_THAT(sums, ElementsAre(std::pair<u32, i64>{first, 1}, std::pair<u32, i64>{second, 1},
                                std::pair<u32, i64>{first, 0}));
}

TEST_F(GarageStatTotalsTest, TheRatioIsTruncatedNotRounded) {
  // 2 / 3 * 1000 is 666.67, which rounding would turn into 667.
  records(4)->stat128 = 2;
  ComputeGarageStatTotals(totals, table, PartSlotTables[0]);
  EXPECT_EQ(totals[7], 70 + 666);
}

TEST_F(GarageStatTotalsTest, EmptySlotsReadNothingButSlotOnesNumber) {
  for (i32 k = 0; k < kPartSlots; ++k) PartSlotTables[0][k] = -1;
  ComputeGarageStatTotals(totals, table, PartSlotTables[0]);
  // Words 2, 3 and 7 fall to 0 with their slots empty, but word 4 still reads record 1 without
  // asking whether slot 1 is filled.
  EXPECT_THAT(Totals(),
              ElementsAreArray({1000, 1001, 0, 0, 0x9001, 1005, 1006, 0, 1008, 1009, 1010}));
  EXPECT_EQ(sums.size(), 2u);
}

TEST_F(GarageStatTotalsTest, WithoutSlotFourTheBodyWordIsItsOwnSum) {
  PartSlotTables[0][4] = -1;
  ComputeGarageStatTotals(totals, table, PartSlotTables[0]);
  EXPECT_EQ(totals[7], 70);
  EXPECT_EQ(sums.size(), 2u);  // the second assembly is not summed
}

TEST_F(GarageStatTotalsTest, NothingToDivideByLeavesTheRatioOut) {
  // A zero divisor skips the division, and word 7 keeps only slot 3's 10 * (3 + 4).
  divisor = 0;
  ComputeGarageStatTotals(totals, table, PartSlotTables[0]);
  EXPECT_EQ(totals[7], 70);
}

}  // namespace
}  // namespace lifted
