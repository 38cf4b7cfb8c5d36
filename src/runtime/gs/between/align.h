// Pairs the packets of two frames by their shapes, keeping their order. Pure; any thread.
#pragma once

#include "runtime/gs/between/packets.h"

namespace ps2host::gs {

// An index into each of the two sequences.
struct PacketPair {
  u32 a = 0;
  u32 b = 0;

  bool operator==(const PacketPair&) const = default;
};

// A patience alignment: keys that are unique on both sides anchor it, and small gaps without any
// get their longest common subsequence. The pairs rise in both indexes.
std::vector<PacketPair> AlignPackets(std::span<const PacketKey> a, std::span<const PacketKey> b);

}  // namespace ps2host::gs
