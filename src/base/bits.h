// Bit fields of hardware words, and unaligned little-endian values. Any thread.
#pragma once

#include <bit>
#include <cstring>
#include <type_traits>

#include "base/types.h"

namespace ps2host {

static_assert(std::endian::native == std::endian::little, "guest data is used in place");

// The `width` bits of `word` that begin at bit `first`.
constexpr u64 Bits(u64 word, unsigned first, unsigned width) {
  return word >> first & ~u64{0} >> (64 - width);
}

constexpr bool Bit(u64 word, unsigned index) { return word >> index & 1; }

// The inverse of Bits: the low `width` bits of `value`, moved up to bit `first`.
template <class T>
constexpr u64 PlaceBits(T value, unsigned first, unsigned width) {
  return Bits(static_cast<u64>(value), 0, width) << first;
}

// The low `width` bits of `value` as a two's complement number.
constexpr i64 SignExtend(u64 value, unsigned width) {
  return static_cast<i64>(value << (64 - width)) >> (64 - width);
}

template <class T>
constexpr T AlignUp(T value, std::type_identity_t<T> alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

template <class T>
T LoadUnaligned(const void* source) {
  T value;
  std::memcpy(&value, source, sizeof value);
  return value;
}

template <class T>
void StoreUnaligned(void* destination, const T& value) {
  std::memcpy(destination, &value, sizeof value);
}

}  // namespace ps2host
