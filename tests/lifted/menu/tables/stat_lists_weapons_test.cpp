// The stat lists of kinds 9 to 13 that take their spec entry or item from the pair, called row by
// row until they end.
#include <string>
#include <vector>

#include "lifted/menu/garage/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/common_data.h"
#include "stat_lists_fixture.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using PairFormatter = Fn<i32(i64, i32, Ptr<PartRecord>, Ptr<char>, Ptr<u8>)>;

// Runs lists 14 to 17 and 24 to 26 against the slot-1 records of kinds 9, 11, 12 and 13. Lists 16
// and 17 take the address of a pair as a fifth argument and read their item from it, so they go
// through RunPair; the others go through the fixture's Run. List 15's panel A form has no table
// and is called directly. Lists 16 and 24 continue from the slot to an entry of the spec table.
// Tests change single fields of these records and run a list again, so what they plant stays in
// effect until the test ends.
class WeaponLists : public StatLists {
 protected:
  WeaponLists() {
    Half(kind9, 0x82, 0xFFFF);
    Half(kind9, 0x84, 0xFFFF);
    Half(kind9, 0x88, 5);
    kind9[0x8C] = 140;
    // The 4 shows up as text 7/4 and the 2 is the index of the item's spec entry. The kind-12 slot
    // holds 5 and 3 in the same places.
    Half(item, 0x82, 4);
    Half(item, 0x84, 2);
    *item.As<F32>(0x90) = GuestFloat(-2.9);
    item[0x9C] = 0x05;
    // Picks the text 14/3 in panel B of list 17.
    item[0x9D] = 3;
    Half(kind12, 0x82, 5);
    Half(kind12, 0x84, 3);
    Half(kind13, 0x82, 7);
    Half(kind13, 0x84, 132);
    Half(kind13, 0x8A, 138);
    Half(kind13, 0x8C, 140);
    Half(kind13, 0xA0, 0xFFFF);
    Half(kind13, 0xA2, 0xFFFF);
    // An odd negative sum, -7, so that halving it reveals the rounding: toward zero it gives -3,
    // downward it would give -4.
    Half(kind13, 0xA6, static_cast<u16>(-3));
    Half(kind13, 0xA8, static_cast<u16>(-4));
    *kind13.As<F32>(0xAC) = GuestFloat(3.0e9);
    *Ptr<F32>(0x4D8D84) = GuestFloat(4.0);
    PartStatistics = specs;
    for (const i32 index : {2, 3}) {
      const Ptr<u8> spec = specs + 128 * index;
      Half(spec, 0x04, 4);
      Half(spec, 0x06, 6);
      spec[0x08] = 2;
      spec[0x0A] = 10;
      spec[0x10] = 16;
      spec[0x11] = 17;
      Half(spec, 0x18, 0x10);
      Half(spec, 0x1A, 26);
      Half(spec, 0x1C, 28);
    }
    Stub(GetDefinitionRecord, [](Ptr<void>) { return GuestFloat(-2.9); });
  }

  // The counterpart of Run for formatters with the extra pair argument. It stops at the first row
  // that answers 0 and keeps that row out of the result. The limit of 24 rows lies above the
  // longest table here, 16 words, so a list that fails to end yields a mismatch with "no end" and
  // not an endless loop.
  std::vector<std::string> RunPair(PairFormatter routine, u32 table,
                                   const std::vector<u32>& cases) {
    PlantTable(table, cases);
    std::vector<std::string> rows;
    for (i64 k = 0; k < 24; ++k) {
      if (routine(k, 1, given, text, pair) == 0) return rows;
      rows.push_back(HostString(text));
    }
    rows.push_back("no end");
    return rows;
  }

  const Ptr<u8> kind9 = Slot1(0x48FD48, 160);
  const Ptr<u8> pair{0x48FFC8};  // the kind-11 pair, as lists 20 and 21 pass it
  // Lies 160 bytes after the address in pair, so what is written through item is what the lists
  // find when they are given pair.
  const Ptr<u8> item = Slot1(0x48FFC8, 160);
  const Ptr<u8> kind12 = Slot1(0x490108, 144);
  const Ptr<u8> kind13 = Slot1(0x490228, 176);
  const Ptr<u8> specs = NewBytes(128 * 4).As<u8>();
};

const std::vector<u32> kRows14 = {0x24AF1C, 0x24AF28, 0x24AF44, 0x24AF74, 0x24AFA4};
const std::vector<u32> kRowsB14 = {0x24D59C, 0x24D5C4, 0x24D60C, 0x24D618,
                                   0x24D634, 0x24D664, 0x24D694, 0x24D6C4};
const std::vector<u32> kRowsB15 = {0x24D43C, 0x24D464, 0x24D4AC, 0x24D4B8,
                                   0x24D4D4, 0x24D504, 0x24D534};

TEST_F(WeaponLists, ListsFourteenAndFifteenShowTheKind9Slot) {
  EXPECT_THAT(Run(FormatStatLine14, 0x4CF0B0, kRows14), ElementsAre("1", "2", "65535", "65535"));
  EXPECT_THAT(Run(FormatStatLineB14, 0x4CF3E0, kRowsB14),
              ElementsAre("9/2", "7/5", "1", "2", "65535", "65535", "140"));
  EXPECT_THAT(Run(FormatStatLineB15, 0x4CF3C0, kRowsB15),
              ElementsAre("9/2", "7/5", "1", "2", "65535", "65535"));

  // List 15 has no table: it chooses its row by the number alone.
  std::vector<std::string> rows;
  // Rows 0 to 2 print and row 3 ends the list. The 131070 is 65535 + 65535, the two halfwords that
  // list 14 shows in separate rows, added without wrapping at 16 bits.
  for (i64 k = 0; k < 3; ++k) {
    EXPECT_EQ(FormatStatLine15(k, 1, given, text), 1);
    rows.push_back(HostString(text));
  }
  EXPECT_THAT(rows, ElementsAre("1", "2", "131070"));
  EXPECT_EQ(FormatStatLine15(3, 1, given, text), 0);
  // The three printed rows went through the FormatString stub; their calls must be dropped so that
  // the check for an empty log covers only the rows below.
  ForgetStubCalls();
  // 1 << 32 has zero in its low 32 bits. If the row number were cut to 32 bits it would count as
  // row 0 and print.
  for (const i64 k : {i64{4}, i64{-1}, i64{1} << 32})
    EXPECT_EQ(FormatStatLine15(k, 1, given, text), 1);
  EXPECT_TRUE(stub_calls().empty());
}

const std::vector<u32> kRows16 = {0x24AC9C, 0x24ACA8, 0x24ACC4, 0x24ACF8,
                                  0x24AD2C, 0x24AD9C, 0x24ADDC};
const std::vector<u32> kRowsB16 = {0x24CD9C, 0x24CDC4, 0x24CDF8, 0x24CE04, 0x24CE10, 0x24CE50,
                                   0x24CE88, 0x24CEC0, 0x24CF40, 0x24CF8C, 0x24CFC4, 0x24D008,
                                   0x24D040, 0x24D0AC, 0x24D0E4, 0x24D144};
const std::vector<u32> kRows17 = {0x24AB88, 0x24AB94, 0x24ABA0, 0x24AC0C, 0x24AC44};
const std::vector<u32> kRowsB17 = {0x24CBBC, 0x24CBE4, 0x24CC18, 0x24CC24, 0x24CC40,
                                   0x24CC5C, 0x24CC78, 0x24CCA8, 0x24CCDC, 0x24CD24};

TEST_F(WeaponLists, ListsSixteenAndSeventeenReadTheItemOfThePairPassed) {
  EXPECT_THAT(RunPair(FormatStatLine16, 0x4CF090, kRows16),
              ElementsAre("1", "2", "26", "4", "16/0", "-2"));
  EXPECT_THAT(RunPair(FormatStatLineB16, 0x4CF340, kRowsB16),
              ElementsAre("9/2", "7/4", "1", "2", "15/2", "26", "4", "16/0", "6", "28", "-2", "10",
                          "--", "16", "17"));
  // -11 is -2.9 * 4.0 = -11.6, truncated after the product; truncating first would give -8. The
  // factor 4.0 is the one the constructor plants at 0x4D8D84.
  EXPECT_THAT(RunPair(FormatStatLine17, 0x4CF070, kRows17), ElementsAre("1", "2", "210", "-11"));
  EXPECT_THAT(RunPair(FormatStatLineB17, 0x4CF310, kRowsB17),
              ElementsAre("9/2", "7/4", "1", "2", "13/0", "13/1", "-2", "14/3", "13/0"));
}

// The sum starts at 30, and bits 0, 2 and 3 add 90 each: 0x05 gives 30 + 2 * 90 = 210 and 0x0D
// gives 300. 0xF2 sets exactly the other five bits and must stay at 30.
TEST_F(WeaponLists, ListSeventeensFlagSumCountsThreeBits) {
  std::vector<std::string> sums;
  for (const u8 flags : {0x00, 0x01, 0x05, 0x0D, 0xF2}) {
    item[0x9C] = flags;
    sums.push_back(RunPair(FormatStatLine17, 0x4CF070, kRows17)[2]);
  }
  EXPECT_THAT(sums, ElementsAre("30", "120", "210", "300", "30"));
  item[0x9C] = 0x10;
  // Compared with the flags 0x05 used above, 0x10 swaps the texts of rows 4 and 5 and leaves the
  // last row at 13/0.
  EXPECT_THAT(RunPair(FormatStatLineB17, 0x4CF310, kRowsB17),
              ElementsAre("9/2", "7/4", "1", "2", "13/1", "13/0", "-2", "14/3", "13/0"));
}

TEST_F(WeaponLists, OnlyPanelBLooksAtTheSpecAddressBeforeItsFlag) {
  PartStatistics = Ptr<void>(u32{0});
  // With the table at 0 and index 0 the entry's address is 0, and its flags at 0x18 are then read
  // from guest address 0x18. Panel A takes the bit planted there and shows 16/0; panel B treats
  // address 0 as having no flag and shows 16/1.
  Half(item, 0x84, 0);
  Ptr<u16>(0x18)[0] = 0x10;  // what panel A reads as the flags of an entry at address 0
  EXPECT_EQ(RunPair(FormatStatLine16, 0x4CF090, kRows16)[4], "16/0");
  EXPECT_EQ(RunPair(FormatStatLineB16, 0x4CF340, kRowsB16)[7], "16/1");
}

const std::vector<u32> kRows24 = {0x24A9B8, 0x24A9C4, 0x24A9E0, 0x24AA20,
                                  0x24AA60, 0x24AAE8, 0x24AB34};
const std::vector<u32> kRowsB24 = {0x24C73C, 0x24C764, 0x24C7A0, 0x24C7AC, 0x24C7B8, 0x24C800,
                                   0x24C840, 0x24C880, 0x24C908, 0x24C95C, 0x24C99C, 0x24C9E8,
                                   0x24CA28, 0x24CAA4, 0x24CAE4, 0x24CB4C};

TEST_F(WeaponLists, ListTwentyFourShowsTheKind12SlotsSpecEntry) {
  EXPECT_THAT(Run(FormatStatLine24, 0x4CF050, kRows24),
              ElementsAre("1", "2", "26", "4", "16/0", "-2"));
  // The same rows as panel B of list 16 except for the second, where the slot's 5 gives 7/5.
  EXPECT_THAT(Run(FormatStatLineB24, 0x4CF2D0, kRowsB24),
              ElementsAre("9/2", "7/5", "1", "2", "15/2", "26", "4", "16/0", "6", "28", "-2", "10",
                          "--", "16", "17"));
}

const std::vector<u32> kRows25 = {0x24A884, 0x24A890, 0x24A8AC, 0x24A8E4, 0x24A914, 0x24A968};
const std::vector<u32> kRowsB25 = {0x24C4FC, 0x24C524, 0x24C550, 0x24C55C, 0x24C578, 0x24C5A8,
                                   0x24C5D8, 0x24C608, 0x24C638, 0x24C68C, 0x24C6D4};
const std::vector<u32> kRowsB26 = {0x24C2E4, 0x24C30C, 0x24C338, 0x24C344, 0x24C360, 0x24C390,
                                   0x24C3C0, 0x24C3F0, 0x24C420, 0x24C458, 0x24C4A0};

TEST_F(WeaponLists, ListsTwentyFiveAndTwentySixShowTheKind13SlotAndItsRate) {
  // 131070 is the sum of the halfwords at 0xA0 and 0xA2, which panel B prints as two rows of
  // 65535.
  EXPECT_THAT(Run(FormatStatLine25, 0x4CF030, kRows25), ElementsAre("1", "2", "131070", "7", "-3"));
  EXPECT_THAT(Run(FormatStatLineB25, 0x4CF2A0, kRowsB25),
              ElementsAre("9/2", "7/16", "1", "2", "7", "132", "65535", "65535", "-3", "54874"));
  // The float at 0xAC is 3.0e9, beyond an i32, and has to stop at 2147483647. The 54874 fits
  // 384120 / 7, with 7 the halfword at 0x82.
  EXPECT_THAT(
      Run(FormatStatLineB26, 0x4CF270, kRowsB26),
      ElementsAre("9/2", "7/15", "1", "2", "7", "138", "140", "132", "2147483647", "54874"));

  // The two extremes check that the sum is wider than 16 bits: 32767 + 32767 is 65534 and halves
  // to 32767, while a 16-bit sum would wrap to -2. Twice -32768 would wrap to 0.
  Half(kind13, 0xA6, 0x7FFF);
  Half(kind13, 0xA8, 0x7FFF);
  EXPECT_EQ(Run(FormatStatLine25, 0x4CF030, kRows25)[4], "32767");
  Half(kind13, 0xA6, 0x8000);
  Half(kind13, 0xA8, 0x8000);
  EXPECT_EQ(Run(FormatStatLine25, 0x4CF030, kRows25)[4], "-32768");
}

TEST_F(WeaponLists, AZeroDivisorShowsZeroInsteadOfStoppingTheGame) {
  // This one halfword is both a printed row and the divisor of row 9 in both lists, so clearing it
  // reaches the two rates.
  Half(kind13, 0x82, 0);
  EXPECT_EQ(Run(FormatStatLineB25, 0x4CF2A0, kRowsB25)[9], "0");
  EXPECT_EQ(Run(FormatStatLineB26, 0x4CF270, kRowsB26)[9], "0");
}

// The tableless panel A form of list 15 is left out, as its rows outside are checked with its own
// test. Lists that take a pair need a second array because their function type differs.
TEST_F(WeaponLists, RowsBeyondATableAnswerOneAndWriteNothing) {
  const struct {
    Formatter routine;
    i64 words;
  } lists[] = {{FormatStatLine14, 5},   {FormatStatLineB14, 8},  {FormatStatLineB15, 7},
               {FormatStatLine24, 7},   {FormatStatLineB24, 16}, {FormatStatLine25, 6},
               {FormatStatLineB25, 11}, {FormatStatLineB26, 11}};
  const struct {
    PairFormatter routine;
    i64 words;
  } pair_lists[] = {{FormatStatLine16, 7},
                    {FormatStatLineB16, 16},
                    {FormatStatLine17, 5},
                    {FormatStatLineB17, 10}};
  PlantString(text, "kept");
  for (const i64 more : {i64{0}, i64{1}}) {
    for (const auto& list : lists) EXPECT_EQ(list.routine(list.words + more, 1, given, text), 1);
    for (const auto& list : pair_lists) {
      EXPECT_EQ(list.routine(list.words + more, 1, given, text, pair), 1);
    }
  }
  for (const auto& list : lists) EXPECT_EQ(list.routine(-1, 1, given, text), 1);
  for (const auto& list : pair_lists) EXPECT_EQ(list.routine(-1, 1, given, text, pair), 1);
  EXPECT_EQ(HostString(text), "kept");
  EXPECT_TRUE(stub_calls().empty());
}

// A word that is no case of the list goes on at that address, with the formatter's arguments as
// the game leaves them: the row index stays where it came.
TEST_F(WeaponLists, ATableWordOutsideTheListGoesOnThereWithTheRowIndex) {
  const auto& plain =
      Stub(Formatter(0x100400), [](i64, i32, Ptr<PartRecord>, Ptr<char>) { return 7; });
  const auto& paired = Stub(PairFormatter(0x100480),
                            [](i64, i32, Ptr<PartRecord>, Ptr<char>, Ptr<u8>) { return 8; });
  // Copies, so that the words planted for the other tests stay as they are. Only one word of each
  // is replaced, by the address of a stub.
  std::vector<u32> rows14 = kRows14, rowsB16 = kRowsB16;
  rows14[3] = 0x100400;
  rowsB16[5] = 0x100480;
  PlantTable(0x4CF0B0, rows14);
  PlantTable(0x4CF340, rowsB16);

  // The results 7 and 8 differ from the 0 and 1 that the lists answer themselves, so they prove
  // that the stub's result is handed back. The logs then show the arguments arriving unchanged,
  // the row number first and, for the paired list, the pair last.
  EXPECT_EQ(FormatStatLine14(3, 1, given, text), 7);
  EXPECT_EQ(FormatStatLineB16(5, 1, given, text, pair), 8);
  EXPECT_THAT(plain, ElementsAre(FieldsAre(3, 1, given, text)));
  EXPECT_THAT(paired, ElementsAre(FieldsAre(5, 1, given, text, pair)));
}

}  // namespace
}  // namespace lifted
