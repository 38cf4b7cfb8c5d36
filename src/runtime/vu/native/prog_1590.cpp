// VU1 at 0x1590: the textured vertex program without the set-up of the transform. Its start
// branches to the batch's set-up at 0x11E8, which takes the transform in VF01-VF04, the centre and
// the guard band in VF18 and the depth bound in VF24 as an earlier program left them, and draws the
// batch at TOP as the program at 0x1000 does: each vertex transformed, divided by w, tested against
// the guard band and written behind the batch's tag at TOP+270 as ST, a fixed colour and XYZ2,
// with the ADC bit where a triangle of the strip has a vertex outside. It kicks the game's packet
// at TOP+256 and then that vertex packet.
//
//   0x11E8-0x12C0  the batch's set-up: vertex 0 transformed, the counters, colour   (28 pairs)
//   0x12C8-0x1390  one pass a vertex, the pass of the program at 0x1000             (26)
//   0x1398-0x1588  the last three vertices, the two kicks, the end at 0x1580        (63)
//   0x1590-0x1598  the start: B 0x11E8 and its delay pair                           (2)
//
// Every pair is carried out as the interpreter does it (pair_steps.h), so the natives of a run
// that arrives at the loop from elsewhere compute what the warm ones do.
#include "runtime/vu/native/natives.h"
#include "runtime/vu/native/steady_pass.h"
#include "runtime/vu/native/textured_steps.h"

namespace ps2host {
namespace {

using namespace native;
using vu::kW;
using vu::kXyz;
using vu::kXyzw;

constexpr u32 kStart = 0x1590, kBatch = 0x11E8, kPass = kTexturedPass, kAfterEnd = 0x1590;
constexpr u64 kStartPairs = 2, kBatchPairs = 28, kPassPairs = kTexturedPassPairs;
constexpr u64 kEpiloguePairs = 63, kPassAndEpilogue = kPassPairs + kEpiloguePairs;

template <bool kFast>
struct TexturedBatch : TexturedSteps<kFast> {
  using Steps = TexturedSteps<kFast>;
  using Steps::FmacAlone, Steps::FmacAndLoad, Steps::FmacAndStore, Steps::Fm, Steps::LeavesAfter,
      Steps::PassHead, Steps::PassRest, Steps::Upper;

  // 0x1590: B 0x11E8 and its delay pair, then the batch.
  static void Start(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kStartPairs)) return;
    Begin(unit, {});
    if (LeavesAfter(unit, state, {.address = kStart, .own_target = kBatch})) return;
    Idle(unit);
    state.address = kBatch;
    state.pairs += kStartPairs;
    Batch(unit, state, max_pairs);
  }

  // 0x11E8: XTOP VI05, the rest of the batch's set-up, then the passes.
  static void Batch(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kBatchPairs)) return;
    Begin(unit, {});
    unit.SetVi(5, unit.top);
    if (LeavesAfter(unit, state, {.address = kBatch})) return;
    BatchSetUp(unit);
    state.address = kPass;
    state.pairs += kBatchPairs;
    Passes(unit, state, max_pairs, /*after_pass=*/false);
  }

  // 0x11F0-0x12C0.
  static void BatchSetUp(Vu& unit) {
    constexpr Column kVertex0 = Times(25, 31);
    Begin(unit, {});  // 0x11F0: the position of vertex 0
    Land(unit, 25, Load(unit, 5, 2));
    Finish(unit);
    Begin(unit, {});
    AddImmediate(unit, 7, 5, 2);
    Finish(unit);
    Begin(unit, {});  // 0x1200: the tag's count
    LoadInteger(unit, 2, 5, 0, kLaneX);
    Finish(unit);
    Begin(unit, {});
    AddImmediate(unit, 8, 0, 0);
    Finish(unit);
    FmacAlone(unit, kVertex0.x);  // 0x1210: vertex 0 transformed
    Upper(unit, kVertex0.y);
    AddImmediate(unit, 3, 0, 0x7FFF);
    Fm(unit, kVertex0.y);
    Finish(unit);
    Upper(unit, kVertex0.z);  // 0x1220: N
    And(unit, 11, 2, 3);
    Fm(unit, kVertex0.z);
    Finish(unit);
    Upper(unit, kVertex0.w);  // 0x1228: the ADC bit
    AddImmediate(unit, 3, 3, 1);
    Fm(unit, kVertex0.w);
    Finish(unit);
    Begin(unit, {});  // 0x1230: the first output slot, TOP+268
    AddImmediate(unit, 12, 5, 0x10C);
    Finish(unit);
    Begin(unit, {});
    AddImmediate(unit, 6, 0, 0);
    Finish(unit);
    Begin(unit, {});  // 0x1240: vertex 1's position
    AddImmediate(unit, 7, 7, 4);
    Finish(unit);
    Begin(unit, {});
    ClearClip(unit);
    Finish(unit);
    Begin(unit, {});  // 0x1250: vertex 0's texture and fourth quadwords, vertex 1's position
    Land(unit, 27, Load(unit, 7, -2));
    Finish(unit);
    Begin(unit, {});
    Land(unit, 28, Load(unit, 7, -1));
    Finish(unit);
    Begin(unit, {});
    Land(unit, 25, Load(unit, 7, 0));
    Finish(unit);
    Idle(unit);       // 0x1268
    Begin(unit, {});  // 0x1270: N - 2 passes
    SubtractImmediate(unit, 11, 11, 2);
    Finish(unit);
    Begin(unit, {});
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
    Begin(unit, {});  // 0x13E0: the ADC bit of L-1
    AddImmediate(unit, 9, 9, kAdcBitPlusMask);
    Finish(unit);
    Begin(unit, {});  // 0x13E8: the count of outside vertices
    Add(unit, 6, 6, 1);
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
    Or(unit, 9, 1, 8);
    Finish(unit);
    Steps::EpilogueNextVertex(unit);
    Begin(unit, {});  // 0x1480: the batch's tag
    Land(unit, 25, Load(unit, 5, 0));
    Finish(unit);
    Begin(unit, {});
    And(unit, 9, 9, 3);
    Finish(unit);
    Begin(unit, {});  // 0x1490
    Or(unit, 9, 9, 14);
    Finish(unit);
    Begin(unit, {{20, kXyzw}});
    Store(unit, 20, 12, 1);
    Finish(unit);
    Begin(unit, {});  // 0x14A0: the game's packet
    AddImmediate(unit, 4, 5, 0x100);
    Finish(unit);
    Begin(unit, {});  // 0x14A8: the vertex word of L
    Or(unit, 2, 2, 9);
    Finish(unit);
    Upper(unit, kProject);  // 0x14B0: vertex L+1 projected
    Or(unit, 9, 1, 8);
    Fm(unit, kProject);
    Finish(unit);
    Idle(unit);
    Begin(unit, {});  // 0x14C0
    AddImmediate(unit, 8, 1, 0);
    Finish(unit);
    Begin(unit, {});
    StoreW(unit, 2, 12, 2);
    Finish(unit);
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
    AddImmediate(unit, 8, 4, 14);
    native::Clip(unit, 30, 24);
    Finish(unit);
    Steps::EpilogueKick(unit);
    Idle(unit);
    Begin(unit, {});  // 0x1538
    AddImmediate(unit, 9, 9, kAdcBitPlusMask);
    Finish(unit);
    Begin(unit, {{21, kW}});
    MoveW(unit, 2, 21);
    Finish(unit);
    Begin(unit, {});  // 0x1548
    And(unit, 9, 9, 3);
    Finish(unit);
    Begin(unit, {{21, kXyzw}});
    Store(unit, 21, 12, 2);
    Finish(unit);
    Begin(unit, {});  // 0x1558: the vertex word of L+1, without flag bits
    Or(unit, 2, 2, 9);
    Finish(unit);
    Begin(unit, {{20, kXyzw}});
    Store(unit, 20, 12, 1);
    Finish(unit);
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

  static void End(Vu& unit, VuRunState& state) {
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
        [&] { End(unit, state); });
  }

  // The entry 0x12C8: one pass whose first pair may be a delay pair, then the loop goes on.
  static void Resume(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kPassAndEpilogue)) return;
    PassHead(unit);
    if (LeavesAfter(unit, state, {.address = kPass})) return;
    if (!PassRest(unit)) return End(unit, state);
    state.address = kPass;
    state.pairs += kPassPairs;
    Passes(unit, state, max_pairs, /*after_pass=*/true);
  }
};

}  // namespace

void Vu1Prog1590Start(Vu& unit, VuRunState& state, u64 max_pairs) {
  TexturedBatch<false>::Start(unit, state, max_pairs);
}
void Vu1Prog1590StartFast(Vu& unit, VuRunState& state, u64 max_pairs) {
  TexturedBatch<true>::Start(unit, state, max_pairs);
}
void Vu1Prog1590Batch(Vu& unit, VuRunState& state, u64 max_pairs) {
  TexturedBatch<false>::Batch(unit, state, max_pairs);
}
void Vu1Prog1590BatchFast(Vu& unit, VuRunState& state, u64 max_pairs) {
  TexturedBatch<true>::Batch(unit, state, max_pairs);
}
void Vu1Prog1590Resume(Vu& unit, VuRunState& state, u64 max_pairs) {
  TexturedBatch<false>::Resume(unit, state, max_pairs);
}
void Vu1Prog1590ResumeFast(Vu& unit, VuRunState& state, u64 max_pairs) {
  TexturedBatch<true>::Resume(unit, state, max_pairs);
}
void Vu1Prog1590ResumeClamped(Vu& unit, VuRunState& state, u64 max_pairs) {
  TexturedBatch<false>::Resume(unit, state, max_pairs);
}
void Vu1Prog1590ResumeClampedFast(Vu& unit, VuRunState& state, u64 max_pairs) {
  TexturedBatch<true>::Resume(unit, state, max_pairs);
}

}  // namespace ps2host
