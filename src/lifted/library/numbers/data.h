// The records of the number conversions, and their tables that come with the disc.
#pragma once

#include "lifted/library/numbers/routines.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/library/state.h"

namespace lifted {

// A magnitude of any length. A record has room for 2^size_class words.
struct BigInteger : Record {
  static constexpr u32 kHeaderBytes = 20;
  FIELD(0, next, Ptr<BigInteger>);
  FIELD(4, size_class, i32);
  FIELD(8, max_words, i32);
  FIELD(12, sign, i32);  // 1 only in a negative result of BigDifference
  FIELD(16, used_words, i32);
  FIELD(kHeaderBytes, words, u32[]);  // The least significant first.
};

struct LocaleConventionsRecord : Record {
  FIELD(0, decimal_point, Ptr<char>);
};

namespace numbers {

enum CharacterClass : u8 {
  kUpperCase = 0x01,
  kLowerCase = 0x02,
  kDigit = 0x04,
  kWhiteSpace = 0x08
};
GLOBAL(0x4D6651, CharacterClassTable, u8[]);  // Indexed by a signed character.

GLOBAL(0x4D67B8, TheLocaleConventions, LocaleConventionsRecord);
GLOBAL(0x4D67E8, AliasLocaleName, char[]);
GLOBAL(0x4D67F8, CanonicalLocaleName, char[]);

GLOBAL(0x4D6800, SmallPowersOfFive, u32[3]);
GLOBAL(0x4D6810, ExactPowersOfTen, F64[24]);
GLOBAL(0x4D68D8, BigPowersOfTen, F64[5]);  // 10^16, 10^32 and so on
GLOBAL(0x4D6900, TinyPowersOfTen, F64[5]);

// TextToDouble's jump table for the characters up to '-'.
enum LeadingCharacterCase : u32 {
  kMinus = 0x2E234C,
  kPlus = 0x2E2354,
  kNoNumber = 0x2E2364,
  kSkip = 0x2E236C,
  kNumberStart = 0x2E2374,
};
GLOBAL(0x4D6930, LeadingCharacterTable, u32[46]);

// Just below and above a half, and just below a quarter.
GLOBAL(0x4D69E8, StopBoundLow, F64);
GLOBAL(0x4D69F0, StopBoundHigh, F64);
GLOBAL(0x4D69F8, StopBoundPowerOfTwo, F64);
GLOBAL(0x4D6A00, OverflowResult, F64);

inline constexpr u64 kFractionBits = (u64{1} << 52) - 1;

constexpr i32 ExponentField(F64 value) { return value.bits >> 52 & 0x7FF; }

// By way of the exponent field, which is not checked.
constexpr F64 TimesPowerOfTwo(F64 value, i32 power) {
  return F64::FromBits(value.bits + (static_cast<u64>(power) << 52));
}

// A record of the given class with the sign and the value of `number`.
Ptr<BigInteger> CopyBig(Ptr<ReentrancyRecord> owner, Ptr<BigInteger> number, i32 size_class);

}  // namespace numbers
}  // namespace lifted
