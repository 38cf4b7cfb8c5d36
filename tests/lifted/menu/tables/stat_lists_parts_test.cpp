// The stat lists of part kinds 1 to 5, called row by row until they end, as the panels call them.
#include <string>
#include <vector>

#include "lifted/library/format/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/menu.h"
#include "stat_lists_fixture.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

// Runs lists 2 to 8, in their panel A and panel B forms, against the slot-1 records of kinds 1 to
// 5 and compares the text of each row. Each kRows constant holds a list's table words in row
// order. Run writes them to guest memory, then calls the list from row 0 until it answers 0. The
// table stays planted after Run, and several tests rely on that to call a single row again with a
// changed record. Calls without a Run before them must plant their table words first.
const std::vector<u32> kRows02 = {0x24BD88, 0x24BD94, 0x24BDA0, 0x24BDBC,
                                  0x24BDE0, 0x24BE10, 0x24BE60};
const std::vector<u32> kRowsB02 = {0x24F160, 0x24F194, 0x24F1A0, 0x24F1AC, 0x24F1B8, 0x24F1C4,
                                   0x24F1D0, 0x24F200, 0x24F230, 0x24F260, 0x24F290, 0x24F2C0,
                                   0x24F2F0, 0x24F320, 0x24F350, 0x24F36C};

TEST_F(StatLists, ListTwoShowsTheSubjectAndItsKind1Slot) {
  const Ptr<u8> part = Slot1(0x48F2A8, 176);
  Half(part, 0x88, 136);
  part[0x8C] = 140;
  Half(part, 0x8E, 142);
  // 0xFFFF is planted twice in this record because the list reads halfwords both ways: panel B is
  // expected to show -1 in one row and 65535 in another.
  Half(part, 0x90, 0xFFFF);
  Half(part, 0x92, 146);
  Half(part, 0x9C, 156);
  part[0xA1] = 161;
  Half(part, 0xA2, 0xFFFF);
  Half(part, 0xAE, 174);
  *Ptr<F32>(0x4D8D8C) = GuestFloat(0.5);
  // Two rows are computed: 9 is 4 + 5 from the subject's stats, and 144 is (142 + 146) * 0.5, with
  // the factor planted just above.
  EXPECT_THAT(Run(FormatStatLine02, 0x4CF1F0, kRows02),
              ElementsAre("1", "2", "3", "9", "136", "144"));
  EXPECT_THAT(Run(FormatStatLineB02, 0x4CF5F0, kRowsB02),
              ElementsAre("9/2", "1", "2", "3", "4", "5", "136", "161", "-1", "140", "142", "65535",
                          "174", "156", "6"));
}

const std::vector<u32> kRows03 = {0x24BEA8, 0x24BEB4, 0x24BEC0, 0x24BEDC,
                                  0x24BF00, 0x24BF30, 0x24BF6C};
const std::vector<u32> kRowsB03 = {0x24F3D0, 0x24F3F8, 0x24F404, 0x24F410, 0x24F41C, 0x24F428,
                                   0x24F434, 0x24F480, 0x24F4B0, 0x24F4E0, 0x24F510, 0x24F52C};
const std::vector<u32> kRows04 = {0x24BFC0, 0x24BFCC, 0x24BFD8, 0x24BFF4,
                                  0x24C034, 0x24C074, 0x24C0FC};
const std::vector<u32> kRowsB04 = {0x24F594, 0x24F5BC, 0x24F5C8, 0x24F5D4, 0x24F5E0, 0x24F610,
                                   0x24F650, 0x24F690, 0x24F704, 0x24F748, 0x24F788, 0x24F7D4,
                                   0x24F814, 0x24F854, 0x24F8EC, 0x24F93C, 0x24F958};
const std::vector<u32> kRows05 = {0x24C14C, 0x24C158, 0x24C164, 0x24C180,
                                  0x24C1B0, 0x24C1E8, 0x24C230};
// Fourteen words for thirteen cases: the last names the subject's row again.
const std::vector<u32> kRowsB05 = {0x24F9B8, 0x24F9E0, 0x24F9EC, 0x24F9F8, 0x24FA04,
                                   0x24FA34, 0x24FA6C, 0x24FA9C, 0x24FACC, 0x24FB18,
                                   0x24FB48, 0x24FB78, 0x24FB94, 0x24FB78};

// Lists 3, 4 and 5 all read the kind-2 slot, so one record serves them. List 4 also goes through
// the spec table, where the slot's halfword at 0x9C picks the entry.
class Kind2Lists : public StatLists {
 protected:
  Kind2Lists() {
    part[0x89] = 0xFF;  // only bit 0 counts
    Half(part, 0x8A, 138);
    Half(part, 0x8E, 0xFFFF);
    Half(part, 0x90, 0xFFFF);
    Half(part, 0x9C, 3);
    // The divisor of list 5's last row; panel B prints it as it is.
    Half(part, 0x9E, 60);
    Half(part, 0xA0, 160);
    Half(part, 0xA6, 166);
    *part.As<F32>(0xBC) = GuestFloat(-2.9);
    PartStatistics = specs;
    const Ptr<u8> spec = specs + 3 * 128;
    spec[0x01] = 7;
    Half(spec, 0x04, 4);
    Half(spec, 0x06, 6);
    spec[0x08] = 2;
    spec[0x0A] = 10;
    spec[0x10] = 16;
    Half(spec, 0x18, 0x10);
    Half(spec, 0x1A, 26);
    Half(spec, 0x1C, 28);
    // 3.0e9 is above the largest i32, so the row must show the limit 2147483647 and not a wrapped
    // number.
    definitions = &Stub(GetDefinitionRecord, [](Ptr<void>) { return GuestFloat(3.0e9); });
  }
  const Ptr<u8> part = Slot1(0x48F408, 192);
  const Ptr<u8> specs = NewBytes(128 * 4).As<u8>();
  const Calls<Ptr<void>>* definitions = nullptr;
};

TEST_F(Kind2Lists, ListThreeAddsFourTimesOneHalfwordToAnother) {
  // 327675 is 65535 + 4 * 65535: both halfwords are read unsigned and the sum needs more than 16
  // bits.
  EXPECT_THAT(Run(FormatStatLine03, 0x4CF210, kRows03),
              ElementsAre("1", "2", "3", "9", "138", "327675"));
  EXPECT_THAT(Run(FormatStatLineB03, 0x4CF630, kRowsB03),
              ElementsAre("9/2", "1", "2", "3", "4", "5", "13/1", "138", "65535", "65535", "6"));
}

TEST_F(Kind2Lists, ListFourShowsTheSlotsSpecEntryAndItsDefinition) {
  EXPECT_THAT(Run(FormatStatLine04, 0x4CF230, kRows04),
              ElementsAre("1", "2", "3", "26", "4", "16/0"));
  EXPECT_THAT(Run(FormatStatLineB04, 0x4CF660, kRowsB04),
              ElementsAre("9/2", "1", "2", "3", "15/2", "26", "4", "16/0", "6", "28", "2147483647",
                          "10", "16", "--", "13/1", "6"));
  // Panel A never asks for the definition, so the one call is panel B's. This check has to come
  // before the next Run, which adds another call to the log.
  ASSERT_EQ(definitions->size(), 1u);
  EXPECT_EQ(std::get<0>((*definitions)[0]).address, specs.address + 3 * 128);

  // Without the flag, the other text of group 16 and the other of the two flag rows.
  Half(specs + 3 * 128, 0x18, 0xFFEF);
  const std::vector<std::string> rows = Run(FormatStatLineB04, 0x4CF660, kRowsB04);
  EXPECT_EQ(rows[7], "16/1");
  EXPECT_EQ(rows[8], "--");
  EXPECT_EQ(rows[13], "6");
}

TEST_F(Kind2Lists, ASpecEntryAtAddressZeroHasNoFlag) {
  PartStatistics = Ptr<void>(u32{0});
  // The index must be 0 as well, because the entry's address is the table's plus 128 times the
  // index; with index 3 it would be 384 and not zero.
  Half(part, 0x9C, 0);
  PlantTable(0x4CF230, kRows04);
  EXPECT_EQ(FormatStatLine04(5, 1, given, text), 1);
  EXPECT_EQ(HostString(text), "16/1");
}

TEST_F(Kind2Lists, ListFiveDividesByTheSlotsHalfwordThatPanelBPrints) {
  // 6402 * 60 is 384120. Lists 25 and 26 fit the same dividend: 384120 / 7 is 54874 after
  // truncation.
  EXPECT_THAT(Run(FormatStatLine05, 0x4CF250, kRows05),
              ElementsAre("1", "2", "3", "166", "-2", "6402"));
  EXPECT_THAT(
      Run(FormatStatLineB05, 0x4CF6B0, kRowsB05),
      ElementsAre("9/2", "1", "2", "3", "166", "-2", "60", "160", "13/1", "138", "65535", "6"));
  // Run stops at row 12, which answers 0, so row 13 is reached only by a direct call. Its table
  // word equals that of row 11, hence the same text.
  EXPECT_EQ(FormatStatLineB05(13, 1, given, text), 1);
  EXPECT_EQ(HostString(text), "6");
}

TEST_F(Kind2Lists, AZeroDivisorShowsZeroInsteadOfStoppingTheGame) {
  Half(part, 0x9E, 0);
  PlantTable(0x4CF250, kRows05);
  EXPECT_EQ(FormatStatLine05(5, 1, given, text), 1);
  EXPECT_EQ(HostString(text), "0");
  Half(Slot1(0x48F728, 144), 0x82, 0);
  // Only the word of row 5 is planted, as no other row of this list is called here. It is the
  // sixth word of kRowsB07, which is declared further down.
  Ptr<u32>(0x4CF530)[5] = 0x24E9F0;
  EXPECT_EQ(FormatStatLineB07(5, 1, given, text), 1);
  EXPECT_EQ(HostString(text), "0");
}

const std::vector<u32> kRows06 = {0x24BAB8, 0x24BAC4, 0x24BAD0, 0x24BAEC,
                                  0x24BB10, 0x24BB40, 0x24BB78};
const std::vector<u32> kRowsB06 = {0x24EAA0, 0x24EAC8, 0x24EAD4, 0x24EAE0, 0x24EAEC, 0x24EAF8,
                                   0x24EB04, 0x24EB34, 0x24EB64, 0x24EB94, 0x24EBC4, 0x24EBF8,
                                   0x24EC28, 0x24EC7C, 0x24ECAC, 0x24ECC8};

TEST_F(StatLists, ListSixSplitsPanelAsSumsAndPicksItsTextByType) {
  const Ptr<u8> part = Slot1(0x48F588, 208);
  part[0x88] = 3;
  Half(part, 0x8A, 138);
  Half(part, 0x8C, 140);
  Half(part, 0x8E, 142);
  Half(part, 0x90, 144);
  Half(part, 0x92, 146);
  Half(part, 0x96, 150);
  Half(part, 0x9E, 0xFFFF);
  // 65675 is 140 + 65535. Panel B prints the 140 alone and shows the halfword 0xFFFF multiplied by
  // four, 262140.
  EXPECT_THAT(Run(FormatStatLine06, 0x4CF1B0, kRows06),
              ElementsAre("1", "2", "3", "9", "138", "65675"));
  EXPECT_THAT(Run(FormatStatLineB06, 0x4CF550, kRowsB06),
              ElementsAre("9/2", "1", "2", "3", "4", "5", "138", "140", "144", "146", "262140",
                          "150", "13/0", "142", "6"));
  std::vector<std::string> texts;
  // The values straddle both ends of the range: 3 and 4 give 13/0, while 2 and 5 just outside it
  // give 13/1, as do 0 and 0xFF.
  for (const u8 type : {0, 2, 3, 4, 5, 0xFF}) {
    part[0x88] = type;
    FormatStatLineB06(12, 1, given, text);
    texts.push_back(HostString(text));
  }
  EXPECT_THAT(texts, ElementsAre("13/1", "13/1", "13/0", "13/0", "13/1", "13/1"));
}

const std::vector<u32> kRows07 = {0x24B9E4, 0x24B9F0, 0x24BA0C, 0x24BA3C, 0x24BA6C};
const std::vector<u32> kRowsB07 = {0x24E934, 0x24E968, 0x24E974, 0x24E990,
                                   0x24E9C0, 0x24E9F0, 0x24EA38};

TEST_F(StatLists, ListSevenShowsARateOverTheSlotsHalfword) {
  const Ptr<u8> part = Slot1(0x48F728, 144);
  Half(part, 0x80, 128);
  // 256 * 15004 is 3841024, so a dividend slightly smaller would already print 255. The value
  // keeps the quotient close to that step and exposes a small error in the rate.
  Half(part, 0x82, 15004);
  EXPECT_THAT(Run(FormatStatLine07, 0x4CF190, kRows07), ElementsAre("1", "2", "128", "15004"));
  EXPECT_THAT(Run(FormatStatLineB07, 0x4CF530, kRowsB07),
              ElementsAre("9/2", "1", "2", "128", "15004", "256"));
  // Read as a signed halfword this would be -1 and the quotient negative; 58 shows that the
  // divisor is unsigned.
  Half(part, 0x82, 65535);
  FormatStatLineB07(5, 1, given, text);
  EXPECT_EQ(HostString(text), "58");
}

const std::vector<u32> kRows08 = {0x24B804, 0x24B810, 0x24B82C, 0x24B85C,
                                  0x24B8B8, 0x24B900, 0x24B998};
const std::vector<u32> kRowsB08 = {0x24E5F4, 0x24E61C, 0x24E628, 0x24E644, 0x24E674, 0x24E6D0,
                                   0x24E72C, 0x24E774, 0x24E7DC, 0x24E874, 0x24E8A4, 0x24E8D4};

class Kind5Lists : public StatLists {
 protected:
  Kind5Lists() {
    part[0x80] = 3;
    part[0x81] = 0x10;
    part[0x82] = 130;
    part[0x83] = 131;
    part[0x84] = 132;
    const double values[4] = {10, 10, 10, 10.9};
    const i16 weights[4] = {-1, -1, -1, 0};
    // The weights add up to -3, and -3 / 4 truncates to the 0 expected in row 4 of panel B. The
    // values add up to 40.9, whose quarter, 10.225, prints as 10.
    for (i32 j = 0; j < 4; ++j) Entry(j, values[j], 10, 3, weights[j]);
  }
  // Entries lie 16 bytes apart from 0x90 on, so the fourth ends at 0xD0, which is 208, the size of
  // the record. A larger j would write past it.
  void Entry(i32 j, double value, i16 first, i16 second, i16 weight) {
    const Ptr<u8> entry = part + (0x90 + 16 * j);
    *entry.As<F32>() = GuestFloat(value);
    Half(entry, 0x4, static_cast<u16>(first));
    Half(entry, 0x6, static_cast<u16>(second));
    Half(entry, 0xC, static_cast<u16>(weight));
  }
  const Ptr<u8> part = Slot1(0x48F848, 208);
};

TEST_F(Kind5Lists, ListEightAveragesTheSlotsFourEntries) {
  // 112 is 100 + 4 * 3, where 3 is the mean of the second halfwords. The first halfword is 10 in
  // every entry planted here, so the 100 stays the same in the cases of the next test too.
  EXPECT_THAT(Run(FormatStatLine08, 0x4CF170, kRows08),
              ElementsAre("1", "2", "130", "0", "23/3", "112"));
  EXPECT_THAT(Run(FormatStatLineB08, 0x4CF500, kRowsB08),
              ElementsAre("9/2", "1", "2", "130", "0", "F", "17/3", "10", "112", "132", "131"));
}

// Negative sums tell a division from an arithmetic shift: -1 / 4 is 0, but -1 >> 2 is -1. The
// weighted row follows the truncated mean of the second halfwords: 100 + 4 * 2 is 108 and 100 - 4
// is 96.
TEST_F(Kind5Lists, QuartersTruncateTowardZero) {
  struct Case {
    i16 weight0;
    double value;
    i16 second3;
    u8 flags;
    const char *mean, *float_mean, *weighted, *flag_text;
  };
  const Case cases[] = {
      {1, 10.0, 3, 0x0F, "0", "10", "112", "U"},     // 1, -1, -1, 0: -1/4 is 0
      {-2, -6.0, 0, 0xF0, "-1", "6", "108", "F"},    // -2, -1, -1, 0: -4/4; second 9/4 = 2
      {-1, -51.0, -13, 0x01, "0", "-5", "96", "U"},  // -20.1 / 4; second -4/4 = -1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mean);
    // Entries 1 and 2 keep the constructor's values; 0 and 3 are rewritten in full, so nothing
    // carries over from the case before.
    Entry(0, c.value, 10, 3, c.weight0);
    Entry(3, 10.9, 10, c.second3, 0);
    part[0x81] = c.flags;
    const std::vector<std::string> rows = Run(FormatStatLineB08, 0x4CF500, kRowsB08);
    EXPECT_EQ(rows[4], c.mean);
    EXPECT_EQ(rows[5], c.flag_text);
    EXPECT_EQ(rows[7], c.float_mean);
    EXPECT_EQ(rows[8], c.weighted);
  }
}

// List B05 counts 14 words although row 12 already ends it, because row 13 still has a table word
// and prints. No table is planted here, and the empty stub log shows that neither a number nor a
// text was formatted.
TEST_F(StatLists, RowsBeyondATableAnswerOneAndWriteNothing) {
  const struct {
    Formatter routine;
    i64 words;
  } lists[] = {{FormatStatLine02, 7},   {FormatStatLineB02, 16}, {FormatStatLine03, 7},
               {FormatStatLineB03, 12}, {FormatStatLine04, 7},   {FormatStatLineB04, 17},
               {FormatStatLine05, 7},   {FormatStatLineB05, 14}, {FormatStatLine06, 7},
               {FormatStatLineB06, 16}, {FormatStatLine07, 5},   {FormatStatLineB07, 7},
               {FormatStatLine08, 7},   {FormatStatLineB08, 12}};
  PlantString(text, "kept");
  for (const auto& list : lists) {
    for (const i64 row : {list.words, list.words + 1, i64{-1}}) {
      EXPECT_EQ(list.routine(row, 1, given, text), 1) << list.routine.pc << " " << row;
    }
  }
  EXPECT_EQ(HostString(text), "kept");
  EXPECT_TRUE(stub_calls().empty());
}

}  // namespace
}  // namespace lifted
