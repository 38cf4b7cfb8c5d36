/*
 * Assembles COP2 instruction words, runs them through Cop2Macro on a Context and compares the
 * registers bit for bit. Word and SecondWord build the two encodings, and Operands places the
 * sources in VF01 and VF02. The arithmetic test also takes the decoded route, DecodeVuUpperOp
 * followed by VuUpperOpLanes or Vu0MacroArithmetic, and expects the same lanes from it. The final
 * test runs through all low-bit patterns to see which words are refused.
 */
#include "runtime/core/cop2.h"

#include <xmmintrin.h>

#include "core_test_support.h"
#include "runtime/core/exceptions.h"

namespace ps2host {
namespace {

using lifted::Context;
using lifted::kVuQ;
using lifted::kVuR;
using lifted::VuVector;

constexpr u32 kMax = 0x7F7FFFFF, kInfinity = 0x7F800000, kMinus = 0x80000000;

constexpr VuVector Floats(float x, float y, float z, float w) {
  return {BitsOfFloat(x), BitsOfFloat(y), BitsOfFloat(z), BitsOfFloat(w)};
}

// The fields are the lane mask from bit 21, T from bit 16, S from bit 11, D from bit 6 and the
// code below. Word(0x28, 3, 1, 2) is 0x4BE208E8.
constexpr u32 Word(u32 code, u32 d, u32 s, u32 t, u32 dest = 15) {
  return 0x4A000000 | dest << 21 | t << 16 | s << 11 | d << 6 | code;
}

// The index is split: its low two bits join the code and the rest fill the D field, so 0x2E
// becomes code 0x3E with D = 0x0B. The operations that write a VF register here name it in T.
constexpr u32 SecondWord(u32 index, u32 s, u32 t, u32 dest = 15) {
  return Word(0x3C | (index & 3), index >> 2, s, t, dest);
}

Context Operands(VuVector s, VuVector t) {
  Context ctx;
  ctx.vf[1] = s;
  ctx.vf[2] = t;
  return ctx;
}

TEST(Cop2, EveryUpperCodeDoesItsOwnArithmetic) {
  // Lane x of the result for S.x = 3, T = (2, 5, 7, 11), Q = 13, I = 17 and ACC.x = 100.
  // clang-format off
  const float expected[0x30] = {
      5,   8,   10,  14,   1,  -2,  -4,  -8,   106, 115, 121, 133,  94, 85, 79, 67,
      3,   5,   7,   11,   2,  3,   3,   3,    6,   15,  21,  33,   39, 17, 51, 3,
      16,  139, 20,  151,  -10, 61, -14, 49,   5,   106, 6,   3,    1,  94, 0,  2};
  // clang-format on
  for (u32 code = 0; code < 0x30; ++code) {
    if (code == 0x2E) continue;  // OPMSUB
    // T differs in each lane, so the result shows which lane was broadcast: codes 0 to 3 add 2, 5,
    // 7 and 11 to 3.
    Context ctx = Operands(Floats(3, 3, 3, 3), Floats(2, 5, 7, 11));
    ctx.vi[kVuQ] = BitsOfFloat(13);
    ctx.vi[lifted::kVuI] = BitsOfFloat(17);
    ctx.acc = Floats(100, 9, 9, 9);
    Cop2Macro(ctx, Word(code, 3, 1, 2, kVuLaneX));
    EXPECT_EQ(ctx.vf[3], Floats(expected[code], 0, 0, 0)) << code;

    VuUpperOp op;
    // The maximum and minimum codes have no accumulator form, so the decoder must refuse the same
    // index in the second table.
    const bool compares = (code >= 0x10 && code < 0x18) || code == 0x1D || code == 0x1F ||
                          code == 0x2B || code == 0x2F;
    ASSERT_EQ(DecodeVuUpperOp(SecondWord(code, 1, 2, kVuLaneX), op), !compares) << code;
    if (compares) continue;
    VuVector lanes;
    // Has to run before Vu0MacroArithmetic, which overwrites the ACC.x that the multiply-add codes
    // read. The nines in the other lanes show that the mask holds for ACC too.
    VuUpperOpLanes(ctx, op, lanes);
    EXPECT_EQ(lanes, ctx.vf[3]) << code;
    Vu0MacroArithmetic(ctx, op);
    EXPECT_EQ(ctx.acc, Floats(expected[code], 9, 9, 9)) << code;
  }
}

TEST(Cop2, LaneResults) {
  // Arithmetic takes infinity and NaN as the largest value with their sign: infinity times 0.5
  // gives 0x7EFFFFFF. MAX and the moves pass the bits on unchanged. Index 0x12 divides by 4096,
  // and 0x15 multiplies by 16, truncates and saturates, so -0.1 becomes -1.
  const struct {
    u32 word;  // reads VF01 and VF02, writes VF03
    VuVector s, t, result;
  } cases[] = {
      {Word(0x28, 3, 1, 2),  // ADD
       {kMax, kInfinity, 1, kFloatOne},
       {kMax, kMinus | kMax, kMinus | 1, 0x33C00000},
       {kMax, 0, 0, kFloatOne}},
      {Word(0x2A, 3, 1, 2),  // MUL
       {kInfinity, 0xFFC00000, 0x00800000, kInfinity},
       {0x3F000000, kFloatOne, 0xBF000000, 0},
       {0x7EFFFFFF, kMinus | kMax, kMinus, 0}},
      {Word(0x2B, 3, 1, 2),  // MAX
       {kMinus, 0xBF800000, 1, kMax},
       {0, 0xC0000000, 2, kInfinity},
       {kMinus, 0xBF800000, 2, kInfinity}},
      {SecondWord(0x10, 1, 3),
       {0x7FFFFFFF, kMinus, 0, 1},
       {},
       {0x4EFFFFFF, 0xCF000000, 0, kFloatOne}},
      {SecondWord(0x12, 1, 3), {4096, u32(-2048), 0, 0}, {}, Floats(1, -0.5f, 0, 0)},
      {SecondWord(0x15, 1, 3), Floats(1, -0.1f, 3e9f, -3e9f), {}, {16, ~0u, 0x7FFFFFFF, kMinus}},
      {SecondWord(0x1D, 1, 3),
       {0xFF800000, kMinus | 1, 0xBF800000, 0},
       {},
       {kMax, 0, kFloatOne, 0}},
      {SecondWord(0x30, 1, 3, kVuLaneY | kVuLaneW), {1, 2, 3, kInfinity}, {}, {0, 2, 0, kInfinity}},
      {SecondWord(0x31, 1, 3), {1, 2, 3, 4}, {}, {2, 3, 4, 1}},
  };
  for (const auto& test : cases) {
    Context ctx = Operands(test.s, test.t);
    Cop2Macro(ctx, test.word);
    EXPECT_EQ(ctx.vf[3], test.result) << "case " << &test - cases;
  }
}

// The first word leaves (10, 12, 6) in ACC; the second subtracts (18, 5, 8), which gives (-8, 7,
// -2). VF01 is both operand and destination, so its lanes must be read before one is written. W
// stays 9 although the mask includes it.
TEST(Cop2, ACrossProductMayOverwriteItsOperand) {
  Context ctx = Operands(Floats(1, 2, 3, 9), Floats(4, 6, 5, 8));
  Cop2Macro(ctx, SecondWord(0x2E, 1, 2));
  Cop2Macro(ctx, Word(0x2E, 1, 2, 1));
  EXPECT_EQ(ctx.vf[1], Floats(-8, 7, -2, 9));
}

TEST(Cop2, Quotients) {
  const struct {
    u32 index, s, t, toward_zero, nearest;
  } cases[] = {
      {0x38, kFloatOne, BitsOfFloat(3), 0x3EAAAAAA, 0x3EAAAAAB},
      {0x38, kFloatOne, kMinus | 1, kMinus | kMax, kMinus | kMax},
      {0x38, kMax, BitsOfFloat(0.5f), kMax, kMax},
      {0x39, 0, BitsOfFloat(-5), 0x400F1BBC, 0x400F1BBD},
      {0x3A, kFloatOne, BitsOfFloat(-9), 0x3EAAAAAA, 0x3EAAAAAB},
      {0x3A, kFloatOne, kMinus, kMax, kMax},
  };
  // The low six bits are sticky exception flags that any operation may set. The rest, with the
  // rounding mode, must be as before after each quotient.
  const u32 host_mode = _mm_getcsr() & ~0x3Fu;
  for (const auto& test : cases) {
    for (const bool nearest : {false, true}) {
      Cop2RoundNearest = nearest;
      // Only the selected lanes are filled, so reading another would give a zero operand.
      Context ctx = Operands({0, test.s, 0, 0}, {0, 0, test.t, 0});
      Cop2Macro(ctx, SecondWord(test.index, 1, 2, 2 << 2 | 1));  // S.y and T.z
      EXPECT_EQ(ctx.vi[kVuQ], nearest ? test.nearest : test.toward_zero) << &test - cases;
      EXPECT_EQ(_mm_getcsr() & ~0x3Fu, host_mode);
    }
  }
}

TEST(Cop2, IntegerAndRandomRegisters) {
  Context ctx = Operands({0x00400001, 0x1234FFFE, 0x10, 0}, {});
  // VI registers hold 16 bits: VI01 is 0xFFFE, VI02 is 0xFFFD, and their sum wraps to 0xFFFB. The
  // move back to VF04.z extends the sign.
  Cop2Macro(ctx, SecondWord(0x3C, 1, 1, 1));  // MTIR VI01, VF01.y
  Cop2Macro(ctx, Word(0x32, 0x1F, 1, 2));     // IADDI VI02, VI01, -1
  Cop2Macro(ctx, Word(0x30, 3, 1, 2));        // IADD VI03, VI01, VI02
  Cop2Macro(ctx, SecondWord(0x3D, 3, 4, kVuLaneZ));
  EXPECT_EQ(ctx.vf[4], (VuVector{0, 0, 0xFFFFFFFB, 0}));

  Cop2Macro(ctx, SecondWord(0x42, 1, 0, 0));  // RINIT VF01.x
  Cop2Macro(ctx, SecondWord(0x40, 0, 0));     // RNEXT into VF00 does not advance
  // The 23-bit state 0x400001 shifts left and its top bit comes back at the bottom, giving 3.
  Cop2Macro(ctx, SecondWord(0x40, 0, 4, kVuLaneX));
  EXPECT_EQ(ctx.vf[4][0], 0x3F800003u);
  // 3 XOR 0x10 is 0x13, which the next step turns into 0x27.
  Cop2Macro(ctx, SecondWord(0x43, 1, 0, 2));  // RXOR VF01.z
  Cop2Macro(ctx, SecondWord(0x40, 0, 4));
  EXPECT_EQ(ctx.vi[kVuR], 0x3F800027u);
}

TEST(Cop2, NoWordWritesTheConstantRegistersAndUnknownWordsStopTheRun) {
  int refused = 0;
  for (u32 low_bits = 0; low_bits < 0x800; ++low_bits) {
    Context ctx = Operands(Floats(1, 2, 3, 4), {});
    // low_bits covers both the code and D, while T is 0, so destinations named in T are constant
    // registers as well.
    const u32 word = Word(low_bits, 0, 1, 0);
    // A nonzero source makes a stray write to VI00 visible.
    ctx.vi[1] = 5;
    try {
      Cop2Macro(ctx, word);
    } catch (const lifted::Abort& abort) {
      EXPECT_EQ(abort.pc, word);
      EXPECT_STREQ(abort.ReasonText(), "a COP2 operation");
      ++refused;
    }
    EXPECT_EQ(ctx.vf[0], Floats(0, 0, 0, 1)) << word;
    EXPECT_EQ(ctx.vi[0], 0u) << word;
  }
  // Seven codes of the first table for each D; of the second table, all but 59 of its 128.
  EXPECT_EQ(refused, 7 * 32 + 69);
}

}  // namespace
}  // namespace ps2host
