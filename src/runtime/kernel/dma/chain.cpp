/*
 * Follows a DMA transfer through a channel state that it updates as it goes, and hands the words
 * to a sink. ChainWalk delivers the data that QWC still counts, then repeats FollowTag: read a
 * tag, let ApplyTag move TADR and the call stack, deliver the tag's data. The memory policy is a
 * template parameter; DmaFastEnabled picks it for WalkDmaChain and CollectDmaChain. A policy's
 * Words() may refuse a block, and the walk then loads that block word by word.
 */
#include "runtime/kernel/dma/chain.h"

#include <algorithm>
#include <cstdint>

#include "base/switches.h"
#include "runtime/core/bus.h"
#include "runtime/core/guest_memory.h"

namespace ps2host {
namespace {

constexpr u32 kTagPayloadOffset = 8;  // TTE sends the second half of a tag.
constexpr u32 kTagPayloadWords = 2;
// There are two return registers, ASR0 and ASR1, so the depth stays within 0 to 2.
constexpr u32 kDeepestCall = 2;

const u32* AsWords(const u8* bytes) {
  // A u32 must not be read through a misaligned host pointer, so such a block counts as
  // unavailable and is loaded in single words.
  const bool aligned = reinterpret_cast<std::uintptr_t>(bytes) % alignof(u32) == 0;
  return aligned ? reinterpret_cast<const u32*>(bytes) : nullptr;
}

// The two ways of reading guest memory. Words() is null where each word must go through the bus.
struct FastMemory {
  static constexpr bool kJoinsTagAndData = true;

  static const u32* Words(u32 address, u64 bytes) {
    // The whole block has to lie in RDRAM. One that runs past its end gets no pointer here, even
    // if its start is inside.
    if (const u32 offset = UnmirrorRdram(address); kRdram.Holds(offset, bytes)) {
      return AsWords(RdramBase + offset);
    }
    if (!kScratchpad.Holds(address, bytes)) return nullptr;
    return AsWords(ScratchpadBase + (address - kScratchpad.base));
  }
  static u64 Load64(u32 address) { return GuestLoad<u64>(address); }
  static u32 Load32(u32 address) { return GuestLoad<u32>(address); }
};

struct ExactMemory {
  static constexpr bool kJoinsTagAndData = false;

  static const u32* Words(u32 address, u64 bytes) {
    // The size test must come before the cast below, which would cut a length of 4 GiB or more
    // down to a small one.
    if (!OutsideDeviceSegments(address) || bytes > kRdram.size) return nullptr;
    return AsWords(GetBus().Translate(address, static_cast<u32>(bytes)));
  }
  static u64 Load64(u32 address) { return GetBus().Read(address, 8); }
  static u32 Load32(u32 address) { return static_cast<u32>(GetBus().Read(address, 4)); }
};

constexpr bool EndsChain(DmaTagId id) { return id == DmaTagId::kRefe || id == DmaTagId::kEnd; }

// What a tag says about its data and about the walk.
struct TagEffect {
  u32 data;
  bool ends;
};

// Moves TADR and the call stack past the tag at TADR.
TagEffect ApplyTag(DmaTag tag, DmaChannelState& state) {
  const u32 after_tag = state.tadr + kQuadwordBytes;
  const u32 after_data = after_tag + tag.Quadwords() * kQuadwordBytes;
  const u32 depth = state.chcr.CallDepth();
  switch (tag.Id()) {
    // TADR stays on this tag, as it does for kEnd. Run relies on the tag id in CHCR to know that
    // such a chain is over.
    case DmaTagId::kRefe: return {tag.Address(), true};
    case DmaTagId::kRef:
    case DmaTagId::kRefs: state.tadr = after_tag; return {tag.Address(), false};
    case DmaTagId::kCnt: state.tadr = after_data; break;
    case DmaTagId::kNext: state.tadr = tag.Address(); break;
    // The first call saves its return address in ASR0 and the second in ASR1. A call at depth 2
    // overwrites ASR1 and leaves the depth at 2.
    case DmaTagId::kCall:
      (depth == 0 ? state.asr0 : state.asr1) = after_data;
      state.chcr.SetCallDepth(std::min(depth + 1, kDeepestCall));
      state.tadr = tag.Address();
      break;
    // Undoes the calls in reverse: depth 2 returns to ASR1, depth 1 to ASR0. With no call to
    // return from, the tag ends the chain. In each case the data behind the tag is still
    // delivered.
    case DmaTagId::kRet:
      if (depth == 0) return {after_tag, true};
      state.tadr = depth == 1 ? state.asr0 : state.asr1;
      state.chcr.SetCallDepth(depth - 1);
      break;
    case DmaTagId::kEnd: return {after_tag, true};
  }
  return {after_tag, false};
}

template <typename Memory, typename Sink>
class ChainWalk {
 public:
  ChainWalk(DmaChannelState& state, const Sink& sink) : state_(state), sink_(sink) {}

  DmaOutcome Run(DmaWalkOptions options) {
    // A transfer that was stopped in the middle of a tag's data goes on with that tag.
    const bool resumed = state_.qwc != 0;
    if (resumed) {
      DeliverQuadwords(state_.madr, state_.qwc);
      state_.madr += state_.qwc * kQuadwordBytes;
      state_.qwc = 0;
    }
    const Chcr chcr = state_.chcr;
    // Outside source-chain mode the QWC data was the whole transfer. After a resumed kRefe or kEnd
    // tag TADR still points at that tag, so walking on would send its data a second time.
    outcome_.ended =
        chcr.Mode() != DmaMode::kSourceChain || (resumed && EndsChain(chcr.LastTagId()));

    const bool with_tags = chcr.TransfersTags() && options.tags_allowed;
    while (!outcome_.ended && outcome_.tags < options.tag_limit)
      outcome_.ended = FollowTag(with_tags);
    return outcome_;
  }

 private:
  // True when the walk ends with this tag.
  bool FollowTag(bool with_tags) {
    // ApplyTag moves TADR, but the tag's own address is needed afterwards to deliver its payload.
    const u32 tadr = state_.tadr;
    const DmaTag tag{Memory::Load64(DmaBusAddress(tadr))};
    ++outcome_.tags;
    state_.chcr.SetLastTag(tag);
    const auto [data, ends] = ApplyTag(tag, state_);

    if (!with_tags) {
      DeliverQuadwords(data, tag.Quadwords());
    } else if (!DeliverTagWithData(tadr, data, tag.Quadwords())) {
      DeliverTagPayload(tadr);
      DeliverQuadwords(data, tag.Quadwords());
    }
    // The tag's data has been delivered in full by now, so MADR ends up behind it and QWC can stay
    // 0.
    state_.madr = data + tag.Quadwords() * kQuadwordBytes;
    // An interrupt stops the walk only if both the channel and the tag ask for it, and only after
    // the tag's data has gone out.
    return ends || (state_.chcr.StopsAtTagInterrupt() && tag.Interrupts());
  }

  // A VIF code in the tag and its data behind it reach the VIF in one piece this way.
  bool DeliverTagWithData(u32 tadr, u32 data, u32 quadwords) {
    // Joining needs the data to start right behind the tag. A tag at 0x1000 with 3 quadwords then
    // gives 2 + 12 = 14 words from 0x1008 up to 0x1040. On false nothing has been sent, and the
    // caller delivers payload and data separately.
    if (!Memory::kJoinsTagAndData || data != tadr + kQuadwordBytes) return false;
    const u32 source = tadr + kTagPayloadOffset;
    const u32 count = kTagPayloadWords + quadwords * kQuadwordWords;
    const u32* words = Memory::Words(source, count * sizeof(u32));
    if (!words) return false;
    sink_({words, count}, source);
    outcome_.quadwords += quadwords;
    return true;
  }

  void DeliverTagPayload(u32 tadr) {
    const u32 address = DmaBusAddress(tadr) + kTagPayloadOffset;
    const u32 payload[kTagPayloadWords] = {Memory::Load32(address), Memory::Load32(address + 4)};
    sink_(payload, tadr + kTagPayloadOffset);
  }

  void DeliverQuadwords(u32 dma_address, u32 quadwords) {
    if (quadwords == 0) return;
    u32 address = DmaBusAddress(dma_address);
    // QWC can be any u32 here, and 0x40000000 quadwords are 2^32 words, which would be 0 in 32
    // bits.
    const u64 count = u64{quadwords} * kQuadwordWords;
    if (const u32* words = Memory::Words(address, count * sizeof(u32))) {
      sink_({words, count}, address);
    } else {
      for (u64 i = 0; i < count; ++i, address += sizeof(u32)) {
        const u32 word = Memory::Load32(address);
        sink_({&word, 1}, address);
      }
    }
    outcome_.quadwords += quadwords;
  }

  DmaChannelState& state_;
  const Sink& sink_;
  DmaOutcome outcome_;
};

template <typename Sink>
DmaOutcome WalkAsChosen(DmaChannelState& state, const Sink& sink, DmaWalkOptions options) {
  // The exact walk takes a DmaSink, so another callable is wrapped in one for the call; the fast
  // walk calls it directly.
  if (!DmaFastEnabled()) return WalkDmaChainExact(state, sink, options);
  return ChainWalk<FastMemory, Sink>(state, sink).Run(options);
}

}  // namespace

void ChainCopy::AppendChainSegment(std::span<const u32> segment, u32 source) {
  if (segment.empty()) return;
  words.insert(words.end(), segment.begin(), segment.end());
  // A segment that starts where the last run stops extends it: after 14 words from 0x1008, one
  // from 0x1040 joins and one from 0x2000 opens a new run. The new run starts at count 0 because
  // the line after the block adds the segment's size in both cases.
  if (runs.empty() || source != runs.back().source + runs.back().count * 4) {
    runs.push_back({0, source});
  }
  runs.back().count += static_cast<u32>(segment.size());
}

DmaOutcome WalkDmaChain(DmaChannelState& state, const DmaSink& sink, DmaWalkOptions options) {
  return WalkAsChosen(state, sink, options);
}

DmaOutcome WalkDmaChainExact(DmaChannelState& state, const DmaSink& sink, DmaWalkOptions options) {
  return ChainWalk<ExactMemory, DmaSink>(state, sink).Run(options);
}

DmaOutcome CollectDmaChain(DmaChannelState& state, ChainCopy& copy, DmaWalkOptions options) {
  const auto append = [&copy](std::span<const u32> words, u32 source) {
    copy.AppendChainSegment(words, source);
  };
  return WalkAsChosen(state, append, options);
}

bool DmaFastEnabled() {
  static const bool fast = [] {
    const std::optional<std::string> value = SwitchText("PS2HOST_DMA_FAST");
    // An unset switch compares unequal to both texts, so the fast walk is the default. The answer
    // is fixed at the first call.
    return value != "0" && value != "off";
  }();
  return fast;
}

}  // namespace ps2host
