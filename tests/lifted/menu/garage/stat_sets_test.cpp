// The comparisons behind the stat change marks, over made-up part records whose marks are worked
// out by hand, and the dispatch that picks one for the category.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/garage/marks.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/text/part_records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/text/stat_line_rows.h"
#include "lifted/records/common_data.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::ElementsAreArray;

using Marks = std::vector<int>;

class StatSetsTest : public GameTest {
 protected:
  StatSetsTest() {
    PartStatistics = NewBytes(128 * 8);
    DefinitionRecords = NewBytes(256 * 4);
    for (i32 k = 0; k < 6; ++k) marks[k] = 0x55;
  }

  Marks Written() {
    Marks out;
    for (i32 k = 0; k < kStatLines; ++k) out.push_back(marks[k]);
    return out;
  }
  // Item `item` of the table names definition `definition`, whose number is `number`.
  void Define(i32 item, u8 definition, double number) {
    SpecEntry(item)->definition = definition;
    PlantFloats(DefinitionRecords.Load().As<u8>() + (256 * definition + 0x28), {number});
  }

  Ptr<PartRecord> a = NewBytes(0xD0).As<PartRecord>();
  Ptr<PartRecord> b = NewBytes(0xD0).As<PartRecord>();
  Ptr<i8> marks = New<i8>(8);
};

TEST_F(StatSetsTest, TheFirstSetWeighsLineFourAndScoresLineFivesFlags) {
  PlantFloats(&StatLine4Weight, {0.5});
  a->stat114 = 10, b->stat114 = 12;          // higher
  a->stat116 = 5, b->stat116 = 5;            // equal
  a->stat128 = 9, b->stat128 = 3;            // lower
  a->stat130 = 1, a->stat132 = 2;            // 3
  b->stat130 = 0xFFFF, b->stat132 = 0xFFFF;  // 131070, with no overflow
  a->stat138 = 10, a->stat136 = 4;           // 10 + 4 * 0.5 = 12
  b->stat138 = 11, b->stat136 = 1;           // 11 + 0.5 = 11.5
  a->flags143 = 0x07, a->flag141 = 1;        // 200
  b->flags143 = 0xF8, b->flag141 = 0;        // 40, the upper bits count for nothing
  PlantFloats(&b->stat144f, {2.9});          // 42
  CompareStatSet01(a, b, marks, 0x100);      // only the low byte is the empty flag
  EXPECT_THAT(Written(), ElementsAre(1, 0, -1, 1, -1, -1));

  // Equal scores, and floats that truncate alike.
  a->flags143 = 0, a->flag141 = 0;
  PlantFloats(&a->stat144f, {1.9});
  PlantFloats(&b->stat144f, {1.2});
  CompareStatSet01(a, b, marks, 0);
  EXPECT_EQ(Written()[5], 0);

  CompareStatSet01(Ptr<void>(), b, marks, 1);
  EXPECT_THAT(Written(), ElementsAre(1, 1, 1, 1, 1, 1));
}

TEST_F(StatSetsTest, TheSecondSetComparesEvenForAnEmptyCategory) {
  a->stat136 = 7, b->stat136 = 6;
  a->stat142 = 1, a->stat146 = 1;
  b->stat142 = 3, b->stat146 = 0;
  CompareStatSet02(a, b, marks, 1);
  EXPECT_THAT(Written(), ElementsAre(0, 0, 0, 0, -1, 1));
}

// What each set of the second family writes for an empty category: the lines it compares get +1.
TEST_F(StatSetsTest, EachSetMarksItsOwnLinesForAnEmptyCategory) {
  struct Case {
    Routine<void(Ptr<void>, Ptr<void>, Ptr<i8>, i32)> set;
    Marks expected;
  };
  const Case cases[] = {
      {CompareStatSet04, {1, 1, 1, 1, 1, 1}}, {CompareStatSet05, {1, 1, 1, 1, 0, 0}},
      {CompareStatSet06, {1, 1, 1, 1, 0, 1}}, {CompareStatSet07, {1, 1, 1, 1, 1, 0}},
      {CompareStatSet08, {1, 1, 1, 1, 0, 0}}, {CompareStatSet09, {1, 1, 1, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    for (i32 k = 0; k < 6; ++k) marks[k] = 0x55;
    c.set(Ptr<void>(), Ptr<void>(), marks, 0xFF);
    EXPECT_THAT(Written(), ElementsAreArray(c.expected)) << c.set.pc;
  }
}

// One pair of records, and the marks each set of the second family makes of it.
TEST_F(StatSetsTest, EachSetComparesItsOwnFields) {
  a->stat114 = 4, b->stat114 = 4;
  a->stat116 = 2, b->stat116 = 3;
  a->stat128 = 8, b->stat128 = 7;
  a->stat130 = 0x0105, b->stat130 = 0x0203;  // set 06 reads the low byte: 5 against 3
  a->stat132 = 0x0010, b->stat132 = 0x0001;
  a->stat134 = 1, b->stat134 = 2;
  a->stat138 = 3, b->stat138 = 3;
  a->stat140 = 1, a->stat158 = 9;  // 10
  b->stat140 = 6, b->stat158 = 5;  // 11
  struct Case {
    Routine<void(Ptr<void>, Ptr<void>, Ptr<i8>, i32)> set;
    Marks expected;
  };
  const Case cases[] = {
      // 4/4, 2/3, 8/7, 0x115/0x204, 3/3, 10/11
      {CompareStatSet04, {0, 1, -1, 1, 0, 1}},
      {CompareStatSet05, {0, 1, -1, 1, 0, 0}},
      {CompareStatSet08, {0, 1, -1, 1, 0, 0}},
      // 4/4, 8/7, 0x105/0x203, 0x10/1, 1/2
      {CompareStatSet07, {0, -1, 1, -1, 1, 0}},
  };
  for (const Case& c : cases) {
    c.set(a, b, marks, 0);
    EXPECT_THAT(Written(), ElementsAreArray(c.expected)) << c.set.pc;
  }
}

TEST_F(StatSetsTest, TheSixthSetAveragesItsBlocksTowardZero) {
  a->count130 = 5, b->count130 = 3;
  b->stat130 = 0xFF03;  // the byte beside it changes nothing
  const i16 weights_a[] = {4, 1, 1, 1}, weights_b[] = {1, 1, 1, 1};  // 7 and 4: both average 1
  const i16 tens_a[] = {-5, 0, 0, 0}, tens_b[] = {-4, 0, 0, 0};      // -1 and -1, not -2
  const i16 fours_a[] = {2, 2, 0, 0}, fours_b[] = {4, 0, 0, 0};      // 1 and 1
  for (i32 g = 0; g < 4; ++g) {
    a->blocks[g]->weight = weights_a[g], b->blocks[g]->weight = weights_b[g];
    a->blocks[g]->unk4 = tens_a[g], b->blocks[g]->unk4 = tens_b[g];
    a->blocks[g]->unk6 = fours_a[g], b->blocks[g]->unk6 = fours_b[g];
  }
  CompareStatSet06(a, b, marks, 0);
  EXPECT_THAT(Written(), ElementsAre(0, 0, -1, 0, 0, 0));
  b->blocks[0]->unk6 = 8;  // 2: 10 * -1 + 4 * 2 = -2 against -6
  CompareStatSet06(a, b, marks, 0);
  EXPECT_EQ(Written()[5], 1);
}

TEST_F(StatSetsTest, TheNinthSetReadsItemsAndTheirDefinitionsNumbers) {
  a->stat132 = 2, b->stat132 = 3;
  SpecEntry(2)->stat26 = 40, SpecEntry(3)->stat26 = 50;
  SpecEntry(2)->stat4 = 9, SpecEntry(3)->stat4 = 8;
  Define(2, 1, 1.5);
  Define(3, 2, 0.5);
  const auto& lookups =
      Stub(GetDefinitionRecord, [&](Ptr<void> item) { return GetDefinitionRecord::Body(item); });
  CompareStatSet09(a, b, marks, 0);
  EXPECT_THAT(Written(), ElementsAre(0, 0, 1, -1, 0, -1));
  EXPECT_EQ(lookups.size(), 2u);  // a lower number is known after one look at each

  Define(3, 2, 2.5);
  CompareStatSet09(a, b, marks, 0);
  EXPECT_EQ(Written()[5], 1);
  ASSERT_EQ(lookups.size(), 6u);
  EXPECT_THAT(stub_calls().back(),
              FieldsAre(GetDefinitionRecord.pc, "GetDefinitionRecord", 0x1EC1B8));

  // A's number not a number counts as 0; B's compares as neither lower nor higher.
  PlantFloats(DefinitionRecords.Load().As<u8>() + (256 + 0x28), {std::nan("")});
  CompareStatSet09(a, b, marks, 0);
  EXPECT_EQ(Written()[5], 1);
  Define(2, 1, 1.5);
  PlantFloats(DefinitionRecords.Load().As<u8>() + (512 + 0x28), {std::nan("")});
  CompareStatSet09(a, b, marks, 0);
  EXPECT_EQ(Written()[5], 0);
}

TEST_F(StatSetsTest, TheThirdSetComparesByTheKindsOfBothParts) {
  const auto& items = Stub(GetItemStat26, [](u32 item) { return item == 1 ? 30u : 0u; });
  a->type_code = 1, a->item_c = 1;
  b->type_code = 2;
  b->stat138 = 1;
  for (const auto& [b_value, expected, calls] :
       {std::tuple{30, 0, 2u}, std::tuple{31, 1, 2u}, std::tuple{29, -1, 1u}}) {
    ForgetStubCalls();
    b->stat166 = b_value;
    CompareStatSet03(a, b, marks, 0);
    EXPECT_EQ(Written()[3], expected) << b_value;
    EXPECT_EQ(stub_calls().size(), calls) << b_value;
  }
  EXPECT_EQ(Written()[4], 0);  // no common measure for line 4
  EXPECT_EQ(Written()[5], 0);
  EXPECT_THAT(items.back(), FieldsAre(1u));

  // Both plain: the sums, ten times line 4's number, and line 5's sum.
  ForgetStubCalls();
  a->type_code = 0, b->type_code = 0;
  a->stat130 = 3, a->stat132 = 4, b->stat130 = 7, b->stat132 = 0;
  a->stat138 = 2, b->stat138 = 1;
  a->stat142 = 1, a->stat144 = 1, b->stat142 = 3, b->stat144 = 0;
  CompareStatSet03(a, b, marks, 0);
  EXPECT_THAT(Written(), ElementsAre(0, 0, 0, 0, -1, 1));
  EXPECT_TRUE(stub_calls().empty());

  // A plain part against an item part compares only lines 0 to 2.
  b->type_code = 1;
  b->stat114 = 1;
  CompareStatSet03(a, b, marks, 0);
  EXPECT_THAT(Written(), ElementsAre(1, 0, 0, 0, 0, 0));

  // Empty: +1 everywhere, but for line 5 of an item part.
  CompareStatSet03(Ptr<void>(), b, marks, 1);
  EXPECT_THAT(Written(), ElementsAre(1, 1, 1, 1, 1, 0));
  b->type_code = 2;
  CompareStatSet03(Ptr<void>(), b, marks, 1);
  EXPECT_THAT(Written(), ElementsAre(1, 1, 1, 1, 1, 1));
}

TEST_F(StatSetsTest, TheThirdSetsDefinedPartsCompareTheirDefinitionsNumbers) {
  a->type_code = 2, b->type_code = 2;
  a->item_c = 4, b->item_c = 5;
  a->stat166 = 1, b->stat166 = 1;
  SpecEntry(4)->stat4 = 1;  // not read for defined parts
  Define(4, 0, 2.0);
  Define(5, 3, 1.0);
  Stub(GetDefinitionRecord, [&](Ptr<void> item) { return GetDefinitionRecord::Body(item); });
  CompareStatSet03(a, b, marks, 0);
  EXPECT_THAT(Written(), ElementsAre(0, 0, 0, 0, -1, 0));
  EXPECT_EQ(stub_calls().size(), 2u);
  Define(5, 3, 2.0);
  CompareStatSet03(a, b, marks, 0);
  EXPECT_EQ(Written()[4], 0);
  EXPECT_EQ(stub_calls().size(), 6u);

  // Item parts: the items' numbers at +4.
  a->type_code = 1, b->type_code = 1;
  Stub(GetItemStat26);
  SpecEntry(4)->stat4 = 6, SpecEntry(5)->stat4 = 7;
  CompareStatSet03(a, b, marks, 0);
  EXPECT_THAT(Written(), ElementsAre(0, 0, 0, 0, 1, 0));
}

class StatChangeDispatchTest : public StatSetsTest {
 protected:
  StatChangeDispatchTest() {
    SharedScreenRecordPointer = New<PlayerDataRecord>();
    for (i32 c = 0; c < kPartSlots; ++c) {
      SharedScreenRecordPointer.Load()->class_text_pointers[c] = Ptr<void>(0x1100000u + 0x100u * c);
      PreviewRecordPtrs()[c] = Ptr<PartRecord>(0x1000000u + 0x100u * c);
      StatMarksDispatchTable[c] = 0x1EAD40 + 16 * static_cast<u32>(c % 13);
    }
  }
};

TEST_F(StatChangeDispatchTest, TheCategorysTableWordPicksItsComparison) {
  const auto& calls = Stub(CompareStatSet05);
  StatMarksDispatchTable[6] = 0x1EAD80;  // the fifth site
  PartSlotTables[3][6] = -1;
  BuildStatChangeMarks(6, 6, marks);
  EXPECT_THAT(calls, ElementsAre(FieldsAre(Ptr<void>(0x1100600), Ptr<void>(0x1000600), marks, 1)));
  EXPECT_EQ(stub_calls()[0].return_address, 0x1EAD88u);
  PartSlotTables[3][6] = -2;  // anything but -1 is a fitted part
  BuildStatChangeMarks(6, 6, marks);
  EXPECT_EQ(std::get<3>(calls[1]), 0);

  const auto& last = Stub(ComparePartsByOwnFields);
  StatMarksDispatchTable[13] = 0x1EAE00;
  BuildStatChangeMarks(13, 13, marks);
  EXPECT_EQ(last.size(), 1u);
}

TEST_F(StatChangeDispatchTest, AnotherCategoryClearsTheMarksAndOneOffTheTableLeavesThem) {
  StubPending();
  BuildStatChangeMarks(20, 3, marks);
  EXPECT_THAT(Written(), ElementsAre(0, 0, 0, 0, 0, 0));
  for (i32 k = 0; k < 6; ++k) marks[k] = 1;
  BuildStatChangeMarks(-1, -1, marks);
  BuildStatChangeMarks(14, 14, marks);
  EXPECT_THAT(Written(), ElementsAre(1, 1, 1, 1, 1, 1));
  EXPECT_TRUE(stub_calls().empty());
}

TEST_F(StatChangeDispatchTest, ATableWordOutsideTheDispatchGoesOnThereWithBothRecordsInA0AndA1) {
  constexpr u32 kElsewhere = 0x100400;
  StatMarksDispatchTable[4] = kElsewhere;
  const auto& elsewhere = Stub(Fn<void(i32, i32, Ptr<i8>)>(kElsewhere));
  BuildStatChangeMarks(4, 4, marks);
  EXPECT_THAT(elsewhere, ElementsAre(FieldsAre(0x1100400, 0x1000400, marks)));
}

TEST_F(StatChangeDispatchTest, ATableWordInsideTheDispatchThatIsNoSiteStopsTheRun) {
  StatMarksDispatchTable[2] = 0x1EAD44;
  EXPECT_THAT(StopTextOf([&] { BuildStatChangeMarks(2, 2, marks); }),
              testing::HasSubstr("no known case"));
  StatMarksDispatchTable[2] = 0x1EAE08;  // the return
  BuildStatChangeMarks(2, 2, marks);
}

}  // namespace
}  // namespace lifted
