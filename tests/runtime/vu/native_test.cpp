// The choice of native blocks, with blocks that only note that they ran.
#include <gtest/gtest.h>

#include "runtime/vu/native_registry.h"
#include "runtime/vu/probes.h"
#include "support/vu/vu_fixture.h"

namespace ps2host {
namespace {

// As `kNext`, this ends the program instead of naming an address to go on at.
constexpr u32 kEnds = 0xFFFF;
std::string g_ran;

// Stands for two pairs, and then goes on at `kNext`.
template <char kName, u32 kNext>
void Block(Vu&, VuRunState& state, u64 max_pairs) {
  // A block that lacks room returns before it notes its name or changes the state: with 2 pairs
  // done of 3 allowed, 2 + 2 > 3.
  if (state.pairs + 2 > max_pairs) return;
  g_ran += kName;
  state.pairs += 2;
  state.ended = kNext == kEnds;
  if (!state.ended) state.address = kNext;
}

// One word at 0x100 tells the programs apart.
constexpr u32 kMarkAddress = 0x100;
// The number of ranges, then for each its address, its length in words and the words themselves:
// here one word at 0x100, equal to 1.
constexpr u32 kMarkedOne[] = {1, kMarkAddress, 1, 1};
constexpr u32 kMarkedTwo[] = {2, 0x200, 1, 0, kMarkAddress, 1, 2};
// Two words from 0x3FFC: the second would lie at 0x4000, just past VU1's 16 KB of micro memory.
constexpr u32 kPastTheEnd[] = {1, 0x3FFC, 2, 0, 0};

constexpr u32 kEntries[] = {0x00, 0x20, 0x40};
// One flag for each entry. Reached from `a`, 0x20 still runs `b`; a run that enters the natives
// there takes `B`.
constexpr u8 kSecondSetAt0x20[] = {0, 1, 0};
constexpr NativeBlock kExact[] = {Block<'a', 0x20>, Block<'b', 0x40>, Block<'c', kEnds>};
constexpr NativeBlock kExactSecond[] = {kExact[0], Block<'B', 0x40>, kExact[2]};
constexpr NativeBlock kFast[] = {Block<'f', 0x20>, Block<'g', 0x40>, Block<'h', kEnds>};
constexpr NativeBlock kOther[] = {Block<'x', 0x60>, Block<'y', 0x40>, Block<'z', kEnds>};

constexpr NativeMicroprogram kRecords[] = {
    {1, 0, kPastTheEnd, kEntries, kFast, 3},
    {1, 0, kMarkedOne, kEntries, kExact, 3, kFast, kSecondSetAt0x20, kExactSecond},
    {1, 0, kMarkedTwo, kEntries, kOther, 3},
};

class Natives : public testing::Test {
 protected:
  Natives() {
    for (const NativeMicroprogram& record : kRecords) RegisterNativeMicroprogram(&record);
    test::LoadProgram(unit, R"(
        NOP[E]
        NOP
        .org 0x20
        NOP[E]
        NOP
        .org 0x60
        B 0x20
        NOP)");
  }

  void Mark(u8 mark) {
    unit.micro[kMarkAddress] = mark;
    // The signatures are compared once for each generation, so a new mark counts only with a new
    // one.
    ++unit.micro_generation;
  }
  std::string Ran(u32 address, u64 limit = 100) {
    g_ran.clear();
    unit.Run(address, limit);
    return g_ran;
  }

  Vu unit{true};
};

TEST_F(Natives, FollowTheCodeInMicroMemory) {
  Mark(1);
  EXPECT_EQ(Ran(0), "abc");
  const u64 compared = unit.counters.signature_bytes;
  EXPECT_EQ(Ran(0), "abc");
  EXPECT_EQ(unit.counters.signature_bytes, compared) << "once for each generation";
  // Two runs of three blocks, at two pairs each.
  EXPECT_EQ(unit.counters.native_pairs, 12u);
  EXPECT_EQ(unit.counters.native_selections, 2u);

  Mark(2);
  EXPECT_EQ(Ran(0), "x") << "no block at 0x60: the JIT takes the rest";
  Mark(3);
  EXPECT_EQ(Ran(0), "");
  EXPECT_EQ(unit.counters.native_misses, 1u);

  Vu vu0(false);
  vu0.micro[kMarkAddress] = 1;
  VuRunState state;
  EXPECT_FALSE(vu0.RunNativeBlocks(state, 100));
}

TEST_F(Natives, FastModeTakesFastBlocksWhereThereAreAny) {
  Mark(1);
  EXPECT_EQ(Ran(0), "abc");
  unit.fast_mode = true;
  EXPECT_EQ(Ran(0), "fgh");
  EXPECT_EQ(Ran(0x20), "") << "a flagged entry without a fast second set is declined";
  Mark(2);
  // `kOther` has neither fast blocks nor flags, so its only set serves fast mode too.
  EXPECT_EQ(Ran(0x20), "yz");
}

TEST_F(Natives, TheInterpreterHandsBackAtABranchTargetThroughTheSecondSet) {
  Mark(1);
  unit.jit_allowed = false;
  EXPECT_EQ(Ran(0x60), "Bc");
  // Two interpreted pairs, the branch and its delay slot, then two each from `B` and `c`.
  EXPECT_EQ(unit.counters.pairs, 6u);

  VuPcCounts counts(unit.Code().PairCount());
  unit.pc_counts = &counts;
  EXPECT_EQ(Ran(0x60), "") << "a tool sees every pair";
}

TEST_F(Natives, ABlockThatDoesNotFitLeavesTheRestToTheOtherEngines) {
  Mark(1);
  VuBlockProfile profile;
  unit.block_profile = &profile;
  // After `a` one pair is left, too few for `b`, so another engine runs the third.
  EXPECT_EQ(Ran(0, 3), "a");
  EXPECT_EQ(unit.counters.pairs, 3u);
  EXPECT_EQ(profile.blocks.at(kExact[0]).pairs, 2u);
  // `b` declined, yet the profile holds an entry for it.
  EXPECT_EQ(profile.blocks.at(kExact[1]).pc, 0x20u);
}

}  // namespace
}  // namespace ps2host
