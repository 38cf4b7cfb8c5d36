// Arithmetic that is compiled twice: for the IOP and for the host. Between them the operations
// use every integer instruction of the R3000.
#pragma once

// Must have 32 bits on both sides, or the two results part.
typedef unsigned Word;
typedef Word (*Operation)(Word a, Word b);

// For instructions that the compiler never chooses: the IOP runs `code`, the host `meaning`.
#ifdef __mips__
#define BY_HAND(name, code, meaning)             \
  static Word name(Word a, Word b) {             \
    Word result;                                 \
    asm(".set noreorder\n" code "\n.set reorder" \
        : "=&r"(result)                          \
        : "r"(a), "r"(b)                         \
        : "hi", "lo", "$31");                    \
    return result;                               \
  }
#else
#define BY_HAND(name, code, meaning) \
  static Word name(Word a, Word b) { return meaning; }
#endif

// With reordering off, the instruction after a branch runs whether or not the branch is taken.
// LinkIfNegative thus clears the result first, and only a branch not taken goes on to set it to b.
// The result is written before the inputs are last read, so it may not share their registers.
BY_HAND(TrappingSums, "add %0,%1,%2; addi %0,%0,-77; sub %0,%2,%0", b - (a + b - 77))
BY_HAND(MoveToHiLo, "mthi %1; mtlo %2; mfhi %0; mflo $31; nop; nop; subu %0,%0,$31", a - b)
BY_HAND(LinkIfNegative, "bltzal %1,1f; move %0,$0; move %0,%2; 1:", (int)a < 0 ? 0 : b)
BY_HAND(LinkIfNotNegative, "bgezal %1,1f; move %0,$0; move %0,%2; 1:", (int)a >= 0 ? 0 : b)
BY_HAND(SignBranches,
        "blez %1,1f; move %0,$0; ori %0,1; 1: bgtz %2,2f; nop; ori %0,2;"
        "2: bltz %2,3f; nop; ori %0,4; 3: bgez %1,4f; nop; ori %0,8; 4: j 5f; nop; move %0,$0; 5:",
        ((int)a > 0) | ((int)b <= 0) << 1 | ((int)b >= 0) << 2 | ((int)a < 0) << 3)

static Word Fold(unsigned long long value) { return (Word)(value >> 32) * 31 + (Word)value; }

static Word Logic(Word a, Word b) {
  return (a & b) + 3 * (a | b) + 5 * (a ^ b) + 7 * ~(a | b >> 1);
}
// The constants of the three logical operations have bit 15 set, so extending them by sign instead
// of zero would change the upper half.
static Word Immediates(Word a, Word b) {
  return (a & 0x8421) + (b | 0xF00F) - (a ^ 0x9999) + 0x12348765;
}
// The masks keep the counts below 32, since C leaves larger shifts undefined.
static Word Shifts(Word a, Word b) {
  return (a << 7) + (a >> 9) + (Word)((int)a >> 13) + (a << (b & 31)) + 3 * (a >> (b & 31)) +
         (Word)((int)a >> (b & 31));
}
// Each comparison has a bit of its own: a = 1 and b = 2 give 1 + 2 + 8 = 11.
static Word Comparisons(Word a, Word b) {
  return (a < b) + 2 * ((int)a < (int)b) + 4 * ((int)a < -5) + 8 * (b < 0xFFFFFFF0u) +
         16 * (a == b);
}
static Word SignedProduct(Word a, Word b) { return Fold((long long)(int)a * (int)b); }
static Word UnsignedProduct(Word a, Word b) { return Fold((unsigned long long)a * b); }
static Word UnsignedQuotient(Word a, Word b) { return b == 0 ? 0 : a / b * 31 + a % b; }
static Word SignedQuotient(Word a, Word b) {
  // C leaves both cases undefined, so they must not reach the division.
  if (b == 0 || (a == 0x80000000 && (int)b == -1)) return 0;
  return (Word)((int)a / (int)b) * 31 + (Word)((int)a % (int)b);
}

static Word NarrowAccesses(Word a, Word b) {
  static volatile signed char signed_byte;
  static volatile unsigned char unsigned_byte;
  // The arrays keep their contents between calls, and a read may hit an element that an earlier
  // call wrote. Host and IOP agree only after the same sequence of calls.
  static short halves[4];
  static signed char bytes[4];
  signed_byte = (signed char)a;
  unsigned_byte = (unsigned char)b;
  halves[a & 3] = (short)b;
  bytes[b & 3] = (signed char)a;
  // Makes the compiler take the arrays as read and changed here, so the stores and loads stay
  // real.
  asm volatile("" : : "r"(halves), "r"(bytes) : "memory");
  return (Word)(signed_byte + unsigned_byte + halves[b & 3] + bytes[a & 3]) +
         (unsigned short)halves[a & 3];
}

static Word UnalignedAccesses(Word a, Word b) {
  struct __attribute__((packed, may_alias)) Unaligned {
    Word value;
  };
  // The highest offset is 7, and 7 + 4 = 11 bytes fit in the 12. These too last between calls.
  static unsigned char bytes[12];
  ((struct Unaligned*)(bytes + (b & 7)))->value = a;
  return ((struct Unaligned*)(bytes + (b >> 3 & 7)))->value;
}

static __attribute__((noinline)) Word Fibonacci(Word n) {
  return n < 2 ? n : Fibonacci(n - 1) + Fibonacci(n - 2);
}

static Word Sort(Word a, Word b) {
  enum { kCount = 24 };
  int values[kCount];
  for (int filled = 0; filled < kCount; ++filled) {
    a = a * 1664525 + b;
    int place = filled;
    for (; place > 0 && values[place - 1] > (int)a; --place) values[place] = values[place - 1];
    values[place] = (int)a;
  }
  // The argument is at most 7, which keeps the recursion short.
  Word hash = Fibonacci(b & 7);
  for (int i = 0; i < kCount; ++i) hash = hash * 33 + (Word)values[i];
  return hash;
}

static const Operation kOperations[] = {
    TrappingSums,   MoveToHiLo,     LinkIfNegative,    LinkIfNotNegative,
    SignBranches,   Logic,          Immediates,        Shifts,
    Comparisons,    SignedProduct,  UnsignedProduct,   UnsignedQuotient,
    SignedQuotient, NarrowAccesses, UnalignedAccesses, Sort,
};
enum { kOperationCount = sizeof kOperations / sizeof kOperations[0] };

// Runs `count` operations from `first` on, each on the result of the one before.
static Word Compute(Word first, Word count, Word a, Word b) {
  for (Word i = 0; i < count; ++i) {
    // The first operation gets the caller's b, so a count of 1 runs one operation on exactly the
    // given inputs.
    if (i != 0) b = b * 69069 + 1;
    a ^= kOperations[(first + i) % kOperationCount](a, b);
  }
  return a;
}
