// The stat lists of part kinds 6 to 9, called row by row until they end.
#include <string>
#include <vector>

#include "lifted/menu/garage/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/common_data.h"
#include "stat_lists_fixture.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Runs lists 9 to 13, in their panel A and panel B forms, against planted guest records and
// compares the text of each row. The constructor fills the slot-1 records of kinds 6 to 9 and two
// entries of the spec table. For lists 11 to 13 a halfword of the slot selects the spec entry
// whose fields are printed, and a stub answers for GetDefinitionRecord. Run plants a list's row
// table before its first call, since the table word decides what a row shows.
class EquipmentLists : public StatLists {
 protected:
  EquipmentLists() {
    const Ptr<u8> kind6 = Slot1(0x48F9E8, 144);
    const Ptr<u8> kind7 = Slot1(0x48FB08, 144);
    // The planted numbers repeat their offsets in decimal: 0x80 holds 128 and 0x86 holds 134, so
    // an expected text names the halfword that was read.
    for (i32 k = 0; k < 4; ++k) Half(kind6, 0x80 + 2 * k, static_cast<u16>(128 + 2 * k));
    Half(kind7, 0x80, 128);
    Half(kind7, 0x82, 130);
    // The 4 comes out as text 7/4, and the 2 is the index of the spec entry, at specs + 2 * 128.
    // Kind 9 keeps the same pair of values at 0x88 and 0x8A.
    Half(kind8, 0x82, 4);
    Half(kind8, 0x84, 2);
    Half(kind9, 0x88, 5);
    Half(kind9, 0x8A, 3);
    // The high bits settle the signedness: list 13 has to show this byte as 255 but the halfword
    // 0xFFFF at 0x90 as -1.
    kind9[0x8C] = 0xFF;
    Half(kind9, 0x90, 0xFFFF);
    PartStatistics = specs;
    PlantSpec(2);
    PlantSpec(3);
    // -2.9 must print as -2, where rounding or flooring would give -3. The log kept here grows
    // with later calls.
    definitions = &Stub(GetDefinitionRecord, [](Ptr<void>) { return GuestFloat(-2.9); });
  }
  // Fields such as 0x0A, 0x1A and 0x1C hold their own offset in decimal, while the byte at 0x08 is
  // 2 because it picks a text, 15/2. The defaults set flag bit 0x10 and keep both stat parameters
  // nonzero, so neither shows the placeholder.
  void PlantSpec(i32 index, u16 flags = 0x10, u8 stat17 = 17, u16 stat26 = 26) {
    const Ptr<u8> spec = specs + 128 * index;
    spec[0x01] = 9;
    Half(spec, 0x04, 4);
    Half(spec, 0x06, 6);
    spec[0x08] = 2;
    spec[0x0A] = 10;
    spec[0x0C] = 12;
    spec[0x10] = 16;
    spec[0x11] = stat17;
    Half(spec, 0x18, flags);
    Half(spec, 0x1A, stat26);
    Half(spec, 0x1C, 28);
  }
  const Ptr<u8> kind8 = Slot1(0x48FC28, 144);
  const Ptr<u8> kind9 = Slot1(0x48FD48, 160);
  const Ptr<u8> specs = NewBytes(128 * 4).As<u8>();
  const Calls<Ptr<void>>* definitions = nullptr;
};

// Words of the guest row table, in row order. The last one leads to the row that answers 0, so
// these six words give five texts.
const std::vector<u32> kRows09 = {0x24B6D4, 0x24B6F0, 0x24B720, 0x24B750, 0x24B780, 0x24B7B0};
const std::vector<u32> kRowsB09 = {0x24E47C, 0x24E4B0, 0x24E4CC, 0x24E4FC,
                                   0x24E52C, 0x24E55C, 0x24E58C};
const std::vector<u32> kRows10 = {0x24B604, 0x24B610, 0x24B62C, 0x24B65C, 0x24B68C};
const std::vector<u32> kRowsB10 = {0x24E364, 0x24E398, 0x24E3A4, 0x24E3C0, 0x24E3F0, 0x24E420};
const std::vector<u32> kRows11 = {0x24B428, 0x24B434, 0x24B440, 0x24B4A4,
                                  0x24B4E4, 0x24B56C, 0x24B5B8};
const std::vector<u32> kRowsB11 = {0x24DEFC, 0x24DF24, 0x24DF60, 0x24DF6C, 0x24DF78, 0x24DFC0,
                                   0x24DFF8, 0x24E038, 0x24E0C0, 0x24E114, 0x24E154, 0x24E1A0,
                                   0x24E1E0, 0x24E25C, 0x24E29C, 0x24E304};
const std::vector<u32> kRows12 = {0x24B198, 0x24B1A4, 0x24B1C0, 0x24B200,
                                  0x24B240, 0x24B2C8, 0x24B314};
const std::vector<u32> kRowsB12 = {0x24DADC, 0x24DB04, 0x24DB40, 0x24DB4C, 0x24DB58,
                                   0x24DB98, 0x24DBD8, 0x24DC60, 0x24DCA4, 0x24DCE4,
                                   0x24DD30, 0x24DDAC, 0x24DDEC, 0x24DE2C, 0x24DE90};
const std::vector<u32> kRows13 = {0x24AFF4, 0x24B000, 0x24B01C, 0x24B05C,
                                  0x24B0E4, 0x24B114, 0x24B144};
const std::vector<u32> kRowsB13 = {0x24D72C, 0x24D754, 0x24D790, 0x24D79C, 0x24D7A8,
                                   0x24D7E8, 0x24D870, 0x24D8B4, 0x24D8F4, 0x24D924,
                                   0x24D954, 0x24D9D0, 0x24DA10, 0x24DA74};

TEST_F(EquipmentLists, ListsNineAndTenShowTheSlotsHalfwords) {
  EXPECT_THAT(Run(FormatStatLine09, 0x4CF150, kRows09),
              ElementsAre("1", "128", "130", "132", "134"));
  EXPECT_THAT(Run(FormatStatLineB09, 0x4CF4E0, kRowsB09),
              ElementsAre("9/2", "1", "128", "130", "132", "134"));
  EXPECT_THAT(Run(FormatStatLine10, 0x4CF130, kRows10), ElementsAre("1", "2", "128", "130"));
  EXPECT_THAT(Run(FormatStatLineB10, 0x4CF4C0, kRowsB10),
              ElementsAre("9/2", "1", "2", "128", "130"));
}

TEST_F(EquipmentLists, ListElevenShowsTheKind8SlotsSpecEntry) {
  EXPECT_THAT(Run(FormatStatLine11, 0x4CF110, kRows11),
              ElementsAre("1", "2", "26", "4", "16/0", "-2"));
  EXPECT_THAT(Run(FormatStatLineB11, 0x4CF480, kRowsB11),
              ElementsAre("9/2", "7/4", "1", "2", "15/2", "26", "4", "16/0", "6", "28", "-2", "10",
                          "--", "16", "17"));
  ASSERT_EQ(definitions->size(), 2u);
  EXPECT_EQ(std::get<0>((*definitions)[1]).address, specs.address + 2 * 128);

  // A clear flag swaps the flag rows; zeros in the two tested fields show the placeholder.
  PlantSpec(2, 0xFFEF, 0, 0);
  // 0xFFEF is every bit but 0x10. Row 7 goes from 16/0 to 16/1, and the 6 moves from row 8 to row
  // 12, with the placeholder taking its old place.
  EXPECT_THAT(Run(FormatStatLineB11, 0x4CF480, kRowsB11),
              ElementsAre("9/2", "7/4", "1", "2", "15/2", "--", "4", "16/1", "--", "28", "-2", "10",
                          "6", "16", "--"));
  EXPECT_EQ(Run(FormatStatLine11, 0x4CF110, kRows11)[2], "--");
}

TEST_F(EquipmentLists, ListsTwelveAndThirteenShowTheKind9SlotsSpecEntryOrItsOwnFields) {
  EXPECT_THAT(Run(FormatStatLine12, 0x4CF0F0, kRows12),
              ElementsAre("1", "2", "26", "4", "16/0", "-2"));
  EXPECT_THAT(Run(FormatStatLineB12, 0x4CF440, kRowsB12),
              ElementsAre("9/2", "7/5", "1", "2", "26", "4", "16/0", "6", "28", "-2", "--", "12",
                          "16", "17"));
  // Where list 12 ends with the definition's -2, list 13 prints -1 and 255 from the slot itself.
  EXPECT_THAT(Run(FormatStatLine13, 0x4CF0D0, kRows13),
              ElementsAre("1", "2", "4", "16/0", "-1", "255"));
  EXPECT_THAT(
      Run(FormatStatLineB13, 0x4CF400, kRowsB13),
      ElementsAre("9/2", "7/5", "1", "2", "4", "16/0", "6", "28", "-1", "255", "--", "16", "17"));
  for (const auto& d : *definitions) EXPECT_EQ(std::get<0>(d).address, specs.address + 3 * 128);

  PlantSpec(3, 0, 0);
  EXPECT_THAT(
      Run(FormatStatLineB13, 0x4CF400, kRowsB13),
      ElementsAre("9/2", "7/5", "1", "2", "4", "16/1", "--", "28", "-1", "255", "6", "16", "--"));
}

// The counts include the end row, so row words - 1 would answer 0 and row words is the first one
// outside. -1 is tried because a signed comparison with the upper bound alone would let it in.
TEST_F(EquipmentLists, RowsBeyondATableAnswerOneAndWriteNothing) {
  const struct {
    Formatter routine;
    i64 words;
  } lists[] = {{FormatStatLine09, 6},  {FormatStatLineB09, 7},  {FormatStatLine10, 5},
               {FormatStatLineB10, 6}, {FormatStatLine11, 7},   {FormatStatLineB11, 16},
               {FormatStatLine12, 7},  {FormatStatLineB12, 15}, {FormatStatLine13, 7},
               {FormatStatLineB13, 14}};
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
