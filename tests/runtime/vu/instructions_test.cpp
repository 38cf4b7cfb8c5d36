// Every instruction against values worked out by hand, on each engine: their agreement with each
// other would not show a misreading that they share.
#include <gtest/gtest.h>

#include "base/text.h"
#include "runtime/core/exceptions.h"
#include "runtime/core/float_bits.h"
#include "support/vu/vu_fixture.h"

namespace ps2host {
namespace {

using test::Floats;

// kMin is the negative float of the largest magnitude, kFloatMax with the sign bit set, and not
// the smallest positive one.
constexpr u32 kMax = kFloatMax, kMin = kFloatSign | kFloatMax, kMinusZero = kFloatSign;
// Given as bit patterns because the unit's arithmetic reads them unlike the host: infinity counts
// as kMax, the negative NaN as kMin and the denormal as zero.
constexpr u32 kInfinity = 0x7F800000, kMinusNan = 0xFFC00000, kDenormal = 1;

// The starting state on which the expected values of the cases rest, so a changed number here
// invalidates results worked out below. vf4 holds the patterns that need clamping, vf5 integers
// for the conversions, and vf7 starts with 3, 4, 12, whose length is exactly 13. vi2 is a small
// address, vi3 is negative in 16 bits, and vi4 is -1 or, used as an address, far past the end of
// memory.
void SetUpUnit(Vu& unit) {
  auto& vf = unit.regs.vf;
  vf[1] = Floats(1, 2, 3, 4);
  vf[2] = Floats(10, 20, 30, 40);
  vf[3] = Floats(-1, 0, 2.5, -2);
  vf[4] = {kInfinity, kMinusNan, kDenormal, kMinusZero};
  vf[5] = {4096, static_cast<u32>(-24), 0x01000001, 0x7FFFFFFF};
  vf[6] = Floats(3e9f, -3e9f, 1.5, -1.75);
  vf[7] = Floats(3, 4, 12, 16);
  vf[10] = Floats(9, 9, 9, 9);  // the usual destination
  unit.regs.acc = Floats(100, 200, 300, 400);
  unit.regs.vi[2] = 5;
  unit.regs.vi[3] = 0x8000;
  unit.regs.vi[4] = 0xFFFF;
  unit.regs.vi[lifted::kVuI] = BitsOfFloat(2.5);
  unit.regs.vi[lifted::kVuQ] = BitsOfFloat(0.5);
  unit.p = BitsOfFloat(7);
  unit.top = 0x123;
  unit.itop = 0x45;
  // Each word names its own place, so a wrong address or lane shows in the loaded value: 0xAB0032
  // comes from quadword 3, lane 2.
  for (u32 q = 0; q < unit.Data().size(); ++q) {
    for (u32 lane = 0; lane < 4; ++lane) unit.data[q][lane] = 0xAB0000 | q << 4 | lane;
  }
}

// One observation after a run. The reader is a function, so that a table can be written before the
// unit it will be applied to exists.
struct Check {
  std::string what;
  std::function<VuVector(Vu&)> read;
  VuVector expected;
};

// Widens a single value to a vector so that it fits the common Check: the value goes into the
// first lane, and the other three are zero on both sides of the comparison.
Check Scalar(std::string what, std::function<u64(Vu&)> read, u32 expected) {
  return {what, [=](Vu& unit) { return VuVector{static_cast<u32>(read(unit))}; }, {expected}};
}
Check Vf(u32 n, VuVector v) {
  return {Format("vf%u", n), [n](Vu& unit) { return unit.regs.vf[n]; }, v};
}
Check Vf10(float x, float y, float z, float w) { return Vf(10, Floats(x, y, z, w)); }
Check Acc(float x, float y, float z, float w) {
  return {"ACC", [](Vu& unit) { return unit.regs.acc; }, Floats(x, y, z, w)};
}
Check Memory(u32 q, VuVector v) {
  return {Format("quadword %u", q), [q](Vu& unit) { return unit.data[q]; }, v};
}
Check Vi(u32 n, u32 v) {
  return Scalar(Format("vi%u", n), [n](Vu& unit) { return unit.regs.vi[n]; }, v);
}
Check Q(u32 bits) { return Vi(lifted::kVuQ, bits); }
Check P(u32 bits) {
  return Scalar("P", [](Vu& unit) { return unit.p; }, bits);
}
Check Mac(u32 v) {
  return Scalar("MAC", [](Vu& unit) { return unit.flags.mac; }, v);
}
Check Status(u32 v) {
  return Scalar("status", [](Vu& unit) { return unit.flags.status; }, v);
}
Check Clip(u32 v) {
  return Scalar("clip", [](Vu& unit) { return unit.flags.clip; }, v);
}
Check End(u32 v) {
  return Scalar("end address", [](Vu& unit) { return unit.end_address; }, v);
}
// The cycles beyond one for each pair and the 64 at the end of a run.
Check Stalls(u32 v) {
  // For ADD followed by a MUL that reads its result, the run has 4 pairs with the two that Prepare
  // adds, and the cycle ends at 71: 71 - 4 - 64 = 3 stalls.
  return Scalar(
      "stalls", [](Vu& unit) { return unit.pipeline.cycle - unit.counters.pairs - 64; }, v);
}
constexpr u32 F(float value) { return BitsOfFloat(value); }

// A program and what must hold after it. Every case starts from the state of SetUpUnit, so cases
// do not depend on their order.
struct Case {
  std::string program;
  std::vector<Check> checks;
};

enum class Engine { kInterpreter, kJit };

// Runs each test once with the interpreter and once with the JIT, against the same expected
// values.
class Instructions : public testing::TestWithParam<Engine> {
 protected:
  // The pair with the E bit and the one after it end a program that does not end itself. They
  // count as pairs and move the end address: a program of one pair ends at 0x18, after three pairs
  // of 8 bytes.
  std::unique_ptr<Vu> Prepare(const std::string& program, bool vu1 = true) {
    auto unit = std::make_unique<Vu>(vu1);
    unit->jit_allowed = GetParam() == Engine::kJit;
    SetUpUnit(*unit);
    test::LoadProgram(*unit, program + "\nNOP[E]\nNOP");
    return unit;
  }

  // Gives each case a new unit. The limit of 10,000 pairs bounds a program whose branch goes
  // wrong, so that it fails its checks instead of looping on.
  void Run(const std::vector<Case>& cases, bool vu1 = true) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.program);
      const auto unit = Prepare(c.program, vu1);
      const u64 pairs = unit->Run(0, 10'000);
      // With the JIT allowed, all pairs must have run as compiled code. Otherwise a fallback to
      // the interpreter would let a case pass without testing the JIT.
      EXPECT_EQ(unit->counters.jit_pairs, unit->jit_allowed ? pairs : 0);
      // Several cases name vf0 or vi0 as a destination, so both constants are checked after every
      // program.
      EXPECT_EQ(unit->regs.vf[0], lifted::kVf00);
      EXPECT_EQ(unit->regs.vi[0], 0u);
      for (const Check& check : c.checks)
        EXPECT_EQ(check.read(*unit), check.expected) << check.what;
    }
  }
};

// The prefix is empty, so the tests are named like Instructions.Arithmetic/Jit.
INSTANTIATE_TEST_SUITE_P(, Instructions, testing::Values(Engine::kInterpreter, Engine::kJit),
                         [](const auto& info) {
                           return info.param == Engine::kJit ? "Jit" : "Interpreter";
                         });

TEST_P(Instructions, Arithmetic) {
  Run({
      {"ADD vf10, vf1, vf2", {Vf10(11, 22, 33, 44)}},
      {"SUB.xz vf10, vf1, vf2", {Vf10(-9, 9, -27, 9)}},
      {"MUL.yw vf10, vf1, vf2", {Vf10(9, 40, 9, 160)}},
      {"MADD vf10, vf1, vf2", {Vf10(110, 240, 390, 560), Acc(100, 200, 300, 400)}},
      {"MSUB vf10, vf1, vf2", {Vf10(90, 160, 210, 240)}},
      {"ADDx vf10, vf1, vf2", {Vf10(11, 12, 13, 14)}},
      {"SUBy vf10, vf1, vf2", {Vf10(-19, -18, -17, -16)}},
      {"MULz vf10, vf1, vf2", {Vf10(30, 60, 90, 120)}},
      {"MADDw vf10, vf1, vf2", {Vf10(140, 280, 420, 560)}},
      {"MSUBx vf10, vf1, vf2", {Vf10(90, 180, 270, 360)}},
      {"ADDq vf10, vf1, Q \n SUBi vf11, vf1, I",
       {Vf10(1.5, 2.5, 3.5, 4.5), Vf(11, Floats(-1.5, -.5, .5, 1.5))}},
      {"SUBq vf10, vf1, Q \n ADDi vf11, vf1, I",
       {Vf10(.5, 1.5, 2.5, 3.5), Vf(11, Floats(3.5, 4.5, 5.5, 6.5))}},
      {"MULq.xy vf10, vf2, Q \n MULi.zw vf10, vf2, I", {Vf10(5, 10, 75, 100)}},
      {"MADDq.x vf10, vf2, Q \n MADDi.y vf10, vf2, I \n MSUBq.z vf10, vf2, Q \n MSUBi.w vf10, vf2, "
       "I",
       {Vf10(105, 250, 285, 300)}},
      {"ADDA.x ACC, vf1, vf2 \n SUBA.y ACC, vf1, vf2 \n MULA.z ACC, vf1, vf2",
       {Acc(11, -18, 90, 400)}},
      {"MADDA.xy ACC, vf1, vf2 \n MSUBA.yz ACC, vf1, vf1", {Acc(110, 236, 291, 400)}},
      {"ADDAy.x ACC, vf1, vf2 \n SUBAx.y ACC, vf1, vf2 \n MADDAw.z ACC, vf1, vf2 \n MSUBAz.w ACC, "
       "vf1, vf2",
       {Acc(21, -8, 420, 280)}},
      {"ADDAq.x ACC, vf1, Q \n SUBAq.y ACC, vf1, Q \n MULAq.z ACC, vf1, Q \n MULAi.w ACC, vf1, I",
       {Acc(1.5, 1.5, 1.5, 10)}},
      {"MADDAq.x ACC, vf2, Q \n MADDAi.y ACC, vf2, I \n MSUBAq.z ACC, vf2, Q \n MSUBAi.w ACC, vf2, "
       "I",
       {Acc(105, 250, 285, 300)}},
      {"ADDAi.x ACC, vf1, I \n SUBAi.y ACC, vf1, I \n MULAw.z ACC, vf1, vf2",
       {Acc(3.5, -.5, 120, 400)}},
      {"MAX.xy vf10, vf1, vf3 \n MINI.zw vf10, vf1, vf3", {Vf10(1, 2, 2.5, -2)}},
      {"MAXi.xw vf10, vf1, I \n MINIi.yz vf10, vf1, I", {Vf10(2.5, 2, 2.5, 4)}},
      {"MAXw.xy vf10, vf3, vf3 \n MINIx.zw vf10, vf3, vf3", {Vf10(-1, 0, -1, -2)}},
      // (1, 2, 3) x (3, 4, 12)
      {"OPMULA ACC, vf1, vf7 \n OPMSUB vf10, vf7, vf1", {Acc(24, 9, 4, 400), Vf10(12, -3, -2, 9)}},
      {"RAWUPPER 0x01E10AB0", {Vf10(9, 9, 9, 9), Mac(0)}},  // an unused function code
  });
}

// Multiplying by w of vf0, which is 1, shows how an operand is read. The constant 0x33FFFFFF lies
// just below 2^-23: added to 1 it is cut off and leaves 1, where rounding to nearest would go up,
// and subtracted from 1 it gives 0x3F7FFFFE. Conversions follow the same rule, so 0x7FFFFFFF
// becomes 2147483520 and not 2^31, and -1.75 becomes -1. Floats too large for an integer saturate,
// as 3e9 does to 0x7FFFFFFF.
TEST_P(Instructions, FloatsHaveNoInfinitiesOrDenormalsAndRoundTowardZero) {
  Run({
      {"MULw vf10, vf4, vf0", {Vf(10, {kMax, kMin, 0, kMinusZero})}},
      {"ADD vf10, vf4, vf4 \n SUB vf11, vf10, vf10",
       {Vf(10, {kMax, kMin, 0, kMinusZero}), Vf(11, {})}},
      // The product is clamped before it is subtracted.
      {"MULAw ACC, vf4, vf0 \n MSUBy.xy vf10, vf4, vf1", {Vf10(0, 0, 9, 9)}},
      {"LOI 0x33FFFFFF \n ADDi.w vf10, vf0, I \n SUBi.x vf10, vf1, I",
       {Vf(10, {0x3F7FFFFE, F(9), F(9), F(1)})}},
      {"LOI 0x00800000 \n ADDi vf11, vf0, I \n MULq.x vf10, vf11, Q",
       {Vf10(0, 9, 9, 9), Mac(0x08)}},
      // MAX and MINI copy patterns, and keep the first operand on a tie.
      {"MAXx vf10, vf4, vf0", {Vf(10, {kInfinity, 0, kDenormal, kMinusZero})}},
      {"MINIx vf10, vf4, vf0", {Vf(10, {0, kMinusNan, 0, kMinusZero})}},
      {"MAX vf11, vf4, vf4 \n MULw vf10, vf11, vf0", {Vf(10, {kMax, kMin, 0, kMinusZero})}},
      {"ABS vf10, vf4 \n ABS vf11, vf3",
       {Vf(10, {kMax, kMax, 0, 0}), Vf(11, Floats(1, 0, 2.5, 2))}},
      {"ITOF0 vf10, vf5", {Vf10(4096, -24, 16777216, 2147483520.0f)}},
      {"ITOF4.y vf10, vf5 \n ITOF12.x vf10, vf5 \n ITOF15.z vf10, vf5", {Vf10(1, -1.5, 512, 9)}},
      {"FTOI0 vf10, vf6", {Vf(10, {0x7FFFFFFF, 0x80000000, 1, 0xFFFFFFFF})}},
      {"FTOI4 vf10, vf4", {Vf(10, {0x7FFFFFFF, 0x80000000, 0, 0})}},
      {"FTOI4.z vf10, vf6 \n FTOI12.y vf10, vf1 \n FTOI15.x vf10, vf3",
       {Vf(10, {0xFFFF8000, 0x2000, 24, F(9)})}},
  });
}

// Addresses count quadwords and wrap at the end of data memory: vi4 holds 0xFFFF, which reaches
// quadword 1023, and one more is quadword 0. Integer registers wrap at 16 bits, so 5 + 0xFFFF is
// 4. An empty mask still steps the address register, which takes vi3 to 0x8001, but a decrement of
// vi0 has no effect, and the load reads quadword 0. Among several selected lanes, ILW takes the
// first, here y. MFIR extends the sign, and MTIR keeps the low 16 bits.
TEST_P(Instructions, LoadsStoresAndIntegers) {
  Run({
      {"LQ.xzw vf10, -2(vi2)", {Vf(10, {0xAB0030, F(9), 0xAB0032, 0xAB0033})}},
      {"LQ vf10, 0(vi4) \n LQ.x vf10, 1(vi4)", {Vf(10, {0xAB0000, 0xAB3FF1, 0xAB3FF2, 0xAB3FF3})}},
      {"LQI.x vf10, (vi2++) \n LQI vf0, (vi2++) \n LQD.y vf10, (--vi2)",
       {Vf(10, {0xAB0050, 0xAB0061, F(9), F(9)}), Vi(2, 6)}},
      {"LQD.x vf10, (--vi0)", {Vf(10, {0xAB0000, F(9), F(9), F(9)})}},
      {"SQ.yz vf1, 2(vi2)", {Memory(7, {0xAB0070, F(2), F(3), 0xAB0073})}},
      {"SQI vf1, (vi4++) \n SQD vf2, (--vi2) \n SQI.0 vf1, (vi3++)",
       {Memory(1023, Floats(1, 2, 3, 4)), Memory(4, Floats(10, 20, 30, 40)), Vi(4, 0), Vi(2, 4),
        Vi(3, 0x8001)}},
      {"ILW.yw vi1, 1(vi2) \n ILWR.z vi5, (vi2) \n ILW.0 vi3, 0(vi2)",
       {Vi(1, 0x61), Vi(5, 0x52), Vi(3, 0x8000)}},
      {"ISW.xw vi3, 1(vi2) \n ISWR.y vi4, (vi2)",
       {Memory(6, {0x8000, 0xAB0061, 0xAB0062, 0x8000}),
        Memory(5, {0xAB0050, 0xFFFF, 0xAB0052, 0xAB0053})}},
      {"IADD vi1, vi2, vi4 \n ISUB vi5, vi0, vi2 \n IAND vi6, vi2, vi4 \n IOR vi7, vi2, vi3 \n "
       "IADD vi0, vi2, vi2",
       {Vi(1, 4), Vi(5, 0xFFFB), Vi(6, 5), Vi(7, 0x8005)}},
      {"IADDI vi1, vi2, -16 \n IADDIU vi5, vi2, 0x7FFF \n ISUBIU vi6, vi2, 0x806",
       {Vi(1, 0xFFF5), Vi(5, 0x8004), Vi(6, 0xF7FF)}},
      {"MOVE.xw vf10, vf1 \n MR32 vf11, vf1", {Vf10(1, 9, 9, 4), Vf(11, Floats(2, 3, 4, 1))}},
      {"MFIR.xy vf10, vi3 \n MTIR vi1, vf5.y",
       {Vf(10, {0xFFFF8000, 0xFFFF8000, F(9), F(9)}), Vi(1, 0xFFE8)}},
      {"XTOP vi1 \n XITOP vi5", {Vi(1, 0x123), Vi(5, 0x45)}},
      // 2.5 has the mantissa 0x200000.
      {"RINIT R, vf3.z \n RGET.x vf10, R \n RNEXT.y vf10, R \n RNEXT.z vf10, R \n RXOR R, vf5.x \n "
       "RGET.w vf10, R",
       {Vf(10, {0x3FA00000, 0x3FC00000, 0x3F800001, 0x3F801001})}},
  });
  // VU0 has 256 quadwords of data, so the same address 0xFFFF wraps to quadword 255, whose first
  // word is 0xAB0FF0.
  Run({{"LQ.x vf10, 0(vi4)", {Vf(10, {0xAB0FF0, F(9), F(9), F(9)})}}}, /*vu1=*/false);
}

TEST_P(Instructions, HalvesOfAPairReadBeforeEitherWrites) {
  Run({
      {"ADD vf10, vf1, vf1 | MOVE vf1, vf2", {Vf10(2, 4, 6, 8), Vf(1, Floats(10, 20, 30, 40))}},
      {"ADD vf1, vf1, vf1 | SQ vf1, 0(vi0)", {Memory(0, Floats(1, 2, 3, 4))}},
      {"ADD.xy vf10, vf1, vf1 | LQ.yw vf10, 0(vi0)", {Vf(10, {F(2), F(4), F(9), 0xAB0003})}},
      {"OPMSUB.xyzw vf10, vf0, vf0 | LQ vf10, 0(vi0)",
       {Vf(10, {F(100), F(200), F(300), 0xAB0003})}},
      {"ADD.x vf10, vf1, vf1 | RGET.xy vf10, R", {Vf10(2, 0, 9, 9)}},
      {"ADDi.x vf10, vf1, I | LOI 7.0 \n ADDi.y vf10, vf1, I",
       {Vf10(3.5, 9, 9, 9), Vi(lifted::kVuI, F(7))}},
  });
}

TEST_P(Instructions, ReadersWaitForTheLanesThatTheyRead) {
  const std::string padding = "NOP \n NOP \n NOP \n NOP \n";  // out of reach of the block's start
  Run({
      {"ADD vf10, vf1, vf2 \n MUL vf11, vf10, vf1", {Stalls(3)}},
      {padding + "LQ vf10, 0(vi0) \n NOP \n NOP \n SQ vf10, 0(vi0) \n" + padding, {Stalls(1)}},
      {padding + "ADD vf10, vf1, vf2 \n NOP \n NOP \n NOP \n ABS vf11, vf10", {Stalls(0)}},
      {"ADD.x vf10, vf1, vf2 \n MULy.x vf11, vf1, vf10 \n ADD.yzw vf12, vf10, vf10", {Stalls(0)}},
      {"ADD.w vf10, vf1, vf2 \n MR32.xyw vf11, vf10 \n MR32.z vf11, vf10", {Stalls(2)}},
      {"ADD.w vf10, vf1, vf2 \n CLIPw vf10, vf1 \n CLIPw vf1, vf10", {Stalls(2)}},
      {"MULA ACC, vf1, vf2 \n MADD vf10, vf1, vf2 \n ADD vf0, vf1, vf2 \n ADD vf11, vf0, vf0",
       {Stalls(0)}},
      {"MOVE vf10, vf1 \n MTIR vi1, vf10.z", {Stalls(3)}},
      {"MOVE vf10, vf10 \n MTIR vi1, vf10.z", {Stalls(0)}},  // changes nothing, so is no write
      {"B over \n ADD vf10, vf1, vf2 \n NOP \n over: NOP \n ITOF0 vf11, vf10", {Stalls(2)}},
  });
}

// DIV takes 7 cycles, and until then readers get the old Q without waiting. After five NOPs the
// first MULq runs in cycle 6 and sees 0.5; the next runs in cycle 7 and sees 30 / 4 = 7.5, which
// makes y 2 * 7.5 = 15. WAITQ or another division does wait, and the upper half of that pair
// already sees the new Q. A zero divisor gives kMax or kMin: its sign counts for DIV, so 1 / -0 is
// kMin, but not for RSQRT, where -2 over the root of -0 is still kMin.
TEST_P(Instructions, QArrivesAfterItsLatency) {
  const std::string five = "NOP \n NOP \n NOP \n NOP \n NOP \n";
  Run({
      {"DIV Q, vf2.z, vf1.w \n" + five + "MULq.x vf10, vf1, Q \n MULq.y vf10, vf1, Q",
       {Vf10(.5, 15, 9, 9), Stalls(0)}},
      {"DIV Q, vf2.z, vf1.w \n MULq.x vf10, vf1, Q | WAITQ", {Vf10(7.5, 9, 9, 9), Stalls(6)}},
      {"SQRT Q, vf7.w \n MULq.x vf10, vf1, Q | RSQRT Q, vf2.x, vf7.y \n WAITQ",
       {Vf10(4, 9, 9, 9), Q(F(5)), Stalls(6 + 12)}},
      {"DIV Q, vf1.x, vf1.z", {Q(0x3EAAAAAA)}},
      {"DIV Q, vf3.x, vf0.x", {Q(kMin)}},
      {"DIV Q, vf0.x, vf4.z", {Q(kMax)}},
      {"DIV Q, vf1.x, vf4.w", {Q(kMin)}},
      {"DIV Q, vf4.y, vf4.x", {Q(F(-1))}},
      {"SQRT Q, vf3.x", {Q(F(1))}},
      {"SQRT Q, vf4.x", {Q(0x5F7FFFFF)}},
      {"RSQRT Q, vf3.w, vf4.w", {Q(kMin)}},
  });
}

TEST_P(Instructions, PArrivesAfterItsLatency) {
  // Reads P directly after the instruction, when it must still hold 7, and again after WAITP. The
  // instruction runs in cycle 0 and MFP in cycle 1, so WAITP would run in cycle 2 and is held
  // until the latency has passed: for ESADD that is 11 - 2 = 9 stalls.
  const auto efu = [](const char* instruction, u32 result, u32 latency) {
    return Case{Format("%s \n MFP.x vf10, P \n WAITP \n MFP.y vf10, P", instruction),
                {Vf(10, {F(7), result, F(9), F(9)}), Stalls(latency - 2)}};
  };
  // In the last case no WAITP is needed, because the second instruction waits for the first: ESADD
  // would run in cycle 1 and is held until ESUM finishes in cycle 12. The MFP after it then reads
  // the 35 of ESUM, and the 169 arrives by the end of the run.
  Run({
      efu("ESADD P, vf7", F(169), 11),
      efu("ERSADD P, vf7", 0x3BC1E4BB, 18),
      efu("ELENG P, vf7", F(13), 18),
      efu("ERLENG P, vf7", 0x3D9D89D8, 24),
      efu("EATANxy P, vf3", 0x40490FDA, 54),  // pi
      efu("EATANxz P, vf7", 0x3FA9B464, 54),  // atan 4 = 1.3258177
      efu("ESUM P, vf7", F(35), 12),
      efu("ESQRT P, vf7.w", F(4), 12),
      efu("ERSQRT P, vf7.y", F(.5), 18),
      efu("ERCPR P, vf3.w", F(-.5), 12),
      efu("ERCPR P, vf4.z", kMax, 12),
      efu("ESIN P, vf1.x", 0x3F576AA4, 29),
      efu("EATAN P, vf1.x", 0x3F490FDA, 54),
      efu("EEXP P, vf1.x", 0x3EBC5AB1, 44),  // 1 / e
      {"ESUM P, vf7 \n ESADD P, vf7 \n MFP.x vf10, P", {Vf10(35, 9, 9, 9), P(F(169)), Stalls(11)}},
  });
}

// In MAC the low four bits mark zero and the next four negative, with x as the highest of each:
// negative x and w with zero y give 0x90 + 0x04 = 0x94. The status word has zero as 0x01 and
// negative as 0x02, with sticky copies at 0x40 and 0x80, hence 0xC3. A later result without these
// conditions clears the low bits and leaves 0xC0. FSSET replaces the sticky part alone, so 0x93F
// turns 0xC3 into 0x903.
TEST_P(Instructions, FlagsAreSeenFourCyclesLater) {
  // Negative in x and w, zero in y.
  const std::string set = "MULw vf10, vf3, vf0 \n";
  // Three pairs bring the next one to the fourth cycle after an instruction placed before them,
  // the first in which its flags can be seen.
  const std::string wait = "NOP \n NOP \n NOP \n";
  // A result with all lanes positive clears the current flags, so what remains afterwards in the
  // status word is the sticky part.
  const std::string positive = "ADD vf11, vf1, vf1 \n";
  Run({
      {set + "NOP \n NOP \n FMAND vi1, vi4 \n FMAND vi5, vi4",
       {Vi(1, 0), Vi(5, 0x94), Status(0xC3)}},
      {set + "ABS vf11, vf10 \n FMAND vi1, vi4", {Vi(1, 0x94)}},  // the stall counts
      {"MULw.w vf0, vf4, vf0", {Mac(0x11), Status(0xC3)}},        // -0 is zero and negative
      {"MULAw.xz ACC, vf3, vf0", {Mac(0x80), Status(0x82)}},
      {"OPMSUB vf0, vf2, vf2", {Mac(0xC0)}},
      {set + "ADD.0 vf10, vf3, vf3", {Mac(0), Status(0xC0)}},
      {set + "MAX vf11, vf1, vf1 \n FTOI0 vf11, vf1 \n CLIPw vf1, vf1", {Mac(0x94)}},
      // Flags that nothing can see still stick.
      {wait + set + positive + positive + wait + "FSAND vi1, 0xFFF \n" + wait,
       {Vi(1, 0xC0), Mac(0)}},
      {set + wait + "FSEQ vi1, 0xC3 \n FSEQ vi2, 0xC2 \n FSOR vi5, 0xF3C \n FSOR vi3, 0xF38",
       {Vi(1, 1), Vi(2, 0), Vi(5, 1), Vi(3, 0)}},
      {set +
           "IADDIU vi6, vi0, 0x94 \n NOP \n NOP \n FMEQ vi1, vi6 \n FMEQ vi4, vi2 \n FMOR vi5, vi3",
       {Vi(1, 1), Vi(4, 0), Vi(5, 0x8094)}},
      {set + wait + "FSSET 0x93F \n FSAND vi1, 0xFFF \n" + positive, {Vi(1, 0x903), Status(0x900)}},
  });
}

// A judgement has six bits, and a new one moves the older ones up by six within 24 bits. Of five
// in a row the first is therefore pushed out, and the second ends at bit 18. FCGET returns the low
// 12 bits, so two and three judgements of 0x09 both read as 0x249. FCAND, FCEQ and FCOR put 0 or 1
// into vi1; adding vi2, which is 5, keeps the first outcome in vi5 before vi1 is written again.
TEST_P(Instructions, ClipKeepsTheLastFourJudgements) {
  const std::string judge = "CLIPw vf6, vf3 \n";  // x above 2 and y below -2: 0x09
  const std::string wait = "NOP \n NOP \n NOP \n";
  Run({
      {"CLIPw vf1, vf3", {Clip(0x10)}},  // y equals |w|, which is inside
      {"CLIPw vf4, vf4", {Clip(0x09)}},  // the denormal is not above 0
      {"CLIPw vf2, vf0 \n" + judge + "CLIPw vf0, vf0 \n CLIPw vf3, vf4 \n CLIPw vf2, vf0",
       {Clip(0x09 << 18 | 0x12 << 6 | 0x15)}},
      {judge + judge + judge + "FCGET vi5 \n FCGET vi6 \n FCGET vi7 \n FCGET vi8",
       {Vi(5, 0), Vi(6, 0x09), Vi(7, 0x249), Vi(8, 0x249)}},
      {judge + wait + "FCAND vi1, 0x06 \n IADD vi5, vi1, vi2 \n FCAND vi1, 0x08",
       {Vi(5, 5), Vi(1, 1)}},
      {judge + wait + "FCEQ vi1, 0x49 \n IADD vi5, vi1, vi2 \n FCEQ vi1, 0x09",
       {Vi(5, 5), Vi(1, 1)}},
      {judge + wait + "FCOR vi1, 0xFFFFF4 \n IADD vi5, vi1, vi2 \n FCOR vi1, 0xFFFFF6",
       {Vi(5, 5), Vi(1, 1)}},
      {"FCSET 0xFC0123 \n FCGET vi5 \n" + judge, {Vi(5, 0x123), Clip(0x48C9)}},
      {judge + "FCSET 0x100", {Clip(0x09)}},  // the update under way still arrives
  });
}

// Link and jump registers count pairs of 8 bytes, so vi2 = 5 makes JALR jump to 0x28 and receive 2
// as the return address. The loop runs five times, its delay slot included: 5 * 3 = 15. With a
// branch in the delay slot of another, one pair at the first target runs before the second takes
// effect, which gives 2 + 8 = 10. The E bit ends the run after one more pair, even if its own pair
// branches or sits in a delay slot.
TEST_P(Instructions, BranchesActAfterTheirDelaySlot) {
  // vi5 is 1 when the branch was taken, and 3 when it was not.
  const auto branch = [](const char* instruction, bool taken) {
    // The first IADDI sits in the delay slot and runs either way; a taken branch skips the second,
    // which would add 2.
    return Case{
        Format("%s over \n IADDI vi5, vi5, 1 \n IADDI vi5, vi5, 2 \n over: NOP", instruction),
        {Vi(5, taken ? 1 : 3)}};
  };
  Run({
      branch("B", true),
      branch("IBEQ vi4, vi4,", true),
      branch("IBEQ vi2, vi4,", false),
      branch("IBNE vi2, vi4,", true),
      branch("IBNE vi4, vi4,", false),
      branch("IBLTZ vi3,", true),
      branch("IBLTZ vi0,", false),
      branch("IBGTZ vi2,", true),
      branch("IBGTZ vi0,", false),
      branch("IBLEZ vi0,", true),
      branch("IBLEZ vi2,", false),
      branch("IBGEZ vi0,", true),
      branch("IBGEZ vi4,", false),
      {"loop: IADDI vi2, vi2, -1 \n IBNE vi2, vi0, loop \n IADDI vi5, vi5, 3",
       {Vi(5, 15), End(0x28)}},
      {R"(       BAL vi15, routine
                 NOP
                 NOP[E]
                 IADD vi6, vi5, vi5
        routine: JR vi15
                 IADDI vi5, vi0, 7)",
       {Vi(15, 2), Vi(6, 14), End(0x20)}},
      {"JALR vi2, vi2 \n NOP \n .org 0x28", {Vi(2, 2), End(0x38)}},
      {R"(       B first
                 B second
                 IADDI vi5, vi5, 1
        first:   IADDI vi5, vi5, 2
                 IADDI vi5, vi5, 4
        second:  IADDI vi5, vi5, 8)",
       {Vi(5, 10)}},
      {"NOP[E] | B away \n IADDI vi5, vi0, 1 \n away: IADDI vi5, vi0, 2", {Vi(5, 1), End(0x10)}},
      {"B away \n NOP[E] \n NOP \n away: IADDI vi5, vi0, 1 \n IADDI vi5, vi0, 2",
       {Vi(5, 1), End(0x20)}},
      {"NOP[MDT] | LOI 0x40000005 \n IADDI vi5, vi0, 1", {Vi(5, 1), End(0x20)}},  // no branch
      // Back from 0 to the last pair, whose delay slot is the first again.
      {"IBEQ vi5, vi0, -8 \n IADDI vi5, vi5, 1 \n NOP[E] \n NOP \n .org 0x3FF8 \n IADDI vi6, vi0, "
       "1 \n .org 0x100",
       {Vi(5, 2), Vi(6, 1)}},
  });
  // The micro memory of VU0 is 4 KB: 0x900 pairs are byte address 0x4800, which wraps to 0x800,
  // and the two ending pairs there bring the end to 0x810.
  Run({{"IADDIU vi1, vi0, 0x900 \n JR vi1 \n NOP \n .org 0x800", {End(0x810)}}}, /*vu1=*/false);
}

TEST_P(Instructions, AnUnknownOperationEndsTheRunAndLeavesTheUnitUsable) {
  // The second value is the word as the exception reports it: the low bits of the instruction in
  // the form of a COP2 operation, whichever half it came from.
  const std::pair<const char*, u32> cases[] = {{"RAWUPPER 0x000002BF", 0x4A0002BF},
                                               {"RAWLOWER 0x80000033", 0x4A000033},
                                               {"RAWLOWER 0x8000077F", 0x4A00077F}};
  for (const auto& [instruction, word] : cases) {
    const auto unit = Prepare(Format("%s \n IADDI vi5, vi0, 1", instruction));
    try {
      unit->Run(0);
      ADD_FAILURE() << instruction;
    } catch (const lifted::Abort& abort) {
      // For this reason the pc field carries the rejected word and not an address.
      EXPECT_EQ(abort.pc, word);
      EXPECT_EQ(abort.reason, lifted::Abort::kCop2Operation);
    }
    // The pair behind the rejected one has not run. Starting again at its address, 8, must then
    // work normally and run it and the two ending pairs.
    EXPECT_EQ(unit->Vi(5), 0u);
    EXPECT_EQ(unit->Run(8), 3u);
  }
  // The operands are volatile so that the division happens at run time, under the rounding mode
  // then in force. Rounding toward zero, which the unit uses, would give 0x3EAAAAAA; a mode left
  // behind by the exception would show here.
  volatile float one = 1, three = 3;
  EXPECT_EQ(BitsOfFloat(one / three), 0x3EAAAAABu) << "the host's rounding is back";
}

// The first kick shares its pair with an ADD to vf10 and must still see the old 9s. The second
// throws from the sink, and the exception has to pass through the running engine, compiled code
// included, before the next pair writes vi5.
TEST_P(Instructions, AKickComesBeforeItsPairsUpperAndMayThrow) {
  const auto unit =
      Prepare("NOP \n ADD vf10, vf1, vf2 | XGKICK vi2 \n XGKICK vi2 \n IADDI vi5, vi0, 1");
  // Both kicks take their address from vi2, which is 5, so the tag goes into that quadword.
  unit->data[5] = test::KickTag(0, true);
  int kicks = 0;
  unit->kick_sink = [&](const u32* words, u32) {
    if (++kicks == 2) throw std::runtime_error("the GS has failed");
    // The sink is given a pointer into the unit's own data memory.
    EXPECT_EQ(words, &unit->data[5][0]);
    EXPECT_EQ(unit->regs.vf[10], Floats(9, 9, 9, 9));
  };
  EXPECT_THROW(unit->Run(0), std::runtime_error);
  EXPECT_EQ(unit->Vi(5), 0u);
}

}  // namespace
}  // namespace ps2host
