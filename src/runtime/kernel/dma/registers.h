// The DMA controller's channels and the words that it works on.
#pragma once

#include <array>

#include "base/bits.h"
#include "runtime/core/memory_map.h"

namespace ps2host {

inline constexpr u32 kQuadwordBytes = 16;
inline constexpr u32 kQuadwordWords = 4;

// A channel's number is its bit in D_STAT and the cause of its interrupt.
enum DmaChannelIndex : u32 {
  kDmaVif0,
  kDmaVif1,
  kDmaGif,
  kDmaIpuFrom,
  kDmaIpuTo,
  kDmaSif0,
  kDmaSif1,
  kDmaSif2,
  kDmaSprFrom,
  kDmaSprTo,
};

struct Channel {
  u32 chcr;  // The address of CHCR, which heads the channel's registers.
  const char* name;
  DmaChannelIndex index;
  bool moves_data;  // False where another module moves it.

  u32 madr() const { return chcr + 0x10; }
  u32 qwc() const { return chcr + 0x20; }
  u32 tadr() const { return chcr + 0x30; }
  u32 asr0() const { return chcr + 0x40; }
  u32 asr1() const { return chcr + 0x50; }
  u32 sadr() const { return chcr + 0x80; }
};

inline constexpr std::array<Channel, 10> DmaChannelTable = {{
    {0x10008000, "VIF0", kDmaVif0, true},
    {0x10009000, "VIF1", kDmaVif1, true},
    {0x1000A000, "GIF", kDmaGif, true},
    {0x1000B000, "IPU_FROM", kDmaIpuFrom, false},
    {0x1000B400, "IPU_TO", kDmaIpuTo, false},
    {0x1000C000, "SIF0", kDmaSif0, false},
    {0x1000C400, "SIF1", kDmaSif1, false},
    {0x1000C800, "SIF2", kDmaSif2, false},
    {0x1000D000, "SPR_FROM", kDmaSprFrom, true},
    {0x1000D400, "SPR_TO", kDmaSprTo, true},
}};

inline constexpr u32 kDStatAddress = 0x1000E010;

enum class DmaMode : u32 { kNormal, kSourceChain, kInterleave, kReserved };

enum class DmaTagId : u32 { kRefe, kCnt, kNext, kRef, kRefs, kCall, kRet, kEnd };

// In MADR and TADR, the top bit makes the rest an offset into the scratchpad.
inline constexpr u32 kDmaScratchpadBit = 0x80000000;

// The quadword of the scratchpad that an address or offset names.
constexpr u32 ScratchpadOffset(u32 address) {
  return address & (kScratchpad.size - kQuadwordBytes);
}

// The bus address that the DMA controller means by `address`.
constexpr u32 DmaBusAddress(u32 address) {
  return address & kDmaScratchpadBit ? kScratchpad.base + ScratchpadOffset(address) : address;
}

// Whether a block at this address may be copied in one piece, if it is in guest memory at all.
// Everything that reacts to an access lies where bit 28 is set.
constexpr bool OutsideDeviceSegments(u32 address) {
  return !Bit(address, 28) || address >> 28 == kScratchpad.base >> 28;
}

// The first 64 bits of a source chain's tag.
struct DmaTag {
  u64 bits = 0;

  constexpr u32 Quadwords() const { return static_cast<u32>(Bits(bits, 0, 16)); }
  constexpr DmaTagId Id() const { return static_cast<DmaTagId>(Bits(bits, 28, 3)); }
  constexpr bool Interrupts() const { return Bit(bits, 31); }
  // ADDR with its SPR bit applied.
  constexpr u32 Address() const {
    return DmaBusAddress(static_cast<u32>(bits >> 32) & ~(kQuadwordBytes - 1));
  }
};

struct Chcr {
  u32 bits = 0;

  constexpr bool FromMemory() const { return Bit(bits, 0); }
  constexpr DmaMode Mode() const { return static_cast<DmaMode>(Bits(bits, 2, 2)); }
  constexpr u32 CallDepth() const { return static_cast<u32>(Bits(bits, 4, 2)); }  // ASP
  constexpr bool TransfersTags() const { return Bit(bits, 6); }                   // TTE
  constexpr bool StopsAtTagInterrupt() const { return Bit(bits, 7); }             // TIE
  constexpr bool Started() const { return (bits & kStr) != 0; }
  constexpr DmaTagId LastTagId() const { return DmaTag{bits}.Id(); }

  constexpr void SetCallDepth(u32 depth) { bits = (bits & ~kAsp) | depth << 4; }
  constexpr void SetLastTag(DmaTag tag) {
    bits = (bits & ~kTag) | (static_cast<u32>(tag.bits) & kTag);
  }

  constexpr bool operator==(const Chcr&) const = default;

  static constexpr u32 kAsp = 0x30;
  static constexpr u32 kStr = 0x100;
  static constexpr u32 kTag = 0xFFFF0000;
};

}  // namespace ps2host
