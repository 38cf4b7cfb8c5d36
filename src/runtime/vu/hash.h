// The running hash with which the VU's caches and tools identify code and state: FNV-1a's step,
// taken a whole value at a time.
#pragma once

#include "base/types.h"

namespace ps2host::vu {

inline constexpr u64 kHashStart = 0x14650FB0739D0383;
inline constexpr u64 kHashPrime = 0x100000001B3;
// 2^64 over the golden ratio: spreads a small number over all bits.
inline constexpr u64 kHashSpread = 0x9E3779B97F4A7C15;

constexpr u64 HashStep(u64 hash, u64 value) { return (hash ^ value) * kHashPrime; }

}  // namespace ps2host::vu
