// VU1 at 0x1A50: the lit strip program, from its strip kick at 0x1898 to its end, and its start.
// The vertex pass (0x1350-0x16C8) has lit and fogged the strip into the output packet at TOP+0x10E;
// the point lights (0x16D0-0x1878) have added to its colours. Then:
//
//   0x1898-0x18B0  kick the output packet; header qword 1 into VF31; IBLEZ VI10 past the rest (4)
//   0x18B8-0x1908  the reflection rows VF13-VF15, the first normal, the tag over the packet's (11)
//   0x1910-0x1948  one normal's texture coordinates over its ST qword, k = 0..N             (8)
//   0x1950-0x1988  the copy's counts and pointers; kick the second preamble at TOP+0x103    (8)
//   0x1990-0x19F0  four ST qwords into four STQ qwords, while VI12 > 0                     (13)
//   0x19F8-0x1A28  one more, while VI14 > 0                                                  (7)
//   0x1A30-0x1A38  kick the output packet again                                              (2)
//   0x1A40-0x1A48  NOP[E] | VI09 = 0, then VI01 = 0: the end                                 (2)
//   0x1A50-0x1A58  the start: B 0x1350                                                       (2)
//
// Every pair is carried out as the interpreter does it (pair_steps.h), with its waits, its settle
// and the interpreter's own operations. Those clamp every operand to the largest finite magnitude,
// so the natives of a run that takes the program up at 0x1898 or 0x1910 from elsewhere compute
// what the ones inside the program's flow do, and one function serves both sets of each entry.
// The point lights' FMAC operations compute in the run's floating-point mode (point_lights.h).
#include "runtime/vu/native/natives.h"
#include "runtime/vu/native/pair_forms.h"
#include "runtime/vu/native/point_lights.h"

namespace ps2host {
namespace {

using namespace native;
using enum VuOperation;
using vu::kXyzw;

constexpr u32 kVertexPass = 0x1350, kVertexLoop = 0x1408, kStripKick = 0x1898, kReflection = 0x1910;
constexpr u32 kCopyFours = 0x1990, kCopyOnes = 0x19F8, kFinalKick = 0x1A30, kEnd = 0x1A40;
constexpr u32 kStart = 0x1A50;
// The guards. 0x1898: up to the tail call at 0x1910, which covers the way to the end. 0x1910: an
// iteration and the copy's set-up behind it.
// 0x1350: the set-up, then an iteration with the drain and the lights' first three pairs behind
// it; the all-culled end leaves after the drain's first 53.
constexpr u64 kSetUpPairs = 23, kPassPairs = 27, kDrainPairs = 62, kCulledDrainPairs = 53;
constexpr u64 kPassAndDrain = kPassPairs + kDrainPairs;
constexpr u32 kLightCount = 73;
constexpr u64 kStripKickPairs = 15, kSwitchOffPairs = 4;
constexpr u64 kReflectionPairs = 8, kReflectionAndCopySetUp = 16;
constexpr u64 kCopyFoursPairs = 13, kCopyOnesPairs = 7, kLoopExitPairs = 2;
constexpr u64 kFinalKickPairs = 2, kEndPairs = 2, kStartPairs = 2;
constexpr u32 kITwo = 0x40000000, kIOne = 0x3F800000;

// The reflection: ACC.xy = 1 + I's 1.0; then M0 nx + M1 ny + M2 nz added, M0-M2 in VF13-VF15 and
// the normal in VF26; only x and y reach VF22.
constexpr VuUpperOp kOnes = Acc(kAdd, VuSource::kI, 0, 0, kVuLaneX | kVuLaneY);
constexpr VuUpperOp kRowX = Acc(kMadd, VuSource::kX, 13, 26);
constexpr VuUpperOp kRowY = Acc(kMadd, VuSource::kY, 14, 26);
constexpr VuUpperOp kRowZ = Vf(kMadd, VuSource::kZ, 22, 15, 26, kVuLaneX | kVuLaneY);
constexpr VuUpperOp kQuotientTwo = Vf(kAdd, VuSource::kI, 22, 0, 0, kVuLaneZ);

// A pair whose lower half loads VF[reg] from VI[base] + offset, beside an upper NOP.
void LoadAlone(Vu& unit, u32 reg, u32 base, i32 offset) {
  Begin(unit, {});
  Land(unit, reg, Load(unit, base, offset));
  Finish(unit);
}
// A pair whose lower half stores VF[reg], beside an upper NOP: the store waits for the register.
void StoreAlone(Vu& unit, u32 reg, u32 base, i32 offset) {
  Begin(unit, {{reg, kXyzw}});
  Store(unit, reg, base, offset);
  Finish(unit);
}
// A pair with an integer lower half and an upper NOP.
template <class Lower>
void IntegerAlone(Vu& unit, Lower lower) {
  Begin(unit, {});
  lower();
  Finish(unit);
}

// Mode-independent pairs: the copies, the kicks and the ends hold no FMAC operation.
using Plain = PairForms<false>;

template <bool kFast>
struct Tail : PairForms<kFast> {
  using Forms = PairForms<kFast>;
  using Forms::FmacAlone, Forms::FmacThenI, Forms::Fm, Forms::LeavesAfter, Forms::Upper;

  // 0x1898: XGKICK VI08, the strip as the passes left it; then the reflection's set-up, or the
  // end when the switch VI10 is 0 or below.
  static void StripKick(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kStripKickPairs)) return;
    Begin(unit, {});
    unit.XgKick(unit.Vi(8));
    if (LeavesAfter(unit, state, {.address = kStripKick})) return;
    LoadAlone(unit, 31, 5, 1);  // 0x18A0: header qword 1
    Begin(unit, {});            // 0x18A8: IBLEZ VI10, 0x1A40
    const bool reflects = static_cast<i16>(unit.Vi(10)) > 0;
    Finish(unit);
    LoadAlone(unit, 13, 0, 32);  // 0x18B0: M0, on either way
    if (!reflects) {
      state.address = kEnd;
      state.pairs += kSwitchOffPairs;
      return VuProgram1A50::Entry1A40(unit, state, max_pairs);
    }
    LoadAlone(unit, 14, 0, 33);  // 0x18B8: M1, M2 and the fourth row, which nothing reads
    LoadAlone(unit, 15, 0, 34);
    LoadAlone(unit, 16, 0, 35);
    LoadAlone(unit, 26, 5, 3);  // 0x18D0: the normal of record 0
    IntegerAlone(unit, [&] { AddImmediate(unit, 7, 5, 3); });
    IntegerAlone(unit, [&] { AddImmediate(unit, 3, 5, 4); });
    IntegerAlone(unit, [&] { AddImmediate(unit, 12, 13, 0); });  // 0x18E8: N passes and one
    IntegerAlone(unit, [&] { AddImmediate(unit, 4, 4, 3); });    // 0x18F0: the second preamble
    StoreAlone(unit, 31, 4, 11);  // 0x18F8: header qword 1 over the packet's tag
    Begin(unit, {});              // 0x1900: LOI 2.0
    SetI(unit, kITwo);
    Finish(unit);
    FmacThenI(unit, kQuotientTwo, kIOne);  // 0x1908: VF22.z = 2.0, the Q of the STQ qwords
    state.address = kReflection;
    state.pairs += kStripKickPairs;
    Reflections(unit, state, max_pairs);
  }

  // 0x1910: ADDAi.xy ACC, VF00, I | IADDIU VI03, VI03, 4, an iteration's first pair.
  static void ReflectionHead(Vu& unit) {
    Upper(unit, kOnes);
    AddImmediate(unit, 3, 3, 4);
    Fm(unit, kOnes);
  }
  // 0x1918-0x1948, after the head. Returns whether the loop goes on.
  static bool ReflectionRest(Vu& unit) {
    Upper(unit, kRowX);
    SubtractImmediate(unit, 12, 12, 1);
    Fm(unit, kRowX);
    Finish(unit);
    FmacAlone(unit, kRowY);
    Upper(unit, kRowZ);  // 0x1928
    AddImmediate(unit, 7, 7, 4);
    Fm(unit, kRowZ);
    Finish(unit);
    LoadAlone(unit, 26, 7, 0);  // 0x1930: the next normal
    Idle(unit);
    Begin(unit, {});  // 0x1940: IBGEZ VI12, 0x1910
    const bool loops = static_cast<i16>(unit.Vi(12)) >= 0;
    Finish(unit);
    StoreAlone(unit, 22, 3, -4);  // 0x1948: over the ST qword of record k
    return loops;
  }

  // 0x1950-0x1988: VI12 = N less N & 3 for the copies by four, VI14 = N & 3 for the rest, the ST
  // qwords from TOP+4 into the STQ qwords from TOP+0x10F; the kick of the second preamble.
  static void CopySetUp(Vu& unit, VuRunState& state, u64 max_pairs) {
    IntegerAlone(unit, [&] { AddImmediate(unit, 12, 13, 0); });
    IntegerAlone(unit, [&] { AddImmediate(unit, 11, 0, 3); });
    IntegerAlone(unit, [&] { And(unit, 14, 12, 11); });
    IntegerAlone(unit, [&] { Subtract(unit, 12, 12, 14); });
    IntegerAlone(unit, [&] { AddImmediate(unit, 3, 5, 4); });
    IntegerAlone(unit, [&] { AddImmediate(unit, 6, 5, 0x10F); });
    IntegerAlone(unit, [&] { unit.XgKick(unit.Vi(4)); });  // 0x1980
    Idle(unit);
    state.address = kCopyFours;
    state.pairs += kReflectionAndCopySetUp;
    VuProgram1A50::Block1990(unit, state, max_pairs);
  }

  // The natives of entry 0x1910: one iteration, whose first pair may be a delay pair.
  static void ReflectionEntry(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kReflectionAndCopySetUp)) return;
    ReflectionHead(unit);
    if (LeavesAfter(unit, state, {.address = kReflection})) return;
    if (!ReflectionRest(unit)) return CopySetUp(unit, state, max_pairs);
    state.pairs += kReflectionPairs;
    Reflections(unit, state, max_pairs);
  }

  // The iterations from a clean pair boundary at 0x1910, each with the copy's set-up behind it.
  static void Reflections(Vu& unit, VuRunState& state, u64 max_pairs) {
    for (;;) {
      if (Refuses(state, max_pairs, kReflectionAndCopySetUp)) return;
      ReflectionHead(unit);
      Finish(unit);
      if (!ReflectionRest(unit)) return CopySetUp(unit, state, max_pairs);
      state.pairs += kReflectionPairs;
    }
  }
};

// The point lights: the head at 0x16D0, the passes at 0x1740, the strip kick at 0x1898 once no
// light is left, the strip's colours from TOP+0x10D+3.
struct StripLights {
  static constexpr u32 kHead = 0x16D0, kPass = 0x1740, kAfter = kStripKick, kPacket = 0x10D;
  template <bool kFast>
  static void AfterLights(Vu& unit, VuRunState& state, u64 max_pairs) {
    Tail<kFast>::StripKick(unit, state, max_pairs);
  }
};
template <bool kFast>
using Lights = PointLights<kFast, StripLights>;

// The vertex pass's own operations: the ST offset VF17.xy, the alpha VF17.z, and the clip tests of
// VF30 = position less VF18 against VF18.w, then against VF24.w.
constexpr VuUpperOp kStOffset = Vf(kAdd, VuSource::kVector, 27, 27, 17, kVuLaneX | kVuLaneY);
constexpr VuUpperOp kAlphaFactor = Vf(kMul, VuSource::kZ, 20, 0, 17, kVuLaneW);
constexpr u32 kAdcBitPlusMask = 0x7FFF;

template <bool kFast>
struct Vertices : PairForms<kFast> {
  using Forms = PairForms<kFast>;
  using Forms::FmacAlone, Forms::FmacAndLoad, Forms::FmacThenI, Forms::Fm, Forms::LeavesAfter,
      Forms::Upper;

  // An FMAC upper half beside an integer or store lower half, which `lower` carries out; `reads`
  // are the lanes that the lower half reads.
  template <class Lower>
  static void FmacWith(Vu& unit, const VuUpperOp& op, Lower lower,
                       std::initializer_list<vu::VfLanes> reads = {}) {
    Upper(unit, op, reads);
    lower();
    Fm(unit, op);
    Finish(unit);
  }
  // MAX and MINI: no flags.
  template <class Lower>
  static void BoundWith(Vu& unit, const VuUpperOp& op, Lower lower,
                        std::initializer_list<vu::VfLanes> reads = {}) {
    Upper(unit, op, reads);
    lower();
    FmacWithoutFlags(unit, op);
    Finish(unit);
  }
  static void Bound(Vu& unit, const VuUpperOp& op) {
    BoundWith(unit, op, [] {});
  }
  // FTOIn VF[t], VF[s], all four lanes.
  template <class Lower>
  static void ToFixedWith(Vu& unit, u32 t, u32 s, u32 bits, Lower lower,
                          std::initializer_list<vu::VfLanes> reads = {}) {
    WaitFor(unit, {s, kXyzw});
    Begin(unit, reads);
    lower();
    ToFixed(unit, t, s, bits);
    Finish(unit);
  }
  // CLIPw.xyz VF30, VF[t]w.
  template <class Lower>
  static void ClipWith(Vu& unit, u32 t, Lower lower,
                       std::initializer_list<vu::VfLanes> reads = {}) {
    WaitFor(unit, {30, vu::kXyz});
    WaitFor(unit, {t, vu::kW});
    Begin(unit, reads);
    lower();
    native::Clip(unit, 30, t);
    Finish(unit);
  }
  static void WaitFor(Vu& unit, vu::VfLanes lanes) { unit.pipeline.WaitFor(lanes); }
  // DIV Q, VF00w, VF31w beside an FMAC upper half.
  static void FmacAndDivide(Vu& unit, const VuUpperOp& op) {
    WaitForSources(unit, op);
    BeginDivide(unit);
    Divide(unit);
    Fm(unit, op);
    Finish(unit);
  }
  // A lower half alone.
  template <class Lower>
  static void LowerAlone(Vu& unit, Lower lower, std::initializer_list<vu::VfLanes> reads = {}) {
    Begin(unit, reads);
    lower();
    Finish(unit);
  }

  // 0x1358-0x1400, after XTOP VI05: vertex 0 transformed and lit, the counts and pointers, the
  // clip flag cleared, the loads for vertices 0 and 1, the fog constants and I = 1.0.
  static void SetUp(Vu& unit) {
    LoadAlone(unit, 25, 5, 2);  // the position of vertex 0
    LowerAlone(unit, [&] { AddImmediate(unit, 7, 5, 2); });
    LowerAlone(unit, [&] { LoadInteger(unit, 2, 5, 0, kLaneX); });  // the header's count
    LowerAlone(unit, [&] { Add(unit, 8, 0, 0); });
    FmacAndLoad(unit, kTransformX, 26, 7, 1);  // 0x1378: its normal
    FmacWith(unit, kTransformY, [&] { AddImmediate(unit, 3, 0, 0x7FFF); });
    FmacWith(unit, kTransformZ, [&] { And(unit, 11, 2, 3); });               // N
    FmacWith(unit, kTransformW, [&] { AddImmediate(unit, 3, 3, 1); });       // 0x8000
    FmacWith(unit, kIntensityX, [&] { AddImmediate(unit, 12, 5, 0x10C); });  // 0x1398
    FmacWith(unit, kIntensityY, [&] { Add(unit, 6, 0, 0); });
    FmacWith(unit, kIntensityZ, [&] { AddImmediate(unit, 7, 7, 4); });  // vertex 1
    LowerAlone(unit, [&] { ClearClip(unit); });                         // 0x13B0: FCSET 0
    LoadAlone(unit, 27, 7, -2);  // vertex 0's ST and colour, vertex 1's position and normal
    LoadAlone(unit, 28, 7, -1);
    BoundWith(unit, kIntensityFloor, [&] { Land(unit, 25, Load(unit, 7, 0)); });  // 0x13C8
    LoadAlone(unit, 26, 7, 1);
    LowerAlone(unit, [&] { SubtractImmediate(unit, 11, 11, 2); });  // 0x13D8: the passes
    LowerAlone(unit, [&] { AddImmediate(unit, 13, 11, 2); });
    LoadAlone(unit, 12, 1, 20);  // 0x13E8: the fog constants
    LowerAlone(unit, [&] { SetI(unit, kIOne); });
    LowerAlone(unit, [&] { LoadInteger(unit, 10, 5, 0, kLaneW); });  // the reflection switch
    LowerAlone(unit, [&] { Add(unit, 14, 0, 0); });
  }

  // 0x1408: ADD.xy VF27, VF27, VF17, the ST offset of vertex j.
  static void PassHead(Vu& unit) {
    Upper(unit, kStOffset);
    Fm(unit, kStOffset);
  }
  // 0x1410-0x14D8: vertex j finished, j+1 transformed and lit, the records of j-1 with its ADC
  // word. Returns whether IBNE VI11, VI00 at 0x14D0 goes back.
  static bool PassRest(Vu& unit) {
    FmacWith(unit, kLightX, [&] { Store(unit, 20, 12, 1); }, {{20, kXyzw}});  // the RGBA of j-1
    FmacAndDivide(unit, kLightY);                                             // 0x1418
    FmacAlone(unit, kLightZ);
    FmacAlone(unit, kIntensityX);                                                  // 0x1428: j+1
    FmacWith(unit, kIntensityY, [&] { MoveW(unit, 2, 21); }, {{21, vu::kW}});      // its fog bits
    FmacWith(unit, kIntensityZ, [&] { OutFlag(unit); });                           // 0x1438: c(j-1)
    FmacWith(unit, kAlphaFactor, [&] { Store(unit, 29, 12, 0); }, {{29, kXyzw}});  // its ST
    FmacWith(unit, kFogConstant, [&] { AddImmediate(unit, 7, 7, 4); });
    FmacWith(unit, kProject, [&] { Or(unit, 9, 9, 1); });  // 0x1450
    FmacWith(unit, kProjectTexture, [&] { Add(unit, 6, 0, 1); });
    FmacAndLoad(unit, kFog, 26, 7, 1);  // 0x1460: the normal of j+2
    BoundWith(unit, kIntensityFloor, [&] { AddImmediate(unit, 9, 9, kAdcBitPlusMask); });
    FmacWith(unit, kAmbient, [&] { And(unit, 9, 9, 3); });  // 0x1470
    FmacWith(unit, kCentre, [&] { Or(unit, 9, 9, 14); });
    BoundWith(unit, kFogCeiling, [&] { Or(unit, 2, 2, 9); });  // the last word of j-1
    FmacWith(unit, kTransformX, [&] { Store(unit, 21, 12, 2); }, {{21, kXyzw}});  // its XYZF2
    FmacAndLoad(unit, kTimesColour, 27, 7, -2);  // 0x1490: the ST and colour of j+1
    FmacAndLoad(unit, kTransformY, 28, 7, -1);
    BoundWith(unit, kFogFloor, [&] { Or(unit, 9, 8, 6); });                      // 0x14A0
    FmacWith(unit, kTransformZ, [&] { LoadInteger(unit, 14, 7, -6, kLaneW); });  // j's flag word
    BoundWith(unit, kColourCeiling, [&] { Or(unit, 8, 0, 6); });                 // 0x14B0
    ClipWith(unit, 18, [&] { SubtractImmediate(unit, 11, 11, 1); });
    ToFixedWith(unit, 21, 31, 4, [&] { StoreW(unit, 2, 12, 2); });  // 0x14C0
    FmacWith(unit, kTransformW, [&] { AddImmediate(unit, 12, 12, 3); });
    bool loops = false;
    ToFixedWith(unit, 20, 20, 0, [&] { loops = unit.Vi(11) != 0; });  // 0x14D0
    Begin(unit, {{30, vu::kXyz}, {24, vu::kW}});                      // 0x14D8: the position of j+2
    const VuVector position = Load(unit, 7, 0);
    native::Clip(unit, 30, 24);
    Land(unit, 25, position);
    Finish(unit);
    return loops;
  }

  // 0x14E0-0x1680: vertices N-2 and N-1 finished, the records of N-3 and N-2, the packet's tag,
  // the first kick, and the all-culled test. Returns whether IBGEZ VI06 at 0x1678 leaves.
  static bool Drain(Vu& unit) {
    Upper(unit, kStOffset);  // 0x14E0
    Fm(unit, kStOffset);
    Finish(unit);
    FmacAndDivide(unit, kLightX);
    FmacWith(unit, kLightY, [&] { Store(unit, 20, 12, 1); }, {{20, kXyzw}});  // the RGBA of N-3
    FmacWith(unit, kLightZ, [&] { AddImmediate(unit, 7, 7, 4); });
    FmacWith(unit, kIntensityX, [&] { Store(unit, 21, 12, 2); }, {{21, kXyzw}});  // 0x1500: N-1
    FmacWith(unit, kIntensityY, [&] { Store(unit, 29, 12, 0); }, {{29, kXyzw}});
    FmacWith(unit, kIntensityZ, [&] { OutFlag(unit); });  // 0x1510: c(N-3)
    FmacWith(unit, kAmbient, [&] { MoveW(unit, 2, 21); }, {{21, vu::kW}});
    FmacWith(unit, kProject, [&] { Or(unit, 9, 9, 1); });  // 0x1520
    FmacWith(unit, kFogConstant, [&] { AddImmediate(unit, 9, 9, kAdcBitPlusMask); });
    FmacWith(unit, kFog, [&] { Add(unit, 6, 6, 1); });  // 0x1530
    FmacWith(unit, kAlphaFactor, [&] { And(unit, 9, 9, 3); });
    FmacWith(unit, kCentre, [&] { Or(unit, 9, 9, 14); });      // 0x1540
    FmacWith(unit, kTimesColour, [&] { Or(unit, 2, 2, 9); });  // 0x1548: waits for the alpha
    BoundWith(unit, kFogCeiling, [&] { Or(unit, 9, 1, 8); });
    FmacWith(unit, kProjectTexture, [&] { LoadInteger(unit, 14, 7, -6, kLaneW); });  // 0x1558
    ClipWith(unit, 18, [&] { Or(unit, 8, 0, 1); });
    ClipWith(unit, 24, [&] { StoreW(unit, 2, 12, 2); });  // 0x1568: N-3 complete
    BoundWith(unit, kFogFloor, [&] { AddImmediate(unit, 12, 12, 3); });
    FmacAndLoad(unit, kTransformX, 27, 7, -2);  // 0x1578: the ST and colour of N-1
    FmacAndLoad(unit, kTransformY, 28, 7, -1);
    FmacWith(unit, kTransformZ, [&] { Store(unit, 29, 12, 0); }, {{29, kXyzw}});  // ST N-2
    ToFixedWith(unit, 21, 31, 4, [&] { OutFlag(unit); });                         // 0x1590: c(N-2)
    FmacWith(unit, kTransformW, [&] { Add(unit, 6, 6, 1); });
    BoundWith(unit, kColourCeiling, [&] { Or(unit, 9, 9, 1); });  // 0x15A0
    BoundWith(unit, kIntensityFloor, [&] { AddImmediate(unit, 9, 9, kAdcBitPlusMask); });
    FmacWith(unit, kStOffset, [&] { Store(unit, 21, 12, 2); }, {{21, kXyzw}});  // XYZF2 N-2
    BeginDivide(unit);                                                          // 0x15B8
    Divide(unit);
    Finish(unit);
    ToFixedWith(unit, 20, 20, 0, [&] { MoveW(unit, 2, 21); }, {{21, vu::kW}});
    LoadAlone(unit, 25, 5, 0);                             // 0x15C8: the batch header
    FmacWith(unit, kLightX, [&] { And(unit, 9, 9, 3); });  // 0x15D0
    LowerAlone(unit, [&] { Or(unit, 9, 9, 14); });
    FmacWith(unit, kLightY, [&] { Store(unit, 20, 12, 1); }, {{20, kXyzw}});  // the RGBA of N-2
    FmacWith(unit, kLightZ, [&] { AddImmediate(unit, 4, 5, 0x100); });        // the first preamble
    FmacWith(unit, kFogConstant, [&] { Or(unit, 2, 2, 9); });                 // 0x15F0
    FmacWith(unit, kProject, [&] { Or(unit, 9, 1, 8); });
    FmacAlone(unit, kFog);  // 0x1600
    FmacWith(unit, kAmbient, [&] { Or(unit, 8, 0, 1); });
    FmacWith(unit, kAlphaFactor, [&] { StoreW(unit, 2, 12, 2); });  // 0x1610: N-2 complete
    FmacWith(unit, kCentre, [&] { Store(unit, 25, 4, 14); }, {{25, kXyzw}});  // the packet's tag
    BoundWith(unit, kFogCeiling, [&] { AddImmediate(unit, 12, 12, 3); });     // 0x1620
    FmacWith(unit, kProjectTexture, [&] { Subtract(unit, 6, 6, 13); });
    FmacAlone(unit, kTimesColour);  // 0x1630
    ClipWith(unit, 18, [] {});
    ClipWith(unit, 24, [&] { AddImmediate(unit, 8, 4, 14); });  // 0x1640: the output packet
    BoundWith(unit, kFogFloor, [&] { unit.XgKick(unit.Vi(4)); });
    BoundWith(unit, kColourCeiling, [&] { Store(unit, 29, 12, 0); }, {{29, kXyzw}});  // 0x1650
    Idle(unit);
    LowerAlone(unit, [&] { OutFlag(unit); });  // 0x1660: c(N-1)
    ToFixedWith(unit, 21, 31, 4, [&] { Add(unit, 6, 6, 1); });
    LowerAlone(unit, [&] { Or(unit, 9, 9, 1); });  // 0x1670
    bool all_culled = false;
    LowerAlone(unit, [&] { all_culled = static_cast<i16>(unit.Vi(6)) >= 0; });
    LowerAlone(unit, [&] { AddImmediate(unit, 9, 9, kAdcBitPlusMask); });  // 0x1680
    return all_culled;
  }

  // 0x1688-0x16C8: the records of N-1, with a last word without a flag word; then the light
  // count, and the lights' first records.
  static void DrainRest(Vu& unit) {
    ToFixedWith(unit, 20, 20, 0, [&] { MoveW(unit, 2, 21); }, {{21, vu::kW}});
    LowerAlone(unit, [&] { And(unit, 9, 9, 3); });
    LowerAlone(unit, [&] { Store(unit, 21, 12, 2); }, {{21, kXyzw}});
    LowerAlone(unit, [&] { Or(unit, 2, 2, 9); });
    LowerAlone(unit, [&] { Store(unit, 20, 12, 1); }, {{20, kXyzw}});
    LowerAlone(unit, [&] { StoreW(unit, 2, 12, 2); });  // 0x16B0
    LowerAlone(unit, [&] { LoadInteger(unit, 11, 0, kLightCount, kLaneW); });
    LowerAlone(unit, [&] { AddImmediate(unit, 1, 0, 0x4A); });
    LowerAlone(unit, [&] { AddImmediate(unit, 2, 0, 0x4E); });
  }

  // After an iteration: back to 0x1408, or the drain and the all-culled end or the point lights.
  static void AfterPass(Vu& unit, VuRunState& state, u64 max_pairs, bool loops) {
    if (loops) {
      state.address = kVertexLoop;
      state.pairs += kPassPairs;
      return Passes(unit, state, max_pairs);
    }
    if (Drain(unit)) {
      state.address = kEnd;
      state.pairs += kPassPairs + kCulledDrainPairs;
      return VuProgram1A50::Entry1A40(unit, state, max_pairs);
    }
    DrainRest(unit);
    state.address = StripLights::kHead;
    state.pairs += kPassAndDrain;
    Lights<kFast>::LightHead(unit, state, max_pairs);
  }

  // 0x1350: XTOP VI05, the set-up, then the first iteration and, when it is the last, the drain.
  static void Start(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kSetUpPairs)) return;
    Begin(unit, {});
    unit.SetVi(5, unit.top);
    if (LeavesAfter(unit, state, {.address = kVertexPass})) return;
    SetUp(unit);
    state.address = kVertexLoop;
    state.pairs += kSetUpPairs;
    if (Refuses(state, max_pairs, kPassAndDrain)) return;
    PassHead(unit);
    Finish(unit);
    AfterPass(unit, state, max_pairs, PassRest(unit));
  }

  // The natives of entry 0x1408: one iteration, whose first pair may be a delay pair.
  static void Entry(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kPassAndDrain)) return;
    PassHead(unit);
    if (LeavesAfter(unit, state, {.address = kVertexLoop})) return;
    AfterPass(unit, state, max_pairs, PassRest(unit));
  }

  // The iterations from a clean pair boundary at 0x1408, each with the drain behind it.
  static void Passes(Vu& unit, VuRunState& state, u64 max_pairs) {
    for (;;) {
      if (Refuses(state, max_pairs, kPassAndDrain)) return;
      PassHead(unit);
      Finish(unit);
      if (!PassRest(unit)) return AfterPass(unit, state, max_pairs, false);
      state.pairs += kPassPairs;
    }
  }
};

// 0x1990: IBLEZ VI12, 0x19F8 and its delay pair LQ VF25, 0(VI03). Returns whether the copy by
// four goes on, or leaves the state for whoever goes on after an entry's delay pair.
enum class Head { kLoops, kExits, kLeft };
Head CopyFoursHead(Vu& unit, VuRunState& state, bool entry) {
  Begin(unit, {});
  const bool done = static_cast<i16>(unit.Vi(12)) <= 0;
  if (entry) {
    if (Plain::LeavesAfter(unit, state,
                           {.address = kCopyFours, .own_target = done ? kCopyOnes : kNoBranch})) {
      return Head::kLeft;
    }
  } else {
    Finish(unit);
  }
  LoadAlone(unit, 25, 3, 0);
  return done ? Head::kExits : Head::kLoops;
}
// 0x19A0-0x19F0: three more ST qwords, the four stores three apart, and the steps.
void CopyFoursRest(Vu& unit) {
  for (u32 k = 1; k < 4; ++k) LoadAlone(unit, 25 + k, 3, static_cast<i32>(4 * k));
  for (u32 k = 0; k < 4; ++k) StoreAlone(unit, 25 + k, 6, static_cast<i32>(3 * k));
  IntegerAlone(unit, [&] { SubtractImmediate(unit, 12, 12, 4); });
  IntegerAlone(unit, [&] { AddImmediate(unit, 3, 3, 16); });
  Idle(unit);  // 0x19E8: B 0x1990
  IntegerAlone(unit, [&] { AddImmediate(unit, 6, 6, 12); });
}

// 0x19F8: IBLEZ VI14, 0x1A30 and its delay pair IADDIU VI03, VI03, 4.
Head CopyOnesHead(Vu& unit, VuRunState& state, bool entry) {
  Begin(unit, {});
  const bool done = static_cast<i16>(unit.Vi(14)) <= 0;
  if (entry) {
    if (Plain::LeavesAfter(unit, state,
                           {.address = kCopyOnes, .own_target = done ? kFinalKick : kNoBranch})) {
      return Head::kLeft;
    }
  } else {
    Finish(unit);
  }
  IntegerAlone(unit, [&] { AddImmediate(unit, 3, 3, 4); });
  return done ? Head::kExits : Head::kLoops;
}
// 0x1A08-0x1A28: the ST qword behind VI03 into the STQ qword at VI06, and the steps.
void CopyOnesRest(Vu& unit) {
  LoadAlone(unit, 25, 3, -4);
  IntegerAlone(unit, [&] { SubtractImmediate(unit, 14, 14, 1); });
  IntegerAlone(unit, [&] { AddImmediate(unit, 6, 6, 3); });
  Idle(unit);  // 0x1A20: B 0x19F8
  StoreAlone(unit, 25, 6, -3);
}

// The copies by four from 0x1990; the first iteration's head may be a delay pair.
void CopyFours(Vu& unit, VuRunState& state, u64 max_pairs, bool entry) {
  for (;; entry = false) {
    if (Refuses(state, max_pairs, kCopyFoursPairs)) return;
    const Head head = CopyFoursHead(unit, state, entry);
    if (head == Head::kLeft) return;
    if (head == Head::kExits) {
      state.address = kCopyOnes;
      state.pairs += kLoopExitPairs;
      return VuProgram1A50::Entry19F8(unit, state, max_pairs);
    }
    CopyFoursRest(unit);
    state.pairs += kCopyFoursPairs;
  }
}

// The single copies from 0x19F8, then the final kick and the end.
void CopyOnes(Vu& unit, VuRunState& state, u64 max_pairs, bool entry) {
  for (;; entry = false) {
    if (Refuses(state, max_pairs, kCopyOnesPairs)) return;
    const Head head = CopyOnesHead(unit, state, entry);
    if (head == Head::kLeft) return;
    if (head == Head::kExits) {
      state.address = kFinalKick;
      state.pairs += kLoopExitPairs;
      return VuProgram1A50::Entry1A30(unit, state, max_pairs);
    }
    CopyOnesRest(unit);
    state.pairs += kCopyOnesPairs;
  }
}

}  // namespace

namespace VuProgram1A50 {

// 0x1A50: B 0x1350 and its delay pair, then the vertex pass.
template <bool kFast>
void StartAt1A50(Vu& unit, VuRunState& state, u64 max_pairs) {
  if (Refuses(state, max_pairs, kStartPairs)) return;
  Begin(unit, {});
  if (Plain::LeavesAfter(unit, state, {.address = kStart, .own_target = kVertexPass})) return;
  Idle(unit);
  state.address = kVertexPass;
  state.pairs += kStartPairs;
  Vertices<kFast>::Start(unit, state, max_pairs);
}
void Entry1A50Exact(Vu& unit, VuRunState& state, u64 max_pairs) {
  StartAt1A50<false>(unit, state, max_pairs);
}
void Entry1A50Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  StartAt1A50<true>(unit, state, max_pairs);
}

void Entry1350Exact(Vu& unit, VuRunState& state, u64 max_pairs) {
  Vertices<false>::Start(unit, state, max_pairs);
}
void Entry1350Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Vertices<true>::Start(unit, state, max_pairs);
}
void Entry1408Exact(Vu& unit, VuRunState& state, u64 max_pairs) {
  Vertices<false>::Entry(unit, state, max_pairs);
}
void Entry1408Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Vertices<true>::Entry(unit, state, max_pairs);
}
void Entry1408ExactSecond(Vu& unit, VuRunState& state, u64 max_pairs) {
  Vertices<false>::Entry(unit, state, max_pairs);
}
void Entry1408FastSecond(Vu& unit, VuRunState& state, u64 max_pairs) {
  Vertices<true>::Entry(unit, state, max_pairs);
}
void Block1408Exact(Vu& unit, VuRunState& state, u64 max_pairs) {
  Vertices<false>::Passes(unit, state, max_pairs);
}
void Block1408Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Vertices<true>::Passes(unit, state, max_pairs);
}

void Entry16D0Exact(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lights<false>::LightHead(unit, state, max_pairs);
}
void Entry16D0Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lights<true>::LightHead(unit, state, max_pairs);
}
void Entry1740Exact(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lights<false>::Entry16A8(unit, state, max_pairs);
}
void Entry1740Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lights<true>::Entry16A8(unit, state, max_pairs);
}
void Block1740Exact(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lights<false>::LightFirstPass(unit, state, max_pairs);
}
void Block1740Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lights<true>::LightFirstPass(unit, state, max_pairs);
}
void Block1740LoopExact(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lights<false>::LightRepeat(unit, state, max_pairs);
}
void Block1740LoopFast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lights<true>::LightRepeat(unit, state, max_pairs);
}

void Entry1898Exact(Vu& unit, VuRunState& state, u64 max_pairs) {
  Tail<false>::StripKick(unit, state, max_pairs);
}
void Entry1898Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Tail<true>::StripKick(unit, state, max_pairs);
}
void Entry1898ExactSecond(Vu& unit, VuRunState& state, u64 max_pairs) {
  Tail<false>::StripKick(unit, state, max_pairs);
}
void Entry1898FastSecond(Vu& unit, VuRunState& state, u64 max_pairs) {
  Tail<true>::StripKick(unit, state, max_pairs);
}

void Entry1910Exact(Vu& unit, VuRunState& state, u64 max_pairs) {
  Tail<false>::ReflectionEntry(unit, state, max_pairs);
}
void Entry1910Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Tail<true>::ReflectionEntry(unit, state, max_pairs);
}
void Entry1910ExactSecond(Vu& unit, VuRunState& state, u64 max_pairs) {
  Tail<false>::ReflectionEntry(unit, state, max_pairs);
}
void Entry1910FastSecond(Vu& unit, VuRunState& state, u64 max_pairs) {
  Tail<true>::ReflectionEntry(unit, state, max_pairs);
}
void Block1910Exact(Vu& unit, VuRunState& state, u64 max_pairs) {
  Tail<false>::Reflections(unit, state, max_pairs);
}
void Block1910Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Tail<true>::Reflections(unit, state, max_pairs);
}

void Entry1990(Vu& unit, VuRunState& state, u64 max_pairs) {
  CopyFours(unit, state, max_pairs, /*entry=*/true);
}
void Block1990(Vu& unit, VuRunState& state, u64 max_pairs) {
  CopyFours(unit, state, max_pairs, /*entry=*/false);
}
void Entry19F8(Vu& unit, VuRunState& state, u64 max_pairs) {
  CopyOnes(unit, state, max_pairs, /*entry=*/true);
}
void Block19F8(Vu& unit, VuRunState& state, u64 max_pairs) {
  CopyOnes(unit, state, max_pairs, /*entry=*/false);
}

// 0x1A30: XGKICK VI08, the strip with the reflection's coordinates, and one more pair.
void Entry1A30(Vu& unit, VuRunState& state, u64 max_pairs) {
  if (Refuses(state, max_pairs, kFinalKickPairs)) return;
  Begin(unit, {});
  unit.XgKick(unit.Vi(8));
  if (Plain::LeavesAfter(unit, state, {.address = kFinalKick})) return;
  Idle(unit);
  state.address = kEnd;
  state.pairs += kFinalKickPairs;
  Entry1A40(unit, state, max_pairs);
}

// 0x1A40: NOP[E] | IADD VI09, VI00, VI00, and its delay pair IADD VI01, VI00, VI00: the cull
// accumulator and the constants' base that the next run's vertex pass reads first.
void Entry1A40(Vu& unit, VuRunState& state, u64 max_pairs) {
  if (Refuses(state, max_pairs, kEndPairs)) return;
  Begin(unit, {});
  Add(unit, 9, 0, 0);
  if (Plain::LeavesAfter(unit, state, {.address = kEnd, .ends = true})) return;
  Begin(unit, {});
  Add(unit, 1, 0, 0);
  Finish(unit);
  state.address = unit.Code().Wrap(kStart);
  state.ended = true;
  state.end_pending = true;
  state.pairs += kEndPairs;
}

}  // namespace VuProgram1A50
}  // namespace ps2host
