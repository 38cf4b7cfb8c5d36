// The readers of the menus' text tables: records of fields split by spaces, one record a line, '^'
// for a space inside a field, and lines that may end in a carriage return. Each reader stores how
// many characters it took, so that its caller can step past the item and its separator.
//
// The copying readers end at their own terminator, and also at the end of the text: a NUL ends the
// item, with no separator taken, rather than letting the copy run on past the text.
#include "lifted/library/soft_float/routines.h"
#include "lifted/menu/widgets/routines.h"

namespace lifted {

namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kSpace = ' ';
constexpr char kSpaceMark = '^';
constexpr char kQuote = '"';
constexpr char kEnd = '\0';
constexpr char kSimplePrefix[] = "sim:";
constexpr u64 kTenBits = 0x4024000000000000;  // 10.0 as a double

bool IsSign(char c) { return c == '+' || c == '-'; }

// One digit into a running value: ((float)digit + value * 10) - 48, in that order.
F32 WithDigit(F32 value, char digit) { return ToFloat(digit) + value * 10.0f - 48.0f; }

}  // namespace

i32 ParseDecimalInt::Body(Ptr<char> text, Ptr<i32> consumed) {
  const char first = text[0];
  i32 n = IsSign(first) ? 1 : 0;
  u32 value = 0;
  while (IsDecimalDigit(text[n]) != 0) {
    LoopHead();
    value = value * 10 + static_cast<u32>(text[n] - '0');
    ++n;
  }
  *consumed = n;
  return first == '-' ? -static_cast<i32>(value) : static_cast<i32>(value);
}

F32 ParseDecimalFloat::Body(Ptr<char> text, Ptr<i32> consumed) {
  const char first = text[0];
  i32 n = IsSign(first) ? 1 : 0;
  F32 value = 0.0f;
  while (IsDecimalDigit(text[n]) != 0) {
    LoopHead();
    value = WithDigit(value, text[n]);
    ++n;
  }
  if (text[n] == '.') ++n;
  F32 divisor = 1.0f;
  while (IsDecimalDigit(text[n]) != 0) {
    LoopHead();
    value = WithDigit(value, text[n]);
    const F64 wide = FloatToDouble(divisor);
    const F64 product = DoubleMultiply(wide, F64::FromBits(kTenBits));
    divisor = DoubleToFloat(product);
    ++n;
  }
  if (first == '-') value = -value;
  *consumed = n;
  return value / divisor;
}

i32 ParseQuotedString::Body(Ptr<char> text, Ptr<i32> consumed, Ptr<char> destination) {
  if (text[0] != kQuote) return -1;
  for (i32 i = 0; i < 4; ++i) destination[i] = kSimplePrefix[i];
  i32 k = 0;
  for (char c = text[1]; c != kQuote && c != kEnd; c = text[1 + k]) {
    LoopHead();
    destination[4 + k] = c;
    ++k;
  }
  // Both quotes, or the opening one alone where the text ends first.
  *consumed = text[1 + k] == kQuote ? k + 2 : k + 1;
  destination[4 + k] = kEnd;
  return 1;
}

i32 ReadMenuTextLine::Body(Ptr<char> text, Ptr<i32> consumed, Ptr<char> destination) {
  i32 k = 0;
  for (char c = text[0]; c != kLineFeed && c != kEnd; c = text[k]) {
    LoopHead();
    destination[k] = c;
    ++k;
  }
  const i32 taken = text[k] == kLineFeed ? k + 1 : k;
  *consumed = taken;
  destination[k] = kEnd;
  return taken;
}

Ptr<char> ReadTextToken::Body(Ptr<char> text, Ptr<i32> consumed, Ptr<char> destination) {
  i32 k = 0;
  for (char c = text[0]; c != kSpace && c != kLineFeed && c != kEnd; c = text[k]) {
    LoopHead();
    destination[k] = c == kSpaceMark ? kSpace : c;
    ++k;
  }
  *consumed = text[k] == kEnd ? k : k + 1;
  // A copied carriage return becomes the terminator; the result still points past it.
  if (k > 0 && text[k - 1] == kCarriageReturn) {
    destination[k - 1] = kEnd;
  } else {
    destination[k] = kEnd;
  }
  return destination + k;
}

i32 IsDecimalDigit::Body(i32 character) {
  const u8 c = static_cast<u8>(character);
  return c >= '0' && c <= '9' ? 1 : 0;
}

}  // namespace lifted
