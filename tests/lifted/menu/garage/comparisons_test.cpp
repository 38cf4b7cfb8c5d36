// The comparisons of the categories whose parts come in types and subtypes, over made-up part
// records and weapon entries whose rows are worked out by hand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/garage/routines.h"
#include "lifted/menu/text/part_records.h"
#include "lifted/menu/text/stat_line_rows.h"
#include "lifted/records/common_data.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::ElementsAreArray;

using Rows = std::vector<int>;
using Comparison = Routine<void(Ptr<void>, Ptr<void>, Ptr<i8>, i32)>;

class PartComparisonTest : public GameTest {
 protected:
  PartComparisonTest() {
    PartStatistics = NewBytes(128 * 8);
    DefinitionRecords = NewBytes(256 * 8);
    Preset();
    lookups =
        &Stub(GetDefinitionRecord, [](Ptr<void> item) { return GetDefinitionRecord::Body(item); });
  }

  void Preset() {
    for (i32 k = 0; k < 6; ++k) rows[k] = 0x55;
  }
  Rows Written() {
    Rows out;
    for (i32 k = 0; k < 6; ++k) out.push_back(rows[k]);
    return out;
  }
  // Weapon entry `entry` with its two numbers and its definition's number.
  void Entry(u16 entry, u16 stat26, u16 stat4, double number) {
    SpecEntry(entry)->stat26 = stat26;
    SpecEntry(entry)->stat4 = stat4;
    SpecEntry(entry)->definition = static_cast<u8>(entry);
    PlantFloats(DefinitionRecords.Load().As<u8>() + (256 * entry + 0x28), {number});
  }
  Rows Run(Comparison comparison, i32 empty = 0) {
    Preset();
    comparison(a, b, rows, empty);
    return Written();
  }

  Ptr<PartRecord> a = NewBytes(0xB0).As<PartRecord>();
  Ptr<PartRecord> b = NewBytes(0xB0).As<PartRecord>();
  Ptr<i8> rows = New<i8>(8);
  const Calls<Ptr<void>>* lookups;
};

TEST_F(PartComparisonTest, AnEmptySlotMarksTheRowsThatApplyToThePartOnShow) {
  struct Case {
    Comparison comparison;
    u8 type, subtype;
    Rows expected;
  };
  const Case cases[] = {
      {ComparePartsByTypeClass, 0, 0, {1, 1, 1, 1, 0, 0}},
      {ComparePartsByTypeClass, 2, 0, {1, 1, 1, 1, 0, 1}},
      {ComparePartsByTypeClass, 6, 0, {1, 1, 1, 0, 0, 0}},
      {ComparePartsByTypeClass, 200, 0, {1, 1, 1, 0, 1, 1}},
      {ComparePartsBySubtype, 0, 0, {1, 1, 1, 1, 0, 1}},
      {ComparePartsBySubtype, 0, 1, {1, 1, 1, 1, 0, 0}},
      {ComparePartsBySubtype, 0, 3, {1, 1, 0, 0, 0, 0}},
      {ComparePartsBySubtype, 0, 5, {1, 1, 1, 1, 1, 1}},
      {ComparePartsByWeaponEntry, 0, 3, {1, 1, 1, 1, 0, 1}},
      {ComparePartsByOwnFields, 2, 0, {1, 1, 1, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    b->partner_mark = c.type;
    b->partner_type = c.subtype;
    Preset();
    // The fitted part is not read: its address leads nowhere.
    c.comparison(Ptr<void>(0xF0000000), b, rows, 0x101);
    EXPECT_THAT(Written(), ElementsAreArray(c.expected))
        << c.comparison.pc << " " << int{c.type} << " " << int{c.subtype};
  }
}

TEST_F(PartComparisonTest, TheTypeClassDecidesWhatRowsTwoToFiveCompare) {
  a->stat114 = 0xFFFF, b->stat114 = 1;  // unsigned: the part on show is lower
  a->stat130 = 3, b->stat130 = 4;
  a->stat132 = 5, b->stat132 = 5;
  a->partner_mark = 1, b->partner_mark = 5;
  EXPECT_THAT(Run(ComparePartsByTypeClass), ElementsAre(-1, 0, 1, 0, 0, 0));
  a->partner_mark = 2, b->partner_mark = 3;
  EXPECT_THAT(Run(ComparePartsByTypeClass), ElementsAre(-1, 0, 0, 0, 0, 0));
  a->partner_mark = 6, b->partner_mark = 6;
  EXPECT_THAT(Run(ComparePartsByTypeClass), ElementsAre(-1, 0, 1, 0x55, 0x55, 0x55));
  EXPECT_TRUE(lookups->empty());

  // Types 3 and 4 are one class: entry numbers at +4, definitions, and the byte at +0x8C.
  a->partner_mark = 3, b->partner_mark = 4;
  a->stat138 = 1, b->stat138 = 2;
  Entry(1, 0, 5, 2.0);
  Entry(2, 0, 9, 1.0);
  a->byte140 = 2, b->byte140 = 1;
  EXPECT_THAT(Run(ComparePartsByTypeClass), ElementsAre(-1, 0, 1, 0, -1, -1));
  EXPECT_EQ(lookups->size(), 2u);  // a fitted number above is known after one look at each

  // Two type 2 parts: their entries' numbers and their definitions'.
  a->partner_mark = 2, b->partner_mark = 2;
  Entry(2, 7, 9, 2.0);
  SpecEntry(1)->stat26 = 8;
  EXPECT_THAT(Run(ComparePartsByTypeClass), ElementsAre(-1, 0, -1, 1, 0, 0));
  EXPECT_EQ(lookups->size(), 6u);  // equal numbers take four looks
  EXPECT_EQ(stub_calls().back().return_address, 0x1EC524u);
}

TEST_F(PartComparisonTest, SubtypesAreComparedOnlyWithTheirOwn) {
  a->partner_type = 1, b->partner_type = 1;
  a->flags156 = 0x04;  // 110
  b->flags156 = 0x06;  // 200
  PlantFloats(&a->stat144f, {2.0});
  PlantFloats(&b->stat144f, {1.0});
  EXPECT_THAT(Run(ComparePartsBySubtype), ElementsAre(0, 0, 1, -1, 0, 0));
  b->partner_type = 0;
  EXPECT_THAT(Run(ComparePartsBySubtype), ElementsAre(0, 0, 0, 0, 0, 0));

  a->partner_type = 0;
  a->stat132 = 3, b->stat132 = 4;
  Entry(3, 10, 1, 1.0);
  Entry(4, 10, 2, 3.0);
  EXPECT_THAT(Run(ComparePartsBySubtype), ElementsAre(0, 0, 0, 1, 0, 1));
  EXPECT_THAT(Run(ComparePartsByWeaponEntry), ElementsAre(0, 0, 0, 1, 0, 1));
  EXPECT_EQ(stub_calls().back().return_address, 0x1ECC80u);
}

TEST_F(PartComparisonTest, OwnFieldsCompareEachPartsRowFourByItsOwnType) {
  a->partner_mark = 2, b->partner_mark = 2;
  a->stat160 = 0xFFFF, a->stat162 = 0xFFFF;  // 0x1FFFE
  b->stat160 = 1, b->stat162 = 2;
  a->stat130 = 4, b->stat130 = 5;
  a->signed166 = -3, a->signed168 = 7;  // 4 * 0.5 = 2
  b->signed166 = 6, b->signed168 = 0;   // 3
  EXPECT_THAT(Run(ComparePartsByOwnFields), ElementsAre(0, 0, -1, 1, 1, 0));
  // Mixed types: row 2 is 0, row 4 still compares.
  b->partner_mark = 0;
  PlantFloats(&b->stat172f, {0.1});  // 1.5 after rounding toward zero
  EXPECT_THAT(Run(ComparePartsByOwnFields), ElementsAre(0, 0, 0, 1, -1, 0));
  a->partner_mark = 0;
  a->stat138 = 1, b->stat138 = 0;
  PlantFloats(&a->stat172f, {0.1});
  EXPECT_THAT(Run(ComparePartsByOwnFields), ElementsAre(0, 0, -1, 1, 0, 0));
  EXPECT_TRUE(lookups->empty());
}

TEST_F(PartComparisonTest, TheAveragedComparisonTakesTheMeanOfTheFittedParts) {
  const Ptr<PartRecord> c = NewBytes(0xB0).As<PartRecord>();
  a->stat114 = 10, b->stat114 = 13, c->stat114 = 11;  // 11: equal
  a->stat116 = 1, b->stat116 = 2, c->stat116 = 2;     // 1: higher
  a->stat132 = 1, b->stat132 = 2, c->stat132 = 3;
  Entry(1, 4, 8, 1.0);
  Entry(2, 6, 8, 2.0);
  Entry(3, 4, 9, 1.5);  // 5 and 8 against 4 and 9; 1.5 against 1.5
  ComparePartsBySubtypeAveraged(a, b, c, rows, 0);
  EXPECT_THAT(Written(), ElementsAre(0, 1, -1, 1, 0, 0));
  EXPECT_EQ(lookups->size(), 4u);  // each fitted part once, the one on show twice

  Entry(3, 4, 9, 1.0);
  ComparePartsBySubtypeAveraged(a, b, c, rows, 0);
  EXPECT_EQ(rows[5], -1);
  EXPECT_EQ(lookups->size(), 7u);

  // Only the paired slot's part, of subtype 1: its own values, unhalved.
  b->partner_type = 1, c->partner_type = 1;
  b->flags156 = 0x02;  // 110
  c->flags156 = 0;     // 20
  PlantFloats(&b->stat144f, {0.5});
  PlantFloats(&c->stat144f, {0.75});
  ComparePartsBySubtypeAveraged(Ptr<void>(), b, c, rows, 0);
  EXPECT_THAT(Written(), ElementsAre(-1, 0, -1, 1, 0, 0));  // 13 against 11
  // None fitted: the means are 0 and no line applies.
  ComparePartsBySubtypeAveraged(Ptr<void>(), Ptr<void>(), c, rows, 0);
  EXPECT_THAT(Written(), ElementsAre(1, 1, 0, 0, 0, 0));
  ComparePartsBySubtypeAveraged(Ptr<void>(0xF0000000), Ptr<void>(0xF0000000), c, rows, 1);
  EXPECT_THAT(Written(), ElementsAre(1, 1, 1, 1, 0, 0));
}

}  // namespace
}  // namespace lifted
