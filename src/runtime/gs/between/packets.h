// The GIF packets in a recorded path, and ways through their data. Pure; any thread.
#pragma once

#include <span>
#include <vector>

#include "runtime/gs/registers/gif_tag.h"

namespace ps2host::gs {

struct GifPacketRef {
  u32 first_word = 0;  // Of the tag.
  u32 word_count = 0;  // With the tag.
  GifTag tag;

  u32 EndWord() const { return first_word + word_count; }

  // The packet's own words among those of its path.
  auto In(auto& path_words) const { return std::span(path_words).subspan(first_word, word_count); }
};

// Stops at the first packet that is cut off.
std::vector<GifPacketRef> SplitGifPackets(std::span<const u32> words);

// A packet's shape. Packets with equal keys differ at most in their data.
struct PacketKey {
  u64 tag = 0;
  u64 regs = 0;

  static PacketKey Of(GifTag tag);
  bool operator==(const PacketKey&) const = default;
};

// Calls `visit(descriptor, offset)` for each data quadword of a PACKED packet, and does nothing for
// the other formats. The offset counts words from the tag.
void ForEachPacked(const GifTag& tag, auto visit) {
  if (tag.flg != GifFormat::kPacked) return;
  u32 offset = 0;
  for (u32 loop = 0; loop < tag.nloop; ++loop) {
    for (u32 i = 0; i < tag.RegisterCount(); ++i)
      visit(tag.Descriptor(i), offset += kWordsPerQuadword);
  }
}

// Calls `visit(offset)` for each position.
void ForEachVertex(const GifTag& tag, auto visit) {
  ForEachPacked(tag, [&](GifReg descriptor, u32 offset) {
    if (IsVertex(descriptor)) visit(offset);
  });
}

}  // namespace ps2host::gs
