// How a register type is turned into its 64-bit word and back. A type states its layout once, in
//
//   static constexpr void Layout(auto& r, auto field) { field(r.member, first_bit, bits); ... }
//
// and both directions are derived from that. Pure; any thread.
#pragma once

#include <bit>
#include <type_traits>

#include "base/bits.h"

namespace ps2host::gs {

// `Bits` for a field of at most 32 bits.
constexpr u32 FieldOf(u64 word, int first, int bits) {
  return static_cast<u32>(Bits(word, first, bits));
}

template <typename Register>
constexpr Register DecodeFields(u64 word) {
  Register decoded;
  Register::Layout(decoded, [word]<typename T>(T& member, int first, int bits) {
    const u32 value = FieldOf(word, first, bits);
    if constexpr (std::is_same_v<T, float>) {
      member = std::bit_cast<float>(value);
    } else if constexpr (std::is_signed_v<T>) {
      member = static_cast<T>(SignExtend(value, bits));
    } else {
      member = static_cast<T>(value);
    }
  });
  return decoded;
}

template <typename Register>
constexpr u64 EncodeFields(const Register& decoded) {
  u64 word = 0;
  Register::Layout(decoded, [&word]<typename T>(const T& member, int first, int bits) {
    if constexpr (std::is_same_v<T, float>) {
      word |= PlaceBits(std::bit_cast<u32>(member), first, bits);
    } else {
      word |= PlaceBits(member, first, bits);
    }
  });
  return word;
}

}  // namespace ps2host::gs
