// Floating point in software: all of the game's double arithmetic, and a single-precision twin of
// which it uses only the conversions. A routine unpacks its operands, works on the parts and packs
// the result. It differs from IEEE 754 in three ways: a denormal operand is a zero, a denormal
// result is truncated, and a NaN compares as greater.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

enum class NumberClass : i32 { kSignallingNan, kQuietNan, kZero, kNumber, kInfinity };

struct UnpackedNumber : Record {
  FIELD(0, kind, NumberClass);
  FIELD(4, sign, u32);
  FIELD(8, exponent, i32);  // Unbiased.
};

// A number's fraction has its leading one at bit 60 or 30, and guard bits below its last place. A
// NaN's is its raw payload.
struct UnpackedDouble : UnpackedNumber {
  SIZE(24);
  FIELD(16, fraction, u64);
};
struct UnpackedFloat : UnpackedNumber {
  SIZE(16);
  FIELD(12, fraction, u32);
};

#include "lifted/library/soft_float/routines.def"

// The calls that the game's compiler made of these operators. They have no effect but their result,
// so an expression may hold several.
inline F64 operator+(F64 a, F64 b) { return DoubleAdd(a, b); }
inline F64 operator-(F64 a, F64 b) { return DoubleSubtract(a, b); }
inline F64 operator*(F64 a, F64 b) { return DoubleMultiply(a, b); }
inline F64 operator/(F64 a, F64 b) { return DoubleDivide(a, b); }
inline F64 operator-(F64 a) { return DoubleSubtract(0.0, a); }  // Never gives -0.
inline bool operator==(F64 a, F64 b) { return DoubleCompare(a, b) == 0; }
inline std::strong_ordering operator<=>(F64 a, F64 b) { return DoubleCompare(a, b) <=> 0; }

}  // namespace lifted
