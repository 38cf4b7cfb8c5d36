// The guest's floating-point values. Host floats never take part in the game's arithmetic.
#pragma once

#include <type_traits>

#include "runtime/core/cop1.h"

namespace lifted {

// A single with the console's arithmetic: rounded toward zero, saturating, without denormals.
// Only float literals convert to it, so an integer or a host result cannot slip in.
struct F32 {
  u32 bits;

  F32() = default;
  template <class T>
    requires std::is_same_v<T, float>
  consteval F32(T literal) : bits(__builtin_bit_cast(u32, literal)) {}

  static constexpr F32 FromBits(u32 pattern) { return __builtin_bit_cast(F32, pattern); }
};

inline F32 operator+(F32 a, F32 b) { return F32::FromBits(ps2host::FpuAdd(a.bits, b.bits)); }
inline F32 operator-(F32 a, F32 b) { return F32::FromBits(ps2host::FpuSub(a.bits, b.bits)); }
inline F32 operator*(F32 a, F32 b) { return F32::FromBits(ps2host::FpuMul(a.bits, b.bits)); }
inline F32 operator/(F32 a, F32 b) { return F32::FromBits(ps2host::FpuDiv(a.bits, b.bits)); }
inline F32 operator-(F32 a) { return F32::FromBits(ps2host::FpuNeg(a.bits)); }

inline F32& operator+=(F32& a, F32 b) { return a = a + b; }
inline F32& operator-=(F32& a, F32 b) { return a = a - b; }
inline F32& operator*=(F32& a, F32 b) { return a = a * b; }
inline F32& operator/=(F32& a, F32 b) { return a = a / b; }

inline bool operator==(F32 a, F32 b) { return ps2host::FpuEqual(a.bits, b.bits); }
inline bool operator<(F32 a, F32 b) { return ps2host::FpuLess(a.bits, b.bits); }
inline bool operator<=(F32 a, F32 b) { return ps2host::FpuLessEqual(a.bits, b.bits); }
inline bool operator>(F32 a, F32 b) { return b < a; }
inline bool operator>=(F32 a, F32 b) { return b <= a; }

// Any pattern as a value that the arithmetic could have produced.
inline F32 Cleaned(F32 a) { return F32::FromBits(ps2host::FpuClamp(a.bits)); }

inline F32 Abs(F32 a) { return F32::FromBits(Cleaned(a).bits & ~ps2host::kFloatSign); }
inline F32 Sqrt(F32 a) { return F32::FromBits(ps2host::FpuSqrt(a.bits)); }
inline F32 Min(F32 a, F32 b) { return Cleaned(b < a ? b : a); }
inline F32 Max(F32 a, F32 b) { return Cleaned(a < b ? b : a); }

inline F32 ToFloat(i32 value) { return F32::FromBits(ps2host::FpuFromInt(value)); }

// Toward zero, saturating.
inline i32 Trunc(F32 value) { return ps2host::FpuToInt(value.bits); }

// The console converts only signed words, so its compiler halves a large value and doubles the
// result.
inline F32 UnsignedToFloat(u32 value) {
  if (static_cast<i32>(value) >= 0) return ToFloat(static_cast<i32>(value));
  const F32 half = ToFloat(static_cast<i32>(value >> 1 | (value & 1)));
  return half + half;
}

// A double. The console has no hardware for them: they travel in the integer registers, and their
// arithmetic is calls of the runtime library's routines (lifted/library/soft_float/).
struct F64 {
  u64 bits;

  F64() = default;
  template <class T>
    requires std::is_same_v<T, double>
  consteval F64(T literal) : bits(__builtin_bit_cast(u64, literal)) {}

  static constexpr F64 FromBits(u64 pattern) { return __builtin_bit_cast(F64, pattern); }
  static constexpr F64 FromWords(u32 high, u32 low) { return FromBits(u64{high} << 32 | low); }
  constexpr u32 HighWord() const { return static_cast<u32>(bits >> 32); }
  constexpr u32 LowWord() const { return static_cast<u32>(bits); }
};

}  // namespace lifted
