// Text to 64-bit integers. A base of 0 is chosen by the prefix, as in C.
#include "lifted/library/numbers/data.h"

namespace lifted {

using namespace numbers;

namespace {

// Reads a number in one pass: white space, a sign, a base prefix, then digits. Convert does this
// for the signed and unsigned entry points, which differ in the limits they hand it, and the
// Current variants supply the record that receives the error number. A character that is no digit
// counts as INT32_MAX, which is below no base, so it ends the digit loop.
i32 DigitValue(char character) {
  const u8 kind = CharacterClassTable[character];
  if (kind & kDigit) return character - '0';
  if (kind & kUpperCase) return character - 'A' + 10;
  return kind & kLowerCase ? character - 'a' + 10 : INT32_MAX;
}

// The game's quirk: "0x" is taken without a look at what follows, so by itself it is no number.
i32 TakeBasePrefix(Ptr<char>& next, i32 base) {
  if ((base == 0 || base == 16) && *next == '0' && (next[1] == 'x' || next[1] == 'X')) {
    next += 2;
    return 16;
  }
  return base != 0 ? base : *next == '0' ? 8 : 10;
}

u64 Convert(Ptr<ReentrancyRecord> owner, Ptr<char> text, Ptr<Ptr<char>> end, i32 base,
            u64 positive_limit, u64 negative_limit) {
  Ptr<char> next = text;
  for (; CharacterClassTable[*next] & kWhiteSpace; ++next) LoopHead();
  const bool negative = *next == '-';
  if (negative || *next == '+') ++next;
  base = TakeBasePrefix(next, base);

  const u64 limit = negative ? negative_limit : positive_limit;
  const Ptr<char> first = next;
  u64 value = 0;
  bool overflowed = false;
  for (i32 digit; (digit = DigitValue(*next)) < base; ++next) {
    LoopHead();
    // Tests before multiplying, as the product could wrap. With limit 9223372036854775807 and base
    // 10, a value of 922337203685477580 may still take a 7 but not an 8. The flag sticks and the
    // loop runs on, so `end` lands behind all the digits.
    overflowed |= value > (limit - digit) / base;
    value = value * base + digit;
  }

  // Without a single digit, even after a sign or "0x", `end` goes back to the start of the text
  // and the result is 0.
  if (end) *end = next == first ? text : next;
  if (!overflowed) return negative ? 0 - value : value;
  owner->error_number = kErrnoOutOfRange;
  return limit;
}

}  // namespace

i64 TextToInt64::Body(Ptr<ReentrancyRecord> owner, Ptr<char> text, Ptr<Ptr<char>> end, i32 base) {
  return Convert(owner, text, end, base, INT64_MAX, u64{1} << 63);
}

u64 TextToUInt64::Body(Ptr<ReentrancyRecord> owner, Ptr<char> text, Ptr<Ptr<char>> end, i32 base) {
  return Convert(owner, text, end, base, UINT64_MAX, UINT64_MAX);
}

i64 TextToInt64Current::Body(Ptr<char> text, Ptr<Ptr<char>> end, i32 base) {
  return TextToInt64(CurrentReentrancyRecord, text, end, base);
}

u64 TextToUInt64Current::Body(Ptr<char> text, Ptr<Ptr<char>> end, i32 base) {
  return TextToUInt64(CurrentReentrancyRecord, text, end, base);
}

}  // namespace lifted
