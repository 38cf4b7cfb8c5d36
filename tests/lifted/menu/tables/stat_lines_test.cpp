// The stat list of a kind-0 part, called row by row until it ends.
#include <string>
#include <vector>

#include "lifted/library/format/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/menu.h"
#include "stat_lists_fixture.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::HasSubstr;

// Calls the row formatters of several stat lists and compares the text or number each row leaves
// behind. A routine takes a row number, a slot, the given record and a text buffer; it picks the
// row's code from a table of words and answers 0 at the end row and 1 otherwise. The fixtures must
// plant those tables, the slot records and the texts before the first call. An answer of 1 does
// not prove that a line was written, since rows beyond a table give 1 too.
const u32 kRows01[7] = {0x24BBC4, 0x24BBD0, 0x24BBDC, 0x24BBF8, 0x24BC1C, 0x24BC74, 0x24BD3C};
const Ptr<u32> kRowTable01(0x4CF1D0);

class StatList1 : public GameTest {
 protected:
  StatList1() {
    for (i32 m = 0; m < 7; ++m) kRowTable01[m] = kRows01[m];
    *Ptr<F32>(0x4D8D88) = GuestFloat(1.5);
    // Rows are checked by the number they pass on, and the format address must be the same for
    // each.
    Stub(FormatString, [this](Ptr<char> text, Ptr<char> format, VarArgs values) {
      EXPECT_EQ(format.address, 0x4D9A10u);
      const i32 value = values.Next<i32>();
      lines.push_back(value);
      PlantString(text, std::to_string(value));
      return 0;
    });
    // Shows up as 65535, so the field is read unsigned.
    given->stat114 = 0xFFFF;
    given->stat116 = 2;
    given->stat128 = 3;
    given->stat130 = 40;
    given->stat132 = 500;
  }

  // The kind-0 record of a slot: +0x88, +0x8A, +0x8D, +0x8F, +0x90.
  static void PlantSlot(i32 slot, u16 a, u16 b, u8 class_byte, u8 flags, double value) {
    // Slots of this kind are 160 bytes apart.
    const Ptr<u8> part(0x48F168 + 160 * slot);
    part.As<u16>(0x88)[0] = a;
    part.As<u16>(0x8A)[0] = b;
    part[0x8D] = class_byte;
    part[0x8F] = flags;
    *part.As<F32>(0x90) = GuestFloat(value);
  }

  // Rows until the list ends, as the panels call them.
  std::vector<i32> Run(i32 slot) {
    lines.clear();
    for (i64 k = 0; k < 6; ++k) {
      if (FormatStatLine01(k, slot, given, text) == 0) break;
    }
    return lines;
  }

  std::vector<i32> lines;
  const Ptr<PartRecord> given = NewBytes(160).As<PartRecord>();
  const Ptr<char> text = NewBytes(32).As<char>();
};

TEST_F(StatList1, SixRowsFromTheRecordAndItsSlot) {
  PlantSlot(1, 10, 7, 0, 0, 0.75);
  // The fourth row is 500 + 40. The fifth fits 10 x 1.5 + 7 = 22, using the 1.5 planted by the
  // fixture; the other slot gives 3 x 1.5 + 1 = 5.5, cut to 5.
  EXPECT_THAT(Run(1), ElementsAre(65535, 2, 3, 540, 22, 40));
  EXPECT_EQ(HostString(text), "40");
  PlantSlot(0, 3, 1, 5, 0x07 | 0xF8, 2.5);  // bits above 2 do not count
  EXPECT_THAT(Run(0), ElementsAre(65535, 2, 3, 540, 5, 202));
}

// Row 6 is the end word of the table. Rows 7 and -1 lie outside it and answer 1 without touching
// the buffer, so a caller that looped past the 0 would keep showing old text.
TEST_F(StatList1, TheEndRowWritesNothingAndRowsBeyondTheTableAnswerOne) {
  PlantString(text, "kept");
  EXPECT_EQ(FormatStatLine01(6, 0, given, text), 0);
  EXPECT_EQ(FormatStatLine01(7, 0, given, text), 1);
  EXPECT_EQ(FormatStatLine01(-1, 0, given, text), 1);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(HostString(text), "kept");
}

TEST_F(StatList1, AnOverlargeSumSaturates) {
  PlantSlot(0, 0, 0, 0, 0, 3.0e38);
  *Ptr<F32>(0x48F168 + 0x90) = F32::FromBits(0x7F800000);  // infinity
  FormatStatLine01(5, 0, given, text);
  // The largest i32 is expected where infinity has no integer value.
  EXPECT_EQ(lines.back(), 2147483647);
}

TEST_F(StatList1, ARowWordThatIsNoRowIsATailCallOrTheEndOfTheRun) {
  // Four bytes past the real entry of row 2, so it matches no known row.
  kRowTable01[2] = 0x24BBE0;
  EXPECT_THAT(StopTextOf([&] { FormatStatLine01(2, 0, given, text); }),
              HasSubstr("no known case (0x0024BBE0)"));
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

const u32 kRowsB01[21] = {0x24ED38, 0x24ED48, 0x24ED54, 0x24ED60, 0x24ED6C, 0x24ED78, 0x24ED84,
                          0x24EDC4, 0x24EE08, 0x24EE38, 0x24EE68, 0x24EE98, 0x24EEF8, 0x24EF3C,
                          0x24EF80, 0x24EFB0, 0x24EFF0, 0x24F038, 0x24F090, 0x24F0BC, 0x24F0DC};

class StatList1B : public GameTest {
 protected:
  StatList1B() {
    for (i32 m = 0; m < 21; ++m) Ptr<u32>(0x4CF590)[m] = kRowsB01[m];
    // This word is the end row's, which would answer 0; row 21 answering 1 proves that the bound
    // is checked before the table is read.
    Ptr<u32>(0x4CF590)[21] = 0x24F0F8;  // not reached: the table has 21 words
    PlantStatTexts(*this, {9, 10, 11, 12, 13, 14}, 16, given);
    const Ptr<u8> part(0x48F208);  // slot 1
    // Several fields hold their own decimal offset, such as 136 for +0x88, so a printed number
    // names the field it came from.
    part.As<u16>(0x88)[0] = 136;
    part.As<u16>(0x8A)[0] = 138;
    // This word store also covers +0x8D to +0x8F, so the byte stores below must come after it.
    part.As<u32>(0x8C)[0] = 0x00000017;  // shape 7, bit 4 set
    part[0x8D] = 0x01;                   // class bits: 2 x 1 + 0
    part[0x8E] = 142;
    part[0x8F] = 0x05;  // flags 0 and 2
    *part.As<F32>(0x90) = GuestFloat(-9.75);
    part.As<u16>(0x98)[0] = 152;
    part.As<u16>(0x9A)[0] = 154;
    part[0x9D] = 3;
  }

  std::vector<std::string> Run() {
    std::vector<std::string> rows;
    for (i64 k = 0; k < 20; ++k) {
      if (FormatStatLineB01(k, 1, given, text) == 0) break;
      rows.push_back(HostString(text));
    }
    return rows;
  }

  const Ptr<PartRecord> given = NewBytes(160).As<PartRecord>();
  const Ptr<char> text = NewBytes(32).As<char>();
};

TEST_F(StatList1B, TwentyRowsOfNumbersAndTexts) {
  // A text row reads as group/number: "10/7" is the shape 7 in group 10. The value -9.75 prints as
  // "-9", cut towards zero.
  EXPECT_THAT(Run(),
              ElementsAre("9/2", "1", "2", "3", "4", "5", "10/7", "11/1", "136", "138", "142",
                          "12/2", "13/0", "13/1", "154", "13/1", "-9", "14/3", "152", "--"));
  EXPECT_EQ(FormatStatLineB01(20, 1, given, text), 1);
  EXPECT_EQ(HostString(text), "6");
  EXPECT_EQ(FormatStatLineB01(21, 1, given, text), 1);
  EXPECT_EQ(HostString(text), "6");  // beyond the table: nothing written
}

TEST_F(StatList1B, WithoutTheFlagTheFlaggedRowsShowThePlaceholder) {
  // Clears bit 0 and keeps bit 2. Row 15 turns from "13/1" to "13/0", and the four rows after it
  // show "--".
  Ptr<u8>(0x48F208)[0x8F] = 0x04;
  const std::vector<std::string> rows = Run();
  EXPECT_THAT(std::vector<std::string>(rows.begin() + 15, rows.end()),
              ElementsAre("13/0", "--", "--", "--", "--"));
  // With the end word planted in row 3, the list ends there, so the end depends on the word and
  // not on the row number.
  Ptr<u32>(0x4CF590)[3] = 0x24F0F8;
  EXPECT_EQ(FormatStatLineB01(3, 1, given, text), 0);
}

}  // namespace
// Both routines print one byte of the slot's record, unsigned, in row 0. Rows 1 and 5 answer 0 and
// rows outside the table answer 1, all leaving the buffer alone.
TEST_F(StatList1B, TheKind14ListHasTheOneRowOfItsSlot) {
  Ptr<u8>(0x490388 + 144 + 0x80)[0] = 0xFF;
  Ptr<u8>(0x490388 + 0x80)[0] = 7;
  for (const auto& routine : {FormatStatLine27, FormatStatLineB27}) {
    PlantString(text, "kept");
    for (const i64 row : {i64{1}, i64{5}}) EXPECT_EQ(routine(row, 1, given, text), 0);
    for (const i64 row : {i64{6}, i64{100}, i64{-1}}) EXPECT_EQ(routine(row, 1, given, text), 1);
    EXPECT_EQ(HostString(text), "kept");
    // A null record is accepted because this row takes its value from the slot alone.
    EXPECT_EQ(routine(0, 1, Ptr<PartRecord>(u32{0}), text), 1);
    EXPECT_EQ(HostString(text), "255");
    EXPECT_EQ(routine(0, 0, given, text), 1);
    EXPECT_EQ(HostString(text), "7");
  }
}

TEST_F(StatList1B, ListsEighteenAndNineteenShowTheSubjectAndThePairsItem) {
  for (const auto& routine : {FormatStatLine18, FormatStatLine19}) {
    PlantString(text, "kept");
    for (const i64 row : {i64{2}}) EXPECT_EQ(routine(row, 0, given, text), 0);
    for (const i64 row : {i64{3}, i64{-1}}) EXPECT_EQ(routine(row, 0, given, text), 1);
    EXPECT_EQ(HostString(text), "kept");
    EXPECT_EQ(routine(0, 0, given, text), 1);
    EXPECT_EQ(HostString(text), "1");
    EXPECT_EQ(routine(1, 0, given, text), 1);
    EXPECT_EQ(HostString(text), "2");
  }

  // The kind-11 pair, slot 1: its item names text 4 of group 7 and spec entry 3.
  for (i32 n = 0; n < 8; ++n) {
    MenuTexts3300[300 + n]->record = 7;
    PlantString(MenuTexts3300[300 + n]->text, "7/" + std::to_string(n));
  }
  const Ptr<u8> pair(0x48FFC8);
  const Ptr<u8> item = pair + 160;
  item.As<u16>(0x82)[0] = 4;
  item.As<u16>(0x84)[0] = 3;
  item.As<u16>(0x86)[0] = 0xFFFF;
  const Ptr<u8> specs = NewBytes(128 * 4).As<u8>();
  PartStatistics = specs;
  // Entry 3 of the 128-byte entries, halfword at +4; list 19 prints it in its sixth row.
  specs.As<u16>(128 * 3 + 4)[0] = 4321;
  const u32 rows18[6] = {0x24D1BC, 0x24D1E4, 0x24D224, 0x24D230, 0x24D24C, 0x24D274};
  const u32 rows19[7] = {0x24D2EC, 0x24D314, 0x24D354, 0x24D360, 0x24D37C, 0x24D398, 0x24D3D0};
  for (i32 m = 0; m < 6; ++m) Ptr<u32>(0x4CF380)[m] = rows18[m];
  for (i32 m = 0; m < 7; ++m) Ptr<u32>(0x4CF3A0)[m] = rows19[m];
  const auto run = [&](auto routine, i64 rows) {
    std::vector<std::string> out;
    // Goes two rows past the table on purpose. Those calls answer 1 and write nothing, so the last
    // text repeats after "end".
    for (i64 k = 0; k < rows + 2; ++k) {
      if (routine(k, 1, given, text, pair) == 0) {
        out.push_back("end");
        continue;
      }
      out.push_back(HostString(text));
    }
    return out;
  };
  // The first two rows name the subject and the pair's item. The fifth row differs for the same
  // planted item: "-1" in list 18 and "999" in list 19.
  EXPECT_THAT(run(FormatStatLineB18, 6),
              ElementsAre("9/2", "7/4", "1", "2", "-1", "end", "-1", "-1"));
  EXPECT_THAT(run(FormatStatLineB19, 7),
              ElementsAre("9/2", "7/4", "1", "2", "999", "4321", "end", "4321", "4321"));
}

}  // namespace lifted
