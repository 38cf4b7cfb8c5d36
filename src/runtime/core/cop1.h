// COP1 arithmetic on bit patterns. The EE's unit is not IEEE 754: denormals count as zero, results
// saturate at the largest finite value and are rounded toward zero, and a NaN becomes +0.
//
// Pure functions for any thread. They expect the host's floating-point mode at its default.
#pragma once

#include "runtime/core/float_bits.h"

namespace ps2host {

// Set from kRoundNearestSwitch when the program starts.
extern bool FpuRoundNearest;

namespace detail {

inline float FpuOperand(u32 bits) {
  return FloatFromBits(FpuRoundNearest ? bits : FlushDenormal(bits));
}

// Saturates, and rounds to nearest.
[[gnu::const]] u32 FpuResultNearest(double value);

// Rounding toward zero is dropping the 29 bits of mantissa that a single does not have.
inline u32 FpuResult(double value) {
  constexpr u64 kSmallestNormal = __builtin_bit_cast(u64, 0x1p-126);
  constexpr u64 kFirstOverflow = __builtin_bit_cast(u64, 0x1p128);
  constexpr u64 kExponentRebias = u64{1023 - 127} << 52;

  const u64 bits = __builtin_bit_cast(u64, value);
  const u64 magnitude = bits << 1 >> 1;
  // Overflows and NaNs end the same way in both modes.
  if (FpuRoundNearest || magnitude >= kFirstOverflow) [[unlikely]] {
    return FpuResultNearest(value);
  }
  const u32 sign = static_cast<u32>(bits >> 32) & kFloatSign;
  const u32 truncated = static_cast<u32>((magnitude - kExponentRebias) >> 29);
  return magnitude < kSmallestNormal ? sign : sign | truncated;
}

}  // namespace detail

inline u32 FpuAdd(u32 a, u32 b) {
  return detail::FpuResult(double{detail::FpuOperand(a)} + double{detail::FpuOperand(b)});
}

inline u32 FpuSub(u32 a, u32 b) {
  return detail::FpuResult(double{detail::FpuOperand(a)} - double{detail::FpuOperand(b)});
}

inline u32 FpuMul(u32 a, u32 b) {
  return detail::FpuResult(double{detail::FpuOperand(a)} * double{detail::FpuOperand(b)});
}

// Division by zero, 0 / 0 included, gives the largest value with the quotient's sign.
[[gnu::pure]] u32 FpuDiv(u32 a, u32 b);
[[gnu::pure]] u32 FpuNeg(u32 a);
// +0 for anything that is not above zero.
[[gnu::pure]] u32 FpuSqrt(u32 a);
// Makes any pattern a value that COP1 could have produced.
[[gnu::pure]] u32 FpuClamp(u32 value);

// CVT.S.W
inline u32 FpuFromInt(i32 value) { return detail::FpuResult(value); }

// CVT.W.S: truncates, and saturates from a magnitude of 2^31.
inline i32 FpuToInt(u32 value) {
  if ((value & kFloatExponent) >= BitsOfFloat(0x1p31f)) [[unlikely]] {
    return static_cast<i32>(value & kFloatSign ? 0x80000000 : 0x7FFFFFFF);
  }
  return static_cast<i32>(FloatFromBits(value));
}

// C.EQ.S, C.LT.S and C.LE.S
inline bool FpuEqual(u32 a, u32 b) { return detail::FpuOperand(a) == detail::FpuOperand(b); }
inline bool FpuLess(u32 a, u32 b) { return detail::FpuOperand(a) < detail::FpuOperand(b); }
inline bool FpuLessEqual(u32 a, u32 b) { return detail::FpuOperand(a) <= detail::FpuOperand(b); }

}  // namespace ps2host
