/*
 * Checks that statements written in the vu0 notation do what the hardware's instructions do. A
 * table pairs each encoded instruction with its statement; both start from the same random
 * registers, one through Cop2Macro on a copy of the context and the other on the live context, and
 * the results must agree. A second test takes a matrix and a point through memory, with unaligned
 * addresses and an attempt to overwrite vf0.
 */
#include "lifted/kit/vu0.h"

#include <random>

#include "lifted/kit/sample/routines.h"
#include "runtime/core/cop2.h"
#include "support/kit/guest_test.h"

namespace lifted {
namespace {

using namespace vu0;

struct Vu0 : GuestTest {
  Vu0() : GuestTest(SampleTable()) {}
};

// The word drives the reference and the statement is what is tested; the text serves only to name
// a failing row.
struct Instruction {
  u32 word;  // As the GNU assembler encodes `text` for the R5900.
  const char* text;
  void (*statement)();
};

// The order matters for the rows on R, which the test does not refill: vrinit sets it, vrxor
// changes it, and vrget and vrnext work on what those rows left.
const Instruction kInstructions[] = {
    {0x4BE31068, "vadd.xyzw vf1, vf2, vf3", [] { vf1 = vf2 + vf3; }},
    {0x4B431045, "vsuby.xz vf1, vf2, vf3y", [] { vf1.xz = vf2 - vf3.y; }},
    {0x4A20105C, "vmulq.w vf1, vf2, Q", [] { vf1.w = vf2 * Q; }},
    {0x4AE01063, "vmaddi.yzw vf1, vf2, I", [] { vf1.yzw = ACC + vf2 * I; }},
    {0x4B83104F, "vmsubw.xy vf1, vf2, vf3w", [] { vf1.xy = ACC - vf2 * vf3.w; }},
    {0x4A8311BC, "vmulax.y ACC, vf2, vf3x", [] { ACC.y = vf2 * vf3.x; }},
    {0x4BE310BE, "vmaddaz.xyzw ACC, vf2, vf3z", [] { ACC = ACC + vf2 * vf3.z; }},
    {0x4BA312FC, "vsuba.xyw ACC, vf2, vf3", [] { ACC.xyw = vf2 - vf3; }},
    {0x4B601050, "vmaxx.xzw vf1, vf2, vf0x", [] { vf1.xzw = Max(vf2, vf0.x); }},
    {0x4AA3106F, "vmini.yw vf1, vf2, vf3", [] { vf1.yw = Min(vf2, vf3); }},
    {0x4BC312FE, "vopmula.xyz ACC, vf2, vf3", [] { ACC.xyz = Outer(vf2, vf3); }},
    {0x4BC3106E, "vopmsub.xyz vf1, vf2, vf3", [] { vf1.xyz = ACC - Outer(vf2, vf3); }},
    {0x4AC111FD, "vabs.yz vf1, vf2", [] { vf1.yz = Abs(vf2); }},
    {0x4BE1133C, "vmove.xyzw vf1, vf2", [] { vf1 = vf2; }},
    {0x4A41133C, "vmove.z vf1, vf2", [] { vf1.z = vf2; }},
    {0x4B21133D, "vmr32.xw vf1, vf2", [] { vf1.xw = Rotated(vf2); }},
    {0x4A61117D, "vftoi4.zw vf1, vf2", [] { vf1.zw = ToFixed(vf2, 4); }},
    {0x4B01113E, "vitof12.x vf1, vf2", [] { vf1.x = FromFixed(vf2, 12); }},
    {0x4BA313BC, "vdiv Q, vf2y, vf3w", [] { Q = vf2.y / vf3.w; }},
    {0x4B2303BD, "vsqrt Q, vf3z", [] { Q = Sqrt(vf3.z); }},
    {0x4A8313BE, "vrsqrt Q, vf2x, vf3y", [] { Q = vf2.x / Sqrt(vf3.y); }},
    {0x4A20143E, "vrinit R, vf2y", [] { R = vf2.y; }},
    {0x4A40143F, "vrxor R, vf2z", [] { R ^= vf2.z; }},
    {0x4B01043D, "vrget.x vf1, R", [] { vf1.x = R.Current(); }},
    {0x4A81043C, "vrnext.y vf1, R", [] { vf1.y = R.Next(); }},
    {0x4A4113FC, "vmtir vi1, vf2z", [] { Vi{1} = vf2.z; }},
    {0x4B8113FD, "vmfir.xy vf1, vi2", [] { vf1.xy = Vi{2}.Extended(); }},
    {0x4A031071, "visub vi1, vi2, vi3", [] { Vi{1} = Vi{2} - Vi{3}; }},
};

TEST_F(Vu0, EachStatementIsTheInstructionThatItReadsAs) {
  std::mt19937 random(1);
  std::uniform_real_distribution<float> value(-100, 100);
  for (const Instruction& instruction : kInstructions) {
    for (u32 lane = 0; lane < 4; ++lane) {
      // Starts at 1 because vf0 is a constant register. Registers 1 to 3 are the vector operands
      // that the table uses.
      for (u32 reg = 1; reg < 4; ++reg) context.vf[reg][lane] = GuestFloat(value(random)).bits;
      context.acc[lane] = GuestFloat(value(random)).bits;
      // The lane index is reused to fill vi1 to vi4, masked to the 16 bits that an integer
      // register holds.
      context.vi[lane + 1] = random() & 0xFFFF;
    }
    Q = GuestFloat(value(random));
    I = GuestFloat(value(random));

    // The copy has to be taken after all the registers are filled and before either side runs, or
    // the two would start from different states.
    Context expected = context;
    ps2host::Cop2Macro(expected, instruction.word);
    instruction.statement();
    // The whole register file is compared, so a statement that also writes another register, or a
    // lane outside its mask, fails.
    EXPECT_THAT(context.vf, testing::ElementsAreArray(expected.vf)) << instruction.text;
    EXPECT_THAT(context.vi, testing::ElementsAreArray(expected.vi)) << instruction.text;
    EXPECT_EQ(context.acc, expected.acc) << instruction.text;
  }
}

TEST_F(Vu0, AppliesAMatrixFromMemoryAndLeavesVf0Alone) {
  const Ptr<Matrix4> matrix = New<Matrix4>();
  // For the point (1, 2, 3, 1) the rows give 1 * (0, 1, 0) + 2 * (-1, 0, 0) + 3 * (0, 0, 2) + (10,
  // 20, 30) = (8, 21, 36). The last row's w of 5 would show in the result if the xyz mask were not
  // kept.
  PlantFloats(matrix, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 2, 0, 10, 20, 30, 5});
  const Ptr<Vec4> point = NewVector(1, 2, 3, 1);

  LoadRows(vf1, matrix);
  // The low four address bits are ignored, so this loads the point itself, and the store to
  // PlusBytes(4) below likewise writes back over it.
  Load(vf16, point.PlusBytes(12));
  // A load into vf0 must have no effect, which the last check confirms.
  Load(vf0, point);
  // The point is both source and destination, so no lane may be overwritten while a later one
  // still needs it.
  ApplyRows(vf16.xyz, vf1, vf16);
  Store(point.PlusBytes(4), vf16);
  EXPECT_THAT(HostFloats(point), ElementsAre(8, 21, 36, 1));
  EXPECT_EQ(context.vf[0], kVf00);
}

}  // namespace
}  // namespace lifted
