// Walks one DMA transfer to its end: first what QWC still counts, then, in source-chain mode, the
// tags from TADR. For the EE thread.
//
// The fast walk reads guest memory through host pointers and hands it on in the largest pieces that
// it can. The exact walk, its reference, reads the tags through the bus. Both give the same words
// from the same addresses and leave the same registers; PS2HOST_DMA_FAST=0 chooses the exact one.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "runtime/kernel/dma/registers.h"

namespace ps2host {

struct DmaChannelState {
  Chcr chcr;
  u32 madr = 0;  // The data of the current tag.
  u32 qwc = 0;   // Quadwords left there.
  u32 tadr = 0;  // The next tag.
  u32 asr0 = 0;  // The return addresses of calls.
  u32 asr1 = 0;

  bool operator==(const DmaChannelState&) const = default;
};

struct DmaOutcome {
  u64 quadwords = 0;  // Of data; tags do not count.
  u32 tags = 0;
  bool ended = false;  // False when the tag limit stopped the walk.

  bool operator==(const DmaOutcome&) const = default;
};

struct DmaWalkOptions {
  u32 tag_limit = 65'536;    // Against chains that never end.
  bool tags_allowed = true;  // Whether the channel honours TTE.
};

// Takes words from guest address `source`. They are valid only during the call.
using DmaSink = std::function<void(std::span<const u32> words, u32 source)>;

// A transfer's data, set aside for later delivery.
struct ChainCopy {
  struct Run {
    u32 count;
    u32 source;

    bool operator==(const Run&) const = default;
  };

  std::vector<u32> words;
  std::vector<Run> runs;  // They cover `words` in order; each is contiguous in guest memory.

  void AppendChainSegment(std::span<const u32> segment, u32 source);

  template <typename Visit>
  void ForEachRun(Visit visit) const {
    std::span<const u32> rest = words;
    for (const Run& run : runs) {
      visit(rest.first(run.count), run.source);
      rest = rest.subspan(run.count);
    }
  }
};

// A read outside guest memory throws MemoryFault and leaves `state` as far as the walk had come.
DmaOutcome WalkDmaChain(DmaChannelState& state, const DmaSink& sink, DmaWalkOptions options = {});
DmaOutcome WalkDmaChainExact(DmaChannelState& state, const DmaSink& sink,
                             DmaWalkOptions options = {});
// WalkDmaChain into the end of `copy`.
DmaOutcome CollectDmaChain(DmaChannelState& state, ChainCopy& copy, DmaWalkOptions options = {});

bool DmaFastEnabled();

}  // namespace ps2host
