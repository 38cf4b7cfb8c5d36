// Single-precision bit patterns, as COP1 and the vector units hold them. Neither has denormals,
// infinities or NaNs.
#pragma once

#include "base/types.h"

namespace ps2host {

inline constexpr u32 kFloatSign = 0x80000000;
inline constexpr u32 kFloatExponent = 0x7F800000;
inline constexpr u32 kFloatMantissa = 0x007FFFFF;
inline constexpr u32 kFloatMax = 0x7F7FFFFF;
inline constexpr u32 kFloatOne = 0x3F800000;

// When this variable exists, COP1 and COP2 round and keep denormals as the host does.
inline constexpr char kRoundNearestSwitch[] = "DU2ZE_EE_ROUND_NEAREST";

constexpr float FloatFromBits(u32 bits) { return __builtin_bit_cast(float, bits); }
constexpr u32 BitsOfFloat(float value) { return __builtin_bit_cast(u32, value); }

// A denormal becomes a zero of the same sign.
constexpr u32 FlushDenormal(u32 bits) { return bits & kFloatExponent ? bits : bits & kFloatSign; }

// What a division by zero gives: the largest value, with the quotient's sign.
constexpr u32 SaturatedQuotient(u32 dividend, u32 divisor) {
  return ((dividend ^ divisor) & kFloatSign) | kFloatMax;
}

}  // namespace ps2host
