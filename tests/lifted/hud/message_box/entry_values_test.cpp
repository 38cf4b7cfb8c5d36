/*
 * Checks how percentage modifiers are summed from records and applied to table entries.
 * AccumulateEntryModifier adds one record to two running sums, GetModifiedEntryValue applies two
 * percentages to one entry, and SumModifiedEntryValues gives the total over several records.
 * PartStatistics is pointed at a small table owned by the fixture, which SetEntry fills before the
 * calls.
 */
#include "lifted/hud/message_box/routines.h"
#include "lifted/records/common_data.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class EntryValuesTest : public GameTest {
 protected:
  EntryValuesTest() { PartStatistics = entries.As<void>(); }

  void SetEntry(i32 id, u16 value, u16 flags) {
    entries[id]->base_value = value;
    entries[id]->flags = flags;
  }

  Ptr<ModifierRecord> Modifier(u8 kind, u16 entry, i16 modifier) {
    // Allocated as 0xA0 raw bytes and then viewed as a record, with just the three fields that
    // matter here written.
    const Ptr<ModifierRecord> record = New<u8>(0xA0).As<ModifierRecord>();
    record->kind = kind, record->entry = entry, record->modifier = modifier;
    return record;
  }

  const Ptr<ValueEntry> entries = New<ValueEntry>(8);
};

TEST_F(EntryValuesTest, EachFlaggedPercentageRaisesTheValueRoundingAGainUp) {
  struct Case {
    u16 value, flags;
    i32 first, second, expected;
  };
  // Flag 0x10 applies the first percentage and 0x20 the second, to the value already raised: 100
  // -> 110 -> 121. The results fit (value x percent + 99) / 100 cut toward zero: 333 at 10 gains
  // 3429 / 100 = 34, and 50 at -10 changes by -401 / 100 = -4.
  for (const Case c :
       {Case{1000, 0x10, 5, 0, 1050}, Case{333, 0x10, 10, 0, 367}, Case{100, 0x30, 10, 10, 121},
        Case{50, 0x10, -10, 0, 46}, Case{100, 0x20, 50, 10, 110}, Case{77, 0x0F, 90, 90, 77}}) {
    SetEntry(3, c.value, c.flags);
    EXPECT_EQ(GetModifiedEntryValue(3, c.first, c.second), c.expected) << c.value;
  }
  PartStatistics = nullptr;  // entry 0 reads nothing
  EXPECT_EQ(GetModifiedEntryValue(0, 10, 10), 0);
}

TEST_F(EntryValuesTest, TheModifierRecordsRaiseEveryEntryOfTheSum) {
  SetEntry(1, 100, 0x30);
  SetEntry(2, 200, 0x10);
  SetEntry(4, 50, 0x00);
  SetEntry(5, 1000, 0x20);
  const Ptr<ModifierRecord> both = Modifier(3, 7, 10), first_only = Modifier(4, 7, 5);
  const Ptr<BaseEntryRecord> base = New<u8>(0xA0).As<BaseEntryRecord>();
  base->kind = 1, base->entry = 1;
  const Ptr<ModifierRecord> fallback = Modifier(9, 2, 0);
  const Ptr<ExtraEntryRecord> extra = New<u8>(0xA0).As<ExtraEntryRecord>();
  extra->kind = 2, extra->entry = 5;

  // The sums are 15 and 10: 100 -> 115 -> 127; 1000 -> 1100.
  EXPECT_EQ(SumModifiedEntryValues(base, both, first_only, fallback, extra), 127 + 1100);
  // The fourth record stands in only when the first names no entry.
  EXPECT_EQ(SumModifiedEntryValues(nullptr, both, first_only, fallback, nullptr), 200 + 30);
  // A first record of kind 2 counts as naming no entry, just like a null one, so the fallback's
  // entry 2 is used: 200 plus 15 percent is 230.
  base->kind = 2;
  EXPECT_EQ(SumModifiedEntryValues(base, both, first_only, fallback, nullptr), 200 + 30);
  EXPECT_EQ(SumModifiedEntryValues(base, both, nullptr, nullptr, nullptr), 0);
  // Records of kind 0 add their own entries; an extra record of kind 0 or 1 adds none.
  extra->kind = 1;
  // The 99 of a kind 0 record stays out of the sums; otherwise entry 2, which has flag 0x10, would
  // come out above 200.
  EXPECT_EQ(SumModifiedEntryValues(nullptr, Modifier(0, 4, 99), Modifier(0, 2, 0), nullptr, extra),
            50 + 200);
  EXPECT_EQ(SumModifiedEntryValues(nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(EntryValuesTest, OnlyKindsThreeAndFourAddToTheSums) {
  Local<i32> first, second;
  *first = 1, *second = 2;
  // Kind 3 adds to both sums and kind 4 to the first alone: 1 - 4 + 10 = 7 and 2 - 4 = -2. The
  // result tells whether the record was used.
  EXPECT_EQ(AccumulateEntryModifier(Modifier(3, 0, -4), first, second), 1);
  EXPECT_EQ(AccumulateEntryModifier(Modifier(4, 0, 10), first, second), 1);
  EXPECT_EQ(AccumulateEntryModifier(Modifier(0, 0, 50), first, second), 0);
  EXPECT_EQ(AccumulateEntryModifier(nullptr, first, second), 0);
  EXPECT_EQ(std::vector<i32>({*first, *second}), std::vector<i32>({7, -2}));
}

}  // namespace
}  // namespace lifted
