// The remainder of a large argument modulo pi/2, in multiple precision. The argument comes in
// chunks and is multiplied by only those chunks of 2/pi that matter modulo 8. The product's integer
// part is the quadrant, and its fraction times pi/2 the remainder.
#include "lifted/library/math/common.h"

namespace lifted {

using namespace math;

namespace {

struct SingleChunks {
  using Value = F32;
  static constexpr i32 kBits = 8;
  static constexpr F32 kOne = 1.0f, kHalf = 0.5f, kEight = 8.0f, kEighth = 0.125f;
  static constexpr F32 kBase = 0x1p8f, kInverseBase = 0x1p-8f;
  static constexpr auto Floor = FloatFloor;
  static constexpr auto Scale = FloatScaleByPowerOfTwo;

  // The game's quirk: the top bit of a digit is bit 7. So where the point falls between two digits
  // the remainder is not centred, and may reach pi/2.
  static constexpr i32 kHalfBit = 8;

  static i32 TermCount(i32 precision) { return FloatTermCounts[precision]; }
  static F32 HalfPi(i32 index) { return FloatHalfPiChunks[index]; }
  static i32 ToInteger(F32 x) { return Trunc(x); }
  static F32 FromInteger(i32 n) { return ToFloat(n); }
};

struct DoubleChunks {
  using Value = F64;
  static constexpr i32 kBits = 24;
  static constexpr F64 kOne = 1.0, kHalf = 0.5, kEight = 8.0, kEighth = 0.125;
  static constexpr F64 kBase = 0x1p24, kInverseBase = 0x1p-24;
  static constexpr auto Floor = DoubleFloor;
  static constexpr auto Scale = DoubleScaleByPowerOfTwo;
  static constexpr i32 kHalfBit = 23;

  static i32 TermCount(i32 precision) { return DoubleTermCounts[precision]; }
  static F64 HalfPi(i32 index) { return DoubleHalfPiChunks[index]; }
  static i32 ToInteger(F64 x) { return DoubleToInt(x); }
  static F64 FromInteger(i32 n) { return IntToDouble(n); }
};

// The game trusts the digits of 2/pi to keep its searches inside these arrays.
template <class T>
class WorkArray {
 public:
  T& operator[](i32 index) {
    if (index < 0 || index >= kSize) StopRun("damaged tables of 2/pi", index);
    return values_[index];
  }

 private:
  static constexpr i32 kSize = 20;
  T values_[kSize] = {};
};

template <class C, class T = typename C::Value>
class LargeReduction {
 public:
  LargeReduction(Ptr<T> chunks, i32 exponent, i32 chunk_count, Ptr<i32> two_over_pi, i32 precision)
      : chunks_(chunks),
        chunk_count_(chunk_count),
        two_over_pi_(two_over_pi),
        precision_(precision),
        first_chunk_(Max((exponent - 3) / C::kBits, 0)),
        scale_(exponent - C::kBits * (first_chunk_ + 1)) {}

  i32 Run(Ptr<T> remainder) {
    for (i32 terms = first_terms_ + 1; terms > 0; terms = MoreTermsNeeded()) {
      for (; terms > 0; --terms) AddTerm();
      CarryIntoDigits();
      TakeQuadrant();
    }
    SettleLeadingDigit();
    WriteRemainder(TimesHalfPi(), remainder);
    return quadrant_ & 7;
  }

 private:
  static constexpr T kZero = T::FromBits(0);
  static constexpr i32 kDigitBase = 1 << C::kBits;

  void AddTerm() {
    ++last_;
    T sum = kZero;
    for (i32 i = 0; i < chunk_count_; ++i) {
      const i32 index = first_chunk_ + last_ - i;
      sum = sum + chunks_[i] * (index < 0 ? kZero : C::FromInteger(two_over_pi_[index]));
    }
    terms_[last_] = sum;
  }

  // Returns the digit's carry.
  T SplitDigit(T value, i32& digit) {
    const T carry = C::FromInteger(C::ToInteger(value * C::kInverseBase));
    digit = C::ToInteger(value - carry * C::kBase);
    return carry;
  }

  void CarryIntoDigits() {
    leading_ = terms_[last_];
    for (i32 i = 0; i < last_; ++i)
      leading_ = terms_[last_ - i - 1] + SplitDigit(leading_, digits_[i]);
  }

  // Leaves the fraction, or one minus it when the next multiple is the nearer.
  void TakeQuadrant() {
    leading_ = C::Scale(leading_, scale_);
    leading_ = leading_ - C::Floor(leading_ * C::kEighth) * C::kEight;
    quadrant_ = C::ToInteger(leading_);
    leading_ = leading_ - C::FromInteger(quadrant_);

    if (scale_ > 0) {  // The top digit still holds integer bits.
      const i32 fraction_bits = C::kBits - scale_;
      quadrant_ += digits_[last_ - 1] >> fraction_bits;
      digits_[last_ - 1] &= (1 << fraction_bits) - 1;
      complemented_ = digits_[last_ - 1] >> (fraction_bits - 1);
    } else {
      complemented_ = scale_ == 0 ? digits_[last_ - 1] >> C::kHalfBit : leading_ >= C::kHalf;
    }
    if (complemented_) Complement();
  }

  void Complement() {
    ++quadrant_;
    bool borrow = false;
    for (i32 i = 0; i < last_; ++i) {
      if (!borrow && digits_[i] == 0) continue;
      digits_[i] = kDigitBase - borrow - digits_[i];
      borrow = true;
    }
    if (scale_ > 0) digits_[last_ - 1] &= (kDigitBase >> scale_) - 1;
    if (scale_ < 0) {
      leading_ = C::kOne - leading_;
      if (borrow) leading_ = leading_ - C::Scale(C::kOne, scale_);
    }
  }

  // One for each digit that cancellation has taken.
  i32 MoreTermsNeeded() {
    if (leading_ != kZero) return 0;
    for (i32 i = first_terms_; i < last_; ++i) {
      if (digits_[i] != 0) return 0;
    }
    i32 more = 1;
    while (digits_[first_terms_ - more] == 0) ++more;
    return more;
  }

  // Afterwards digits 0 to `last_` are the whole fraction, and the last is not zero.
  void SettleLeadingDigit() {
    if (leading_ == kZero) {
      do {
        --last_;
        scale_ -= C::kBits;
      } while (digits_[last_] == 0);
      return;
    }
    T top = C::Scale(leading_, -scale_);
    if (top >= C::kBase) {
      top = SplitDigit(top, digits_[last_++]);
      scale_ += C::kBits;
    }
    digits_[last_] = C::ToInteger(top);
  }

  // The most significant term comes first.
  WorkArray<T> TimesHalfPi() {
    T weight = C::Scale(C::kOne, scale_);
    for (i32 i = last_; i >= 0; --i, weight = weight * C::kInverseBase) {
      terms_[i] = weight * C::FromInteger(digits_[i]);
    }
    WorkArray<T> product;
    for (i32 i = 0; i <= last_; ++i) {
      for (i32 k = 0; k <= Min(first_terms_, i); ++k) {
        product[i] = product[i] + C::HalfPi(k) * terms_[last_ - i + k];
      }
    }
    return product;
  }

  // As one, two, two or three words, by precision.
  void WriteRemainder(WorkArray<T> product, Ptr<T> remainder) {
    const auto write = [&](i32 index, T word) { remainder[index] = complemented_ ? -word : word; };
    const i32 exact_words = precision_ == 3 ? 2 : 0;
    for (i32 word = 0; word < exact_words; ++word) {
      for (i32 i = last_; i > word; --i) {
        const T sum = product[i - 1] + product[i];
        product[i] = product[i] + (product[i - 1] - sum);
        product[i - 1] = sum;
      }
      write(word, product[word]);
    }

    T sum = kZero;
    for (i32 i = last_; i >= exact_words; --i) sum = sum + product[i];
    write(exact_words, sum);

    if (precision_ != 1 && precision_ != 2) return;
    T tail = product[0] - sum;
    for (i32 i = 1; i <= last_; ++i) tail = tail + product[i];
    write(1, tail);
  }

  const Ptr<T> chunks_;
  const i32 chunk_count_;
  const Ptr<i32> two_over_pi_;
  const i32 precision_;
  const i32 first_terms_ = C::TermCount(precision_);
  const i32 first_chunk_;  // Earlier chunks of 2/pi would only add multiples of 8.
  i32 scale_;              // The power of two that `leading_` counts in.

  WorkArray<T> terms_;     // The product's columns, the most significant first.
  WorkArray<i32> digits_;  // The same with the carries done, the least significant first.
  i32 last_ = -1;
  T leading_ = kZero;  // What lies above the digits.
  i32 quadrant_ = 0;
  bool complemented_ = false;
};

}  // namespace

i32 FloatReduceLargeArgument::Body(Ptr<F32> chunks, Ptr<F32> remainder, i32 exponent,
                                   i32 chunk_count, i32 precision, Ptr<i32> two_over_pi) {
  return LargeReduction<SingleChunks>(chunks, exponent, chunk_count, two_over_pi, precision)
      .Run(remainder);
}

i32 DoubleReduceLargeArgument::Body(Ptr<F64> chunks, Ptr<F64> remainder, i32 exponent,
                                    i32 chunk_count, i32 precision, Ptr<i32> two_over_pi) {
  return LargeReduction<DoubleChunks>(chunks, exponent, chunk_count, two_over_pi, precision)
      .Run(remainder);
}

}  // namespace lifted
