// How IOP addresses reach the 2 MiB of IOP RAM, and what lies where in it.
#pragma once

#include "base/types.h"

namespace ps2host::iop {

inline constexpr u32 kRamSize = 0x200000;

inline constexpr u32 kHostCallStackTop = 0xFEF0;
inline constexpr u32 kArenaBegin = 0x10000;
inline constexpr u32 kArenaEnd = 0x180000;  // above lie the made-up addresses of host RPC servers

// The segment bits are ignored and RAM repeats through the low 8 MiB. The scratchpad and the
// hardware registers are not modelled.
constexpr bool IsRamAddress(u32 address) { return (address & 0x1F800000) == 0; }
constexpr u32 RamOffset(u32 address) { return address & (kRamSize - 1); }

// Whether `size` bytes from `address` lie in one piece of RAM.
constexpr bool IsRamBlock(u32 address, u64 size) {
  return IsRamAddress(address) && RamOffset(address) + size <= kRamSize;
}

}  // namespace ps2host::iop
