// DMA chains in guest memory: every kind of tag, calls and returns, from RDRAM and the scratchpad.
// The fast walk and the exact one must hand on the same words from the same addresses, and leave
// the same registers, whatever the chain.
#include <cstring>

#include "fuzz/target.h"
#include "runtime/core/exceptions.h"
#include "runtime/core/guest_memory.h"
#include "runtime/kernel/dma/chain.h"

namespace gv2::fuzz {
namespace {

using ps2host::DmaTagId;

constexpr u32 kChainAt = 0x10000;
constexpr size_t kRoom = 0x40000;

struct Walk {
  ps2host::DmaChannelState state;
  ps2host::DmaOutcome outcome;
  u64 words = 0;
  u64 hash = 0;
  bool fault = false;
  bool operator==(const Walk&) const = default;
};

template <class Walker>
Walk WalkWith(Walker walker, const ps2host::DmaChannelState& start, bool tags_allowed) {
  Walk walk{.state = start};
  const ps2host::DmaSink sink = [&](std::span<const u32> words, u32 source) {
    for (size_t i = 0; i < words.size(); ++i) {
      walk.hash =
          (walk.hash ^ (u64{source + 4 * static_cast<u32>(i)} << 32 | words[i])) * 0x100000001B3ull;
    }
    walk.words += words.size();
  };
  try {
    walk.outcome = walker(walk.state, sink, {.tag_limit = 24, .tags_allowed = tags_allowed});
  } catch (const ps2host::MemoryFault&) {
    walk.fault = true;  // as far as the walk had come
  }
  return walk;
}

void Run(std::span<const u8> input) {
  if (input.size() < 16) return;
  u32 header[4];
  std::memcpy(header, input.data(), 16);
  input = input.subspan(16, std::min(input.size() - 16, kRoom));
  std::memcpy(ps2host::RdramBase + kChainAt, input.data(), input.size());

  const ps2host::DmaChannelState start{
      .chcr = {header[0]}, .madr = header[1], .qwc = header[2] & 0xFFF, .tadr = header[3]};
  for (const bool tags : {true, false}) {
    const Walk fast = WalkWith(ps2host::WalkDmaChain, start, tags);
    const Walk exact = WalkWith(ps2host::WalkDmaChainExact, start, tags);
    Require(fast == exact);
  }
  std::memset(ps2host::RdramBase + kChainAt, 0, input.size());
}

void PutWords(Bytes& bytes, std::initializer_list<u32> words) {
  for (const u32 word : words) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<u8>(word >> 8 * i));
  }
}

u32 Tag(DmaTagId id, u32 quadwords) { return static_cast<u32>(id) << 28 | quadwords; }

std::vector<Bytes> Seeds() {
  using enum DmaTagId;
  constexpr u32 kChain = 0x104, kTte = 0x40;
  Bytes tags;
  PutWords(tags, {kChain | kTte, kChainAt + 0x400, 1, kChainAt});
  PutWords(tags, {Tag(kCnt, 1), 0, 1, 2, 3, 4, 5, 6});      // 0x00
  PutWords(tags, {Tag(kCall, 0), kChainAt + 0x100, 0, 0});  // 0x20
  PutWords(tags, {Tag(kRef, 2), kChainAt + 0x200, 0, 0});   // 0x30
  PutWords(tags, {Tag(kRefs, 1), 0x80000010, 0, 0});        // 0x40
  PutWords(tags, {Tag(kEnd, 0), 0, 0, 0});                  // 0x50
  tags.resize(16 + 0x100);
  PutWords(tags, {Tag(kNext, 0), kChainAt + 0x120, 0, 0, 0, 0, 0, 0});  // 0x100
  PutWords(tags, {Tag(kRet, 1), 0, 7, 8, 9, 10, 11, 12});               // 0x120
  Bytes normal;
  PutWords(normal, {0x101, kChainAt, 4, 0, 1, 2, 3, 4});
  Bytes scratchpad;
  PutWords(scratchpad, {kChain, 0, 0, 0x70000000, Tag(kRefe, 1), kChainAt});
  return {tags, normal, scratchpad};
}

}  // namespace
}  // namespace gv2::fuzz

GV2_FUZZ_TARGET(dma, gv2::fuzz::Run, gv2::fuzz::Seeds);
