// One path of one frame while it is being blended: its packets, and what is known of each.
#pragma once

#include <optional>

#include "runtime/gs/between/blend.h"

namespace ps2host::gs {

struct FramePacket : GifPacketRef {
  u32 vertex_count = 0;
  // Packets with the same number have no change of state between them.
  u32 state_run = 0;
  std::optional<u32> partner;  // Its index in the other frame.
  PacketMark mark = PacketMark::kNoVertices;
};

struct FramePackets {
  enum class Frame { kEarlier, kLater };

  FramePackets(std::span<const u32> path_words, Frame frame);

  std::span<const u32> WordsOf(const FramePacket& packet) const { return packet.In(words); }
  std::vector<PacketKey> Keys() const;

  // The blended packet whose motion packet `index` most likely shares: one that is drawn at about
  // the same time, with the same state, and in about the same place.
  std::optional<size_t> FindCarrier(size_t index) const;

  std::span<const u32> words;
  std::vector<FramePacket> packets;
};

}  // namespace ps2host::gs
