// What the two halves of TextToDouble pass between them.
#pragma once

#include "lifted/library/numbers/data.h"

namespace lifted::numbers {

// The integer of `count` significant digits, times 10^exponent.
struct Decimal {
  Ptr<char> first = nullptr;
  i32 count = 0;
  i32 count_before_point = 0;
  u32 head = 0;  // The value of the first nine digits,
  u32 tail = 0;  // and that of the next seven.
  i32 exponent = 0;
};

enum class Range { kInside, kOverflow, kUnderflow };

inline constexpr F64 kLargestDouble = 0x1.FFFFFFFFFFFFFp1023;
inline constexpr i32 kTopExponentField = 0x7FE;

// Near the top of the range a value is worked on this many binades lower, so as to see an overflow.
inline constexpr i32 kHeadroom = 53;

// Moves a close positive `value` to the double that is nearest to `decimal`.
Range Correct(Ptr<ReentrancyRecord> owner, const Decimal& decimal, F64& value);

}  // namespace lifted::numbers
