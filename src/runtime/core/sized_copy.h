// Copies of a guest access's bytes to and from a host word. A copy of a fixed width is a single
// move, where one of a width known only at run time is a call to memcpy whose narrow store the
// wide load after it cannot take from the store buffer; any other width is copied as it stands.
#pragma once

#include <cstring>

#include "base/types.h"

namespace ps2host {

// The `size` bytes at `bytes`, zero-extended, in the host's (little-endian) order.
inline u64 LoadSized(const u8* bytes, u32 size) {
  switch (size) {
    case 1: return bytes[0];
    case 2: {
      u16 value;
      std::memcpy(&value, bytes, 2);
      return value;
    }
    case 4: {
      u32 value;
      std::memcpy(&value, bytes, 4);
      return value;
    }
    case 8: {
      u64 value;
      std::memcpy(&value, bytes, 8);
      return value;
    }
    default: {
      u64 value = 0;
      std::memcpy(&value, bytes, size);
      return value;
    }
  }
}

// The low `size` bytes of `value` to `bytes`.
inline void StoreSized(u8* bytes, u64 value, u32 size) {
  switch (size) {
    case 1: bytes[0] = static_cast<u8>(value); return;
    case 2: {
      const auto narrow = static_cast<u16>(value);
      std::memcpy(bytes, &narrow, 2);
      return;
    }
    case 4: {
      const auto narrow = static_cast<u32>(value);
      std::memcpy(bytes, &narrow, 4);
      return;
    }
    case 8: std::memcpy(bytes, &value, 8); return;
    default: std::memcpy(bytes, &value, size); return;
  }
}

}  // namespace ps2host
