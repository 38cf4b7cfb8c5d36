// The one trick behind `machine->phase`.
//
// A record has no host storage. It is an empty class, its fields are empty members that all lie at
// its own host address, and that address is never dereferenced: it only carries the guest address.
// A field knows its offset from its type, so `this` + offset tells it where it is in guest memory.
// After inlining, nothing is left but the addition.
#pragma once

#include "base/types.h"

namespace lifted::detail {

// Keeps guest address 0, which is readable, away from the host's null pointer.
inline constexpr u64 kViewBias = u64{1} << 32;

template <class T>
[[gnu::always_inline]] inline const T* ViewAt(u32 address) {
  static_assert(sizeof(T) == 1, "a record has host members, or two fields of one offset and type");
  return reinterpret_cast<const T*>(kViewBias | address);
}

[[gnu::always_inline]] inline u32 AddressOfView(const void* view) {
  return static_cast<u32>(reinterpret_cast<u64>(view));
}

}  // namespace lifted::detail
