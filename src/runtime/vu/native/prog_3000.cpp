// VU1 at 0x3000: the vertex batch program. It transforms a batch of vertices at TOP by a 4x4
// matrix, divides by w, tests each against the drawing window, converts colour and position to the
// GS packed forms, marks the vertices whose triangle must not be drawn, and kicks the game's packet
// at TOP+256 and then the vertex packet at TOP+262.
//
//   0x3000-0x30E8  set-up: the matrix product M = A x B of quadwords 0-7 (stored at 8-11), the
//                  constants through I                                                (30 pairs)
//   0x30F0-0x31D0  batch start: header, vertex 0 transformed, divided and tested      (29 pairs)
//   0x31D8-0x3278  one pass a vertex: store k-1, divide and test k, transform k+1     (21 pairs)
//   0x3280-0x3438  the last three vertices, their texture slots, the tag copy and both kicks;
//                  IBGEZ VI06 at 0x33F0 skips the last vertex and the second kick   (56 or 48)
//   0x3440-0x3448  NOP[E] and its delay pair
//   0x3450-0x3458  the second start: B 0x30F0, with the matrix and constants of an earlier run
//
// Every pair is carried out as the interpreter does it (pair_steps.h). The arithmetic clamps every
// operand to the largest finite magnitude, so the clamped entries compute what the warm ones do,
// and the two starts share their blocks.
#include "runtime/vu/interpreter/upper.h"
#include "runtime/vu/native/natives.h"
#include "runtime/vu/native/pair_steps.h"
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

constexpr u32 kSetUp = 0x3000, kBatch = 0x30F0, kPassHead = 0x31D8, kEnd = 0x3440;
constexpr u32 kPreamble = 0x3450;
constexpr u64 kSetUpPairs = 30, kBatchPairs = 29, kPassPairs = 21;
constexpr u64 kTailPairs = 56, kSkippingTailPairs = 48;
constexpr u64 kPassAndTail = kPassPairs + kTailPairs;

constexpr u32 kI2047 = 0x44FFE000, kI255 = 0x437F0000, kI16777000 = 0x4B7FFF28;
constexpr u32 kI2048 = 0x45000000;

constexpr VuUpperOp Clear(u32 d) { return Vf(kSub, VuSource::kVector, d, 0, 0, kVuLanesXyzw); }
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

// The intensities VF22 (kIntensityX-kIntensityFloor) come from the second quadword of vertex 0,
// and nothing reads them. The first vertex is projected and centred in VF30.
constexpr VuUpperOp kFirstProjection = Vf(kMul, VuSource::kQ, 30, 31, 0, kVuLanesXyz);
constexpr VuUpperOp kFirstCentring = Vf(kSub, VuSource::kVector, 30, 30, 18, kVuLanesXyz);
constexpr VuUpperOp kFog = Vf(kAdd, VuSource::kVector, 31, 24, 19, kVuLaneW);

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

template <bool kFast>
struct Batch {
  // Fmac and CLIP, with the flags of a following pass kept in the latest ones (steady_pass.h).
  template <bool kSteady = false>
  [[gnu::always_inline]] static void Fmac(Vu& unit, const VuUpperOp& op) {
    PassFmac<kFast, kSteady>(unit, op);
  }
  template <bool kSteady = false>
  [[gnu::always_inline]] static void Clip(Vu& unit, u32 s, u32 t) {
    PassClip<kSteady>(unit, s, t);
  }

  // The set-up's pair at 0x3000, the native's first.
  static void SetUpHead(Vu& unit) {
    Begin(unit, {});
    const VuVector a0 = Load(unit, 0, 0);
    Fmac(unit, Clear(19));
    Land(unit, 1, a0);
  }

  // 0x3008-0x30E8.
  static void SetUpRest(Vu& unit) {
    // 0x3008-0x3020: B0 and A1-A3 while three more registers clear.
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
    // 0x3028-0x3038: B1-B3 while the first column begins.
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
    Begin(unit, {{4, kXyzw}, {5, kW}});  // 0x3040
    AddImmediate(unit, 3, 0, 8);
    Fmac(unit, ProductW(9, 5));
    Finish(unit);
    Begin(unit, {{1, kXyzw}, {6, kX}});  // 0x3048
    AddImmediate(unit, 1, 0, 8);
    Fmac(unit, ProductX(6));
    Finish(unit);
    Begin(unit, {{2, kXyzw}, {6, kY}});  // 0x3050
    AddImmediate(unit, 14, 0, 0x15);
    Fmac(unit, ProductY(6));
    Finish(unit);
    Begin(unit, {{3, kXyzw}, {6, kZ}});  // 0x3058
    Fmac(unit, ProductZ(6));
    Finish(unit);
    Begin(unit, {{9, kXyzw}, {4, kXyzw}, {6, kW}});  // 0x3060
    StoreAndStep(unit, 9, 3);
    Fmac(unit, ProductW(10, 6));
    Finish(unit);
    Begin(unit, {{1, kXyzw}, {7, kX}});  // 0x3068
    Fmac(unit, ProductX(7));
    Finish(unit);
    Begin(unit, {{2, kXyzw}, {7, kY}});  // 0x3070
    Fmac(unit, ProductY(7));
    Finish(unit);
    Begin(unit, {{3, kXyzw}, {7, kZ}});  // 0x3078
    Fmac(unit, ProductZ(7));
    Finish(unit);
    Begin(unit, {{10, kXyzw}, {4, kXyzw}, {7, kW}});  // 0x3080
    StoreAndStep(unit, 10, 3);
    Fmac(unit, ProductW(11, 7));
    Finish(unit);
    Begin(unit, {{1, kXyzw}, {8, kX}});  // 0x3088: I := 2047
    Fmac(unit, ProductX(8));
    LoadI(unit, kI2047);
    Finish(unit);
    Begin(unit, {{2, kXyzw}, {8, kY}});  // 0x3090: the product replaces A
    const VuVector m0 = LoadAndStep(unit, 1);
    Fmac(unit, ProductY(8));
    Land(unit, 1, m0);
    Finish(unit);
    Begin(unit, {{3, kXyzw}, {8, kZ}});  // 0x3098
    const VuVector m1 = LoadAndStep(unit, 1);
    Fmac(unit, ProductZ(8));
    Land(unit, 2, m1);
    Finish(unit);
    Begin(unit, {{11, kXyzw}, {4, kXyzw}, {8, kW}});  // 0x30A0
    StoreAndStep(unit, 11, 3);
    Fmac(unit, ProductW(12, 8));
    Finish(unit);
    Begin(unit, {{18, kW}});  // 0x30A8
    const VuVector m2 = LoadAndStep(unit, 1);
    Fmac(unit, kBoundPlusI);
    Land(unit, 3, m2);
    Finish(unit);
    Begin(unit, {});  // 0x30B0
    AddImmediate(unit, 2, 0, 12);
    Finish(unit);
    Begin(unit, {});  // 0x30B8: I := 255
    LoadI(unit, kI255);
    Finish(unit);
    Begin(unit, {{12, kXyzw}});  // 0x30C0
    StoreAndStep(unit, 12, 3);
    Finish(unit);
    Begin(unit, {});  // 0x30C8
    AddImmediate(unit, 3, 0, 16);
    Finish(unit);
    Begin(unit, {{19, kXyzw}});  // 0x30D0
    const VuVector m3 = LoadAndStep(unit, 1);
    Fmac(unit, kFogPlusI);
    Land(unit, 4, m3);
    Finish(unit);
    Begin(unit, {});  // 0x30D8: I := 16777000
    LoadI(unit, kI16777000);
    Finish(unit);
    Begin(unit, {{17, kW}});  // 0x30E0: adds the old I, then I := 2048
    Fmac(unit, kUnusedPlusI);
    LoadI(unit, kI2048);
    Finish(unit);
    Begin(unit, {{18, kX | kY}});  // 0x30E8
    Fmac(unit, kCentrePlusI);
    Finish(unit);
  }

  // 0x30F0: XTOP VI05.
  static void BatchHead(Vu& unit) {
    Begin(unit, {});
    unit.SetVi(5, unit.top);
  }

  // 0x30F8-0x31D0.
  static void BatchRest(Vu& unit) {
    Begin(unit, {});  // 0x30F8
    Land(unit, 25, Load(unit, 5, 2));
    Finish(unit);
    Begin(unit, {});  // 0x3100
    AddImmediate(unit, 7, 5, 2);
    Finish(unit);
    Begin(unit, {});  // 0x3108: the header's count
    LoadInteger(unit, 2, 5, 0, kLaneX);
    Finish(unit);
    Begin(unit, {});  // 0x3110
    AddImmediate(unit, 8, 5, 3);
    Finish(unit);
    Begin(unit, {{1, kXyzw}, {25, kX}});  // 0x3118
    const VuVector second = Load(unit, 5, 3);
    Fmac(unit, kTransformX);
    Land(unit, 26, second);
    Finish(unit);
    Begin(unit, {{2, kXyzw}, {25, kY}});  // 0x3120
    AddImmediate(unit, 3, 0, 0x7FFF);
    Fmac(unit, kTransformY);
    Finish(unit);
    Begin(unit, {{3, kXyzw}, {25, kZ}});  // 0x3128: n
    unit.SetVi(11, unit.Vi(2) & unit.Vi(3));
    Fmac(unit, kTransformZ);
    Finish(unit);
    Begin(unit, {{4, kXyzw}, {25, kW}});  // 0x3130: VI03 := 0x8000
    AddImmediate(unit, 3, 3, 1);
    Fmac(unit, kTransformW);
    Finish(unit);
    Begin(unit, {});  // 0x3138
    LoadInteger(unit, 10, 5, 0, kLaneW);
    Finish(unit);
    Begin(unit, {{5, kXyzw}, {26, kX}});  // 0x3140
    AddImmediate(unit, 12, 5, 0x104);
    Fmac(unit, kIntensityX);
    Finish(unit);
    Begin(unit, {{6, kXyzw}, {26, kY}});  // 0x3148
    unit.SetVi(6, 0);
    Fmac(unit, kIntensityY);
    Finish(unit);
    Begin(unit, {{7, kXyzw}, {26, kZ}, {31, kW}}, /*divides=*/true);  // 0x3150
    Divide(unit);
    Fmac(unit, kIntensityZ);
    Finish(unit);
    Begin(unit, {});  // 0x3158
    AddImmediate(unit, 7, 5, 6);
    Finish(unit);
    Begin(unit, {});  // 0x3160: FCSET 0
    unit.flags.clip = unit.pipeline.current.clip = 0;
    Finish(unit);
    Idle(unit);                               // 0x3168
    Begin(unit, {{22, kXyzw}, {24, kXyzw}});  // 0x3170
    const VuVector colour = Load(unit, 5, 5);
    native::FmacWithoutFlags(unit, kIntensityFloor);
    Land(unit, 28, colour);
    Finish(unit);
    Begin(unit, {});  // 0x3178
    Land(unit, 25, Load(unit, 5, 6));
    Finish(unit);
    Idle(unit);                 // 0x3180
    Begin(unit, {{31, kXyz}});  // 0x3188
    AddImmediate(unit, 11, 11, 0x10000 - 2);
    Fmac(unit, kFirstProjection);
    Finish(unit);
    for (const u32 vi : {8u, 9u, 1u}) {  // 0x3190-0x31A0
      Begin(unit, {});
      unit.SetVi(vi, 0);
      Finish(unit);
    }
    Begin(unit, {{30, kXyz}, {18, kXyz}});  // 0x31A8
    unit.SetVi(13, unit.Vi(11));
    Fmac(unit, kFirstCentring);
    Finish(unit);
    Begin(unit, {});  // 0x31B0: quadword 20, which nothing reads
    Land(unit, 12, Load(unit, 1, 20));
    Finish(unit);
    Begin(unit, {});  // 0x31B8: n
    AddImmediate(unit, 13, 13, 2);
    Finish(unit);
    Idle(unit);                           // 0x31C0
    Begin(unit, {{30, kXyz}, {18, kW}});  // 0x31C8
    native::Clip(unit, 30, 18);
    Finish(unit);
    Begin(unit, {{30, kXyz}, {24, kW}});  // 0x31D0
    native::Clip(unit, 30, 24);
    Finish(unit);
  }

  // 0x31D8: the colour of vertex k-1.
  template <bool kSteady = false>
  static void PassHead(Vu& unit) {
    Issue<kSteady>(unit, {{20, kXyzw}});
    Store(unit, 20, 12, 1);
  }

  // 0x31E0-0x3278, after the head. Returns whether the pass loops.
  template <bool kSteady = false>
  static bool PassRest(Vu& unit) {
    Issue<kSteady>(unit, {{31, vu::kW}}, /*divides=*/true);  // 0x31E0: vertex k
    Divide(unit);
    Finish(unit);
    Issue<kSteady>(unit, {{21, kW}});  // 0x31E8: the fog word of k-1
    MoveW(unit, 2, 21);
    Finish(unit);
    Issue<kSteady>(unit, {{1, kXyzw}, {25, kX}});  // 0x31F0: the out flag of k-1; vertex k+1
    OutFlag(unit);
    Fmac<kSteady>(unit, kTransformX);
    Finish(unit);
    Issue<kSteady>(unit, {{2, kXyzw}, {25, kY}});  // 0x31F8
    AddImmediate(unit, 7, 7, 4);
    Fmac<kSteady>(unit, kTransformY);
    Finish(unit);
    Issue<kSteady>(unit, {{3, kXyzw}, {25, kZ}});  // 0x3200
    Or(unit, 9, 9, 1);
    Fmac<kSteady>(unit, kTransformZ);
    Finish(unit);
    Issue<kSteady>(unit, {});  // 0x3208
    Add(unit, 6, 6, 1);
    Finish(unit);
    Issue<kSteady>(unit, {{28, kXyzw}});  // 0x3210: the colour of k
    AddImmediate(unit, 9, 9, 0x7FFF);
    ToFixed(unit, 20, 28, 0);
    Finish(unit);
    Issue<kSteady>(unit, {{31, kXyz}});  // 0x3218
    unit.SetVi(9, unit.Vi(9) & unit.Vi(3));
    Fmac<kSteady>(unit, kProject);
    Finish(unit);
    Issue<kSteady>(unit, {});  // 0x3220: the flag bits of k-1
    Or(unit, 9, 9, 14);
    Finish(unit);
    Issue<kSteady>(unit, {});  // 0x3228: those of k
    LoadInteger(unit, 14, 7, -6, kLaneW);
    Finish(unit);
    Issue<kSteady>(unit, {{24, kW}, {19, kW}});  // 0x3230
    Or(unit, 2, 2, 9);
    Fmac<kSteady>(unit, kFog);
    Finish(unit);
    Issue<kSteady>(unit, {{21, kXyzw}});  // 0x3238: the position of k-1
    Store(unit, 21, 12, 2);
    Finish(unit);
    Issue<kSteady>(unit, {});  // 0x3240: the colour of k+1
    Land(unit, 28, Load(unit, 7, -1));
    Finish(unit);
    Issue<kSteady>(unit, {{31, kXyz}, {18, kXyz}});  // 0x3248
    Or(unit, 9, 8, 1);
    Fmac<kSteady>(unit, kCentre);
    Finish(unit);
    Issue<kSteady>(unit, {{31, kXyzw}});  // 0x3250
    Add(unit, 8, 1, 0);
    ToFixed(unit, 21, 31, 4);
    Finish(unit);
    Issue<kSteady>(unit, {{4, kXyzw}, {25, kW}});  // 0x3258: vertex k+1 transformed
    AddImmediate(unit, 11, 11, 0x10000 - 1);
    Fmac<kSteady>(unit, kTransformW);
    Finish(unit);
    [[maybe_unused]] const VuFlags delivered = unit.pipeline.current;
    Issue<kSteady>(unit, {});  // 0x3260: vertex k-1 complete
    StoreW(unit, 2, 12, 2);
    Finish(unit);
    Issue<kSteady>(unit, {{30, kXyz}, {18, kW}});  // 0x3268
    AddImmediate(unit, 12, 12, 3);
    Clip<kSteady>(unit, 30, 18);
    Finish(unit);
    [[maybe_unused]] const VuFlags first_clip = unit.pipeline.current;
    Issue<kSteady>(unit, {{30, kXyz}, {24, kW}});  // 0x3270: IBNE VI11, VI00
    const bool loops = unit.Vi(11) != 0;
    Clip<kSteady>(unit, 30, 24);
    Finish(unit);
    Issue<kSteady>(unit, {});  // 0x3278: the position of k+2
    Land(unit, 25, Load(unit, 7, 0));
    Finish(unit);
    if constexpr (kSteady) {
      // The MADDw at 0x3258 is the last MAC update delivered, and the clip judgements are those
      // of the pass before; both CLIPs are in flight.
      CommitPass<kFast>(unit, delivered, unit.flags.clip,
                        {{first_clip, 3, true}, {unit.pipeline.current, 2, true}});
    }
    return loops;
  }

  // 0x3280-0x3438. Returns whether IBGEZ at 0x33F0 skipped the last vertex and its packet.
  static bool Tail(Vu& unit) {
    Begin(unit, {{20, kXyzw}});  // 0x3280: vertex n-3
    Store(unit, 20, 12, 1);
    Finish(unit);
    BeginDivide(unit);  // 0x3288: vertex n-2
    Divide(unit);
    Finish(unit);
    Begin(unit, {{21, kW}});  // 0x3290
    MoveW(unit, 2, 21);
    Finish(unit);
    Begin(unit, {{1, kXyzw}, {25, kX}});  // 0x3298: n-3 out; vertex n-1
    OutFlag(unit);
    Fmac(unit, kTransformX);
    Finish(unit);
    Begin(unit, {{29, kXyzw}, {2, kXyzw}, {25, kY}});  // 0x32A0: the texture slot of n-3
    Store(unit, 29, 12, 0);
    Fmac(unit, kTransformY);
    Finish(unit);
    Begin(unit, {{3, kXyzw}, {25, kZ}});  // 0x32A8
    Or(unit, 9, 9, 1);
    Fmac(unit, kTransformZ);
    Finish(unit);
    Begin(unit, {});  // 0x32B0
    Add(unit, 6, 6, 1);
    Finish(unit);
    Begin(unit, {{28, kXyzw}});  // 0x32B8
    AddImmediate(unit, 9, 9, 0x7FFF);
    ToFixed(unit, 20, 28, 0);
    Finish(unit);
    Begin(unit, {{27, kXyz}});  // 0x32C0: VF27 as the previous run left it
    unit.SetVi(9, unit.Vi(9) & unit.Vi(3));
    Fmac(unit, kProjectTexture);
    Finish(unit);
    Begin(unit, {{31, kXyz}});  // 0x32C8
    Or(unit, 9, 9, 14);
    Fmac(unit, kProject);
    Finish(unit);
    Begin(unit, {{21, kXyzw}});  // 0x32D0
    Store(unit, 21, 12, 2);
    Finish(unit);
    Begin(unit, {{24, kW}, {19, kW}});  // 0x32D8
    Or(unit, 2, 2, 9);
    Fmac(unit, kFog);
    Finish(unit);
    Begin(unit, {});  // 0x32E0: the flag bits of n-2
    LoadInteger(unit, 14, 7, -2, kLaneW);
    Finish(unit);
    Begin(unit, {{31, kXyz}, {18, kXyz}});  // 0x32E8
    Or(unit, 9, 8, 1);
    Fmac(unit, kCentre);
    Finish(unit);
    Begin(unit, {});  // 0x32F0
    Add(unit, 8, 1, 0);
    Finish(unit);
    Begin(unit, {{31, kXyzw}});  // 0x32F8
    ToFixed(unit, 21, 31, 4);
    Finish(unit);
    Begin(unit, {{4, kXyzw}, {25, kW}});  // 0x3300
    Fmac(unit, kTransformW);
    Finish(unit);
    Begin(unit, {{30, kXyz}, {18, kW}});  // 0x3308: n-3 complete
    StoreW(unit, 2, 12, 2);
    native::Clip(unit, 30, 18);
    Finish(unit);
    Begin(unit, {{30, kXyz}, {24, kW}});  // 0x3310: the texture of n-1
    const VuVector texture = Load(unit, 7, 2);
    native::Clip(unit, 30, 24);
    Land(unit, 27, texture);
    Finish(unit);
    BeginDivide(unit);  // 0x3318: waits one cycle for the MADDw three pairs back
    Divide(unit);
    Finish(unit);
    Begin(unit, {});  // 0x3320
    Land(unit, 28, Load(unit, 7, 3));
    Finish(unit);
    Begin(unit, {{29, kXyzw}});  // 0x3328: the texture slot of n-2
    Store(unit, 29, 12, 3);
    Finish(unit);
    Begin(unit, {});  // 0x3330: n-2 out
    OutFlag(unit);
    Finish(unit);
    Begin(unit, {});  // 0x3338
    Or(unit, 9, 9, 1);
    Finish(unit);
    Begin(unit, {});  // 0x3340
    AddImmediate(unit, 9, 9, 0x7FFF);
    Finish(unit);
    Begin(unit, {});  // 0x3348
    unit.SetVi(9, unit.Vi(9) & unit.Vi(3));
    Finish(unit);
    Begin(unit, {{31, kXyz}});  // 0x3350
    Or(unit, 9, 9, 14);
    Fmac(unit, kProject);
    Finish(unit);
    Begin(unit, {{21, kW}, {27, kXyz}});  // 0x3358
    MoveW(unit, 2, 21);
    Fmac(unit, kProjectTexture);
    Finish(unit);
    Begin(unit, {});  // 0x3360: the header
    Land(unit, 25, Load(unit, 5, 0));
    Finish(unit);
    Begin(unit, {{24, kW}, {19, kW}});  // 0x3368
    Or(unit, 2, 2, 9);
    Fmac(unit, kFog);
    Finish(unit);
    Begin(unit, {{21, kXyzw}, {31, kXyz}, {18, kXyz}});  // 0x3370: the position of n-2
    Store(unit, 21, 12, 5);
    Fmac(unit, kCentre);
    Finish(unit);
    Begin(unit, {});  // 0x3378
    AddImmediate(unit, 4, 5, 0x100);
    Finish(unit);
    Begin(unit, {{20, kXyzw}});  // 0x3380
    Store(unit, 20, 12, 4);
    Finish(unit);
    Begin(unit, {});  // 0x3388: n-2 complete
    StoreW(unit, 2, 12, 5);
    Finish(unit);
    Begin(unit, {{30, kXyz}, {18, kW}});  // 0x3390
    Or(unit, 9, 8, 1);
    native::Clip(unit, 30, 18);
    Finish(unit);
    Begin(unit, {{30, kXyz}, {24, kW}});  // 0x3398
    Add(unit, 8, 1, 0);
    native::Clip(unit, 30, 24);
    Finish(unit);
    Begin(unit, {});  // 0x33A0
    Add(unit, 6, 6, 1);
    Finish(unit);
    Begin(unit, {{25, kXyzw}});  // 0x33A8: the tag of the vertex packet
    Store(unit, 25, 4, 6);
    Finish(unit);
    Begin(unit, {});  // 0x33B0
    AddImmediate(unit, 12, 12, 3);
    Finish(unit);
    Begin(unit, {{28, kXyzw}});  // 0x33B8
    unit.SetVi(6, unit.Vi(6) - unit.Vi(13));
    ToFixed(unit, 20, 28, 0);
    Finish(unit);
    Begin(unit, {});  // 0x33C0: the game's packet
    unit.XgKick(unit.Vi(4));
    Finish(unit);
    Begin(unit, {{29, kXyzw}});  // 0x33C8: the texture slot of n-1
    Store(unit, 29, 12, 3);
    Finish(unit);
    Begin(unit, {});  // 0x33D0
    AddImmediate(unit, 5, 4, 6);
    Finish(unit);
    Begin(unit, {});  // 0x33D8: n-1 out
    OutFlag(unit);
    Finish(unit);
    Begin(unit, {{31, kXyzw}});  // 0x33E0
    Add(unit, 6, 6, 1);
    ToFixed(unit, 21, 31, 4);
    Finish(unit);
    Begin(unit, {});  // 0x33E8
    Or(unit, 9, 9, 1);
    Finish(unit);
    Begin(unit, {});  // 0x33F0: IBGEZ VI06
    const bool skips = static_cast<i16>(unit.Vi(6)) >= 0;
    Finish(unit);
    Begin(unit, {});  // 0x33F8
    AddImmediate(unit, 9, 9, 0x7FFF);
    Finish(unit);
    if (skips) return true;

    Begin(unit, {});  // 0x3400
    unit.SetVi(9, unit.Vi(9) & unit.Vi(3));
    Finish(unit);
    Begin(unit, {{21, kXyzw}});  // 0x3408
    Store(unit, 21, 12, 5);
    Finish(unit);
    Begin(unit, {{20, kXyzw}});  // 0x3410
    Store(unit, 20, 12, 4);
    Finish(unit);
    Begin(unit, {{21, kW}});  // 0x3418
    MoveW(unit, 2, 21);
    Finish(unit);
    Begin(unit, {});  // 0x3420: no flag bits for the last vertex
    Or(unit, 2, 2, 9);
    Finish(unit);
    Begin(unit, {});  // 0x3428
    StoreW(unit, 2, 12, 5);
    Finish(unit);
    Begin(unit, {});  // 0x3430: the vertex packet
    unit.XgKick(unit.Vi(5));
    Finish(unit);
    Idle(unit);  // 0x3438
    return false;
  }

  static void Finale(Vu& unit, VuRunState& state, u64 max_pairs) {
    const bool skipped = Tail(unit);
    state.address = kEnd;
    state.pairs += kPassPairs + (skipped ? kSkippingTailPairs : kTailPairs);
    NativeAt3440(unit, state, max_pairs);
  }

  // The passes, the tail and the end pairs, from a clean pair boundary at 0x31D8. Each pass is run
  // only when the tail would fit behind it; those that follow a pass need no waits.
  static void Block(Vu& unit, VuRunState& state, u64 max_pairs, bool after_pass = true) {
    RunPasses(
        state, max_pairs, kPassPairs, kPassAndTail, after_pass,
        [&](auto following) {
          PassHead<following()>(unit);
          Finish(unit);
          return PassRest<following()>(unit);
        },
        [&] { Finale(unit, state, max_pairs); });
  }

  // The natives of entry 0x31D8: one pass whose first pair may be a delay pair.
  static void Entry31D8(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (native::Refuses(state, max_pairs, kPassAndTail)) return;
    PassHead(unit);
    const u64 issue = unit.pipeline.cycle;
    native::ClearVi00(unit);
    if (native::LeavesAfterEntryPair(unit, state, {.address = kPassHead, .issue = issue})) return;
    unit.pipeline.cycle = issue + 1;
    if (!PassRest(unit)) return Finale(unit, state, max_pairs);
    state.pairs += kPassPairs;
    Block(unit, state, max_pairs);
  }

  static void Entry30F0(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (native::Refuses(state, max_pairs, kBatchPairs)) return;
    BatchHead(unit);
    const u64 issue = unit.pipeline.cycle;
    native::ClearVi00(unit);
    if (native::LeavesAfterEntryPair(unit, state, {.address = kBatch, .issue = issue})) return;
    unit.pipeline.cycle = issue + 1;
    BatchRest(unit);
    state.address = kPassHead;
    state.pairs += kBatchPairs;
    Block(unit, state, max_pairs, /*after_pass=*/false);
  }

  static void Entry3000(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (native::Refuses(state, max_pairs, kSetUpPairs + kBatchPairs)) return;
    SetUpHead(unit);
    const u64 issue = unit.pipeline.cycle;
    native::ClearVi00(unit);
    if (native::LeavesAfterEntryPair(unit, state, {.address = kSetUp, .issue = issue})) return;
    unit.pipeline.cycle = issue + 1;
    SetUpRest(unit);
    BatchHead(unit);
    Finish(unit);
    BatchRest(unit);
    state.address = kPassHead;
    state.pairs += kSetUpPairs + kBatchPairs;
    Block(unit, state, max_pairs, /*after_pass=*/false);
  }

  static void Entry3450(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (native::Refuses(state, max_pairs, 2)) return;
    Begin(unit, {});
    const u64 issue = unit.pipeline.cycle;
    native::ClearVi00(unit);
    if (native::LeavesAfterEntryPair(
            unit, state, {.address = kPreamble, .issue = issue, .own_target = kBatch})) {
      return;
    }
    unit.pipeline.cycle = issue + 1;
    Idle(unit);  // the delay pair
    state.address = kBatch;
    state.pairs += 2;
    Entry30F0(unit, state, max_pairs);
  }
};

}  // namespace

void NativeAt3440(Vu& unit, VuRunState& state, u64 max_pairs) {
  RunEndPairs(unit, state, max_pairs, kEnd);
}

void Native15At3000(Vu& unit, VuRunState& state, u64 max_pairs) {
  Batch<false>::Entry3000(unit, state, max_pairs);
}
void Native15At3000Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Batch<true>::Entry3000(unit, state, max_pairs);
}
void Native15At31D8(Vu& unit, VuRunState& state, u64 max_pairs) {
  Batch<false>::Entry31D8(unit, state, max_pairs);
}
void Native15At31D8Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Batch<true>::Entry31D8(unit, state, max_pairs);
}
void Native15At31D8Clamped(Vu& unit, VuRunState& state, u64 max_pairs) {
  Batch<false>::Entry31D8(unit, state, max_pairs);
}
void Native15At31D8FastClamped(Vu& unit, VuRunState& state, u64 max_pairs) {
  Batch<true>::Entry31D8(unit, state, max_pairs);
}
void Native15Block31D8(Vu& unit, VuRunState& state, u64 max_pairs) {
  Batch<false>::Block(unit, state, max_pairs, /*after_pass=*/false);
}
void Native15Block31D8Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Batch<true>::Block(unit, state, max_pairs, /*after_pass=*/false);
}
void Native16At30F0(Vu& unit, VuRunState& state, u64 max_pairs) {
  Batch<false>::Entry30F0(unit, state, max_pairs);
}
void Native16At30F0Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Batch<true>::Entry30F0(unit, state, max_pairs);
}
void Native16At31D8(Vu& unit, VuRunState& state, u64 max_pairs) {
  Batch<false>::Entry31D8(unit, state, max_pairs);
}
void Native16At31D8Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Batch<true>::Entry31D8(unit, state, max_pairs);
}
void Native16At31D8Clamped(Vu& unit, VuRunState& state, u64 max_pairs) {
  Batch<false>::Entry31D8(unit, state, max_pairs);
}
void Native16At31D8FastClamped(Vu& unit, VuRunState& state, u64 max_pairs) {
  Batch<true>::Entry31D8(unit, state, max_pairs);
}
void Native16Block31D8(Vu& unit, VuRunState& state, u64 max_pairs) {
  Batch<false>::Block(unit, state, max_pairs, /*after_pass=*/false);
}
void Native16Block31D8Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Batch<true>::Block(unit, state, max_pairs, /*after_pass=*/false);
}
void Native16At3450(Vu& unit, VuRunState& state, u64 max_pairs) {
  Batch<false>::Entry3450(unit, state, max_pairs);
}
void Native16At3450Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Batch<true>::Entry3450(unit, state, max_pairs);
}

}  // namespace ps2host
