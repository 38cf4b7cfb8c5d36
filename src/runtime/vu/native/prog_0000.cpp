// VU1 at 0x0: the strip program. It transforms a batch of vertices at TOP, divides by w, tests each
// against the drawing window, converts texture, colour and position to the GS packed forms, marks
// the vertices whose triangle must not be drawn, and kicks the game's packet at TOP+0x100 and then
// the vertex packet at TOP+0x10F.
//
// The game starts it at 0x0, or at 0x4B0, whose B 0x128 skips the set-up and works on the
// registers that an earlier run left:
//
//   0x000-0x120  set-up: the matrix product M = A x B of quadwords 0-7 (stored at 8-11), the kick
//                of the packet at quadword 21, quadwords 16-19 and the constants through I (37)
//   0x128-0x228  batch start: header, vertex 0 transformed, divided and tested     (33 pairs)
//   0x230-0x2D8  one pass a vertex: store k-1, divide and test k, transform k+1     (22 pairs)
//   0x2E0-0x498  the last three vertices, the tag copy and both kicks; IBGEZ VI06 at 0x450
//                skips the last vertex's stores and the second kick                 (56 or 48)
//   0x4A0-0x4A8  NOP[E] and its delay pair; then 0x4B0 B 0x128 and its delay pair
//
// Every pair is carried out as the interpreter does it: it waits for the lanes it reads, makes
// visible what is due, then runs its lower and upper halves with the interpreter's operations. The
// arithmetic clamps every operand to the largest finite magnitude, so the clamped entries compute
// what the warm ones do.
#include <utility>

#include "runtime/core/cop2.h"
#include "runtime/vu/interpreter/upper.h"
#include "runtime/vu/native/apply_pending.h"
#include "runtime/vu/native/natives.h"
#include "runtime/vu/native/pair_steps.h"
#include "runtime/vu/native/protocol.h"
#include "runtime/vu/native/steady_pass.h"
#include "runtime/vu/native/upper_ops.h"

namespace ps2host {
namespace {

using namespace native;
using enum VuOperation;
using vu::kW;
using vu::kX;
using vu::kXyz;
using vu::kXyzw;
using vu::kY;
using vu::kZ;
using vu::VfLanes;

constexpr u32 kPassHead = 0x230, kEndPairs = 0x4A0;
constexpr u64 kSetUpPairs = 37, kBatchPairs = 33, kPassPairs = 22, kEpiloguePairs = 56,
              kSkippingEpiloguePairs = 48;
constexpr u64 kPassAndEpilogue = kPassPairs + kEpiloguePairs;

constexpr u32 kI2047 = 0x44FFE000, kI255 = 0x437F0000, kI16777216 = 0x4B800000;
constexpr u32 kI2048 = 0x45000000;

constexpr VuUpperOp Clear(u32 d) { return {kSub, VuSource::kVector, false, d, 0, 0, kVuLanesXyzw}; }
// Column i of the product: A0 x Bi.x + A1 x Bi.y + A2 x Bi.z + A3 x Bi.w into VF09+i.
constexpr VuUpperOp ProductX(u32 b) { return Acc(kMul, VuSource::kX, 1, b); }
constexpr VuUpperOp ProductY(u32 b) { return Acc(kMadd, VuSource::kY, 2, b); }
constexpr VuUpperOp ProductZ(u32 b) { return Acc(kMadd, VuSource::kZ, 3, b); }
constexpr VuUpperOp ProductW(u32 d, u32 b) {
  return Vf(kMadd, VuSource::kW, d, 4, b, kVuLanesXyzw);
}
constexpr VuUpperOp kBoundPlusI = Vf(kAdd, VuSource::kI, 18, 18, 0, kVuLaneW);
constexpr VuUpperOp kFogPlusI = Vf(kAdd, VuSource::kI, 19, 19, 0, kVuLanesXyzw);
constexpr VuUpperOp kUnusedPlusI = Vf(kAdd, VuSource::kI, 17, 17, 0, kVuLaneW);
constexpr VuUpperOp kCentrePlusI = Vf(kAdd, VuSource::kI, 18, 18, 0, kVuLaneX | kVuLaneY);

// SQI VF[reg], (VI[base]++) and LQI VF[reg], (VI[base]++).
void StoreAndStep(Vu& unit, u32 reg, u32 base) {
  Store(unit, reg, base, 0);
  AddImmediate(unit, base, base, 1);
}
VuVector LoadAndStep(Vu& unit, u32 base) {
  const VuVector value = Load(unit, base, 0);
  AddImmediate(unit, base, base, 1);
  return value;
}
// The I bit: the upper half has read the old I.
void LoadI(Vu& unit, u32 bits) { unit.regs.vi[lifted::kVuI] = bits; }

// The intensities VF22 (kIntensityX-kIntensityFloor) come from the second quadword of vertex 0,
// and nothing reads them. The first vertex is projected and centred in VF30.
constexpr VuUpperOp kFirstProjection = Vf(kMul, VuSource::kQ, 30, 31, 0, kVuLanesXyz);
constexpr VuUpperOp kFirstCentring = Vf(kSub, VuSource::kVector, 30, 30, 18, kVuLanesXyz);
constexpr VuUpperOp kFog = Vf(kAdd, VuSource::kVector, 31, 24, 19, kVuLaneW);

template <bool kFast>
struct Strip {
  // Fmac and CLIP, with the flags of a following pass kept in the latest ones (steady_pass.h).
  template <bool kSteady = false>
  [[gnu::always_inline]] static void Fmac(Vu& unit, const VuUpperOp& op) {
    PassFmac<kFast, kSteady>(unit, op);
  }
  template <bool kSteady = false>
  [[gnu::always_inline]] static void Clip(Vu& unit, u32 s, u32 t) {
    PassClip<kSteady>(unit, s, t);
  }

  // The set-up's pair at 0x000, the native's first.
  static void SetUpHead(Vu& unit) {
    Begin(unit, {});
    const VuVector a0 = Load(unit, 0, 0);
    Fmac(unit, Clear(19));
    Land(unit, 1, a0);
  }

  // 0x008-0x120.
  static void SetUpRest(Vu& unit) {
    // 0x008-0x020: B0 and A1-A3 while three more registers clear.
    constexpr u32 kCleared[] = {18, 17, 24};
    constexpr u32 kLoaded[] = {5, 2, 3, 4};
    constexpr i32 kFrom[] = {4, 1, 2, 3};
    for (u32 pair = 0; pair < 4; ++pair) {
      Begin(unit, {});
      const VuVector value = Load(unit, 0, kFrom[pair]);
      if (pair < 3) Fmac(unit, Clear(kCleared[pair]));
      Land(unit, kLoaded[pair], value);
      Finish(unit);
    }
    // 0x028-0x038: B1-B3 while the first column begins.
    Begin(unit, {{1, kXyzw}, {5, kX}});
    const VuVector b1 = Load(unit, 0, 5);
    Fmac(unit, ProductX(5));
    Land(unit, 6, b1);
    Finish(unit);
    Begin(unit, {{2, kXyzw}, {5, kY}});
    const VuVector b2 = Load(unit, 0, 6);
    Fmac(unit, ProductY(5));
    Land(unit, 7, b2);
    Finish(unit);
    Begin(unit, {{3, kXyzw}, {5, kZ}});
    const VuVector b3 = Load(unit, 0, 7);
    Fmac(unit, ProductZ(5));
    Land(unit, 8, b3);
    Finish(unit);
    Begin(unit, {{4, kXyzw}, {5, kW}});  // 0x040
    AddImmediate(unit, 3, 0, 8);
    Fmac(unit, ProductW(9, 5));
    Finish(unit);
    Begin(unit, {{1, kXyzw}, {6, kX}});  // 0x048
    AddImmediate(unit, 1, 0, 8);
    Fmac(unit, ProductX(6));
    Finish(unit);
    Begin(unit, {{2, kXyzw}, {6, kY}});  // 0x050
    AddImmediate(unit, 14, 0, 21);
    Fmac(unit, ProductY(6));
    Finish(unit);
    Begin(unit, {{3, kXyzw}, {6, kZ}});  // 0x058
    Fmac(unit, ProductZ(6));
    Finish(unit);
    Begin(unit, {{9, kXyzw}, {4, kXyzw}, {6, kW}});  // 0x060
    StoreAndStep(unit, 9, 3);
    Fmac(unit, ProductW(10, 6));
    Finish(unit);
    Begin(unit, {{1, kXyzw}, {7, kX}});  // 0x068: the packet at quadword 21
    unit.XgKick(unit.Vi(14));
    Fmac(unit, ProductX(7));
    Finish(unit);
    Begin(unit, {{2, kXyzw}, {7, kY}});  // 0x070
    Fmac(unit, ProductY(7));
    Finish(unit);
    Begin(unit, {{3, kXyzw}, {7, kZ}});  // 0x078
    Fmac(unit, ProductZ(7));
    Finish(unit);
    Begin(unit, {{10, kXyzw}, {4, kXyzw}, {7, kW}});  // 0x080
    StoreAndStep(unit, 10, 3);
    Fmac(unit, ProductW(11, 7));
    Finish(unit);
    Begin(unit, {{1, kXyzw}, {8, kX}});  // 0x088: I := 2047
    Fmac(unit, ProductX(8));
    LoadI(unit, kI2047);
    Finish(unit);
    Begin(unit, {{2, kXyzw}, {8, kY}});  // 0x090: the product replaces A
    const VuVector m0 = LoadAndStep(unit, 1);
    Fmac(unit, ProductY(8));
    Land(unit, 1, m0);
    Finish(unit);
    Begin(unit, {{3, kXyzw}, {8, kZ}});  // 0x098
    const VuVector m1 = LoadAndStep(unit, 1);
    Fmac(unit, ProductZ(8));
    Land(unit, 2, m1);
    Finish(unit);
    Begin(unit, {{11, kXyzw}, {4, kXyzw}, {8, kW}});  // 0x0A0
    StoreAndStep(unit, 11, 3);
    Fmac(unit, ProductW(12, 8));
    Finish(unit);
    Begin(unit, {{18, kW}});  // 0x0A8
    const VuVector m2 = LoadAndStep(unit, 1);
    Fmac(unit, kBoundPlusI);
    Land(unit, 3, m2);
    Finish(unit);
    Begin(unit, {});  // 0x0B0
    AddImmediate(unit, 2, 0, 12);
    Finish(unit);
    Begin(unit, {});  // 0x0B8: I := 255
    LoadI(unit, kI255);
    Finish(unit);
    Begin(unit, {{12, kXyzw}});  // 0x0C0
    StoreAndStep(unit, 12, 3);
    Finish(unit);
    Begin(unit, {});  // 0x0C8
    AddImmediate(unit, 3, 0, 16);
    Finish(unit);
    Begin(unit, {{19, kXyzw}});  // 0x0D0
    const VuVector m3 = LoadAndStep(unit, 1);
    Fmac(unit, kFogPlusI);
    Land(unit, 4, m3);
    Finish(unit);
    for (const u32 reg : {8u, 9u, 10u, 11u}) {  // 0x0D8-0x0F0: quadwords 16-19, which nothing reads
      Begin(unit, {});
      Land(unit, reg, LoadAndStep(unit, 3));
      Finish(unit);
    }
    Idle(unit);       // 0x0F8
    Idle(unit);       // 0x100
    Idle(unit);       // 0x108
    Begin(unit, {});  // 0x110: I := 16777216
    LoadI(unit, kI16777216);
    Finish(unit);
    Begin(unit, {{17, kW}});  // 0x118: adds the old I, then I := 2048
    Fmac(unit, kUnusedPlusI);
    LoadI(unit, kI2048);
    Finish(unit);
    Begin(unit, {{18, kX | kY}});  // 0x120
    Fmac(unit, kCentrePlusI);
    Finish(unit);
  }

  // 0x130-0x228, after XTOP VI05 at 0x128.
  static void BatchStart(Vu& unit) {
    Begin(unit, {});  // 0x130
    const VuVector position = Load(unit, 5, 2);
    Land(unit, 25, position);
    Finish(unit);
    Begin(unit, {});  // 0x138
    AddImmediate(unit, 7, 5, 2);
    Finish(unit);
    Begin(unit, {});  // 0x140: the header's count
    LoadInteger(unit, 2, 5, 0, kLaneX);
    Finish(unit);
    Begin(unit, {});  // 0x148
    AddImmediate(unit, 8, 5, 3);
    Finish(unit);
    Begin(unit, {{1, kXyzw}, {25, kX}});  // 0x150
    const VuVector second = Load(unit, 5, 3);
    Fmac(unit, kTransformX);
    Land(unit, 26, second);
    Finish(unit);
    Begin(unit, {{2, kXyzw}, {25, kY}});  // 0x158
    AddImmediate(unit, 3, 0, 0x7FFF);
    Fmac(unit, kTransformY);
    Finish(unit);
    Begin(unit, {{3, kXyzw}, {25, kZ}});  // 0x160: n
    unit.SetVi(11, unit.Vi(2) & unit.Vi(3));
    Fmac(unit, kTransformZ);
    Finish(unit);
    Begin(unit, {{4, kXyzw}, {25, kW}});  // 0x168: VI03 := 0x8000
    AddImmediate(unit, 3, 3, 1);
    Fmac(unit, kTransformW);
    Finish(unit);
    Begin(unit, {});  // 0x170
    LoadInteger(unit, 10, 5, 0, kLaneW);
    Finish(unit);
    Begin(unit, {{5, kXyzw}, {26, kX}});  // 0x178
    AddImmediate(unit, 12, 5, 0x10D);
    Fmac(unit, kIntensityX);
    Finish(unit);
    Begin(unit, {{6, kXyzw}, {26, kY}});  // 0x180
    unit.SetVi(6, 0);
    Fmac(unit, kIntensityY);
    Finish(unit);
    // 0x188: the lanes of both halves, and the division before this one.
    Begin(unit, {{7, kXyzw}, {26, kZ}, {31, kW}}, /*divides=*/true);
    Divide(unit);
    Fmac(unit, kIntensityZ);
    Finish(unit);
    Begin(unit, {});  // 0x190
    AddImmediate(unit, 7, 5, 6);
    Finish(unit);
    Begin(unit, {});  // 0x198: FCSET 0
    unit.flags.clip = unit.pipeline.current.clip = 0;
    Finish(unit);
    Begin(unit, {});  // 0x1A0
    Land(unit, 27, Load(unit, 5, 4));
    Finish(unit);
    Begin(unit, {{22, kXyzw}, {24, kXyzw}});  // 0x1A8
    const VuVector colour = Load(unit, 5, 5);
    native::FmacWithoutFlags(unit, kIntensityFloor);
    Land(unit, 28, colour);
    Finish(unit);
    Begin(unit, {});  // 0x1B0
    Land(unit, 25, Load(unit, 5, 6));
    Finish(unit);
    Begin(unit, {});  // 0x1B8
    Land(unit, 26, Load(unit, 5, 7));
    Finish(unit);
    Begin(unit, {{31, kXyz}});  // 0x1C0
    AddImmediate(unit, 11, 11, 0x10000 - 2);
    Fmac(unit, kFirstProjection);
    Finish(unit);
    for (const u32 vi : {8u, 9u, 1u}) {  // 0x1C8-0x1D8
      Begin(unit, {});
      unit.SetVi(vi, 0);
      Finish(unit);
    }
    Begin(unit, {{30, kXyz}, {18, kXyz}});  // 0x1E0
    unit.SetVi(13, unit.Vi(11));
    Fmac(unit, kFirstCentring);
    Finish(unit);
    Begin(unit, {});  // 0x1E8: quadword 20, which nothing reads
    Land(unit, 12, Load(unit, 1, 20));
    Finish(unit);
    Begin(unit, {});  // 0x1F0: n
    AddImmediate(unit, 13, 13, 2);
    Finish(unit);
    Idle(unit);                           // 0x1F8
    Begin(unit, {{30, kXyz}, {18, kW}});  // 0x200
    native::Clip(unit, 30, 18);
    Finish(unit);
    Begin(unit, {{30, kXyz}, {24, kW}});  // 0x208
    native::Clip(unit, 30, 24);
    Finish(unit);
    Idle(unit);       // 0x210
    Idle(unit);       // 0x218
    Begin(unit, {});  // 0x220: LOI 1.0, which nothing reads
    unit.regs.vi[lifted::kVuI] = 0x3F800000;
    Finish(unit);
    Begin(unit, {});  // 0x228: vertex 0 out
    OutFlag(unit);
    Finish(unit);
  }

  // 0x230: the colour of vertex k-1.
  template <bool kSteady = false>
  static void PassHead(Vu& unit) {
    Issue<kSteady>(unit, {{20, kXyzw}});
    Store(unit, 20, 12, 1);
  }

  // 0x238-0x2D8, after the head. Returns whether the pass loops.
  template <bool kSteady = false>
  static bool PassRest(Vu& unit) {
    Issue<kSteady>(unit, {{31, vu::kW}}, /*divides=*/true);  // 0x238: vertex k
    Divide(unit);
    Finish(unit);
    Issue<kSteady>(unit, {{21, kW}});  // 0x240: the fog word of k-1
    MoveW(unit, 2, 21);
    Finish(unit);
    Issue<kSteady>(unit, {{1, kXyzw}, {25, kX}});  // 0x248: the out flag of k-1; vertex k+1
    OutFlag(unit);
    Fmac<kSteady>(unit, kTransformX);
    Finish(unit);
    Issue<kSteady>(unit, {{29, kXyzw}, {2, kXyzw}, {25, kY}});  // 0x250: the texture of k-1
    Store(unit, 29, 12, 0);
    Fmac<kSteady>(unit, kTransformY);
    Finish(unit);
    Issue<kSteady>(unit, {{3, kXyzw}, {25, kZ}});  // 0x258
    AddImmediate(unit, 7, 7, 4);
    Fmac<kSteady>(unit, kTransformZ);
    Finish(unit);
    Issue<kSteady>(unit, {});  // 0x260
    Or(unit, 9, 9, 1);
    Finish(unit);
    Issue<kSteady>(unit, {{28, kXyzw}});  // 0x268: the colour of k
    AddImmediate(unit, 9, 9, 0x7FFF);
    ToFixed(unit, 20, 28, 0);
    Finish(unit);
    Issue<kSteady>(unit, {{31, kXyz}});  // 0x270
    unit.SetVi(9, unit.Vi(9) & unit.Vi(3));
    Fmac<kSteady>(unit, kProject);
    Finish(unit);
    Issue<kSteady>(unit, {{24, kW}, {19, kW}});  // 0x278: fog, and the flag bits of k-1
    Or(unit, 9, 9, 14);
    Fmac<kSteady>(unit, kFog);
    Finish(unit);
    Issue<kSteady>(unit, {{27, kXyz}});  // 0x280: the texture of k; its flag bits
    LoadInteger(unit, 14, 7, -6, kLaneW);
    Fmac<kSteady>(unit, kProjectTexture);
    Finish(unit);
    Issue<kSteady>(unit, {{21, kXyzw}});  // 0x288: the position of k-1
    Store(unit, 21, 12, 2);
    Finish(unit);
    Issue<kSteady>(unit, {{31, kXyz}, {18, kXyz}});  // 0x290
    const VuVector texture = Load(unit, 7, -2);
    Fmac<kSteady>(unit, kCentre);
    Land(unit, 27, texture);
    Finish(unit);
    Issue<kSteady>(unit, {{31, kXyzw}});  // 0x298
    const VuVector colour = Load(unit, 7, -1);
    ToFixed(unit, 21, 31, 4);
    Land(unit, 28, colour);
    Finish(unit);
    Issue<kSteady>(unit, {{4, kXyzw}, {25, kW}});  // 0x2A0: vertex k+1 transformed
    Or(unit, 2, 2, 9);
    Fmac<kSteady>(unit, kTransformW);
    Finish(unit);
    [[maybe_unused]] const VuFlags delivered = unit.pipeline.current;
    Issue<kSteady>(unit, {});  // 0x2A8: the window for k
    Or(unit, 9, 8, 1);
    Finish(unit);
    Issue<kSteady>(unit, {{30, kXyz}, {18, kW}});  // 0x2B0
    Add(unit, 8, 1, 0);
    Clip<kSteady>(unit, 30, 18);
    Finish(unit);
    Issue<kSteady>(unit, {{30, kXyz}, {24, kW}});  // 0x2B8
    AddImmediate(unit, 11, 11, 0x10000 - 1);
    Clip<kSteady>(unit, 30, 24);
    Finish(unit);
    Issue<kSteady>(unit, {});  // 0x2C0: vertex k-1 complete
    StoreW(unit, 2, 12, 2);
    Finish(unit);
    Issue<kSteady>(unit, {});  // 0x2C8
    AddImmediate(unit, 12, 12, 3);
    Finish(unit);
    Issue<kSteady>(unit, {});  // 0x2D0: IBNE VI11, VI00
    const bool loops = unit.Vi(11) != 0;
    Finish(unit);
    Issue<kSteady>(unit, {});  // 0x2D8: the position of k+2
    Land(unit, 25, Load(unit, 7, 0));
    Finish(unit);
    if constexpr (kSteady) {
      // The MADDw at 0x2A0 is the last MAC update, and both CLIPs are delivered by the last pair.
      CommitPass<kFast>(unit, delivered, unit.pipeline.current.clip, {});
    }
    return loops;
  }

  // 0x2E0-0x498: vertex n-3 stored, n-2 and n-1 finished, both kicks. Returns whether IBGEZ at
  // 0x450 skipped the last vertex and its packet.
  static bool Epilogue(Vu& unit) {
    BeginDivide(unit);  // 0x2E0: vertex n-2
    Divide(unit);
    Finish(unit);
    Begin(unit, {{20, kXyzw}});  // 0x2E8: vertex n-3
    Store(unit, 20, 12, 1);
    Finish(unit);
    Begin(unit, {{21, kW}});  // 0x2F0
    MoveW(unit, 2, 21);
    Finish(unit);
    Begin(unit, {{21, kXyzw}, {1, kXyzw}, {25, kX}});  // 0x2F8: vertex n-1
    Store(unit, 21, 12, 2);
    Fmac(unit, kTransformX);
    Finish(unit);
    Begin(unit, {{29, kXyzw}, {2, kXyzw}, {25, kY}});  // 0x300
    Store(unit, 29, 12, 0);
    Fmac(unit, kTransformY);
    Finish(unit);
    Begin(unit, {{3, kXyzw}, {25, kZ}});  // 0x308: n-3 out
    OutFlag(unit);
    Fmac(unit, kTransformZ);
    Finish(unit);
    Begin(unit, {});  // 0x310
    Or(unit, 9, 9, 1);
    Finish(unit);
    Begin(unit, {{31, kXyz}});  // 0x318
    AddImmediate(unit, 9, 9, 0x7FFF);
    Fmac(unit, kProject);
    Finish(unit);
    Begin(unit, {{27, kXyz}});  // 0x320
    unit.SetVi(9, unit.Vi(9) & unit.Vi(3));
    Fmac(unit, kProjectTexture);
    Finish(unit);
    Begin(unit, {});  // 0x328
    Add(unit, 6, 6, 1);
    Finish(unit);
    Begin(unit, {{24, kW}, {19, kW}});  // 0x330
    Or(unit, 9, 9, 14);
    Fmac(unit, kFog);
    Finish(unit);
    Begin(unit, {});  // 0x338
    Or(unit, 2, 2, 9);
    Finish(unit);
    Begin(unit, {});  // 0x340: the flag bits of n-2
    LoadInteger(unit, 14, 7, -2, kLaneW);
    Finish(unit);
    Begin(unit, {{31, kXyz}, {18, kXyz}});  // 0x348
    Or(unit, 9, 8, 1);
    Fmac(unit, kCentre);
    Finish(unit);
    Begin(unit, {});  // 0x350
    Add(unit, 8, 1, 0);
    Finish(unit);
    Begin(unit, {{28, kXyzw}});  // 0x358
    ToFixed(unit, 20, 28, 0);
    Finish(unit);
    Begin(unit, {{31, kXyzw}});  // 0x360: n-3 complete
    StoreW(unit, 2, 12, 2);
    ToFixed(unit, 21, 31, 4);
    Finish(unit);
    Begin(unit, {{4, kXyzw}, {25, kW}});  // 0x368
    AddImmediate(unit, 12, 12, 3);
    Fmac(unit, kTransformW);
    Finish(unit);
    Begin(unit, {{30, kXyz}, {18, kW}});  // 0x370
    Add(unit, 6, 6, 1);
    native::Clip(unit, 30, 18);
    Finish(unit);
    Begin(unit, {{30, kXyz}, {24, kW}});  // 0x378: the texture of n-1
    const VuVector texture = Load(unit, 7, 2);
    native::Clip(unit, 30, 24);
    Land(unit, 27, texture);
    Finish(unit);
    BeginDivide(unit);  // 0x380: waits one cycle for the MADDw three pairs back
    Divide(unit);
    Finish(unit);
    Begin(unit, {});  // 0x388
    Land(unit, 28, Load(unit, 7, 3));
    Finish(unit);
    Begin(unit, {{29, kXyzw}});  // 0x390: n-2
    Store(unit, 29, 12, 0);
    Finish(unit);
    Begin(unit, {});  // 0x398: n-2 out
    OutFlag(unit);
    Finish(unit);
    Begin(unit, {});  // 0x3A0
    Or(unit, 9, 9, 1);
    Finish(unit);
    Begin(unit, {});  // 0x3A8
    AddImmediate(unit, 9, 9, 0x7FFF);
    Finish(unit);
    Begin(unit, {});  // 0x3B0
    unit.SetVi(9, unit.Vi(9) & unit.Vi(3));
    Finish(unit);
    Begin(unit, {{21, kXyzw}, {31, kXyz}});  // 0x3B8
    Store(unit, 21, 12, 2);
    Fmac(unit, kProject);
    Finish(unit);
    Begin(unit, {{21, kW}, {27, kXyz}});  // 0x3C0
    MoveW(unit, 2, 21);
    Fmac(unit, kProjectTexture);
    Finish(unit);
    Begin(unit, {});  // 0x3C8: the header
    Land(unit, 25, Load(unit, 5, 0));
    Finish(unit);
    Begin(unit, {});  // 0x3D0
    Or(unit, 9, 9, 14);
    Finish(unit);
    Begin(unit, {{20, kXyzw}, {31, kXyz}, {18, kXyz}});  // 0x3D8
    Store(unit, 20, 12, 1);
    Fmac(unit, kCentre);
    Finish(unit);
    Begin(unit, {});  // 0x3E0
    AddImmediate(unit, 4, 5, 0x100);
    Finish(unit);
    Begin(unit, {});  // 0x3E8
    Or(unit, 2, 2, 9);
    Finish(unit);
    Begin(unit, {{24, kW}, {19, kW}});  // 0x3F0
    Or(unit, 9, 8, 1);
    Fmac(unit, kFog);
    Finish(unit);
    Begin(unit, {{30, kXyz}, {18, kW}});  // 0x3F8
    Add(unit, 8, 1, 0);
    native::Clip(unit, 30, 18);
    Finish(unit);
    Begin(unit, {{30, kXyz}, {24, kW}});  // 0x400: n-2 complete
    StoreW(unit, 2, 12, 2);
    native::Clip(unit, 30, 24);
    Finish(unit);
    Begin(unit, {});  // 0x408
    AddImmediate(unit, 12, 12, 3);
    Finish(unit);
    Begin(unit, {{25, kXyzw}});  // 0x410: the tag of the vertex packet
    Store(unit, 25, 4, 15);
    Finish(unit);
    Begin(unit, {});  // 0x418
    unit.SetVi(6, unit.Vi(6) - unit.Vi(13));
    Finish(unit);
    Begin(unit, {{29, kXyzw}, {28, kXyzw}});  // 0x420: n-1
    Store(unit, 29, 12, 0);
    ToFixed(unit, 20, 28, 0);
    Finish(unit);
    Begin(unit, {});  // 0x428: the game's packet
    unit.XgKick(unit.Vi(4));
    Finish(unit);
    Begin(unit, {});  // 0x430: n-1 out
    OutFlag(unit);
    Finish(unit);
    Begin(unit, {});  // 0x438
    AddImmediate(unit, 4, 4, 15);
    Finish(unit);
    Begin(unit, {});  // 0x440
    Add(unit, 6, 6, 1);
    Finish(unit);
    Begin(unit, {{31, kXyzw}});  // 0x448
    Or(unit, 9, 9, 1);
    ToFixed(unit, 21, 31, 4);
    Finish(unit);
    Begin(unit, {});  // 0x450: IBGEZ VI06
    const bool skips = static_cast<i16>(unit.Vi(6)) >= 0;
    Finish(unit);
    Begin(unit, {});  // 0x458
    AddImmediate(unit, 9, 9, 0x7FFF);
    Finish(unit);
    if (skips) return true;

    Begin(unit, {});  // 0x460
    unit.SetVi(9, unit.Vi(9) & unit.Vi(3));
    Finish(unit);
    Begin(unit, {{21, kXyzw}});  // 0x468
    Store(unit, 21, 12, 2);
    Finish(unit);
    Begin(unit, {{20, kXyzw}});  // 0x470
    Store(unit, 20, 12, 1);
    Finish(unit);
    Begin(unit, {{21, kW}});  // 0x478
    MoveW(unit, 2, 21);
    Finish(unit);
    Begin(unit, {});  // 0x480: no flag bits for the last vertex
    Or(unit, 2, 2, 9);
    Finish(unit);
    Begin(unit, {});  // 0x488
    StoreW(unit, 2, 12, 2);
    Finish(unit);
    Begin(unit, {});  // 0x490: the vertex packet
    unit.XgKick(unit.Vi(4));
    Finish(unit);
    Idle(unit);  // 0x498
    return false;
  }

  // The epilogue and the end pairs, once a pass has not looped.
  static void Finale(Vu& unit, VuRunState& state, u64 max_pairs) {
    const bool skipped = Epilogue(unit);
    state.address = kEndPairs;
    state.pairs += kPassPairs + (skipped ? kSkippingEpiloguePairs : kEpiloguePairs);
    Vu1Prog0000End(unit, state, max_pairs);
  }

  // The passes, the epilogue and the end pairs, from a clean pair boundary at 0x230. Each pass is
  // run only when the epilogue would fit behind it; those that follow a pass need no waits.
  static void Block(Vu& unit, VuRunState& state, u64 max_pairs, bool after_pass = true) {
    RunPasses(
        state, max_pairs, kPassPairs, kPassAndEpilogue, after_pass,
        [&](auto following) {
          PassHead<following()>(unit);
          Finish(unit);
          return PassRest<following()>(unit);
        },
        [&] { Finale(unit, state, max_pairs); });
  }

  // The natives of entry 0x230: one pass whose first pair may be a delay pair.
  static void Entry230(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (native::Refuses(state, max_pairs, kPassAndEpilogue)) return;
    PassHead(unit);
    const u64 issue = unit.pipeline.cycle;
    native::ClearVi00(unit);
    if (native::LeavesAfterEntryPair(unit, state, {.address = kPassHead, .issue = issue})) return;
    unit.pipeline.cycle = issue + 1;
    if (!PassRest(unit)) return Finale(unit, state, max_pairs);
    state.pairs += kPassPairs;
    Block(unit, state, max_pairs);
  }

  static void Entry128(Vu& unit, VuRunState& state, u64 max_pairs) {
    constexpr u32 kStart = 0x128;
    if (native::Refuses(state, max_pairs, kBatchPairs)) return;
    Begin(unit, {});
    const u64 issue = unit.pipeline.cycle;
    unit.SetVi(5, unit.top);
    native::ClearVi00(unit);
    if (native::LeavesAfterEntryPair(unit, state, {.address = kStart, .issue = issue})) return;
    unit.pipeline.cycle = issue + 1;
    BatchStart(unit);
    state.address = kPassHead;
    state.pairs += kBatchPairs;
    Block(unit, state, max_pairs, /*after_pass=*/false);
  }

  // The start at 0x000: the set-up and the batch start, then the passes.
  static void Entry000(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (native::Refuses(state, max_pairs, kSetUpPairs + kBatchPairs)) return;
    SetUpHead(unit);
    const u64 issue = unit.pipeline.cycle;
    native::ClearVi00(unit);
    if (native::LeavesAfterEntryPair(unit, state, {.address = 0x0, .issue = issue})) return;
    unit.pipeline.cycle = issue + 1;
    SetUpRest(unit);
    Begin(unit, {});  // 0x128
    unit.SetVi(5, unit.top);
    Finish(unit);
    BatchStart(unit);
    state.address = kPassHead;
    state.pairs += kSetUpPairs + kBatchPairs;
    Block(unit, state, max_pairs, /*after_pass=*/false);
  }

  static void Entry4B0(Vu& unit, VuRunState& state, u64 max_pairs) {
    constexpr u32 kStart = 0x4B0, kBatch = 0x128;
    if (native::Refuses(state, max_pairs, 2)) return;
    Begin(unit, {});
    const u64 issue = unit.pipeline.cycle;
    native::ClearVi00(unit);
    if (native::LeavesAfterEntryPair(unit, state,
                                     {.address = kStart, .issue = issue, .own_target = kBatch})) {
      return;
    }
    unit.pipeline.cycle = issue + 1;
    Idle(unit);  // the delay pair
    state.address = kBatch;
    state.pairs += 2;
    Entry128(unit, state, max_pairs);
  }
};

}  // namespace

void Vu1Prog0000End(Vu& unit, VuRunState& state, u64 max_pairs) {
  RunEndPairs(unit, state, max_pairs, kEndPairs);
}

void Vu1Prog0000Start(Vu& unit, VuRunState& state, u64 max_pairs) {
  Strip<false>::Entry000(unit, state, max_pairs);
}
void Vu1Prog0000StartFast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Strip<true>::Entry000(unit, state, max_pairs);
}
void Vu1Prog0000Resume(Vu& unit, VuRunState& state, u64 max_pairs) {
  Strip<false>::Entry230(unit, state, max_pairs);
}
void Vu1Prog0000ResumeFast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Strip<true>::Entry230(unit, state, max_pairs);
}
void Vu1Prog0000ResumeClamped(Vu& unit, VuRunState& state, u64 max_pairs) {
  Strip<false>::Entry230(unit, state, max_pairs);
}
void Vu1Prog0000ResumeClampedFast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Strip<true>::Entry230(unit, state, max_pairs);
}
void Vu1Prog0000Loop(Vu& unit, VuRunState& state, u64 max_pairs) {
  Strip<false>::Block(unit, state, max_pairs, /*after_pass=*/false);
}
void Vu1Prog0000LoopFast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Strip<true>::Block(unit, state, max_pairs, /*after_pass=*/false);
}

void Native17At4B0(Vu& unit, VuRunState& state, u64 max_pairs) {
  Strip<false>::Entry4B0(unit, state, max_pairs);
}
void Native17At4B0Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Strip<true>::Entry4B0(unit, state, max_pairs);
}
void Native17At128(Vu& unit, VuRunState& state, u64 max_pairs) {
  Strip<false>::Entry128(unit, state, max_pairs);
}
void Native17At128Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Strip<true>::Entry128(unit, state, max_pairs);
}
void Native17At230(Vu& unit, VuRunState& state, u64 max_pairs) {
  Strip<false>::Entry230(unit, state, max_pairs);
}
void Native17At230Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Strip<true>::Entry230(unit, state, max_pairs);
}
void Native17At230Clamped(Vu& unit, VuRunState& state, u64 max_pairs) {
  Strip<false>::Entry230(unit, state, max_pairs);
}
void Native17At230FastClamped(Vu& unit, VuRunState& state, u64 max_pairs) {
  Strip<true>::Entry230(unit, state, max_pairs);
}
void Native17Block230(Vu& unit, VuRunState& state, u64 max_pairs) {
  Strip<false>::Block(unit, state, max_pairs, /*after_pass=*/false);
}
void Native17Block230Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Strip<true>::Block(unit, state, max_pairs, /*after_pass=*/false);
}

}  // namespace ps2host
