// Totals over a machine's chosen parts, with the rules that leave kinds out, and the lookups.
#include <vector>

#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/common_data.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks the totals over the chosen parts of fourteen kinds, the mask of empty slots, the rule on
// allowed selections and some small lookups. Each record gives its kind's bit as its stat, so a
// total reads as a set of kinds and a rule that leaves a kind out clears exactly that bit. The
// tests first take the totals with no rule applying, then switch on one rule at a time through the
// choices or the type bytes and compare the bits that went missing.
class PartSums : public GameTest {
 protected:
  PartSums() {
    for (i32 k = 0; k < 14; ++k) {
      choices[k] = 0;
      const Ptr<PartRecord> r = NewBytes(256).As<PartRecord>();
      records[k] = r;
      // Each kind's fields are distinct powers of two, so a total shows which kinds it took.
      r->stat36 = 1 << k;
      r->stat114 = static_cast<u16>(1 << k);
      r->stat116 = static_cast<u16>(1 << k);
      r->stat128 = static_cast<u16>(1 << k);
      r->stat130 = static_cast<u16>(1 << k);
      // The cast keeps 16 bits, so this is zero from kind 8 on.
      r->stat132 = static_cast<u16>(0x100 << k);
    }
    records[10].Load()->stat128 = 0;  // the partner mark; kind 10's +128 is not summed
    // Type 0 in the frame (kind 2) and the core (kind 3) keeps the rules that depend on their
    // types from applying.
    records[2].Load()->type_code = 0;
    records[3].Load()->type_code = 0;
    PartStatistics = items;
    // Entries are 128 bytes apart with the halfword at +26, so entry n reads back as 1000 + n.
    for (i32 n = 0; n < 64; ++n)
      items.As<u8>(128 * n + 26).As<u16>()[0] = static_cast<u16>(1000 + n);
  }

  void AllNone() {
    for (i32 k = 0; k < 14; ++k) choices[k] = -1;
  }
  static u32 Kinds(std::initializer_list<i32> kinds) {
    u32 bits = 0;
    for (const i32 k : kinds) bits |= 1u << k;
    return bits;
  }
  struct Totals {
    i32 s116, s114, s114b, s36;
    bool operator==(const Totals&) const = default;
  };
  // The last argument of the 114B total is 1 here, which keeps the core's own share in; with 0 it
  // would be left out.
  Totals Take() {
    return {SumPartStat116(choices, records), SumPartStat114(choices, records),
            SumPartStat114B(choices, records, 1), SumPartStat36(choices, records)};
  }

  const PartChoices choices = New<i32>(15);
  const PartRecords records = New<Ptr<PartRecord>>(14);
  const Ptr<void> items = NewBytes(128 * 64);
};

TEST_F(PartSums, EveryKindChosenAndNoRuleApplying) {
  EXPECT_EQ(EmptySlotMask(choices, records), 0);
  const u32 all = Kinds({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
  EXPECT_EQ(SumPartStat36(choices, records), static_cast<i32>(all));
  EXPECT_EQ(SumPartStat114B(choices, records, 1), static_cast<i32>(all));
  EXPECT_EQ(SumPartStat114B(choices, records, 0), static_cast<i32>(all & ~Kinds({3})));
  // A value with an empty low half still counts as nonzero, so the argument is tested in all 64
  // bits.
  EXPECT_EQ(SumPartStat114B(choices, records, i64{1} << 32), static_cast<i32>(all));
  EXPECT_EQ(SumPartStat116(choices, records), static_cast<i32>(all & ~Kinds({6})));
  EXPECT_EQ(SumPartStat114(choices, records), static_cast<i32>(Kinds({2, 9, 12, 13})));
  EXPECT_EQ(SumPartStat128(choices, records), static_cast<i32>(Kinds({0, 1, 2, 3})));
  // Kind 9 only for its part 9; each kind adds +130 and +132.
  const i32 first_four = static_cast<i32>(Kinds({0, 1, 2, 3}) * 0x101);
  EXPECT_EQ(SumPartStat130(choices, records), first_four);
  // Four kinds give 0xF * 0x101 = 3855. Choosing part 9 for kind 9 then adds 512.
  choices[9] = 9;
  EXPECT_EQ(SumPartStat130(choices, records),
            first_four + (1 << 9));  // its +132 is beyond 16 bits here
}

TEST_F(PartSums, NothingChosen) {
  AllNone();
  // In 0xEF bit 4 is clear: with no core chosen, the booster (kind 4) is not reported missing.
  // Kinds 8 to 13 set no bit although they are empty too.
  EXPECT_EQ(EmptySlotMask(choices, records), 0xEF);
  EXPECT_EQ(Take(), (Totals{0, 0, 0, 0}));
  EXPECT_EQ(SumPartStat128(choices, records), 0);
  EXPECT_EQ(SumPartStat130(choices, records), 0);
}

// A missing booster is reported for core type 0 but not for types 3 and 4. The stat36 total drops
// a chosen booster when there is no core or the core has type 3; the 114B total drops it from core
// 24 upwards, going by the part number and not the type.
TEST_F(PartSums, TheBoosterRulesFollowTheCore) {
  const i32 all = static_cast<i32>(Kinds({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  const i32 b = 1 << 4;
  struct Case {
    i32 core, booster;
    u8 core_type;
    i32 mask;
    bool in116_36, in114b;
  };
  for (const Case c : {Case{-1, 5, 0, 8, false, true}, Case{-1, -1, 0, 8, false, false},
                       Case{7, -1, 0, 0x10, false, false}, Case{7, -1, 3, 0, false, false},
                       Case{7, -1, 4, 0, false, false}, Case{7, 5, 3, 0, false, true},
                       Case{7, 5, 2, 0, true, true}, Case{23, 5, 5, 0, true, true},
                       Case{24, 5, 0, 0, true, false}, Case{100, 5, 0, 0, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.core << ' ' << c.booster << ' ' << int{c.core_type});
    choices[3] = c.core;
    choices[4] = c.booster;
    records[3].Load()->type_code = c.core_type;
    EXPECT_EQ(EmptySlotMask(choices, records), c.mask);
    const i32 core = c.core == -1 ? 8 : 0;
    const i32 s36 = SumPartStat36(choices, records);
    // With core 7 of type 3 and booster 5, the sum is 16383 - 16 = 16367. With no core it is 16383
    // - 8 - 16 = 16359.
    EXPECT_EQ(s36,
              all - core - (c.booster == -1 ? b : 0) - (c.booster != -1 && !c.in116_36 ? b : 0));
    const i32 s114b = SumPartStat114B(choices, records, 1);
    EXPECT_EQ(s114b, all - core - (c.in114b ? 0 : b));
  }
}

TEST_F(PartSums, ThePartnerTheFrameTypeAndTheExcludedPairsLeaveKindsOut) {
  const Totals base = Take();
  const i32 k11 = 1 << 11, k12 = 1 << 12, k13 = 1 << 13;

  // A mark of exactly 1 leaves out the partner, kind 11; a mark of 2 does not. The 114 total stays
  // the same because it does not include kind 11 in the first place.
  records[10].Load()->partner_mark = 1;
  EXPECT_EQ(Take(), (Totals{base.s116 - k11, base.s114, base.s114b - k11, base.s36 - k11}));
  records[10].Load()->partner_mark = 2;
  EXPECT_EQ(Take(), base);
  records[10].Load()->partner_mark = 0;

  // Any of these nonzero frame types removes kinds 12 and 13 from three totals, while the stat36
  // total keeps them.
  for (const u8 type : {1, 4, 0x80}) {
    records[2].Load()->type_code = type;
    EXPECT_EQ(Take(), (Totals{base.s116 - k12 - k13, base.s114 - k12 - k13, base.s114b - k12 - k13,
                              base.s36}));
  }
  records[2].Load()->type_code = 0;

  struct Pair {
    i32 twelve, core;
    bool out;
  };
  // Part 22 of kind 12 is excluded with cores 25 and 26, part 16 with core 26. The selection test
  // must agree with the totals on each pair.
  for (const Pair p : {Pair{22, 25, true}, Pair{22, 26, true}, Pair{16, 26, true},
                       Pair{22, 27, false}, Pair{16, 25, false}, Pair{5, 26, false}}) {
    SCOPED_TRACE(testing::Message() << p.twelve << ' ' << p.core);
    choices[12] = p.twelve;
    choices[3] = p.core;
    const i32 out = p.out ? k12 : 0;
    const i32 booster = p.core >= 24 ? 1 << 4 : 0;  // the booster rule of the 114 total
    EXPECT_EQ(Take(),
              (Totals{base.s116 - out, base.s114 - out, base.s114b - out - booster, base.s36}));
    EXPECT_EQ(IsKindSelectionAllowed(12, records, choices), p.out ? 0 : 1);
  }
}

TEST_F(PartSums, TheThirtySixTotalIsSignedAndWraps) {
  AllNone();
  choices[0] = 0;
  choices[1] = 0;
  records[0].Load()->stat36 = 0x7FFFFFFF;
  records[1].Load()->stat36 = 0x7FFFFFFF;
  // Twice 0x7FFFFFFF is 0xFFFFFFFE, which is -2 as a signed 32-bit value.
  EXPECT_EQ(SumPartStat36(choices, records), -2);
  records[1].Load()->stat36 = -5;
  EXPECT_EQ(SumPartStat36(choices, records), 0x7FFFFFFF - 5);
}

TEST_F(PartSums, TheItemTotalTakesTheNamedItemsByTheFramesType) {
  for (i32 k = 8; k < 13; ++k) records[k].Load()->stat132 = static_cast<u16>(k);
  records[9].Load()->stat138 = 30;  // kind 9 names its item at +138
  records[13].Load()->stat138 = 7;  // kind 13 adds its own
  records[2].Load()->item_c = 40;
  records[2].Load()->stat166 = 500;
  std::vector<u32> asked;
  // The stub logs each item asked for, so both the order of the lookups and the sum can be
  // checked.
  Stub(GetItemStat26, [&](u32 item) {
    asked.push_back(item);
    return 1000 + item;
  });
  struct Case {
    u8 type;
    std::vector<u32> items;
    i32 total;
  };
  // For type 0 the items 8, 30, 10, 11 and 12 give 5000 + 71, and kind 13 adds 7. Types 1 and 3
  // ask for the frame's item 40 instead of 12 and drop kind 13: 5000 + 99. Types 2 and 6 add the
  // frame's 500 to the four remaining items, and type 4 adds nothing.
  for (const Case& c : {Case{0, {8, 30, 10, 11, 12}, 5071 + 7}, Case{1, {8, 30, 10, 11, 40}, 5099},
                        Case{3, {8, 30, 10, 11, 40}, 5099}, Case{2, {8, 30, 10, 11}, 4059 + 500},
                        Case{6, {8, 30, 10, 11}, 4059 + 500}, Case{4, {8, 30, 10, 11}, 4059}}) {
    SCOPED_TRACE(int{c.type});
    asked.clear();
    records[2].Load()->type_code = c.type;
    EXPECT_EQ(SumItemStat26(choices, records), c.total);
    EXPECT_EQ(asked, c.items);
  }

  // The partner mark does not count here; an excluded pair drops kind 12's item only; the frame's
  // item counts with no frame chosen.
  records[2].Load()->type_code = 0;
  records[10].Load()->partner_mark = 1;
  choices[12] = 22;
  choices[3] = 25;
  asked.clear();
  EXPECT_EQ(SumItemStat26(choices, records), 4059 + 7);
  EXPECT_EQ(asked, (std::vector<u32>{8, 30, 10, 11}));
  for (i32 k = 8; k < 14; ++k) choices[k] = -1;
  choices[2] = -1;
  records[2].Load()->type_code = 1;
  asked.clear();
  EXPECT_EQ(SumItemStat26(choices, records), 1040);
  records[2].Load()->type_code = 0;
  asked.clear();
  EXPECT_EQ(SumItemStat26(choices, records), 0);
  EXPECT_TRUE(asked.empty());
}

TEST_F(PartSums, TheLookups) {
  EXPECT_EQ(GetItemStat26(0), 1000u);
  EXPECT_EQ(GetItemStat26(2), 1002u);
  records[3].Load()->stat142 = 0xFFFF;
  records[3].Load()->stat144 = 0xFFFF;
  records[3].Load()->stat146 = 0xFFFF;
  // Three times 65535 is 196605, so the sum is not cut to 16 bits.
  EXPECT_EQ(SumKind3Stat142(records), 196605);

  for (const auto& [value, bits] : std::vector<std::pair<u32, i32>>{
           {0, 0}, {0xFFFFFFFF, 32}, {0x80000000, 1}, {0x12345678, 13}}) {
    EXPECT_EQ(CountSetBits(value), bits) << value;
  }

  choices[3] = -1;
  records[3] = Ptr<PartRecord>(0x7FFFFF00);  // not read when no core is chosen
  EXPECT_EQ(IsKindSelectionAllowed(4, records, choices), 1);
  records[3] = NewBytes(256).As<PartRecord>();
  choices[3] = 2;
  // Core types 3 and 4 refuse a booster, the same types for which the mask does not ask for one.
  for (const auto& [type, allowed] :
       std::vector<std::pair<u8, i32>>{{3, 0}, {4, 0}, {2, 1}, {5, 1}}) {
    records[3].Load()->type_code = type;
    EXPECT_EQ(IsKindSelectionAllowed(4, records, choices), allowed) << int{type};
    // The low half is 4, but the whole 64-bit kind is not, so the core's rule does not apply.
    EXPECT_EQ(IsKindSelectionAllowed((i64{1} << 32) + 4, records, choices), 1);
    EXPECT_EQ(IsKindSelectionAllowed(-4, records, choices), 1);
  }
}

}  // namespace
}  // namespace lifted
