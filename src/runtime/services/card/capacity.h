// The size of a memory card, which bounds every position and count that the game gives, and all
// the card's files together.
#pragma once

#include "base/types.h"

namespace ps2host {

inline constexpr u32 kCardKilobytes = 8000;
inline constexpr u32 kCardBytes = kCardKilobytes * 1024;

// A file that does not fit cannot be a save of the card's, whatever the host folder holds.
constexpr bool FitsOnCard(u64 bytes) { return bytes <= kCardBytes; }

// What a file takes of the card: whole kilobytes, and nothing for one that no card could hold.
constexpr u64 CardKilobytesOf(u64 bytes) { return FitsOnCard(bytes) ? (bytes + 1023) / 1024 : 0; }

}  // namespace ps2host
