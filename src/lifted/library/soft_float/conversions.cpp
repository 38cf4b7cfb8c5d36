// Packing, unpacking, and the conversions to and from integers and between the two formats.
#include <bit>

#include "lifted/library/soft_float/formats.h"

namespace lifted {

using namespace soft_float;
using enum NumberClass;

namespace {

// Translates between bit patterns and unpacked records, and builds the other conversions on that.
// Integers become a record that Pack rounds; the way back shifts the fraction down, which cuts
// toward zero, and clamps what does not fit. The 64-bit conversions work in two 32-bit halves
// joined by the double operators. A change of format only moves the fraction by this constant, 60
// - 30 = 30 places, and keeps kind, sign and exponent.
constexpr u32 kFractionWidening = Double::kLeadingBit - Single::kLeadingBit;

template <class F>
void Unpack(typename F::Value value, typename F::Parts parts) {
  const i32 field = value.bits >> F::kFractionBits & F::kLargestField;
  const typename F::Bits fraction = value.bits & F::kFractionMask;
  parts->sign = value.bits >> (F::kWidth - 1);
  // Denormals land here too. Exponent and fraction stay unwritten for a zero, as they do for an
  // infinity, so a reader must go by the kind first.
  if (field == 0) {
    parts->kind = kZero;
  } else if (field != F::kLargestField) {
    parts->kind = kNumber;
    // For the double 1.5 the field is 1023, so the exponent is 0, and the fraction becomes one and
    // a half times kOne.
    parts->exponent = field - F::kBias;
    parts->fraction = F::kOne + (fraction << F::kGuardBits);
  } else if (fraction == 0) {
    parts->kind = kInfinity;
  } else {
    parts->kind = fraction & F::kQuietBit ? kQuietNan : kSignallingNan;
    parts->fraction = fraction;
  }
}

template <class F>
typename F::Value Pack(typename F::Parts parts) {
  using Bits = typename F::Bits;
  // The mask drops the leading one, which a nonzero field implies.
  const auto assemble = [sign = Bits{parts->sign & 1}](Bits field, Bits fraction) {
    return F::Value::FromBits(sign << (F::kWidth - 1) | field << F::kFractionBits |
                              (fraction & F::kFractionMask));
  };
  Bits fraction = parts->fraction;
  const i32 exponent = parts->exponent;

  // The quiet bit also keeps the payload from being 0, as it is in kInvalid; with the largest
  // field that would read back as an infinity. This must precede the test for a zero fraction
  // below.
  if (IsNan(parts)) return assemble(F::kLargestField, fraction | F::kQuietBit);
  if (IsInfinite(parts)) return assemble(F::kLargestField, 0);
  // A number with fraction 0 comes from exact cancellation in a sum. The lower bound on the
  // exponent also keeps the denormal shift below the word's width: at most 56 for a double.
  if (IsZero(parts) || fraction == 0 || exponent < F::kLowestExponent) return assemble(0, 0);
  if (exponent > F::kBias) return assemble(F::kLargestField, 0);
  // A double's lowest normal exponent is -1022. At -1023 the shortfall is 1, and the leading one
  // moves down into the stored fraction under a field of 0.
  if (const i32 shortfall = 1 - F::kBias - exponent; shortfall > 0) {
    return assemble(0, fraction >> shortfall >> F::kGuardBits);
  }

  // To nearest, and a tie to even.
  fraction += F::kHalfPlace - (fraction & F::kLastPlace ? 0 : 1);
  // Rounding up can reach 2 * kOne, which costs one more shift and raises the field. From exponent
  // 1023 that makes field 2047 with fraction 0, an infinity, so this overflow needs no test of its
  // own.
  const u32 carry = fraction >= 2 * F::kOne;
  return assemble(exponent + F::kBias + carry, fraction >> (F::kGuardBits + carry));
}

template <class F>
typename F::Value FromParts(NumberClass kind, u32 sign, i32 exponent, typename F::Bits fraction) {
  const Local<typename F::Unpacked> parts;
  parts->kind = kind;
  parts->sign = sign;
  parts->exponent = exponent;
  parts->fraction = fraction;
  return F::Pack(parts);
}

template <class F>
typename F::Value FromInt(i32 value) {
  if (value == 0) return FromParts<F>(kZero, 0, 0, 0);
  // INT32_MIN has no positive counterpart, and its 32-bit magnitude would need a shift by -1 in
  // single precision. It is exactly -1 times 2^31.
  if (value == INT32_MIN) return FromParts<F>(kNumber, 1, 31, F::kOne);
  const typename F::Bits magnitude = static_cast<u32>(Abs(value));
  // 5 is three bits wide, so its exponent is 2, and shifting it up by 60 - 2 puts its leading one
  // at bit 60.
  const i32 exponent = std::bit_width(magnitude) - 1;
  return FromParts<F>(kNumber, value < 0, exponent, magnitude << (F::kLeadingBit - exponent));
}

// The magnitude's integer part, or `limit` if that is smaller. A NaN gives 0.
template <class F>
u32 IntegerPart(typename F::Parts parts, u32 limit) {
  if (IsInfinite(parts)) return limit;
  const i32 exponent = parts->exponent;
  if (parts->kind != kNumber || exponent < 0) return 0;
  if (exponent > 31) return limit;
  // Lining a single up with the double layout lets one shift serve both. 5.75 has exponent 2, and
  // its fraction shifted down by 58 leaves 5.
  const u64 fraction = u64{parts->fraction} << (Double::kLeadingBit - F::kLeadingBit);
  const u32 integer = static_cast<u32>(fraction >> (Double::kLeadingBit - exponent));
  return integer < limit ? integer : limit;
}

template <class F>
i32 ToInt(typename F::Value value) {
  const Operand<F> parts(value);
  // The negative limit is one larger, and 0 - 2^31 in unsigned arithmetic is the bit pattern of
  // INT32_MIN. So -5.75 gives -5, and anything below the range gives INT32_MIN.
  return parts->sign ? 0 - IntegerPart<F>(parts, u32{1} << 31) : IntegerPart<F>(parts, INT32_MAX);
}

template <class F>
u32 ToUnsigned(typename F::Value value) {
  const Operand<F> parts(value);
  return parts->sign ? 0 : IntegerPart<F>(parts, UINT32_MAX);
}

// The high word first, then what is left of the value.
u64 ToUnsigned64(F64 value) {
  if (value < 0.0) return 0;
  // 2^32 + 5 gives a high word of 1 and a rest of 5. From 2^64 up both halves clamp, which makes
  // UINT64_MAX.
  const u64 high = u64{DoubleToUInt(value * 0x1p-32)} << 32;
  // Int64ToDouble takes a signed number, so a high part with its top bit set is halved first and
  // doubled afterwards. Its low 32 bits are 0, so halving loses nothing.
  const bool fits = static_cast<i64>(high) >= 0;
  const F64 part = Int64ToDouble(fits ? high : high >> 1);
  const F64 rest = value - (fits ? part : part + part);
  return rest < 0.0 ? high - DoubleToUInt(-rest) : high + DoubleToUInt(rest);
}

}  // namespace

void DoubleUnpack::Body(Ptr<F64> value, Ptr<UnpackedDouble> parts) {
  Unpack<Double>(*value, parts);
}
void FloatUnpack::Body(Ptr<F32> value, Ptr<UnpackedFloat> parts) { Unpack<Single>(*value, parts); }

F64 DoublePack::Body(Ptr<UnpackedDouble> parts) { return Pack<Double>(parts); }
F32 FloatPack::Body(Ptr<UnpackedFloat> parts) { return Pack<Single>(parts); }

F64 DoubleFromParts::Body(NumberClass kind, u32 sign, i32 exponent, u64 fraction) {
  return FromParts<Double>(kind, sign, exponent, fraction);
}
F32 FloatFromParts::Body(NumberClass kind, u32 sign, i32 exponent, u32 fraction) {
  return FromParts<Single>(kind, sign, exponent, fraction);
}

F64 IntToDouble::Body(i32 value) { return FromInt<Double>(value); }
F32 IntToFloat::Body(i32 value) { return FromInt<Single>(value); }

i32 DoubleToInt::Body(F64 value) { return ToInt<Double>(value); }
i32 FloatToInt::Body(F32 value) { return ToInt<Single>(value); }

u32 DoubleToUInt::Body(F64 value) { return ToUnsigned<Double>(value); }
u32 FloatToUInt::Body(F32 value) { return ToUnsigned<Single>(value); }

u64 DoubleToUInt64::Body(F64 value) { return ToUnsigned64(value); }
u64 FloatToUInt64::Body(F32 value) { return ToUnsigned64(FloatToDouble(value)); }

// Only the last addition rounds.
F64 Int64ToDouble::Body(i64 value) {
  // The low word is read as signed, and 2^32 makes up for a set top bit. For -1 the high part is
  // -2^32 and the low part -1 + 2^32, which add up to -1.
  const F64 high = IntToDouble(static_cast<i32>(value >> 32)) * 0x1p16 * 0x1p16;
  const i32 low_word = static_cast<i32>(value);
  const F64 low = IntToDouble(low_word);
  return high + (low_word < 0 ? low + 0x1p32 : low);
}

F32 DoubleToFloat::Body(F64 value) {
  const Operand<Double> parts(value);
  // The sticky bit keeps a value just above a tie from passing for one: 1 + 2^-24 + 2^-52 must
  // round up, but without its last bit it would go to the even 1.
  const u32 fraction = static_cast<u32>(ShiftRightSticky<u64>(parts->fraction, kFractionWidening));
  return FloatFromParts(parts->kind, parts->sign, parts->exponent, fraction);
}

F64 FloatToDouble::Body(F32 value) {
  const Operand<Single> parts(value);
  const u64 fraction = u64{parts->fraction} << kFractionWidening;
  return DoubleFromParts(parts->kind, parts->sign, parts->exponent, fraction);
}

}  // namespace lifted
