// VU1 at 0x1000: the textured vertex program. Started at 0x1000 it multiplies the matrices at
// quadwords 0-31 (M = A x L into 8-11 and VF01-VF04, B x L into 28-31, K x L into VF05-VF07), keeps
// a few constants for later programs (quadwords 73 and 77, VF17-VF19) and draws the batch at TOP:
// each vertex transformed by M, divided by w and tested against the guard band around the drawing
// area, then written behind the batch's tag at TOP+270 as ST, a fixed colour and XYZ2, the ADC bit
// set where a triangle of the strip has a vertex outside. It kicks the game's packet at TOP+256 and
// then that vertex packet.
//
//   0x1000-0x11E0  the set-up                                                       (61 pairs)
//   0x11E8-0x12C0  the batch's set-up: vertex 0 transformed, the counters, colour   (28)
//   0x12C8-0x1390  one pass a vertex, software-pipelined over three; IBNE at 0x1388 (26)
//   0x1398-0x1588  the last three vertices, the two kicks, the end at 0x1580        (63)
//
// Every pair is carried out as the interpreter does it (pair_steps.h), with its waits, its settle
// and the interpreter's own operations. Those clamp every operand to the largest finite magnitude,
// so the natives of a run that arrives at the loop from elsewhere compute what the warm ones do.
#include "runtime/vu/interpreter/upper.h"
#include "runtime/vu/native/natives.h"
#include "runtime/vu/native/pair_steps.h"
#include "runtime/vu/native/set_up_steps.h"
#include "runtime/vu/native/steady_pass.h"
#include "runtime/vu/native/textured_steps.h"
#include "runtime/vu/native/upper_ops.h"

namespace ps2host {
namespace {

using namespace native;
using enum VuOperation;
using vu::kW;
using vu::kXyz;
using vu::kXyzw;

constexpr u32 kStart = 0x1000, kPass = kTexturedPass, kAfterEnd = 0x1590;
constexpr u64 kSetUpPairs = 89, kPassPairs = kTexturedPassPairs, kEpiloguePairs = 63;
constexpr u64 kPassAndEpilogue = kPassPairs + kEpiloguePairs;

constexpr u32 kI2047 = 0x44FFE000, kI255 = 0x437F0000, kI2Pow24 = 0x4B800000;
constexpr u32 kI2048 = 0x45000000;

constexpr VuUpperOp kCopyL0 = Vf(kAdd, VuSource::kVector, 10, 24, 5, kVuLanesXyzw);
constexpr VuUpperOp kCopyL1 = Vf(kAdd, VuSource::kVector, 11, 24, 6, kVuLanesXyzw);
constexpr VuUpperOp kCopyL2 = Vf(kAdd, VuSource::kVector, 12, 24, 7, kVuLanesXyzw);
// VF28.w = VF23.w, VF28.z = L0.z * VF23.x + L1.z * VF23.y + L2.z * VF23.z.
constexpr VuUpperOp kDepthW = Vf(kMul, VuSource::kW, 28, 0, 23, kVuLaneW);
constexpr VuUpperOp kDepthX = Acc(kMul, VuSource::kX, 10, 23, kVuLaneZ);
constexpr VuUpperOp kDepthY = Acc(kMadd, VuSource::kY, 11, 23, kVuLaneZ);
constexpr VuUpperOp kDepthZ = Vf(kMadd, VuSource::kZ, 28, 12, 23, kVuLaneZ);

template <bool kFast>
struct Textured : TexturedSteps<kFast> {
  using Steps = TexturedSteps<kFast>;
  using SetUps = SetUpSteps<kFast>;
  using Steps::FmacAlone, Steps::FmacAndLoad, Steps::FmacAndLoadStep, Steps::FmacAndStore,
      Steps::FmacThenI, Steps::Fm, Steps::LeavesAfter, Steps::PassHead, Steps::PassRest,
      Steps::Upper;

  // 0x1000: SUB VF19, VF00, VF00 and LQ VF01, 0(VI00); then the rest of the set-up and the batch's.
  static void Start(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kSetUpPairs)) return;
    SetUps::ClearAndLoadFirstColumn(unit);
    if (LeavesAfter(unit, state, {.address = kStart})) return;
    SetUp(unit);
    BatchSetUp(unit);
    state.address = kPass;
    state.pairs += kSetUpPairs;
    Passes(unit, state, max_pairs, /*after_pass=*/false);
  }
  // 0x1008-0x11E0.
  static void SetUp(Vu& unit) {
    constexpr Column kAL1 = Times(6, 10), kAL2 = Times(7, 11), kAL3 = Times(8, 12);
    SetUps::LoadMatrices(unit);  // 0x1008: A into VF01-VF04, L into VF05-VF08
    Upper(unit, kAL1.x);         // 0x1048: the load pointer to quadword 8
    AddImmediate(unit, 5, 0, 8);
    Fm(unit, kAL1.x);
    Finish(unit);
    Upper(unit, kAL1.y);  // 0x1050
    LoadInteger(unit, 12, 0, 7, kLaneW);
    Fm(unit, kAL1.y);
    Finish(unit);
    Upper(unit, kAL1.z);  // 0x1058
    AddImmediate(unit, 4, 0, 64);
    Fm(unit, kAL1.z);
    Finish(unit);
    Upper(unit, kAL1.w, {{9, kXyzw}});  // 0x1060: M's first column to quadword 8
    StoreAndStep(unit, 9, 3);
    Fm(unit, kAL1.w);
    Finish(unit);
    Upper(unit, kAL2.x);  // 0x1068
    AddImmediate(unit, 14, 0, 21);
    Fm(unit, kAL2.x);
    Finish(unit);
    FmacAndLoad(unit, kAL2.y, 20, 4, 0);  // 0x1070: quadword 64
    Upper(unit, kAL2.z);                  // 0x1078
    SubtractImmediate(unit, 12, 12, 0x7FFF);
    Fm(unit, kAL2.z);
    Finish(unit);
    Upper(unit, kAL2.w, {{10, kXyzw}});  // 0x1080
    StoreAndStep(unit, 10, 3);
    Fm(unit, kAL2.w);
    Finish(unit);
    FmacThenI(unit, kAL3.x, kI2047);      // 0x1088
    FmacAndLoad(unit, kAL3.y, 1, 0, 24);  // 0x1090: B into VF01-VF04
    FmacAndLoad(unit, kAL3.z, 2, 0, 25);
    FmacAndLoad(unit, kAL3.w, 3, 0, 26);
    FmacAndLoad(unit, PlusI(18, 18, kVuLaneW), 4, 0, 27);  // 0x10A8: the guard band's half-width

    constexpr Column kBL0 = Times(5, 10), kBL1 = Times(6, 11), kBL2 = Times(7, 12),
                     kBL3 = Times(8, 13);
    FmacAndStore(unit, kBL0.x, 20, 4, 9);  // 0x10B0: B x L0 ... B x L3 into VF10-VF13
    Upper(unit, kBL0.y, {{11, kXyzw}});    // 0x10B8
    StoreAndStep(unit, 11, 3);
    Fm(unit, kBL0.y);
    Finish(unit);
    Upper(unit, kBL0.z, {{12, kXyzw}});  // 0x10C0
    StoreAndStep(unit, 12, 3);
    Fm(unit, kBL0.z);
    Finish(unit);
    FmacAlone(unit, kBL0.w);
    FmacAlone(unit, kBL1.x);
    FmacAlone(unit, kBL1.y);
    FmacAlone(unit, kBL1.z);
    FmacAndStore(unit, kBL1.w, 10, 0, 28);  // 0x10E8: quadwords 28-31 as each is ready
    FmacAlone(unit, kBL2.x);
    FmacAlone(unit, kBL2.y);
    FmacAlone(unit, kBL2.z);
    FmacAndStore(unit, kBL2.w, 11, 0, 29);
    FmacAlone(unit, kBL3.x);
    FmacAlone(unit, kBL3.y);
    FmacAlone(unit, kBL3.z);
    FmacAndStore(unit, kBL3.w, 12, 0, 30);
    Begin(unit, {});  // 0x1130: K at quadword 12
    AddImmediate(unit, 2, 0, 12);
    Finish(unit);
    Upper(unit, kCopyL0);  // 0x1138: L0-L2 into VF10-VF12
    LoadInteger(unit, 11, 4, 0, kLaneW);
    Fm(unit, kCopyL0);
    Finish(unit);
    FmacAlone(unit, kCopyL1);
    FmacAndStore(unit, kCopyL2, 13, 0, 31);
    FmacAndLoadStep(unit, kDepthW, 1, 2);  // 0x1150: the depth word; K into VF01-VF04
    FmacAndLoadStep(unit, kDepthX, 2, 2);
    FmacAndLoadStep(unit, kDepthY, 3, 2);
    FmacAndLoadStep(unit, kDepthZ, 4, 2);

    constexpr Column kKL0 = Times(5, 5), kKL1 = Times(6, 6), kKL2 = Times(7, 7);
    Upper(unit, kKL0.x);  // 0x1170: K x L0 ... K x L2 into VF05-VF07
    AddImmediate(unit, 3, 0, 16);
    Fm(unit, kKL0.x);
    Finish(unit);
    Upper(unit, kKL0.y);  // 0x1178
    AddImmediate(unit, 9, 0, 0);
    Fm(unit, kKL0.y);
    Finish(unit);
    Upper(unit, kKL0.z);  // 0x1180
    AddImmediate(unit, 1, 0, 0);
    Fm(unit, kKL0.z);
    Finish(unit);
    FmacAndStore(unit, kKL0.w, 28, 4, 13);  // 0x1188: quadword 77
    FmacAndLoadStep(unit, kKL1.x, 8, 3);    // 0x1190: quadwords 16-19 into VF08-VF11
    FmacAndLoadStep(unit, kKL1.y, 9, 3);
    FmacAndLoadStep(unit, kKL1.z, 10, 3);
    FmacAndLoadStep(unit, kKL1.w, 11, 3);
    FmacThenI(unit, kKL2.x, kI255);       // 0x11B0
    FmacAndLoadStep(unit, kKL2.y, 1, 5);  // 0x11B8: M back into VF01-VF04
    FmacAndLoadStep(unit, kKL2.z, 2, 5);
    FmacAndLoadStep(unit, kKL2.w, 3, 5);
    FmacThenI(unit, PlusI(19, 19, kVuLanesXyzw), kI2Pow24);           // 0x11D0
    FmacThenI(unit, PlusI(17, 17, kVuLaneW), kI2048);                 // 0x11D8
    FmacAndLoadStep(unit, PlusI(18, 18, kVuLaneX | kVuLaneY), 4, 5);  // 0x11E0: the centre
  }

  // 0x11E8-0x12C0: the batch at TOP.
  static void BatchSetUp(Vu& unit) {
    constexpr Column kVertex0 = Times(25, 31);
    Begin(unit, {});  // 0x11E8
    unit.SetVi(5, unit.top);
    Finish(unit);
    Begin(unit, {});  // 0x11F0: the position of vertex 0
    Land(unit, 25, Load(unit, 5, 2));
    Finish(unit);
    Begin(unit, {});  // 0x11F8
    AddImmediate(unit, 7, 5, 2);
    Finish(unit);
    Begin(unit, {});  // 0x1200: the tag's count
    LoadInteger(unit, 2, 5, 0, kLaneX);
    Finish(unit);
    Begin(unit, {});  // 0x1208
    AddImmediate(unit, 8, 0, 0);
    Finish(unit);
    Upper(unit, kVertex0.x);  // 0x1210: vertex 0 transformed
    AddImmediate(unit, 3, 0, 0x7FFF);
    Fm(unit, kVertex0.x);
    Finish(unit);
    Upper(unit, kVertex0.y);  // 0x1218: N
    And(unit, 11, 2, 3);
    Fm(unit, kVertex0.y);
    Finish(unit);
    Upper(unit, kVertex0.z);  // 0x1220: the ADC bit
    AddImmediate(unit, 3, 3, 1);
    Fm(unit, kVertex0.z);
    Finish(unit);
    FmacAlone(unit, kVertex0.w);
    Begin(unit, {});  // 0x1230: the first output slot, TOP+268
    AddImmediate(unit, 12, 5, 0x10C);
    Finish(unit);
    Begin(unit, {});  // 0x1238
    AddImmediate(unit, 6, 0, 0);
    Finish(unit);
    Begin(unit, {});  // 0x1240
    AddImmediate(unit, 7, 5, 6);
    Finish(unit);
    Begin(unit, {});  // 0x1248
    ClearClip(unit);
    Finish(unit);
    Begin(unit, {});  // 0x1250: vertex 0's texture and fourth quadwords, vertex 1's position
    Land(unit, 27, Load(unit, 5, 4));
    Finish(unit);
    Begin(unit, {});
    Land(unit, 28, Load(unit, 5, 5));
    Finish(unit);
    Begin(unit, {});
    Land(unit, 25, Load(unit, 5, 6));
    Finish(unit);
    Idle(unit);       // 0x1268
    Begin(unit, {});  // 0x1270: N - 2 passes
    SubtractImmediate(unit, 11, 11, 2);
    Finish(unit);
    Begin(unit, {});  // 0x1278
    AddImmediate(unit, 13, 11, 2);
    Finish(unit);
    Begin(unit, {});  // 0x1280
    SetI(unit, kI128);
    Finish(unit);
    FmacAlone(unit, PlusI(20, 0, kVuLanesXyzw));  // 0x1288: the colour
    Idle(unit);
    Idle(unit);
    Idle(unit);
    Begin(unit, {{20, kXyzw}});  // 0x12A8
    AddImmediate(unit, 14, 0, 0);
    ToFixed(unit, 20, 20, 0);
    Finish(unit);
    Idle(unit);  // 0x12B0-0x12C0
    Idle(unit);
    Idle(unit);
  }

  // 0x1398-0x1588: vertices L-1, L and L+1, the kicks and the end.
  static void Epilogue(Vu& unit) {
    Steps::EpilogueHead(unit);
    Begin(unit, {});  // 0x13E0: the count of outside vertices
    Add(unit, 6, 6, 1);
    Finish(unit);
    Begin(unit, {});
    AddImmediate(unit, 9, 9, kAdcBitPlusMask);
    Finish(unit);
    Begin(unit, {});
    And(unit, 9, 9, 3);
    Finish(unit);
    Upper(unit, kCentre);  // 0x13F8
    Or(unit, 9, 9, 14);
    Fm(unit, kCentre);
    Finish(unit);
    Begin(unit, {});  // 0x1400: the vertex word of L-1
    Or(unit, 2, 2, 9);
    Finish(unit);
    Begin(unit, {});
    Or(unit, 9, 8, 1);
    Finish(unit);
    Steps::EpilogueNextVertex(unit);
    Begin(unit, {});  // 0x1480
    And(unit, 9, 9, 3);
    Finish(unit);
    Begin(unit, {});
    Or(unit, 9, 9, 14);
    Finish(unit);
    Begin(unit, {});  // 0x1490: the vertex word of L
    Or(unit, 2, 2, 9);
    Finish(unit);
    Begin(unit, {});  // 0x1498: the batch's tag
    Land(unit, 25, Load(unit, 5, 0));
    Finish(unit);
    Begin(unit, {{20, kXyzw}});
    Store(unit, 20, 12, 1);
    Finish(unit);
    Begin(unit, {});  // 0x14A8: the game's packet
    AddImmediate(unit, 4, 5, 0x100);
    Finish(unit);
    Upper(unit, kProject);  // 0x14B0: vertex L+1 projected
    Or(unit, 9, 8, 1);
    Fm(unit, kProject);
    Finish(unit);
    Begin(unit, {});
    AddImmediate(unit, 8, 1, 0);
    Finish(unit);
    Begin(unit, {});  // 0x14C0
    StoreW(unit, 2, 12, 2);
    Finish(unit);
    Idle(unit);
    FmacAndStore(unit, kCentre, 25, 4, 14);  // 0x14D0: the tag to TOP+270
    Begin(unit, {});
    AddImmediate(unit, 12, 12, 3);
    Finish(unit);
    Upper(unit, kProjectTexture);  // 0x14E0
    Subtract(unit, 6, 6, 13);
    Fm(unit, kProjectTexture);
    Finish(unit);
    Idle(unit);
    Begin(unit, {{30, kXyz}, {18, kW}});  // 0x14F0: L+1 against the guard band
    native::Clip(unit, 30, 18);
    Finish(unit);
    Begin(unit, {{30, kXyz}, {24, kW}});
    AddImmediate(unit, 8, 5, 0x10E);
    native::Clip(unit, 30, 24);
    Finish(unit);
    Steps::EpilogueKick(unit);
    Begin(unit, {});
    AddImmediate(unit, 9, 9, kAdcBitPlusMask);
    Finish(unit);
    Begin(unit, {});
    And(unit, 9, 9, 3);
    Finish(unit);
    Begin(unit, {{21, kW}});  // 0x1540
    MoveW(unit, 2, 21);
    Finish(unit);
    Begin(unit, {});  // 0x1548: the vertex word of L+1, without flag bits
    Or(unit, 2, 2, 9);
    Finish(unit);
    Begin(unit, {{21, kXyzw}});
    Store(unit, 21, 12, 2);
    Finish(unit);
    Begin(unit, {{20, kXyzw}});  // 0x1558
    Store(unit, 20, 12, 1);
    Finish(unit);
    Idle(unit);
    Begin(unit, {});  // 0x1568
    StoreW(unit, 2, 12, 2);
    Finish(unit);
    Begin(unit, {});  // 0x1570: the vertex packet
    unit.XgKick(unit.Vi(8));
    Finish(unit);
    Idle(unit);
    Begin(unit, {});  // 0x1580: NOP[E]
    AddImmediate(unit, 9, 0, 0);
    Finish(unit);
    Begin(unit, {});
    AddImmediate(unit, 1, 0, 0);
    Finish(unit);
  }

  // After a pass: the next one while VI11 counts, else the epilogue, which ends the program.
  static void AfterPass(Vu& unit, VuRunState& state, u64 max_pairs, bool loops) {
    if (loops) {
      state.address = kPass;
      state.pairs += kPassPairs;
      return Loop(unit, state, max_pairs);
    }
    Epilogue(unit);
    EndProgram(unit, state, kAfterEnd, kPassAndEpilogue, unit.pipeline.cycle);
  }

  // The passes from a clean pair boundary at 0x12C8, each run only when the epilogue fits behind
  // it. Every pass waits for what it reads, so the first after the set-up is like the others.
  static void Passes(Vu& unit, VuRunState& state, u64 max_pairs, bool after_pass) {
    RunPasses(
        state, max_pairs, kPassPairs, kPassAndEpilogue, after_pass,
        [&](auto) {
          PassHead(unit);
          Finish(unit);
          return PassRest(unit);
        },
        [&] {
          Epilogue(unit);
          EndProgram(unit, state, kAfterEnd, kPassAndEpilogue, unit.pipeline.cycle);
        });
  }
  static void Loop(Vu& unit, VuRunState& state, u64 max_pairs) {
    Passes(unit, state, max_pairs, /*after_pass=*/true);
  }

  // The entry 0x12C8: one pass whose first pair may be a delay pair.
  static void Resume(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kPassAndEpilogue)) return;
    PassHead(unit);
    if (LeavesAfter(unit, state, {.address = kPass})) return;
    AfterPass(unit, state, max_pairs, PassRest(unit));
  }
};

}  // namespace

void Vu1Prog1000Start(Vu& unit, VuRunState& state, u64 max_pairs) {
  Textured<false>::Start(unit, state, max_pairs);
}
void Vu1Prog1000StartFast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Textured<true>::Start(unit, state, max_pairs);
}
void Vu1Prog1000FirstPass(Vu& unit, VuRunState& state, u64 max_pairs) {
  Textured<false>::Passes(unit, state, max_pairs, /*after_pass=*/false);
}
void Vu1Prog1000Resume(Vu& unit, VuRunState& state, u64 max_pairs) {
  Textured<false>::Resume(unit, state, max_pairs);
}
void Vu1Prog1000ResumeFast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Textured<true>::Resume(unit, state, max_pairs);
}
void Vu1Prog1000ResumeClamped(Vu& unit, VuRunState& state, u64 max_pairs) {
  Textured<false>::Resume(unit, state, max_pairs);
}
void Vu1Prog1000ResumeClampedFast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Textured<true>::Resume(unit, state, max_pairs);
}
void Vu1Prog1000Loop(Vu& unit, VuRunState& state, u64 max_pairs) {
  Textured<false>::Loop(unit, state, max_pairs);
}
void Vu1Prog1000LoopFast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Textured<true>::Loop(unit, state, max_pairs);
}

}  // namespace ps2host
