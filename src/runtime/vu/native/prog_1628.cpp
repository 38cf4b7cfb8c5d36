// VU1 at 0x1000 and 0x1628: the transform program. Started at 0x1000 it multiplies the matrices at
// quadwords 0-7 (A x B into 8-11 and back into VF01-VF04), moves the four point lights at 65-68
// into B's space (74-77; their colours copied to 78-81, the header to 73) and forms the normal
// matrix D x B, as the lit vertex program reads them; its second start at 0x1628 branches to the
// batch at 0x12E0 with what an earlier set-up left. The batch at TOP: each vertex transformed,
// divided by w and tested against the box around the drawing area, written at TOP+268 on as a fixed
// colour and XYZ2, with the ADC bit where a triangle of the strip has a vertex outside or VI10 says
// so, behind a copy of the batch's tag at TOP+267. It kicks the game's packet at TOP+256, then the
// vertex packet unless every vertex is outside.
//
//   0x1000-0x12D8  the set-up                                                   (92 pairs)
//   0x12E0-0x13B0  the batch's set-up: vertex 0 transformed, the counters        (27)
//   0x13B8-0x1458  one pass a vertex, software-pipelined over four; IBNE at 0x1450 (21)
//   0x1460-0x1610  the last two vertices and the kicks; IBGEZ at 0x15D0          (55, or 48)
//   0x1618-0x1620  the end: NOP[E] and its delay pair                           (2)
//   0x1628-0x1630  the second start: B 0x12E0 and its delay pair                (2)
//
// Every pair is carried out as the interpreter does it (pair_steps.h), with its waits, its settle
// and the interpreter's own operations. Those clamp every operand to the largest finite magnitude,
// so the natives of a run that arrives at the loop from elsewhere compute what the warm ones do.
#include <array>

#include "runtime/vu/native/natives.h"
#include "runtime/vu/native/pair_forms.h"
#include "runtime/vu/native/set_up_steps.h"
#include "runtime/vu/native/steady_pass.h"

namespace ps2host {
namespace {

using namespace native;
using enum VuOperation;
using vu::kW;
using vu::kXyz;
using vu::kXyzw;

constexpr u32 kSetUp = 0x1000, kBatch = 0x12E0, kPass = 0x13B8, kEnd = 0x1618, kStart = 0x1628;
constexpr u64 kSetUpPairs = 92, kBatchPairs = 27, kPassPairs = 21, kDrainPairs = 55;
constexpr u64 kRejectedDrainPairs = 48, kPassAndDrain = kPassPairs + kDrainPairs;
constexpr u64 kStartPairs = 2;
constexpr u32 kAdcBitPlusMask = 0x7FFF;
constexpr u32 kI2047 = 0x44FFE000, kI255 = 0x437F0000, kI2Pow24 = 0x4B800000;
constexpr u32 kI2048 = 0x45000000, kI128 = 0x43000000;

// The screen position by Q on all four lanes; vertex 0's in VF30 in the batch's set-up.
constexpr VuUpperOp kProjectAll = Vf(kMul, VuSource::kQ, 31, 31, 0, kVuLanesXyzw);
constexpr VuUpperOp kProjectFirst = Vf(kMul, VuSource::kQ, 30, 31, 0, kVuLanesXyz);
constexpr VuUpperOp kCentreFirst = Vf(kSub, VuSource::kVector, 30, 30, 18, kVuLanesXyz);

// 0x1108-0x1240: what the lower halves beside the four lights load and store. The first quadword
// of the lights' block (VI04) is 64; D's (VI02) is 12.
struct LightPair {
  enum Lower : u8 { kNone, kLoad, kStore } lower = kNone;
  u32 reg = 0, base = 4;
  i32 offset = 0;
};
constexpr u32 kLightPairs = 40;
constexpr std::array<LightPair, kLightPairs> LightLowers() {
  std::array<LightPair, kLightPairs> pairs{};
  // Each of the first three lights 4 pairs after it is done; the fourth's is past the lights.
  for (u32 light = 0; light < 3; ++light) {
    pairs[(0x1170 - 0x1108) / 8 + 10 * light] = {LightPair::kStore, 25 + light, 4,
                                                 10 + static_cast<i32>(light)};
  }
  for (u32 i = 0; i < 4; ++i) {
    const i32 offset = static_cast<i32>(i);
    pairs[(0x1178 - 0x1108) / 8 + i] = {LightPair::kLoad, 1 + i, 4, 5 + offset};    // colours
    pairs[(0x11D8 - 0x1108) / 8 + i] = {LightPair::kStore, 1 + i, 4, 14 + offset};  // to 78-81
    pairs[(0x1218 - 0x1108) / 8 + i] = {LightPair::kLoad, 1 + i, 2, offset};        // D
  }
  return pairs;
}
constexpr std::array<LightPair, kLightPairs> kLightLowers = LightLowers();

template <bool kFast>
struct Transform : PairForms<kFast> {
  using Forms = PairForms<kFast>;
  using SetUps = SetUpSteps<kFast>;
  using Forms::FmacAlone, Forms::FmacAndLoad, Forms::FmacAndLoadStep, Forms::FmacAndStore,
      Forms::FmacThenI, Forms::Fm, Forms::LeavesAfter, Forms::Upper;

  // 0x1000: SUB VF19, VF00, VF00 and LQ VF01, 0(VI00); the set-up and the batch's, then the passes.
  static void Start1000(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kSetUpPairs + kBatchPairs)) return;
    SetUps::ClearAndLoadFirstColumn(unit);
    if (LeavesAfter(unit, state, {.address = kSetUp})) return;
    SetUp(unit);
    Upper(unit, Zero(20));
    BatchHead(unit);
    Finish(unit);
    BatchRest(unit);
    state.address = kPass;
    state.pairs += kSetUpPairs + kBatchPairs;
    Loop(unit, state, max_pairs);
  }

  // 0x1628: B 0x12E0 and its delay pair, then the batch.
  static void Start1628(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kStartPairs)) return;
    Begin(unit, {});
    if (LeavesAfter(unit, state, {.address = kStart, .own_target = kBatch})) return;
    Idle(unit);
    state.address = kBatch;
    state.pairs += kStartPairs;
    Batch(unit, state, max_pairs);
  }

  // 0x12E0: SUB VF20, VF00, VF00 and XTOP VI05; the batch's set-up, then the passes.
  static void Batch(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kBatchPairs)) return;
    Upper(unit, Zero(20));
    BatchHead(unit);
    if (LeavesAfter(unit, state, {.address = kBatch})) return;
    BatchRest(unit);
    state.address = kPass;
    state.pairs += kBatchPairs;
    Loop(unit, state, max_pairs);
  }

  // 0x1008-0x12D8.
  static void SetUp(Vu& unit) {
    Products(unit);
    Lights(unit);
    NormalsAndConstants(unit);
  }

  // 0x1008-0x10A8: A into VF01-VF04, B into VF05-VF08, A x B into quadwords 8-11.
  static void Products(Vu& unit) {
    constexpr Column kAB1 = Times(6, 10), kAB2 = Times(7, 11), kAB3 = Times(8, 12);
    SetUps::LoadMatrices(unit);
    Upper(unit, kAB1.x);  // 0x1048: the load pointer to quadword 8
    AddImmediate(unit, 1, 0, 8);
    Fm(unit, kAB1.x);
    Finish(unit);
    Upper(unit, kAB1.y);  // 0x1050: D's pointer
    AddImmediate(unit, 2, 0, 0xC);
    Fm(unit, kAB1.y);
    Finish(unit);
    Upper(unit, kAB1.z);  // 0x1058: the lights' block
    AddImmediate(unit, 4, 0, 0x40);
    Fm(unit, kAB1.z);
    Finish(unit);
    Upper(unit, kAB1.w, {{9, kXyzw}});  // 0x1060
    StoreAndStep(unit, 9, 3);
    Fm(unit, kAB1.w);
    Finish(unit);
    FmacAlone(unit, kAB2.x);
    FmacAndLoad(unit, kAB2.y, 20, 4, 0);  // 0x1070: the lights' header
    FmacAlone(unit, kAB2.z);
    Upper(unit, kAB2.w, {{10, kXyzw}});  // 0x1080
    StoreAndStep(unit, 10, 3);
    Fm(unit, kAB2.w);
    Finish(unit);
    FmacThenI(unit, kAB3.x, kI2047);       // 0x1088: the box's half-width
    FmacAndStore(unit, kAB3.y, 20, 4, 9);  // 0x1090: the header's copy at quadword 73
    FmacAlone(unit, kAB3.z);
    FmacAlone(unit, kAB3.w);
    Upper(unit, PlusI(18, 18, kVuLaneW));  // 0x10A8: the light count
    LoadInteger(unit, 11, 4, 0, kLaneW);
    Fm(unit, PlusI(18, 18, kVuLaneW));
    Finish(unit);
  }

  // 0x10B0-0x1240: B's columns copied, the signs turned, the lights less B3 and moved.
  static void Lights(Vu& unit) {
    Upper(unit, Copy(10, 5), {{11, kXyzw}});  // 0x10B0
    StoreAndStep(unit, 11, 3);
    Fm(unit, Copy(10, 5));
    Finish(unit);
    FmacAndLoad(unit, Copy(11, 6), 20, 4, 1);  // 0x10B8: the lights' positions
    Upper(unit, Copy(12, 7), {{12, kXyzw}});   // 0x10C0: A x B3, before B2 replaces it
    StoreAndStep(unit, 12, 3);
    Fm(unit, Copy(12, 7));
    Finish(unit);
    FmacAndLoad(unit, Copy(13, 8), 21, 4, 2);
    FmacAndLoad(unit, Negate(10, kVuLaneY | kVuLaneZ), 22, 4, 3);  // 0x10D0
    FmacAndLoad(unit, Negate(11, kVuLaneX | kVuLaneZ), 23, 4, 4);
    FmacAlone(unit, Negate(12, kVuLaneX | kVuLaneY));
    for (u32 light = 0; light < 4; ++light) FmacAlone(unit, LessC3(20 + light));  // 0x10E8
    for (u32 index = 0; index < kLightPairs; ++index) {                           // 0x1108
      const VuUpperOp op = LightOp(index / 10, index % 10);
      const LightPair& pair = kLightLowers[index];
      switch (pair.lower) {
        case LightPair::kNone: FmacAlone(unit, op); break;
        case LightPair::kLoad: FmacAndLoad(unit, op, pair.reg, pair.base, pair.offset); break;
        case LightPair::kStore: FmacAndStore(unit, op, pair.reg, pair.base, pair.offset); break;
      }
    }
  }

  // 0x1248-0x12D8: D x B0 ... D x B2 into VF05-VF07, quadwords 16-19 and A x B into VF08-VF11
  // and VF01-VF04, the fourth light to quadword 77, and the constants.
  static void NormalsAndConstants(Vu& unit) {
    constexpr Column kN0 = Times(5, 5), kN1 = Times(6, 6), kN2 = Times(7, 7);
    Upper(unit, kN0.x);  // 0x1248
    AddImmediate(unit, 3, 0, 0x10);
    Fm(unit, kN0.x);
    Finish(unit);
    FmacAndLoadStep(unit, kN0.y, 8, 3);
    FmacAndLoadStep(unit, kN0.z, 9, 3);
    FmacAndStore(unit, kN0.w, 28, 4, 13);  // 0x1260
    FmacAndLoadStep(unit, kN1.x, 10, 3);
    FmacAndLoadStep(unit, kN1.y, 11, 3);
    FmacAlone(unit, kN1.z);
    FmacAlone(unit, kN1.w);
    FmacThenI(unit, kN2.x, kI255);       // 0x1288
    FmacAndLoadStep(unit, kN2.y, 1, 1);  // 0x1290: A x B back into VF01-VF04
    FmacAndLoadStep(unit, kN2.z, 2, 1);
    FmacAndLoadStep(unit, kN2.w, 3, 1);
    Begin(unit, {});  // 0x12A8
    Land(unit, 4, LoadAndStep(unit, 1));
    Finish(unit);
    Idle(unit);
    FmacThenI(unit, PlusI(19, 19, kVuLanesXyzw), kI2Pow24);  // 0x12B8
    Idle(unit);
    Idle(unit);
    FmacThenI(unit, PlusI(17, 17, kVuLaneW), kI2048);     // 0x12D0
    FmacAlone(unit, PlusI(18, 18, kVuLaneX | kVuLaneY));  // 0x12D8: the centre
  }

  // 0x12E0, with the upper half's wait and settle already made: XTOP VI05, then VF20 cleared.
  static void BatchHead(Vu& unit) {
    unit.SetVi(5, unit.top);
    Fm(unit, Zero(20));
  }

  // 0x12E8-0x13B0.
  static void BatchRest(Vu& unit) {
    constexpr Column kVertex0 = Times(25, 31);
    Begin(unit, {});  // 0x12E8: the position of vertex 0
    Land(unit, 25, Load(unit, 5, 2));
    Finish(unit);
    Begin(unit, {});
    AddImmediate(unit, 7, 5, 2);
    Finish(unit);
    Begin(unit, {});  // 0x12F8: the tag's count
    LoadInteger(unit, 2, 5, 0, kLaneX);
    Finish(unit);
    Begin(unit, {});
    AddImmediate(unit, 8, 5, 3);
    Finish(unit);
    FmacThenI(unit, kVertex0.x, kI128);  // 0x1308: vertex 0 transformed
    Upper(unit, kVertex0.y);
    AddImmediate(unit, 3, 0, 0x7FFF);
    Fm(unit, kVertex0.y);
    Finish(unit);
    Upper(unit, kVertex0.z);  // 0x1318: N
    And(unit, 11, 2, 3);
    Fm(unit, kVertex0.z);
    Finish(unit);
    Upper(unit, kVertex0.w);  // 0x1320: the ADC bit
    AddImmediate(unit, 3, 3, 1);
    Fm(unit, kVertex0.w);
    Finish(unit);
    FmacAlone(unit, PlusI(20, 20, kVuLaneY | kVuLaneW));  // 0x1328: the colour
    Begin(unit, {});                                      // 0x1330: the first output slot, TOP+265
    AddImmediate(unit, 12, 5, 0x109);
    Finish(unit);
    Begin(unit, {});
    AddImmediate(unit, 6, 0, 0);
    Finish(unit);
    BeginDivide(unit);  // 0x1340: Q for vertex 0
    Divide(unit);
    Finish(unit);
    Begin(unit, {{20, kXyzw}});  // 0x1348
    AddImmediate(unit, 7, 7, 4);
    ToFixed(unit, 20, 20, 0);
    Finish(unit);
    Begin(unit, {});  // 0x1350: FCSET 0
    ClearClip(unit);
    Finish(unit);
    Idle(unit);
    Idle(unit);
    Begin(unit, {});  // 0x1368: the position of vertex 1
    Land(unit, 25, Load(unit, 7, 0));
    Finish(unit);
    Idle(unit);
    Upper(unit, kProjectFirst);  // 0x1378: N - 2 passes
    SubtractImmediate(unit, 11, 11, 2);
    Fm(unit, kProjectFirst);
    Finish(unit);
    for (const u32 vi : {8u, 9u, 1u}) {  // 0x1380-0x1390
      Begin(unit, {});
      AddImmediate(unit, vi, 0, 0);
      Finish(unit);
    }
    Upper(unit, kCentreFirst);  // 0x1398
    AddImmediate(unit, 13, 11, 0);
    Fm(unit, kCentreFirst);
    Finish(unit);
    Begin(unit, {});  // 0x13A0: quadword 20
    Land(unit, 12, Load(unit, 1, 20));
    Finish(unit);
    Begin(unit, {});
    AddImmediate(unit, 13, 13, 2);
    Finish(unit);
    Begin(unit, {});  // 0x13B0: the tag's flag bits
    LoadInteger(unit, 14, 7, -6, kLaneW);
    Finish(unit);
  }

  // 0x13B8: the colour of slot j.
  static void PassHead(Vu& unit) {
    Begin(unit, {{20, kXyzw}});
    Store(unit, 20, 12, 1);
  }

  // 0x13C0-0x1458, after the head. Returns whether the pass loops.
  static bool PassRest(Vu& unit) {
    BeginDivide(unit);  // 0x13C0: Q for vertex j
    Divide(unit);
    Finish(unit);
    Begin(unit, {{21, kW}});  // 0x13C8: the w word of j-1
    MoveW(unit, 2, 21);
    Finish(unit);
    Begin(unit, {});  // 0x13D0: whether j-1 is outside
    OutFlag(unit);
    Finish(unit);
    Upper(unit, kTransformX);  // 0x13D8: vertex j+1
    AddImmediate(unit, 7, 7, 4);
    Fm(unit, kTransformX);
    Finish(unit);
    Upper(unit, kTransformY);  // 0x13E0: the ADC bit of j-1
    Or(unit, 9, 9, 1);
    Fm(unit, kTransformY);
    Finish(unit);
    Upper(unit, kTransformZ);  // 0x13E8: the count of outside vertices
    Add(unit, 6, 6, 1);
    Fm(unit, kTransformZ);
    Finish(unit);
    Begin(unit, {});
    AddImmediate(unit, 9, 9, kAdcBitPlusMask);
    Finish(unit);
    Upper(unit, kProjectAll);  // 0x13F8: vertex j projected
    And(unit, 9, 9, 3);
    Fm(unit, kProjectAll);
    Finish(unit);
    Begin(unit, {});  // 0x1400: its flag bits
    Or(unit, 9, 9, 14);
    Finish(unit);
    Begin(unit, {});  // 0x1408: the vertex word of j-1
    Or(unit, 2, 2, 9);
    Finish(unit);
    Begin(unit, {{21, kXyzw}});  // 0x1410: its XYZ2
    Store(unit, 21, 12, 2);
    Finish(unit);
    Begin(unit, {});  // 0x1418: the flag bits of j
    LoadInteger(unit, 14, 7, -6, kLaneW);
    Finish(unit);
    Begin(unit, {});  // 0x1420: the window of j, and VI10
    Or(unit, 9, 8, 1);
    Finish(unit);
    Upper(unit, kCentre);
    Or(unit, 9, 9, 10);
    Fm(unit, kCentre);
    Finish(unit);
    Begin(unit, {{31, kXyzw}});  // 0x1430: the XYZ2 of j
    AddImmediate(unit, 8, 1, 0);
    ToFixed(unit, 21, 31, 4);
    Finish(unit);
    Upper(unit, kTransformW);  // 0x1438
    SubtractImmediate(unit, 11, 11, 1);
    Fm(unit, kTransformW);
    Finish(unit);
    Begin(unit, {});  // 0x1440: the vertex word of j-1
    StoreW(unit, 2, 12, 2);
    Finish(unit);
    Begin(unit, {{30, kXyz}, {18, kW}});  // 0x1448: j against the box
    AddImmediate(unit, 12, 12, 3);
    native::Clip(unit, 30, 18);
    Finish(unit);
    Begin(unit, {{30, kXyz}, {24, kW}});  // 0x1450: against z = 0; IBNE VI11, VI00, 0x13B8
    native::Clip(unit, 30, 24);
    const bool loops = unit.Vi(11) != 0;
    Finish(unit);
    Begin(unit, {});  // 0x1458: the position of j+2
    Land(unit, 25, Load(unit, 7, 0));
    Finish(unit);
    return loops;
  }

  // 0x1460-0x1610: vertices N-2 and N-1, slots N-2 to N, the kicks. Returns whether every vertex
  // was outside, when the branch at 0x15D0 skips the last vertex's XYZ2 and the vertex packet.
  static bool Drain(Vu& unit) {
    BeginDivide(unit);  // 0x1460: Q for vertex N-2
    Divide(unit);
    Finish(unit);
    Begin(unit, {{20, kXyzw}});  // 0x1468: slot N-2, vertex N-3
    Store(unit, 20, 12, 1);
    Finish(unit);
    Begin(unit, {});
    AddImmediate(unit, 7, 7, 4);
    Finish(unit);
    Begin(unit, {{21, kXyzw}});  // 0x1478
    Store(unit, 21, 12, 2);
    Finish(unit);
    Begin(unit, {});  // 0x1480: whether N-3 is outside
    OutFlag(unit);
    Finish(unit);
    Begin(unit, {{21, kW}});
    MoveW(unit, 2, 21);
    Finish(unit);
    Begin(unit, {});  // 0x1490
    Add(unit, 6, 6, 1);
    Finish(unit);
    Upper(unit, kProjectAll);  // 0x1498: vertex N-2 projected; the ADC bit of N-3
    Or(unit, 9, 9, 1);
    Fm(unit, kProjectAll);
    Finish(unit);
    Begin(unit, {});
    AddImmediate(unit, 9, 9, kAdcBitPlusMask);
    Finish(unit);
    Begin(unit, {});
    And(unit, 9, 9, 3);
    Finish(unit);
    Begin(unit, {});  // 0x14B0
    Or(unit, 9, 9, 14);
    Finish(unit);
    Upper(unit, kCentre);  // 0x14B8: the vertex word of N-3
    Or(unit, 2, 2, 9);
    Fm(unit, kCentre);
    Finish(unit);
    Upper(unit, kTransformX);  // 0x14C0: vertex N-1; the window of N-2
    Or(unit, 9, 8, 1);
    Fm(unit, kTransformX);
    Finish(unit);
    Upper(unit, kTransformY);
    Or(unit, 9, 9, 10);
    Fm(unit, kTransformY);
    Finish(unit);
    Upper(unit, kTransformZ);
    AddImmediate(unit, 8, 1, 0);
    Fm(unit, kTransformZ);
    Finish(unit);
    Begin(unit, {{30, kXyz}, {18, kW}});  // 0x14D8: N-2 against the box
    StoreW(unit, 2, 12, 2);
    native::Clip(unit, 30, 18);
    Finish(unit);
    Begin(unit, {{30, kXyz}, {24, kW}});
    AddImmediate(unit, 12, 12, 3);
    native::Clip(unit, 30, 24);
    Finish(unit);
    Begin(unit, {{31, kXyzw}});  // 0x14E8: the XYZ2 and the flag bits of N-2
    LoadInteger(unit, 14, 7, -6, kLaneW);
    ToFixed(unit, 21, 31, 4);
    Finish(unit);
    FmacAlone(unit, kTransformW);  // 0x14F0
    Idle(unit);
    Begin(unit, {});  // 0x1500: whether N-2 is outside
    OutFlag(unit);
    Finish(unit);
    Begin(unit, {});
    Add(unit, 6, 6, 1);
    Finish(unit);
    BeginDivide(unit);  // 0x1510: Q for vertex N-1
    Divide(unit);
    Finish(unit);
    Begin(unit, {});  // 0x1518: the ADC bit of N-2
    Or(unit, 9, 9, 1);
    Finish(unit);
    Begin(unit, {});
    AddImmediate(unit, 9, 9, kAdcBitPlusMask);
    Finish(unit);
    Begin(unit, {{21, kXyzw}});  // 0x1528: slot N-1, vertex N-2
    Store(unit, 21, 12, 2);
    Finish(unit);
    Begin(unit, {{21, kW}});
    MoveW(unit, 2, 21);
    Finish(unit);
    Begin(unit, {});  // 0x1538: the batch's tag
    Land(unit, 25, Load(unit, 5, 0));
    Finish(unit);
    Begin(unit, {});
    And(unit, 9, 9, 3);
    Finish(unit);
    Begin(unit, {});  // 0x1548
    Or(unit, 9, 9, 14);
    Finish(unit);
    Upper(unit, kProjectAll, {{20, kXyzw}});  // 0x1550: vertex N-1 projected
    Store(unit, 20, 12, 1);
    Fm(unit, kProjectAll);
    Finish(unit);
    Begin(unit, {});  // 0x1558: the game's packet
    AddImmediate(unit, 4, 5, 0x100);
    Finish(unit);
    Begin(unit, {});  // 0x1560: the vertex word of N-2
    Or(unit, 2, 2, 9);
    Finish(unit);
    Begin(unit, {});  // 0x1568: the window of N-1
    Or(unit, 9, 8, 1);
    Finish(unit);
    Upper(unit, kCentre);
    Or(unit, 9, 9, 10);
    Fm(unit, kCentre);
    Finish(unit);
    Begin(unit, {});  // 0x1578
    AddImmediate(unit, 8, 1, 0);
    Finish(unit);
    Begin(unit, {});
    StoreW(unit, 2, 12, 2);
    Finish(unit);
    Begin(unit, {{25, kXyzw}});  // 0x1588: the tag to TOP+267
    Store(unit, 25, 4, 11);
    Finish(unit);
    Begin(unit, {{30, kXyz}, {18, kW}});  // 0x1590: N-1 against the box
    AddImmediate(unit, 12, 12, 3);
    native::Clip(unit, 30, 18);
    Finish(unit);
    Begin(unit, {{30, kXyz}, {24, kW}});
    Subtract(unit, 6, 6, 13);
    native::Clip(unit, 30, 24);
    Finish(unit);
    Begin(unit, {});  // 0x15A0
    unit.XgKick(unit.Vi(4));
    Finish(unit);
    Begin(unit, {{20, kXyzw}});  // 0x15A8: slot N, vertex N-1
    Store(unit, 20, 12, 1);
    Finish(unit);
    Begin(unit, {});  // 0x15B0: the vertex packet
    AddImmediate(unit, 4, 5, 0x10B);
    Finish(unit);
    Begin(unit, {});  // 0x15B8: whether N-1 is outside
    OutFlag(unit);
    Finish(unit);
    Begin(unit, {});
    Add(unit, 6, 6, 1);
    Finish(unit);
    Begin(unit, {});  // 0x15C8
    Or(unit, 9, 9, 1);
    Finish(unit);
    Begin(unit, {});  // 0x15D0: IBGEZ VI06, 0x1618 when every vertex is outside
    const bool all_outside = static_cast<i16>(unit.Vi(6)) >= 0;
    Finish(unit);
    Begin(unit, {{31, kXyzw}});  // 0x15D8: the XYZ2 of N-1
    AddImmediate(unit, 9, 9, kAdcBitPlusMask);
    ToFixed(unit, 21, 31, 4);
    Finish(unit);
    if (all_outside) return true;
    Begin(unit, {});  // 0x15E0
    And(unit, 9, 9, 3);
    Finish(unit);
    Begin(unit, {{21, kW}});  // 0x15E8: waits for the FTOI4
    MoveW(unit, 2, 21);
    Finish(unit);
    Begin(unit, {});  // 0x15F0: the vertex word of N-1, without flag bits
    Or(unit, 2, 2, 9);
    Finish(unit);
    Begin(unit, {{21, kXyzw}});
    Store(unit, 21, 12, 2);
    Finish(unit);
    Begin(unit, {});  // 0x1600
    StoreW(unit, 2, 12, 2);
    Finish(unit);
    Begin(unit, {});  // 0x1608
    unit.XgKick(unit.Vi(4));
    Finish(unit);
    Idle(unit);
    return false;
  }

  // After the last pass: the drain, then the end pairs, which the block at 0x1618 runs under its
  // own guard.
  static void AfterLoop(Vu& unit, VuRunState& state, u64 max_pairs) {
    const bool all_outside = Drain(unit);
    state.address = kEnd;
    state.pairs += kPassPairs + (all_outside ? kRejectedDrainPairs : kDrainPairs);
    RunEndPairs(unit, state, max_pairs, kEnd);
  }

  // The passes from a clean pair boundary at 0x13B8, each run only when the drain fits behind it.
  static void Passes(Vu& unit, VuRunState& state, u64 max_pairs, bool after_pass) {
    RunPasses(
        state, max_pairs, kPassPairs, kPassAndDrain, after_pass,
        [&](auto) {
          PassHead(unit);
          Finish(unit);
          return PassRest(unit);
        },
        [&] { AfterLoop(unit, state, max_pairs); });
  }

  // The loop from a clean pair boundary at 0x13B8, where the set-ups hand over: the continuation
  // block of either mode.
  static void Loop(Vu& unit, VuRunState& state, u64 max_pairs) {
    (kFast ? Rec5FastBlock13B8 : Rec5ExactBlock13B8)(unit, state, max_pairs);
  }

  // The entry 0x13B8: one pass whose first pair may be a delay pair, then the loop goes on.
  static void Resume(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kPassAndDrain)) return;
    PassHead(unit);
    if (LeavesAfter(unit, state, {.address = kPass})) return;
    if (!PassRest(unit)) return AfterLoop(unit, state, max_pairs);
    state.address = kPass;
    state.pairs += kPassPairs;
    Passes(unit, state, max_pairs, /*after_pass=*/true);
  }
};

}  // namespace

void Rec5ExactEntry1000(Vu& unit, VuRunState& state, u64 max_pairs) {
  Transform<false>::Start1000(unit, state, max_pairs);
}
void Rec5FastEntry1000(Vu& unit, VuRunState& state, u64 max_pairs) {
  Transform<true>::Start1000(unit, state, max_pairs);
}
void Rec5ExactBlock13B8(Vu& unit, VuRunState& state, u64 max_pairs) {
  Transform<false>::Passes(unit, state, max_pairs, /*after_pass=*/false);
}
void Rec5FastBlock13B8(Vu& unit, VuRunState& state, u64 max_pairs) {
  Transform<true>::Passes(unit, state, max_pairs, /*after_pass=*/false);
}
void Rec5ExactEntry13B8(Vu& unit, VuRunState& state, u64 max_pairs) {
  Transform<false>::Resume(unit, state, max_pairs);
}
void Rec5FastEntry13B8(Vu& unit, VuRunState& state, u64 max_pairs) {
  Transform<true>::Resume(unit, state, max_pairs);
}
void Rec5ExactJumpEntry13B8(Vu& unit, VuRunState& state, u64 max_pairs) {
  Transform<false>::Resume(unit, state, max_pairs);
}
void Rec5FastJumpEntry13B8(Vu& unit, VuRunState& state, u64 max_pairs) {
  Transform<true>::Resume(unit, state, max_pairs);
}
// 0x1618 NOP[E] and its delay pair, which read and write nothing: one block for every set.
void Rec5ExactEntry1618(Vu& unit, VuRunState& state, u64 max_pairs) {
  RunEndPairs(unit, state, max_pairs, kEnd);
}
void Vu1Prog1628Start(Vu& unit, VuRunState& state, u64 max_pairs) {
  Transform<false>::Start1628(unit, state, max_pairs);
}
void Vu1Prog1628StartFast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Transform<true>::Start1628(unit, state, max_pairs);
}
void Vu1Prog1628Batch(Vu& unit, VuRunState& state, u64 max_pairs) {
  Transform<false>::Batch(unit, state, max_pairs);
}
void Vu1Prog1628BatchFast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Transform<true>::Batch(unit, state, max_pairs);
}

}  // namespace ps2host
