// Copies of part choices and of part records by kind, partners included.
#include <vector>

#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/text/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::Each;
using testing::ElementsAreArray;
using testing::HasSubstr;

// Exercises CopyKindRecord, which picks a copy routine by kind through a table of code words, and
// CopyKindChoiceTable, which moves fourteen choices. The fixture plants the table, gives each kind
// a source and a destination block, and fills the destinations with 0xEE, so both a missing byte
// and one too many show up. The tests then vary the kind, the mode, the mark at byte 128, the
// overlap of the blocks and the table words themselves. The sizes here are in bytes, indexed by
// kind.
const u32 kBytes[14] = {160, 176, 192, 208, 144, 208, 144, 144, 144, 160, 160, 160, 144, 176};
const u32 kCopies[14] = {0x248A1C, 0x248AD4, 0x248BA8, 0x248C60, 0x248D18, 0x248DEC, 0x248EC0,
                         0x248F78, 0x249030, 0x2490E8, 0x2491A0, 0x249328, 0x2494A8, 0x249560};
const Ptr<u32> kCopyWords(0x4CEFD0);

class KindCopies : public GameTest {
 protected:
  KindCopies() {
    for (i32 k = 0; k < 14; ++k) {
      kCopyWords[k] = kCopies[k];
      from[k] = NewBytes(256).As<u8>() + (k % 3 == 1 ? 3 : 0);  // some unaligned
      to[k] = NewBytes(256).As<u8>() + (k % 4 == 2 ? 5 : 0);
      // The largest value is 13 * 16 + 6 + 1 = 215, below 0xEE (238), so copied bytes cannot pass
      // for filler.
      for (i32 i = 0; i < 256 - 8; ++i) from[k].Load()[i] = static_cast<u8>(k * 16 + i % 7 + 1);
      FillBlock(to[k], 0xEE, 240);
    }
  }

  bool Copied(i32 k) const {
    // The byte just past the record must still be filler, which catches a copy that runs on.
    return HostBytes(to[k], kBytes[k]) == HostBytes(from[k], kBytes[k]) &&
           to[k].Load()[kBytes[k]] == 0xEE;
  }
  // 240 bytes reach past the longest record, 208 bytes, so a stray tail is seen too.
  bool Untouched(i32 k) const { return HostBytes(to[k], 240) == std::vector<u8>(240, 0xEE); }

  const Ptr<Ptr<u8>> from = New<Ptr<u8>>(14);
  const Ptr<Ptr<u8>> to = New<Ptr<u8>>(14);
};

TEST_F(KindCopies, EachKindCopiesExactlyItsRecordAtAnyAlignment) {
  for (i32 k = 0; k < 14; ++k) {
    SCOPED_TRACE(k);
    // Mode 0 keeps partners out, so when kind 10 is copied the block of kind 11 must still be
    // filler.
    CopyKindRecord(k, from, to, 0);
    EXPECT_TRUE(Copied(k));
    for (i32 other = 0; other < 14; ++other) {
      if (other != k && other > k) EXPECT_TRUE(Untouched(other)) << other;
    }
  }
}

TEST_F(KindCopies, AKindOutOfRangeCopiesNothing) {
  // The low half of the last value is 13, a valid kind, so the range check has to use all 64 bits.
  for (const i64 kind : {i64{14}, i64{15}, i64{-1}, (i64{1} << 32) + 13}) {
    CopyKindRecord(kind, from, to, 2);
  }
  for (i32 k = 0; k < 14; ++k) EXPECT_TRUE(Untouched(k)) << k;
}

// Kinds 10 and 11 are partners. Copying 10 takes 11 along in mode 1 if the mark is 1, and in mode
// 2 whatever the mark. Copying 11 takes 10 along in the tested nonzero modes if the mark is 1. The
// mode counts by its low byte: 0x102 acts as 2, and 0x1FF as -1.
TEST_F(KindCopies, ThePartnerGoesAlongByModeAndMark) {
  struct Case {
    i32 kind;
    i32 mode;
    u8 mark;
    bool partner;
  };
  const Case cases[] = {
      {10, 0, 1, false}, {10, 1, 1, true},   {10, 1, 0, false},    {10, 2, 0, true},
      {10, 2, 7, true},  {10, -1, 1, false}, {10, 0x102, 0, true}, {10, 0x1FF, 1, false},
      {11, 0, 1, false}, {11, 1, 1, true},   {11, 1, 2, false},    {11, 2, 1, true},
      {11, 2, 2, false}, {11, -1, 1, true},  {11, 0x1FF, 1, true}, {11, 3, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " mode " << c.mode << " mark " << int{c.mark});
    for (i32 k = 10; k < 12; ++k) FillBlock(to[k], 0xEE, 240);
    from[c.kind].Load()[128] = c.mark;  // read from the copied record
    // A stale 1 in the destination would wrongly bring the partner in the mode 1 case with mark 0
    // if the mark were read before the copy.
    to[c.kind].Load()[128] = 1;
    CopyKindRecord(c.kind, from, to, c.mode);
    EXPECT_TRUE(Copied(c.kind));
    const i32 partner = c.kind == 10 ? 11 : 10;
    if (c.partner) {
      EXPECT_EQ(HostBytes(to[partner], 160), HostBytes(from[partner], 160));
      EXPECT_EQ(to[partner].Load()[160], 0xEE);
    } else {
      EXPECT_TRUE(Untouched(partner));
    }
  }
}

TEST_F(KindCopies, OverlappingRecordsAreCopiedAStepAtATime) {
  // The destination 8 bytes above the source: each step reads its 32 bytes before writing them,
  // so the second step reads what the first wrote at its end.
  const Ptr<u8> block = NewBytes(256).As<u8>();
  for (i32 i = 0; i < 256; ++i) block[i] = static_cast<u8>(i);
  from[0] = block;
  to[0] = block + 8;
  CopyKindRecord(0, from, to, 0);
  std::vector<u8> expected(168);
  for (i32 i = 0; i < 168; ++i) expected[i] = static_cast<u8>(i);
  // Step 0 puts bytes 0 to 31 at 8 to 39, so 32 to 39 now hold 24 to 31. Step 1 carries those on
  // to 40 to 47, where a memmove would have left 32 to 39.
  for (i32 step = 0; step < 5; ++step) {
    std::vector<u8> read(expected.begin() + 32 * step, expected.begin() + 32 * step + 32);
    std::copy(read.begin(), read.end(), expected.begin() + 8 + 32 * step);
  }
  EXPECT_EQ(HostBytes(block, 168), expected);
}

TEST_F(KindCopies, AWordThatIsNoCopyIsATailCallOrTheEndOfTheRun) {
  std::vector<u32> called;
  Stub(ComputeRecordClass16, [&](Ptr<i16> row) {
    called.push_back(row.address);
    return 0;
  });
  kCopyWords[3] = ComputeRecordClass16.pc;
  CopyKindRecord(3, from, to, 0);
  // The callee receives the table word itself as its first argument.
  EXPECT_THAT(called, ElementsAreArray({ComputeRecordClass16.pc}));
  EXPECT_TRUE(Untouched(3));
  // Four bytes past the start of kind 3's copy is no known entry, so the run stops and names the
  // word.
  kCopyWords[3] = 0x248C64;
  EXPECT_THAT(StopTextOf([&] { CopyKindRecord(3, from, to, 0); }),
              HasSubstr("no known case (0x00248C64)"));
}

TEST_F(KindCopies, AChoiceTableCopiesFourteenWordsUpwards) {
  const Ptr<i32> table = New<i32>(32);
  for (i32 k = 0; k < 14; ++k) table[k] = k == 5 ? -1 : 100 + k;
  table[14] = 77;
  const Ptr<i32> copy = New<i32>(16);
  copy[14] = 55;
  CopyKindChoiceTable(table, copy);
  EXPECT_EQ(HostBytes(copy, 56), HostBytes(table, 56));
  EXPECT_EQ(copy[14], 55);

  // One word above its source, every word becomes the first.
  CopyKindChoiceTable(table, table + 1);
  // Fourteen single-word steps reach table[14], replacing its 77, and stop before table[15].
  for (i32 k = 0; k < 15; ++k) EXPECT_EQ(table[k], 100) << k;
  EXPECT_EQ(table[15], 0);
}

}  // namespace
}  // namespace lifted
