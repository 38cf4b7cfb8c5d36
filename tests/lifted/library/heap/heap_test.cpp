/*
 * Runs the library's heap through long random sequences and checks it from outside, by the
 * contents of its blocks. Each live block is filled with one random byte and recorded by address;
 * before it is freed or resized, its bytes must still be that value. The other tests let the break
 * move behind the heap's back, and ask for more than can be had.
 */
#include <map>

#include "lifted/library/heap/arena.h"
#include "lifted/library/library_test.h"

namespace lifted {
namespace {

using testing::Each;

struct Heap : Library {
  struct Block {
    u32 bytes;
    u8 fill;
  };

  void Keep(Ptr<void> block, u32 bytes) {
    ASSERT_EQ(block.address % 16, 0u);
    const u8 fill = random();
    FillBlock(block, fill, bytes);
    // The insertion fails if the address is already live, which would mean that the heap gave out
    // the same block twice.
    ASSERT_TRUE(live.emplace(block.address, Block{bytes, fill}).second);
  }

  // Any overlap of two blocks, or of a block and a tag, shows as a changed byte.
  void Churn(int steps) {
    // A failed assertion in Keep returns only from Keep, so the loop has to look for the failure
    // itself.
    for (int step = 0; step < steps && !HasFailure(); ++step) {
      // The shift count is random() % 15, so sizes run from 0 to 16383 and small ones are much
      // more common.
      const u32 bytes = random() % (1 << random() % 15);
      // The limit is drawn anew at each step, from 8 to 207: with fewer than 8 live blocks it
      // always allocates, and with 207 it always frees or resizes.
      if (live.size() < 8 + random() % 200) {
        const Ptr<void> block = HeapAllocateZeroed(owner, 1, bytes);
        ASSERT_THAT(HostBytes(block, bytes), Each(0));
        Keep(block, bytes);
        continue;
      }
      // Taken out of the map first, as the block may move; a resized block is entered again by
      // Keep under its new address with a new fill.
      const auto chosen = live.extract(std::next(live.begin(), random() % live.size()));
      const auto [old_bytes, fill] = chosen.mapped();
      const Ptr<void> block(chosen.key());
      ASSERT_EQ(HostBytes(block, old_bytes), std::vector(old_bytes, fill));
      if (random() % 2) {
        HeapFree(owner, block);
        continue;
      }
      const Ptr<void> resized = HeapResize(owner, block, bytes);
      const u32 kept = std::min(bytes, old_bytes);
      ASSERT_EQ(HostBytes(resized, kept), std::vector(kept, fill));
      Keep(resized, bytes);
    }
  }

  std::map<u32, Block> live;
};

TEST_F(Heap, SurvivesALongRandomRunAndGetsEverythingBack) {
  const Ptr<void> start = CurrentBreak;
  Churn(20000);
  for (const auto& [address, block] : live) HeapFree(owner, Ptr<void>(address));
  // With everything freed, the chunks must have merged back into one top chunk that begins within
  // 16 bytes of where the heap started.
  EXPECT_LT(BytesBetween(start, heap::Arena->top_chunk), 16);
  EXPECT_TRUE(HeapTrim(owner, 0) || heap::Arena->top_chunk->Size() <= 4096 + 16);
  EXPECT_LE(BytesBetween(start, CurrentBreak), 2 * 4096);
  EXPECT_EQ(heap::Arena->break_total, BytesBetween(start, CurrentBreak));
}

TEST_F(Heap, LeavesAloneWhatOthersTakeFromTheBreak) {
  std::vector<Ptr<void>> foreign;
  for (int round = 0; round < 10; ++round) {
    Churn(300);
    // Moves the break without the heap's knowledge, so that the space the heap gets next does not
    // adjoin what it had.
    foreign.push_back(HeapBreak(100));
    FillBlock(foreign.back(), 0xEE, 100);
    Keep(HeapAllocate(owner, 100000), 100000);
  }
  for (const Ptr<void> block : foreign) EXPECT_THAT(HostBytes(block, 100), Each(0xEE));
}

TEST_F(Heap, RefusesWhatCannotBeHadAndKeepsTheOldBlock) {
  const Ptr<void> block = HeapAllocate(owner, 10);
  FillBlock(block, 7, 10);
  for (const u32 bytes : {0x400000u, 0x7FFFFFE0u, 0xFFFFFFF0u}) {
    EXPECT_FALSE(HeapAllocate(owner, bytes)) << bytes;
    EXPECT_FALSE(HeapResize(owner, block, bytes)) << bytes;
  }
  // The product is 2^32, which wraps to 0 in 32 bits; unless the overflow is noticed, this would
  // look like a request for nothing and succeed.
  EXPECT_FALSE(HeapAllocateZeroed(owner, 0x10000, 0x10000));
  EXPECT_THAT(HostBytes(block, 10), Each(7));
  // The next small block directly follows the first, so the refused requests left nothing between
  // them.
  EXPECT_EQ(HeapAllocate(owner, 10), block.PlusBytes(16));
}

}  // namespace
}  // namespace lifted
