// Puts packets into guest memory and starts their transfer, as the game does.
#pragma once

#include <vector>

#include "runtime/core/guest_memory.h"
#include "runtime/kernel/dma/registers.h"

namespace test {

using Words = std::vector<u32>;

inline void Poke(u32 address, const Words& words) {
  for (size_t i = 0; i < words.size(); ++i)
    ps2host::GuestStore(address + 4 * static_cast<u32>(i), words[i]);
}

inline Words Peek(u32 address, u32 count) {
  Words words;
  for (u32 i = 0; i < count; ++i) words.push_back(ps2host::GuestLoad<u32>(address + 4 * i));
  return words;
}

// The id fills the top four bits and the count is not masked: id 7 with 2 quadwords gives
// 0x70000002.
inline Words Tag(ps2host::DmaTagId id, u32 quadwords, u32 address = 0, u32 word2 = 0,
                 u32 word3 = 0) {
  return {static_cast<u32>(id) << 28 | quadwords, address, word2, word3};
}

// CHCR is stored last because its start bit sets the channel going, and the address and count must
// be in place by then. `tadr` matters only to a chain transfer.
inline void Kick(ps2host::DmaChannelIndex index, u32 chcr, u32 madr, u32 qwc, u32 tadr = 0) {
  const ps2host::Channel& channel = ps2host::DmaChannelTable[index];
  ps2host::GuestStore(channel.madr(), madr);
  ps2host::GuestStore(channel.qwc(), qwc);
  ps2host::GuestStore(channel.tadr(), tadr);
  ps2host::GuestStore(channel.chcr, chcr);
}

}  // namespace test
