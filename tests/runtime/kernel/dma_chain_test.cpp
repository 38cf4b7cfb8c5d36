/*
 * Tests the walk of a DMA chain: from a channel's registers and the tags in guest memory to the
 * words copied, the runs they came from, the final registers and the outcome. Outcomes are written
 * as quadwords moved, tags read and whether the chain ended. Three tests use chains laid out by
 * hand. The last builds random ones and holds WalkDmaChain and CollectDmaChain to the results of
 * WalkDmaChainExact, including the address of a fault.
 */
#include <gmock/gmock.h>

#include <random>

#include "runtime/core/exceptions.h"
#include "runtime/kernel/dma/chain.h"
#include "support/kernel/dma_packets.h"

namespace ps2host {
namespace {

using namespace test;
using enum DmaTagId;
using testing::ElementsAre;

constexpr u32 kChainMode = 0x104, kTte = 0x40, kTie = 0x80, kIrq = 0x80000000;

TEST(DmaChain, FollowsEveryKindOfTag) {
  Poke(0x1000, Tag(kCnt, 1, 0, 1, 2));
  Poke(0x1020, Tag(kRef, 2, 0x30009000));
  Poke(0x1030, Tag(kCall, 0, 0x2000));
  Poke(0x2000, Tag(kNext, 1, 0x80000100));
  Poke(0x70000100, Tag(kRefs, 1, 0x80004200));
  Poke(0x70000110, Tag(kRet, 0));
  Poke(0x1040, Tag(kRefe, 3, 0x5008));

  // The quadword left over from before, at 0x800, goes out ahead of the first tag. CHCR's top bits
  // say it belonged to a cnt tag, so the chain goes on after it.
  DmaChannelState state{
      .chcr = {kChainMode | kTte | 0x10000000}, .madr = 0x800, .qwc = 1, .tadr = 0x1000};
  ChainCopy copy;
  EXPECT_EQ(CollectDmaChain(state, copy), (DmaOutcome{9, 7, true}));
  EXPECT_EQ(state, (DmaChannelState{{kChainMode | kTte}, 0x5030, 0, 0x1040, 0x1040, 0}));
  // With TTE a tag's upper two words are sent too, and join the data when these follow directly: 2
  // + 4 words at 0x1008. Bit 31 of an address means scratchpad, where 0x4200 wraps to 0x200, and
  // 0x5008 is rounded down to 0x5000.
  const std::vector<ChainCopy::Run> runs = {
      {4, 0x800},      {6, 0x1008},     {2, 0x1028},     {8, 0x30009000}, {2, 0x1038}, {6, 0x2008},
      {2, 0x70000108}, {4, 0x70000200}, {2, 0x70000118}, {2, 0x1048},     {12, 0x5000}};
  EXPECT_EQ(copy.runs, runs);
  EXPECT_THAT(std::span(copy.words).subspan(4, 2), ElementsAre(1, 2));
}

// There are two return slots. The first call saves 0x1010, the second 0x2010, and the third
// replaces that with 0x3010. The returns then visit 0x3010 and 0x1010, where no address is left
// and the chain ends, so 0x2010 is never reached.
TEST(DmaChain, AThirdCallOverwritesTheSecondReturnAddress) {
  Poke(0x1000, Tag(kCall, 0, 0x2000));
  Poke(0x2000, Tag(kCall, 0, 0x3000));
  Poke(0x3000, Tag(kCall, 0, 0x4000));
  for (const u32 address : {0x4000u, 0x3010u, 0x1010u}) Poke(address, Tag(kRet, 0));
  DmaChannelState state{.chcr = {kChainMode}, .tadr = 0x1000};
  ChainCopy copy;
  EXPECT_EQ(CollectDmaChain(state, copy), (DmaOutcome{0, 6, true}));
  EXPECT_EQ(state, (DmaChannelState{{kChainMode | 0x60000000}, 0x1020, 0, 0x1010, 0x1010, 0x3010}));
}

TEST(DmaChain, StopsWhereTheChannelSaysSo) {
  Poke(0x1000, {kIrq | Tag(kCnt, 0)[0]});
  // This tag points at itself, so a walk that gets past the interrupt tag at 0x1000 ends only at
  // the limit of 65'536 tags. With TIE set, it ends at the first tag.
  Poke(0x1010, Tag(kNext, 0, 0x1010));
  const struct {
    u32 chcr;
    u32 qwc;
    DmaOutcome outcome;
  } cases[] = {
      {0x100, 4, {4, 0, true}},                    // Normal mode.
      {0x108, 4, {4, 0, true}},                    // Interleave counts as normal.
      {kChainMode, 4, {4, 0, true}},               // Resumed in a refe tag...
      {kChainMode | 0x70000000, 4, {4, 0, true}},  // ...or an end tag.
      {kChainMode | kTie, 0, {0, 1, true}},
      {kChainMode, 0, {0, 65'536, false}},
  };
  for (const auto& [chcr, qwc, outcome] : cases) {
    DmaChannelState state{.chcr = {chcr}, .madr = 0x800, .qwc = qwc, .tadr = 0x1000};
    ChainCopy copy;
    EXPECT_EQ(CollectDmaChain(state, copy), outcome) << std::hex << chcr;
  }
}

// Everything that can be seen of a walk.
struct WalkResult {
  DmaChannelState state;
  ChainCopy copy;
  DmaOutcome outcome;
  std::optional<u32> fault;

  auto Seen() const { return std::tie(state, copy.words, copy.runs, outcome, fault); }
};

TEST(DmaChain, TheFastWalksAgreeWithTheExactOneOnRandomChains) {
  ASSERT_TRUE(DmaFastEnabled());
  std::mt19937 random(1);
  const auto below = [&](u32 bound) { return static_cast<u32>(random() % bound); };

  // Chains stay in three windows full of tags, two of which end where their memory does.
  constexpr u32 kWindow = 0x400;
  constexpr u32 kWindows[] = {0x1000, kRdram.size - kWindow, 0x70004000 - kWindow};
  const auto any_address = [&] {
    constexpr u32 kBases[] = {kWindows[0],
                              kWindows[0],
                              0x20000000 + kWindows[0],
                              kWindows[1],
                              0x30000000 + kWindows[1],
                              kWindows[2],
                              0x80004000 - kWindow,
                              0xC1234000 - kWindow};
    // One address in 200 lies outside the windows, to bring about faults. The others pick one of
    // 64 tag slots through plain, mirrored or scratchpad addresses.
    return below(200) == 0 ? 0x1C000000 + below(2) * 0x3000000 : kBases[below(8)] + below(64) * 16;
  };

  int ended = 0, endless = 0, faults = 0;
  for (int round = 0; round < 3000; ++round) {
    const bool may_end = round % 2 == 0;
    for (const u32 window : kWindows) {
      for (u32 address = window; address < window + kWindow; address += 16) {
        // Odd rounds use only tags that lead on to another, so most of their chains end by an
        // interrupt tag or run to the limit.
        const DmaTagId id = may_end ? DmaTagId{below(8)} : below(2) ? kNext : kCall;
        Poke(address,
             Tag(id, below(4) | (below(10) ? 0 : kIrq), any_address(), below(~0u), below(~0u)));
      }
    }
    const DmaChannelState start{
        .chcr = {(below(~0u) & 0xF00000F0) | (below(10) ? 4 : below(4) * 4)},
        .madr = any_address() + (below(4) ? 0 : below(16)),
        .qwc = below(3) ? 0 : below(5),
        .tadr = any_address() + (below(20) ? 0 : below(16)),
        .asr0 = any_address(),
        .asr1 = any_address()};
    const DmaWalkOptions options{.tag_limit = round % 100 == 1 ? 65'536u : 200u,
                                 .tags_allowed = below(4) != 0};
    // Runs either kind of walk, one that feeds a sink or one that fills a copy, from the same
    // start. The result is filled in by reference, so what was done before a fault is kept and
    // compared too.
    const auto run = [&](auto walk) {
      WalkResult result{.state = start};
      const DmaSink sink = [&](std::span<const u32> words, u32 source) {
        result.copy.AppendChainSegment(words, source);
      };
      try {
        if constexpr (std::is_invocable_v<decltype(walk), DmaChannelState&, DmaSink,
                                          DmaWalkOptions>) {
          result.outcome = walk(result.state, sink, options);
        } else {
          result.outcome = walk(result.state, result.copy, options);
        }
      } catch (const MemoryFault& fault) {
        result.fault = fault.address;
      }
      return result;
    };

    const WalkResult exact = run(WalkDmaChainExact);
    ASSERT_TRUE(run(WalkDmaChain).Seen() == exact.Seen()) << round;
    ASSERT_TRUE(run(CollectDmaChain).Seen() == exact.Seen()) << round;
    ++(exact.fault ? faults : exact.outcome.ended ? ended : endless);
  }
  // Guards the random mix: if a change to the numbers above made one kind of ending rare, the
  // agreement would prove little about it.
  EXPECT_GT(std::min({ended, endless, faults}), 100);
}

}  // namespace
}  // namespace ps2host
