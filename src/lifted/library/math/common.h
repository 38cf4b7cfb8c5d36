// What the library's routines share: tests on bit patterns, and Horner's rule.
#pragma once

#include <initializer_list>

#include "lifted/library/math/data.h"
#include "lifted/library/math/routines.h"
#include "lifted/library/soft_float/routines.h"

namespace lifted::math {

inline constexpr u32 kSignBit = 0x80000000;
inline constexpr u32 kFloatInfinity = 0x7F800000;
inline constexpr u32 kDoubleInfinity = 0x7FF00000;

// Ranges are told apart by the leading word without its sign, which orders magnitudes.
constexpr u32 Magnitude(F32 x) { return x.bits & ~kSignBit; }
constexpr u32 Magnitude(F64 x) { return x.HighWord() & ~kSignBit; }
constexpr bool IsNegative(F32 x) { return x.bits & kSignBit; }
constexpr bool IsNegative(F64 x) { return x.HighWord() & kSignBit; }
constexpr bool IsFinite(F32 x) { return Magnitude(x) < kFloatInfinity; }
constexpr bool IsFinite(F64 x) { return Magnitude(x) < kDoubleInfinity; }
constexpr i32 ExponentField(F32 x) { return Magnitude(x) >> 23; }
constexpr i32 ExponentField(F64 x) { return Magnitude(x) >> 20; }

// The 12 leading bits of a single's significand, whose products are exact.
constexpr F32 LeadingHalf(F32 x) { return F32::FromBits(x.bits & 0xFFFFF000); }

// The coefficients go from the highest power down to the constant term.
template <class T>
T Polynomial(T x, std::type_identity_t<std::initializer_list<T>> coefficients) {
  const T* next = coefficients.begin();
  T sum = *next;
  while (++next != coefficients.end()) sum = x * sum + *next;
  return sum;
}

consteval F32 Bits(u32 pattern) { return F32::FromBits(pattern); }

}  // namespace lifted::math
