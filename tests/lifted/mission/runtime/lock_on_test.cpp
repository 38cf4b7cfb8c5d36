/*
 * Checks how LockOnFlaggedCandidates copies candidates into a lock-on block. The count at 0x4D9538
 * limits how many candidates are read; one is taken if its reference is not 0 and flag 0x0002 is
 * set, and it goes to the first entry whose leading word is 0.
 */
#include "lifted/records/lock_on.h"
#include "lifted/mission/runtime/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class LockOnTest : public GameTest {
 protected:
  LockOnTest() { StubPending(); }

  static Ptr<u8> Candidate(i32 i) { return Ptr<u8>(0x1C28280 + 0x80 * i); }
  // The entries follow a head of 0x40 bytes. Twelve of them end at 0x40 + 12 x 0x80 = 0x640, the
  // size of the block.
  Ptr<u8> Entry(i32 k) const { return block + 0x40 + 0x80 * k; }
  static u32 Word(Ptr<u8> at) { return *at.As<u32>(); }

  // Derives the other fields from the index and the reference, so a copied entry shows which
  // candidate it came from.
  void Qualify(i32 i, u32 reference, u16 flags) {
    *Candidate(i).As<u32>() = reference;
    *(Candidate(i) + 4).As<u32>() = reference + 1000;
    *(Candidate(i) + 0xE).As<u16>() = flags;
    PlantFloats(Candidate(i) + 0x30, {double(i), 1, 2, 3, 4, 5, 6, double(reference)});
  }

  Ptr<u8> block = NewBytes(0x640).As<u8>();
};

TEST_F(LockOnTest, FlaggedCandidatesTakeTheFirstFreeEntries) {
  // A leading word other than 0 marks an entry as taken. Entry 2 is then freed and filled with set
  // bits, so that the fields the routine must clear can be seen to change.
  for (i32 k = 0; k < 12; ++k) *Entry(k).As<u32>() = 0x900 + k;
  *Entry(2).As<u32>() = 0;
  *(Entry(2) + 8).As<u32>() = 0xFFFFFFFF;
  *(Entry(2) + 0x10).As<u16>() = 0xFFFF;
  Qualify(0, 0, 0x0002);   // no reference
  Qualify(1, 11, 0x0001);  // not flagged
  Qualify(2, 12, 0x0003);
  Qualify(3, 13, 0x0002);  // no entry left
  *Ptr<i32>(0x4D9538) = 4;
  LockOnFlaggedCandidates(block.As<LockOnBlock>());
  EXPECT_EQ(Word(Entry(2)), 12u);
  EXPECT_EQ(Word(Entry(2) + 4), 1012u);
  EXPECT_EQ(Word(Entry(2) + 8), 0u);
  EXPECT_EQ(*(Entry(2) + 0xC).As<u16>(), 0);
  EXPECT_EQ(*(Entry(2) + 0xE).As<u16>(), 3);
  EXPECT_EQ(*(Entry(2) + 0x10).As<u16>(), 0);
  EXPECT_THAT(HostFloats(Entry(2) + 0x30, 8), ElementsAre(2, 1, 2, 3, 4, 5, 6, 12));
  EXPECT_EQ(Word(Entry(2) + 0x70), 0x8000u);
  EXPECT_EQ(Word(Entry(2) + 0x74), 0x8000u);
  for (i32 k = 0; k < 12; ++k) {
    if (k != 2) EXPECT_EQ(Word(Entry(k)), 0x900u + k);
  }
}

TEST_F(LockOnTest, ThirteenCandidatesFillTwelveEntriesInTheirOrder) {
  for (i32 i = 0; i < 13; ++i) Qualify(i, 100 + i, 0x0002);
  *Ptr<i32>(0x4D9538) = 13;
  LockOnFlaggedCandidates(block.As<LockOnBlock>());
  for (i32 k = 0; k < 12; ++k) EXPECT_EQ(Word(Entry(k)), 100u + k);
  EXPECT_EQ(Word(Entry(12)), 0u);  // past the block

  // A count of 0 reads nothing more.
  *Ptr<i32>(0x4D9538) = 0;
  const Ptr<u8> empty = NewBytes(0x640).As<u8>();
  LockOnFlaggedCandidates(empty.As<LockOnBlock>());
  EXPECT_EQ(Word(empty + 0x40), 0u);
}

}  // namespace
}  // namespace lifted
