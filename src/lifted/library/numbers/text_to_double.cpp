// Decimal text to a double: the scan, and an approximation in double arithmetic that is final for a
// short number with a small exponent. correction.cpp makes the others exact.
#include "lifted/library/numbers/decimal.h"

namespace lifted {

using namespace numbers;

namespace {

// Nine digits are the most that fit an unsigned word whatever they are, and the tail takes the
// seven after them.
constexpr i32 kHeadDigits = 9;
constexpr i32 kApproximationDigits = 16;
// Any integer of 15 digits is exact in a double, and so is each power of ten up to 10^22.
constexpr i32 kExactDigits = 15;
constexpr i32 kLargestExactPower = 22;

bool IsDigit(char character) { return character >= '0' && character <= '9'; }

void AddDigit(Decimal& decimal, u32 digit) {
  if (decimal.count < kHeadDigits) {
    decimal.head = 10 * decimal.head + digit;
  } else if (decimal.count < kApproximationDigits) {
    decimal.tail = 10 * decimal.tail + digit;
  }
  // Digits past the sixteenth are only counted. The exact correction reads them from the text
  // again.
  ++decimal.count;
}

// Zeros count only once another digit follows them, and not at all before the first.
void ScanFraction(Ptr<char>& next, Decimal& decimal) {
  for (i32 zeros = 0; IsDigit(*next); ++next) {
    LoopHead();
    if (*next == '0') {
      ++zeros;
      continue;
    }
    // In "1.05" the 0 waits until the 5 arrives, which lowers the exponent by 2 and adds both
    // digits: 105 times 10^-2. Zeros still waiting at the end are dropped.
    decimal.exponent -= zeros + 1;
    if (decimal.count == 0) {
      decimal.first = next;
      // In "0.005" the two zeros have moved the exponent, to -3 with the 5, but are not digits of
      // the number.
      zeros = 0;
    }
    for (; zeros > 0; --zeros) AddDigit(decimal, 0);
    AddDigit(decimal, *next - '0');
  }
}

// An 'e' without digits is not part of the number.
i32 ScanExponent(Ptr<char>& next) {
  constexpr i32 kMostDigits = 8;
  constexpr i32 kHuge = 9'999'999;
  if (*next != 'e' && *next != 'E') return 0;
  const bool negative = next[1] == '-';
  const Ptr<char> digits = next + (negative || next[1] == '+' ? 2 : 1);
  // `next` has not moved yet, so the end given to the caller stays at the 'e'.
  if (!IsDigit(*digits)) return 0;

  i32 magnitude = 0;
  i32 count = 0;
  for (next = digits; IsDigit(*next); ++next) {
    LoopHead();
    if (count > 0 || *next != '0') ++count;
    // Leading zeros are not counted. Past eight digits the magnitude is pinned, so a long exponent
    // cannot overflow the integer.
    magnitude = count > kMostDigits ? kHuge : 10 * magnitude + (*next - '0');
  }
  return negative ? -magnitude : magnitude;
}

// False if there is no digit at all.
bool Scan(Ptr<char>& next, Decimal& decimal) {
  // Looks behind a leading point: ".5" and "5." pass, and "." alone does not.
  if (!IsDigit(next[*next == '.'])) return false;
  for (; *next == '0'; ++next) LoopHead();
  for (decimal.first = next; IsDigit(*next); ++next) {
    LoopHead();
    AddDigit(decimal, *next - '0');
  }
  decimal.count_before_point = decimal.count;
  if (*next == '.') ScanFraction(++next, decimal);
  // All the digits come after the point, and `first` is past it too, so there is no point to step
  // over.
  if (decimal.count_before_point == 0) decimal.count_before_point = decimal.count;
  decimal.exponent += ScanExponent(next);
  return true;
}

// Applies all but the highest bit of `sixteens`, and returns that bit's factor.
F64 ApplyLowerPowers(Ptr<F64> powers, i32 sixteens, F64& value) {
  // The table holds the powers for 16, 32, 64 and so on. For 10^100, `sixteens` is 6: the entry
  // for 32 is applied, the one for 64 is returned, and the caller has already dealt with the
  // remaining 4. The last factor is left to the caller because it can leave the range.
  for (; sixteens > 1; sixteens /= 2, ++powers) {
    if (sixteens % 2) value = *powers * value;
  }
  return *powers;
}

Range ScaleUp(i32 power, F64& value) {
  constexpr i32 kLargestPower = 308;
  if (power % 16) value = ExactPowersOfTen[power % 16] * value;
  if (power < 16) return Range::kInside;
  if (power - power % 16 > kLargestPower) return Range::kOverflow;

  const F64 last = ApplyLowerPowers(BigPowersOfTen, power / 16, value);
  // Lowered first, so that the product stays in range and its exponent can be examined.
  value = last * TimesPowerOfTwo(value, -kHeadroom);
  const i32 field = ExponentField(value) + kHeadroom;
  if (field > kTopExponentField + 1) return Range::kOverflow;
  // One binade too high may still be an approximation's error, so the largest double is handed on
  // for the correction to decide.
  value = field > kTopExponentField ? kLargestDouble : TimesPowerOfTwo(value, kHeadroom);
  return Range::kInside;
}

Range ScaleDown(i32 power, F64& value) {
  if (power % 16) value = value / ExactPowersOfTen[power % 16];
  if (power < 16) return Range::kInside;
  // The five table entries cover quotients up to 31.
  if (power / 16 >= 32) return Range::kUnderflow;

  const F64 last = ApplyLowerPowers(TinyPowersOfTen, power / 16, value);
  const F64 before = value;
  value = last * value;
  if (value != 0.0) return Range::kInside;
  // If twice the value survives the last factor, the result is near the smallest denormal. The
  // correction then starts from that, since it needs a value above zero.
  if (last * (before + before) == 0.0) return Range::kUnderflow;
  value = F64::FromBits(1);
  return Range::kInside;
}

// With few enough digits and an exact power of ten there is only one rounding.
bool ScaleExactly(const Decimal& decimal, F64& value) {
  const i32 spare_digits = kExactDigits - decimal.count;
  i32 power = decimal.exponent;
  if (spare_digits < 0 || power < -kLargestExactPower ||
      power > kLargestExactPower + spare_digits) {
    return false;
  }
  if (power > kLargestExactPower) {
    // The spare digits are used up first, which is still exact. For 12e23, 13 are spare: 12 *
    // 10^13 has 15 digits, and only the remaining 10^10 can round.
    value = ExactPowersOfTen[spare_digits] * value;
    power -= spare_digits;
  }
  if (power > 0) value = ExactPowersOfTen[power] * value;
  if (power < 0) value = value / ExactPowersOfTen[-power];
  return true;
}

F64 Convert(Ptr<ReentrancyRecord> owner, const Decimal& decimal) {
  if (decimal.count == 0) return 0.0;
  const i32 used = Min(decimal.count, kApproximationDigits);
  F64 value = IntToDouble(decimal.head);
  if (used > kHeadDigits) {
    // Makes room for the tail: with 12 digits the head is multiplied by 10^3.
    value = ExactPowersOfTen[used - kHeadDigits] * value + Int64ToDouble(decimal.tail);
  }
  if (ScaleExactly(decimal, value)) return value;

  // Digits left out of the approximation raise the power: 20 digits with exponent 0 use 16 and
  // leave 10^4.
  const i32 power = decimal.exponent + decimal.count - used;
  Range range = power < 0 ? ScaleDown(-power, value) : ScaleUp(power, value);
  if (range == Range::kInside) range = Correct(owner, decimal, value);
  if (range == Range::kInside) return value;
  // Set for a result that is too small as well as for one too large.
  owner->error_number = kErrnoOutOfRange;
  return range == Range::kOverflow ? OverflowResult.Load() : F64(0.0);
}

u32 LeadingCase(char character) {
  // The table covers only the characters up to '-'. Others count as a possible number, and Scan
  // turns them down if there is no digit.
  if (character < 0 || character >= LeadingCharacterTable.kCount) return kNumberStart;
  return LeadingCharacterTable[character];
}

}  // namespace

F64 TextToDouble::Body(Ptr<ReentrancyRecord> owner, Ptr<char> text, Ptr<Ptr<char>> end) {
  Ptr<char> next = text;
  for (; LeadingCase(*next) == kSkip; ++next) LoopHead();
  const u32 leading = LeadingCase(*next);
  switch (leading) {
    case kMinus:
    case kPlus: ++next; break;
    case kNoNumber:
    case kNumberStart: break;
    default: return Self.JumpTo(leading, owner, text, end);
  }

  Decimal decimal;
  // Without a number the end goes back to the very start, before the skipped characters and the
  // sign, and the empty decimal converts to zero.
  if (leading == kNoNumber || !Scan(next, decimal)) next = text;
  const F64 value = Convert(owner, decimal);
  if (end) *end = next;
  return leading == kMinus ? -value : value;
}

F64 TextToDoubleCurrent::Body(Ptr<char> text, Ptr<Ptr<char>> end) {
  return TextToDouble(CurrentReentrancyRecord, text, end);
}

F32 TextToFloatCurrent::Body(Ptr<char> text, Ptr<Ptr<char>> end) {
  // The range checks on the way are those of a double, as the narrowing comes last.
  return DoubleToFloat(TextToDoubleCurrent(text, end));
}

}  // namespace lifted
