// The stat column's values, the colour ramps and the kind-13 value lines.
#include <string>
#include <vector>

#include "lifted/library/format/routines.h"
#include "lifted/menu/text/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::HasSubstr;

// Checks the numbers and texts computed from part records, and the palettes built from a list of
// colours. The base fixture allocates fresh records and sets their choices to 0; a test then
// writes the fields its routine reads and compares the result. The derived fixture adds the table
// of case addresses and a FormatString stub that logs the value it is handed, so the line tests
// can check both the number passed and the text written.
class StatValues : public GameTest {
 protected:
  StatValues() {
    for (i32 k = 0; k < 14; ++k) {
      choices[k] = 0;
      records[k] = NewBytes(256).As<PartRecord>();
    }
  }
  const PartChoices choices = New<i32>(15);
  const PartRecords records = New<Ptr<PartRecord>>(14);
};

TEST_F(StatValues, TheBoostersStatScaledByTheSum) {
  records[4].Load()->stat128 = 2500;
  struct Case {
    i64 divisor;
    i32 value;
  };
  // The quotient is truncated before scaling: 2500 / 3 gives 833, then 833000. Zero answers 0, but
  // 1 << 32 is non-zero in 64 bits while its low word is 0, and the expected -1000 is a quotient
  // of -1 times 1000.
  for (const Case c :
       {Case{3, 833000}, Case{-3, -833000}, Case{2501, 0}, Case{i64{1} << 32, -1000}, Case{0, 0}}) {
    EXPECT_EQ(ScalePartStat128(c.divisor, records), c.value) << c.divisor;
  }
}

TEST_F(StatValues, TheMeanAndTheWeightedBlocks) {
  const Ptr<PartRecord> r = records[7];
  // The results are the whole mean less 3617: (4000 + 4001) / 2 is 4000, giving 383. The last pair
  // needs a sum wider than 16 bits.
  for (const auto& [a, b, mean] : std::vector<std::tuple<u16, u16, i32>>{
           {4000, 4001, 383}, {0, 0, -3617}, {65535, 65535, 61918}}) {
    r->stat128 = a;
    r->stat130 = b;
    EXPECT_EQ(AveragePartStat128(r), mean);
  }

  const Ptr<PartRecord> blocks = records[5];
  EXPECT_EQ(CombinePartStatBlocks(blocks), 0);
  blocks->count130 = 1;
  EXPECT_EQ(CombinePartStatBlocks(blocks), 100);
  blocks->count130 = 0;
  const i16 weights[4] = {1, 2, 3, 6};
  for (i32 i = 0; i < 4; ++i) blocks->blocks[i]->weight = weights[i];
  EXPECT_EQ(CombinePartStatBlocks(blocks), -108);
  for (i32 i = 0; i < 4; ++i) blocks->blocks[i]->weight = 0;
  // With the weights back at 0, the floats are summed before truncation: 14.25 gives 14, where
  // truncating each one first would give 13.
  blocks->blocks[0]->value = 1.5f;
  blocks->blocks[1]->value = 2.25f;
  blocks->blocks[2]->value = 10.0f;
  blocks->blocks[3]->value = 0.5f;
  EXPECT_EQ(CombinePartStatBlocks(blocks), 14);
  blocks->blocks[3]->value = 3.0e9f;
  EXPECT_EQ(CombinePartStatBlocks(blocks), 2147483647);
}

TEST_F(StatValues, TheLargestOfTheBaseAndItsCountingPartners) {
  struct Case {
    float base, first, second;
    i32 first_choice, second_choice;
    u8 first_type;
    i32 value;
  };
  // A partner counts when its choice is not negative and its type is 1. Otherwise it acts as 0, so
  // a base of -3.7 with neither chosen yields 0. When both count, the largest of -7.9, -9 and -8
  // is -7.9, truncated toward zero to -7.
  for (const Case c :
       {Case{10.5f, 99.0f, 12.25f, -1, 0, 1, 12}, Case{-3.7f, 5.0f, 6.0f, -1, -1, 1, 0},
        Case{7.9f, 50.0f, 1.0f, 0, 0, 2, 7}, Case{-7.9f, -9.0f, -8.0f, 0, 0, 1, -7},
        Case{1.0f, 20.5f, 3.0f, 0, 0, 1, 20}}) {
    records[0].Load()->stat144f = GuestFloat(c.base);
    records[10].Load()->stat144f = GuestFloat(c.first);
    records[11].Load()->stat144f = GuestFloat(c.second);
    records[10].Load()->partner_type = c.first_type;
    records[11].Load()->partner_type = 1;
    choices[10] = c.first_choice;
    choices[11] = c.second_choice;
    EXPECT_EQ(MaxPartStat144(choices, records), c.value) << c.base;
  }
}

TEST_F(StatValues, ThePercentFromTheFlags) {
  choices[10] = -1;
  choices[11] = -1;
  // Bits 2 and 4 each add 50 to a base of 100; the partners' choices of -1 keep them out of the
  // sum.
  for (const auto& [flags, percent] :
       std::vector<std::pair<u8, i32>>{{0, 100}, {2, 150}, {4, 150}, {6, 200}}) {
    records[0].Load()->flags143 = flags;
    EXPECT_EQ(PartFlagPercent(choices, records), percent) << int{flags};
  }
  records[0].Load()->flags143 = 0;
  choices[11] = 0;
  records[11].Load()->partner_type = 1;
  records[11].Load()->flags156 = 4;
  EXPECT_EQ(PartFlagPercent(choices, records), 150);
  records[11].Load()->partner_type = 2;
  EXPECT_EQ(PartFlagPercent(choices, records), 100);
}

TEST_F(StatValues, TheRampsRunFromNearBlackThroughTheColourToABrighterShade) {
  const Ptr<i32> colours = New<i32>(15);
  const i32 list[15] = {0, 0, 0, 200, 200, 200, 300, 0, -40, 10, 20, 30, 0, 0, 0};
  for (i32 i = 0; i < 15; ++i) colours[i] = list[i];
  const Ptr<u8> palettes = NewBytes(1280 + 16).As<u8>();
  // A guard byte just past the five 256-byte palettes, which the build must leave alone.
  palettes[1280] = 0x55;
  EXPECT_EQ(BuildColorRampPalettes(palettes, colours), 0);
  EXPECT_EQ(palettes[1280], 0x55);
  // Where ramp entry j lies in its palette.
  const auto entry = [&](i32 palette, i32 j) {
    // Slots 8 to 15 and 16 to 23 trade places in each half of the palette, so entry 8 lies in slot
    // 16, at byte 64.
    i32 slot = j;
    if (j >= 8 && j < 16) slot = j + 8;
    if (j >= 16 && j < 24) slot = j - 8;
    if (j >= 40 && j < 48) slot = j + 8;
    if (j >= 48 && j < 56) slot = j - 8;
    return palettes + 256 * palette + 4 * slot;
  };
  const Ptr<u8> first = entry(0, 0);
  EXPECT_THAT(HostBytes(first, 4), ElementsAre(3, 3, 3, 0x80));
  EXPECT_EQ(entry(0, 37)[0], 29);
  EXPECT_EQ(entry(0, 38)[0], 29);
  EXPECT_EQ(entry(0, 39)[0], 33);
  EXPECT_EQ(entry(0, 63)[2], 129);
  EXPECT_EQ(entry(1, 38)[1], 229);
  EXPECT_EQ(entry(1, 63)[1], 254);
  // 300 + 29 is 329, whose low byte is 73, so this entry wraps, while the bright end stops at 254.
  EXPECT_EQ(entry(2, 38)[0], 73);
  EXPECT_EQ(entry(2, 63)[0], 254);
  EXPECT_EQ(entry(2, 37)[2], 247);
  for (i32 p = 0; p < 5; ++p) {
    for (i32 j = 0; j < 64; ++j) ASSERT_EQ(palettes[256 * p + 4 * j + 3], 0x80);
  }
  // Each ramp climbs: entry 8 is above entry 7 and entry 16 above entry 15 in the laid-out order.
  EXPECT_LT(entry(3, 7)[0], entry(3, 8)[0]);
  EXPECT_EQ(palettes.As<u8>(64).address, entry(0, 8).address);
  EXPECT_EQ(palettes.As<u8>(32).address, entry(0, 16).address);
}

class StatLine26 : public StatValues {
 protected:
  StatLine26() {
    const u32 bodies[6] = {0x24A77C, 0x24A788, 0x24A7A4, 0x24A7D4, 0x24A804, 0x24A83C};
    for (i32 m = 0; m < 6; ++m) Ptr<u32>(0x4CF010)[m] = bodies[m];
    PlantString(Ptr<char>(0x4D9A10), "%d");
    Stub(FormatString, [this](Ptr<char> text, Ptr<char>, VarArgs values) {
      const i32 value = values.Next<i32>();
      lines.push_back(value);
      PlantString(text, std::to_string(value));
      return 0;
    });
  }
  std::vector<i32> lines;
  const Ptr<char> text = NewBytes(32).As<char>();
};

TEST_F(StatLine26, TheLinesUntilTheListEnds) {
  const Ptr<PartRecord> given = records[3];
  given->stat114 = 0xFFFF;
  given->stat116 = 7;
  const Ptr<PartRecord> second(0x4902D8);  // copy 1 of kind 13
  second->stat138 = 12;
  second->stat130 = 13;
  second->stat172f = -3.7f;
  std::vector<i32> answers;
  // Modes 0 and 1 read the record passed in, modes 2 to 4 the static copy that the second argument
  // selects. Mode 5 answers 0 and formats nothing; 6 and 7 lie past the six table words and answer
  // 1 without a line.
  for (i64 mode = 0; mode < 8; ++mode) answers.push_back(FormatStatLine26(mode, 1, given, text));
  EXPECT_THAT(answers, ElementsAre(1, 1, 1, 1, 1, 0, 1, 1));
  EXPECT_THAT(lines, ElementsAre(65535, 7, 12, 13, -3));
  EXPECT_EQ(FormatStatLine26(-1, 1, given, text), 1);
  EXPECT_EQ(lines.size(), 5u);

  // Conversion truncates toward zero and clamps to the i32 range at both ends.
  for (const auto& [value, passed] : std::vector<std::pair<float, i32>>{
           {12.9f, 12}, {-0.5f, 0}, {3.0e9f, 2147483647}, {-3.0e9f, -2147483647 - 1}}) {
    Ptr<PartRecord>(0x490228)->stat172f = GuestFloat(value);
    FormatStatLine26(4, 0, given, text);
    EXPECT_EQ(lines.back(), passed);
    EXPECT_EQ(HostString(text), std::to_string(passed));
  }
}

TEST_F(StatLine26, AWordThatIsNoLineIsATailCallOrTheEndOfTheRun) {
  // Four bytes past the start of case 2's body, so the word matches no case entry.
  Ptr<u32>(0x4CF010)[2] = 0x24A7A8;
  EXPECT_THAT(StopTextOf([&] { FormatStatLine26(2, 0, records[0], text); }),
              HasSubstr("no known case (0x0024A7A8)"));
  std::vector<u32> called;
  Stub(ComputeRecordClass16, [&](Ptr<i16> row) {
    called.push_back(row.address);
    return 0;
  });
  Ptr<u32>(0x4CF010)[2] = ComputeRecordClass16.pc;
  FormatStatLine26(2, 0, records[0], text);
  // At the tail call the first argument register still holds the jump target, so the stub receives
  // its own address as the row.
  EXPECT_THAT(called, ElementsAre(ComputeRecordClass16.pc));
}

}  // namespace
}  // namespace lifted
