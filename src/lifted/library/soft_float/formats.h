// What tells the two software formats apart. The algorithms are written once over these.
#pragma once

#include "lifted/library/soft_float/routines.h"

namespace lifted::soft_float {

template <class Word, i32 kFraction, i32 kGuard>
struct Layout {
  using Bits = Word;
  static constexpr i32 kWidth = 8 * sizeof(Word);
  static constexpr i32 kFractionBits = kFraction;
  static constexpr i32 kGuardBits = kGuard;
  static constexpr i32 kLeadingBit = kFraction + kGuard;
  static constexpr i32 kLargestField = (1 << (kWidth - 1 - kFraction)) - 1;
  static constexpr i32 kBias = kLargestField / 2;
  static constexpr Word kFractionMask = (Word{1} << kFraction) - 1;
  static constexpr Word kOne = Word{1} << kLeadingBit;
  static constexpr Word kLastPlace = Word{1} << kGuard;
  static constexpr Word kHalfPlace = kLastPlace / 2;
};

struct Double : Layout<u64, 52, 8> {
  using Value = F64;
  using Parts = Ptr<UnpackedDouble>;
  using Unpacked = UnpackedDouble;
  static constexpr u64 kQuietBit = u64{1} << 51;
  static constexpr i32 kLowestExponent = -1078;
  static constexpr Parts kInvalid{0x1D58508};  // All zeros, which is a NaN.
  static constexpr auto Pack = DoublePack;
  static constexpr auto Unpack = DoubleUnpack;
  static constexpr auto AddParts = DoubleAddParts;
  static constexpr auto CompareParts = DoubleCompareParts;
};

struct Single : Layout<u32, 23, 7> {
  using Value = F32;
  using Parts = Ptr<UnpackedFloat>;
  using Unpacked = UnpackedFloat;
  static constexpr u32 kQuietBit = 1 << 20;  // The game's quirk: IEEE 754's is bit 22.
  static constexpr i32 kLowestExponent = -151;
  static constexpr Parts kInvalid{0x1D58520};
  static constexpr auto Pack = FloatPack;
  static constexpr auto Unpack = FloatUnpack;
  static constexpr auto AddParts = FloatAddParts;
  static constexpr auto CompareParts = FloatCompareParts;
};

// A value, unpacked on the guest stack.
template <class F>
struct Operand : Local<typename F::Unpacked> {
  explicit Operand(typename F::Value value) {
    const Local<typename F::Value> copy;
    *copy = value;
    F::Unpack(copy, *this);
  }
};

inline bool IsNan(Ptr<UnpackedNumber> parts) { return parts->kind < NumberClass::kZero; }
inline bool IsZero(Ptr<UnpackedNumber> parts) { return parts->kind == NumberClass::kZero; }
inline bool IsInfinite(Ptr<UnpackedNumber> parts) { return parts->kind == NumberClass::kInfinity; }

// A one that is shifted out stays in the lowest bit, for the rounding to see.
template <class Bits>
Bits ShiftRightSticky(Bits bits, u32 count) {
  if (count >= 8 * sizeof(Bits)) return 0;
  return bits >> count | ((bits & ((Bits{1} << count) - 1)) != 0);
}

}  // namespace lifted::soft_float
