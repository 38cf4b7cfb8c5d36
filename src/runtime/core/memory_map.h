// The EE's memory map.
#pragma once

#include <initializer_list>

#include "base/types.h"

namespace ps2host {

struct MemoryRegion {
  u32 base;
  u32 size;

  constexpr bool Contains(u32 address) const { return address - base < size; }
  // Whether all `length` bytes from `address` lie inside.
  constexpr bool Holds(u32 address, u64 length) const {
    return Contains(address) && length <= size - (address - base);
  }
};

inline constexpr MemoryRegion kRdram = {0x00000000, 0x2000000};
inline constexpr MemoryRegion kDeviceRegisters = {0x10000000, 0x10000};
inline constexpr MemoryRegion kVuMemories = {0x11000000, 0x10000};
inline constexpr MemoryRegion kGsPrivilegedRegisters = {0x12000000, 0x2000};
inline constexpr MemoryRegion kIopRam = {0x1C000000, 0x200000};
inline constexpr MemoryRegion kBootRom = {0x1FC00000, 0x400000};
inline constexpr MemoryRegion kScratchpad = {0x70000000, 0x4000};

// The kernel segments kseg0 and kseg1 are windows onto the physical addresses.
constexpr u32 FoldGuestAddress(u32 address) {
  constexpr MemoryRegion kKernelSegments = {0x80000000, 0x40000000};
  return kKernelSegments.Contains(address) ? address & 0x1FFFFFFF : address;
}

// Maps RDRAM's two uncached mirrors onto RDRAM and leaves every other folded address alone.
constexpr u32 UnmirrorRdram(u32 folded) {
  const u32 segment = folded >> 28;
  const u32 offset = folded & 0x0FFFFFFF;
  return (segment == 2 || segment == 3) && kRdram.Contains(offset) ? offset : folded;
}

// Whether all `length` bytes from `address` lie in one of the guest's memories, as Bus::Translate
// finds them: each memory is the only one whose addresses begin with its top byte.
constexpr bool GuestMemoryHolds(u32 address, u64 length) {
  const u32 physical = UnmirrorRdram(FoldGuestAddress(address));
  for (const MemoryRegion& memory : {kRdram, kDeviceRegisters, kVuMemories, kGsPrivilegedRegisters,
                                     kIopRam, kBootRom, kScratchpad}) {
    if (memory.Holds(physical, length)) return true;
  }
  return false;
}

}  // namespace ps2host
