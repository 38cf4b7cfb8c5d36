// Guest loads and stores for the game's code and for host code that works like it. RDRAM and the
// scratchpad are reached directly; mirrors, devices, faults and watched stores go to the bus.
// EE thread only.
#pragma once

#include "runtime/core/memory_map.h"

namespace ps2host {

// Set by PublishGuestMemoryBases before any ordinary static initialiser runs, so never null.
extern u8* RdramBase;
extern u8* ScratchpadBase;
// While this is set, every store goes through the bus, where the write watches are.
extern bool MemoryWatchMode;

// --watch-write: logs every store that covers `address`.
void WatchGuestWrites(u32 address);

// The host address of `size` bytes of RDRAM (by any of its addresses) or of the scratchpad; null
// for everything else.
u8* TranslateGuestAddress(u32 address, u32 size);

// What is left when the inline paths below do not apply. Both throw MemoryFault.
u64 GuestLoadSlow(u32 address, u32 size);
void GuestStoreSlow(u32 address, u64 value, u32 size);

template <class T>
concept GuestScalar = __is_trivially_copyable(T) &&
                      (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);

template <GuestScalar T>
inline T GuestLoad(u32 address) {
  T value;
  if (address <= kRdram.size - sizeof(T)) [[likely]] {
    __builtin_memcpy(&value, RdramBase + address, sizeof(T));
  } else if (const u32 offset = address - kScratchpad.base;
             offset <= kScratchpad.size - sizeof(T)) {
    __builtin_memcpy(&value, ScratchpadBase + offset, sizeof(T));
  } else {
    const u64 bits = GuestLoadSlow(address, sizeof(T));
    __builtin_memcpy(&value, &bits, sizeof(T));
  }
  return value;
}

template <GuestScalar T>
inline void GuestStore(u32 address, T value) {
  if (!MemoryWatchMode) [[likely]] {
    if (address <= kRdram.size - sizeof(T)) [[likely]] {
      __builtin_memcpy(RdramBase + address, &value, sizeof(T));
      return;
    }
    if (const u32 offset = address - kScratchpad.base; offset <= kScratchpad.size - sizeof(T)) {
      __builtin_memcpy(ScratchpadBase + offset, &value, sizeof(T));
      return;
    }
  }
  u64 bits = 0;
  __builtin_memcpy(&bits, &value, sizeof(T));
  GuestStoreSlow(address, bits, sizeof(T));
}

// The load instructions: each gives the value as it lies in a 64-bit register.
inline u64 GuestLoadU8(u32 address) { return GuestLoad<u8>(address); }
inline u64 GuestLoadS8(u32 address) { return static_cast<u64>(GuestLoad<i8>(address)); }
inline u64 GuestLoadU16(u32 address) { return GuestLoad<u16>(address); }
inline u64 GuestLoadS16(u32 address) { return static_cast<u64>(GuestLoad<i16>(address)); }
inline u64 GuestLoadU32(u32 address) { return GuestLoad<u32>(address); }
inline u64 GuestLoad32(u32 address) { return static_cast<u64>(GuestLoad<i32>(address)); }
inline u64 GuestLoad64(u32 address) { return GuestLoad<u64>(address); }

inline void GuestStore8(u32 address, u32 value) { GuestStore(address, static_cast<u8>(value)); }
inline void GuestStore16(u32 address, u32 value) { GuestStore(address, static_cast<u16>(value)); }
inline void GuestStore32(u32 address, u32 value) { GuestStore(address, value); }
inline void GuestStore64(u32 address, u64 value) { GuestStore(address, value); }

}  // namespace ps2host
