// Big integers: their pool, their arithmetic, and the way to and from doubles. A routine that
// returns a record in place of its operand has released the operand.
#include <bit>

#include "lifted/library/heap/routines.h"
#include "lifted/library/numbers/data.h"

namespace lifted {

using namespace numbers;

namespace {

using Big = Ptr<BigInteger>;
using Owner = Ptr<ReentrancyRecord>;

// Also the length of the array of free lists. The largest class, 15, has room for 32768 words.
constexpr i32 kSizeClasses = 16;

// The game would go on with address 0 as the record.
Big Allocate(Owner owner, i32 size_class) {
  const Big number = BigAllocate(owner, size_class);
  if (!number) StopRun("a full heap, at a big integer's size class", size_class);
  return number;
}

// The smallest class with room for `words`: 4 words give class 2 and 5 give class 3, while 0 and 1
// both give class 0.
i32 ClassFor(i32 words, i32 at_least = 0) {
  return Max(at_least, std::bit_width(static_cast<u32>(Max(words, 1) - 1)));
}

// Comparison takes the longer number for the larger, so high zero words must not be counted. If
// all the words are zero, none stays in use.
Big Trimmed(Big number, i32 words) {
  while (words > 0 && number->words[words - 1] == 0) --words;
  number->used_words = words;
  return number;
}

// Lets the loops run past either end of a number as if it were padded with zeros.
u32 WordOrZero(Big number, i32 index) {
  return index >= 0 && index < number->used_words ? number->words[index].Load() : 0;
}

}  // namespace

Big numbers::CopyBig(Owner owner, Big number, i32 size_class) {
  const Big copy = Allocate(owner, size_class);
  // Sign, used count and words lie next to each other and are copied in one piece. The link, class
  // and capacity before them stay the copy's own. The class must have room for the used words,
  // which is not checked here.
  MemoryCopy(&copy->sign, &number->sign,
             BytesBetween(&number->sign, number->words + number->used_words));
  return copy;
}

Big BigAllocate::Body(Owner owner, i32 size_class) {
  if (!owner->big_free_lists) {
    // Made at the first request, and zeroed so that every list starts empty.
    owner->big_free_lists = HeapAllocateZeroed(owner, SizeOf<Big>(), kSizeClasses).As<Big>();
  }
  if (!owner->big_free_lists || size_class >= kSizeClasses) return nullptr;

  Big number = owner->big_free_lists[size_class];
  if (number) {
    owner->big_free_lists[size_class] = number->next;
  } else {
    // Class 1 takes 20 + 8 = 28 bytes.
    const u32 bytes = BigInteger::kHeaderBytes + ShiftLeft(4, size_class);
    number = HeapAllocateZeroed(owner, 1, bytes).As<BigInteger>();
    if (!number) return nullptr;
    number->size_class = size_class;
    number->max_words = ShiftLeft(1, size_class);
  }
  // The words of a recycled record keep their old contents, so a caller must write each word that
  // it counts as used.
  number->used_words = 0;
  number->sign = 0;
  return number;
}

// The record goes to the front of its class's list, not back to the heap. Releasing it twice in a
// row would link it to itself, and the list would hand it out again and again.
void BigRelease::Body(Owner owner, Big number) {
  if (!number) return;
  number->next = owner->big_free_lists[number->size_class];
  owner->big_free_lists[number->size_class] = number;
}

Big BigFromInt::Body(Owner owner, u32 value) {
  // Class 1 has a second word, so a first carry out of the value needs no larger record.
  const Big number = Allocate(owner, 1);
  number->words[0] = value;
  number->used_words = 1;
  return number;
}

// One character among the digits, after `before_point` of them, is the decimal point.
Big BigFromDecimal::Body(Owner owner, Ptr<char> digits, i32 before_point, i32 count,
                         u32 first_nine) {
  // Nine decimal digits fit in one word, so 20 digits ask for 3 words and get class 2.
  Big number = Allocate(owner, ClassFor((count + 8) / 9));
  number->words[0] = first_nine;
  number->used_words = 1;
  for (i32 i = 9; i < count; ++i) {
    LoopHead();
    // From the tenth digit on, each is multiplied in. In "1234567890.12", with before_point 10,
    // index 9 reads the 0 and index 10 steps over the point to the 1. The result is assigned back
    // because the number may have moved.
    number = BigMultiplyAdd(owner, number, 10, digits[i < before_point ? i : i + 1] - '0');
  }
  return number;
}

Big BigMultiplyAdd::Body(Owner owner, Big number, u32 factor, u32 addend) {
  u64 carry = addend;
  for (i32 i = 0; i < number->used_words; ++i, carry >>= 32) {
    // A full word times a full factor plus a full carry still fits in 64 bits.
    carry += u64{number->words[i]} * factor;
    number->words[i] = static_cast<u32>(carry);
  }
  if (carry == 0) return number;

  if (number->used_words >= number->max_words) {
    // A full record is replaced by one of the next class and released, so callers must go on with
    // the returned pointer.
    const Big larger = CopyBig(owner, number, number->size_class + 1);
    BigRelease(owner, number);
    number = larger;
  }
  number->words[number->used_words++] = static_cast<u32>(carry);
  return number;
}

// Schoolbook multiplication, which releases neither operand.
Big BigMultiply::Body(Owner owner, Big a, Big b) {
  const Big longer = a->used_words < b->used_words ? b : a;
  const i32 words = a->used_words + b->used_words;
  const Big product = Allocate(owner, ClassFor(words, longer->size_class));
  // The rows below add to these words, and a recycled record would bring old ones.
  FillBlock(product->words, 0, 4 * words);
  for (i32 j = 0; j < b->used_words; ++j) {
    LoopHead();
    u64 carry = 0;
    // One step past the end of a, where the word reads as zero, stores the row's last carry.
    for (i32 i = 0; i <= a->used_words; ++i, carry >>= 32) {
      carry += u64{WordOrZero(a, i)} * b->words[j] + product->words[i + j];
      product->words[i + j] = static_cast<u32>(carry);
    }
  }
  return Trimmed(product, words);
}

Big BigMultiplyPow5::Body(Owner owner, Big number, i32 power) {
  // The remainder modulo 4 comes from a small table, and the bits of the quotient select 5^4, 5^8,
  // 5^16 and so on. Power 13 is 1 + 4 + 8: one small factor, then the first two links.
  if (power % 4 != 0) number = BigMultiplyAdd(owner, number, SmallPowersOfFive[power % 4 - 1], 0);

  Ptr<Big> link = &owner->power_of_five_chain;
  Big factor = nullptr;
  for (power /= 4; power > 0; power /= 2, link = &factor->next) {
    if (!*link) {
      *link = factor ? BigMultiply(owner, factor, factor) : BigFromInt(owner, 625);
      // The link field also serves the free lists, so a recycled record may hold an old link.
      // Clearing it ends the chain. The chain's records are kept for later calls and must not be
      // released.
      link[0]->next = nullptr;
    }
    factor = *link;
    if (power % 2 == 0) continue;
    const Big product = BigMultiply(owner, number, factor);
    BigRelease(owner, number);
    number = product;
  }
  return number;
}

Big BigShiftLeft::Body(Owner owner, Big number, i32 bits) {
  const i32 whole_words = bits / 32;
  const i32 top = whole_words + number->used_words;
  const Big shifted = Allocate(owner, ClassFor(top + 1, number->size_class));
  for (i32 i = 0; i <= top; ++i) {
    // Each result word is cut from two neighbouring words joined into 64 bits, which also works
    // when the shift within a word is 0. The topmost step catches the bits pushed out of the
    // highest word and is counted only if it is not zero.
    const u64 pair =
        u64{WordOrZero(number, i - whole_words)} << 32 | WordOrZero(number, i - whole_words - 1);
    shifted->words[i] = static_cast<u32>(pair << bits % 32 >> 32);
  }
  shifted->used_words = top + (shifted->words[top] != 0);
  BigRelease(owner, number);
  return shifted;
}

// Only the sign of the result has a meaning. The records' own signs are ignored, and both must be
// free of high zero words.
i32 BigCompare::Body(Big a, Big b) {
  if (a->used_words != b->used_words) return a->used_words - b->used_words;
  for (i32 i = a->used_words - 1; i >= 0; --i) {
    if (a->words[i] != b->words[i]) return a->words[i] < b->words[i] ? -1 : 1;
  }
  return 0;
}

Big BigDifference::Body(Owner owner, Big a, Big b) {
  const i32 order = BigCompare(a, b);
  const Big larger = order < 0 ? b : a;
  const Big smaller = order < 0 ? a : b;
  const Big difference = Allocate(owner, order == 0 ? 0 : larger->size_class);
  if (order == 0) {
    // Zero keeps one used word here, so the top word can still be read.
    difference->words[0] = 0;
    difference->used_words = 1;
    return difference;
  }

  difference->sign = order < 0;
  i64 borrow = 0;
  for (i32 i = 0; i < larger->used_words; ++i, borrow >>= 32) {
    // The borrow is 0 or -1 after the signed shift. For 2^32 - 1 the low word becomes 0xFFFFFFFF
    // with borrow -1, and the high word becomes 0 and is trimmed.
    borrow += i64{larger->words[i]} - WordOrZero(smaller, i);
    difference->words[i] = static_cast<u32>(borrow);
  }
  return Trimmed(difference, larger->used_words);
}

i32 CountHighZeroBits::Body(u32 word) { return std::countl_zero(word); }

// Also shifts them out.
i32 CountLowZeroBits::Body(Ptr<u32> word) {
  const i32 count = std::countr_zero(word[0].Load());
  *word = ShiftRight(*word, count);
  return count;
}

F64 DoubleUlp::Body(F64 value) {
  const i32 field = ExponentField(value);
  // For 1.0 the field is 1023, and 971 gives 2^-52. With a field of 52 or less the place is itself
  // a denormal, so a single fraction bit is set instead.
  return F64::FromBits(field > 52 ? u64(field - 52) << 52 : u64{1} << Max(field - 1, 0));
}

// The leading 53 bits, as a number from 1 to 2.
F64 BigToDouble::Body(Big number, Ptr<i32> top_word_bits) {
  const i32 top = number->used_words - 1;
  const i32 zeros = CountHighZeroBits(number->words[top]);
  *top_word_bits = 32 - zeros;
  const u64 upper = u64{number->words[top]} << 32 | WordOrZero(number, top - 1);
  // The top word must not be zero, so the shift is at most 31 and a third word is enough to fill
  // the gap. Bits beyond the 53rd are cut off, not rounded.
  const u64 leading = upper << zeros | u64{WordOrZero(number, top - 2)} << zeros >> 32;
  // The highest of the 53 bits falls on the lowest exponent bit of 1.0, which is already set.
  return F64::FromBits(F64(1.0).bits | leading >> 11);
}

// An odd number of `bits` bits, which times 2^exponent is the value's magnitude.
Big DoubleToBig::Body(Owner owner, F64 value, Ptr<i32> exponent, Ptr<i32> bits) {
  const i32 field = ExponentField(value);
  const u64 significand = (value.bits & kFractionBits) | u64{field != 0} << 52;
  const i32 zeros = std::countr_zero(significand);
  // The value must not be zero. For 6.0 the odd part is 3, of 2 bits, with an exponent of 1.
  const u64 odd = ShiftRight64(significand, zeros);

  const Big number = Allocate(owner, 1);
  number->words[0] = static_cast<u32>(odd);
  number->words[1] = static_cast<u32>(odd >> 32);
  number->used_words = number->words[1] != 0 ? 2 : 1;
  *exponent = Max(field, 1) + zeros - 1075;
  *bits = std::bit_width(odd);
  return number;
}

F64 BigRatio::Body(Big a, Big b) {
  const Local<i32[2]> top_word_bits;
  const F64 dividend = BigToDouble(a, top_word_bits);
  const F64 divisor = BigToDouble(b, top_word_bits + 1);
  // The difference in length in bits. For 6 over 1 the quotients' parts are 1.5 and 1.0 and the
  // lengths 3 and 1, so the power is 2 and the dividend becomes 6.0 again. Only one side is
  // scaled, and only upwards.
  const i32 power = top_word_bits[0] - top_word_bits[1] + 32 * (a->used_words - b->used_words);
  return TimesPowerOfTwo(dividend, Max(power, 0)) / TimesPowerOfTwo(divisor, Max(-power, 0));
}

F64 PowerOfTen::Body(i32 power) {
  // The power must not be negative. Beyond the table the product is built up from 1.0, rounding as
  // it goes.
  if (power < ExactPowersOfTen.kCount) return ExactPowersOfTen[power];
  F64 result = 1.0;
  for (; power > 0; --power) {
    LoopHead();
    result = result * 10.0;
  }
  return result;
}

}  // namespace lifted
