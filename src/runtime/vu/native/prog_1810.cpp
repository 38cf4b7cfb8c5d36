// VU1 at 0x1810: the lit vertex program. For each vertex of the batch at TOP it transforms the
// position, divides by w, computes fog, tests the vertex against two boxes, lights it with three
// directional lights and an ambient term times its colour, and writes STQ, RGBAQ and XYZF2 behind
// the batch's own GIF tag at TOP+267, the ADC bit set where a triangle of the strip has a clipped
// vertex. It kicks the game's packet at TOP+256; when not every vertex is clipped, it adds the
// point lights of quadwords 74-81 (their count in the w word of quadword 73) to the packet's
// colours and kicks the packet.
//
//   0x12C8-0x1370  set-up: vertex 0 transformed, the counters, fog coefficients, I = 1.0  (22
//   pairs) 0x1378-0x1440  one pass a vertex, software-pipelined over four vertices; IBNE at 0x1438
//   (26) 0x1448-0x1630  the last three vertices, the tag, the first kick; IBGEZ VI06 at 0x15E0 ends
//                  the run when all are clipped                                      (62 or 53)
//   0x1638-0x16A0  a point light's head; IBLEZ VI11 at 0x1638 leaves for the kick     (14 or 2)
//   0x16A8-0x1710  one pass a vertex of a point light; IBGEZ VI12 at 0x1708           (14)
//   0x1718-0x17E0  the light's last vertices; B 0x1638 at 0x17D8                      (26)
//   0x17E8-0x17F8  the second kick, of the packet at TOP+267                          (3)
//   0x1800-0x1808  the end: VI09 and VI01 cleared                                     (2)
//   0x1810-0x1818  the start: B 0x12C8                                                (2)
//
// Every pair is carried out as the interpreter does it (pair_steps.h), with its waits, its settle
// and the interpreter's own operations. Those clamp every operand to the largest finite magnitude,
// so the natives of a run that arrives from elsewhere compute what the warm ones do. The FMAC
// operations compute in the run's floating-point mode, which gives the same results with fewer
// clamps (upper_ops.h, Clamped), and a pass of the vertex loop that follows one of its own loop
// settles, marks and sums its flags once (steady_pass.h).
#include "runtime/vu/interpreter/efu.h"
#include "runtime/vu/interpreter/upper.h"
#include "runtime/vu/native/natives.h"
#include "runtime/vu/native/pair_steps.h"
#include "runtime/vu/native/point_lights.h"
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

constexpr u32 kSetUp = 0x12C8, kPass = 0x1378, kLightHead = 0x1638, kLightPass = 0x16A8;
constexpr u32 kKick = 0x17E8, kEnd = 0x1800, kStart = 0x1810;
constexpr u64 kStartPairs = 2, kSetUpPairs = 22, kPassPairs = 26, kEpiloguePairs = 62;
constexpr u64 kClippedEpiloguePairs = 53;  // up to the delay pair of the IBGEZ at 0x15E0
constexpr u64 kPassAndEpilogue = kPassPairs + kEpiloguePairs;
constexpr u64 kKickPairs = 3, kEndPairs = 2;

constexpr u32 kIOne = 0x3F800000;
constexpr u32 kAdcBitPlusMask = 0x7FFF;
constexpr u32 kClippedMask = 0x3E0;  // FCAND VI01: the four sides of the first box, and z below 0

// The alpha: VF24.w + I.
constexpr VuUpperOp kAlpha = Vf(kAdd, VuSource::kI, 20, 24, 0, kVuLaneW);

// FCAND VI01, 0x3E0.
[[gnu::always_inline]] inline void Clipped(auto& unit) {
  unit.SetVi(1, (unit.flags.clip & kClippedMask) != 0);
}

// The entry pair has run: leaves when it was the last of the program or a delay pair.
bool LeavesAfter(Vu& unit, VuRunState& state, EntryPair pair) {
  pair.issue = unit.pipeline.cycle;
  ClearVi00(unit);
  if (LeavesAfterEntryPair(unit, state, pair)) return true;
  unit.pipeline.cycle = pair.issue + 1;
  return false;
}

template <bool kFast>
struct Lit;

// The point lights of the lit vertex program: the head at 0x1638, the passes at 0x16A8, the
// second kick at 0x17E8 once no light is left, the strip's colours from TOP+0x10A+3.
struct LitLights {
  static constexpr u32 kHead = kLightHead, kPass = kLightPass, kAfter = kKick, kPacket = 0x10A;
  template <bool kFast>
  static void AfterLights(Vu& unit, VuRunState& state, u64 max_pairs) {
    Lit<kFast>::Kick(unit, state, max_pairs);
  }
};

template <bool kFast>
struct Lit {
  // An FMAC operation with its flags, and one without, each after the wait for its sources. Fmac
  // computes in the run's floating-point mode, as the passes do (Clamped). In a pass, Fmac sums
  // the flags of a following one and CLIP keeps its judgements in the latest flags; neither marks
  // lanes there (steady_pass.h).
  [[gnu::always_inline]] static void Fmac(Vu& unit, const VuUpperOp& op) {
    native::Fmac<kFast>(unit, op, {.in_run_mode = true});
  }
  template <bool kSteady>
  [[gnu::always_inline]] static void Fmac(auto& unit, const VuUpperOp& op, auto& flags,
                                          Clamped clamped = {}) {
    SumFmac<kFast, kSteady>(unit, op, flags, clamped);
  }
  template <bool kSteady>
  [[gnu::always_inline]] static void Clip(auto& unit, u32 s, u32 t, Clamped clamped) {
    PassClip<kSteady>(unit, s, t, clamped);
  }
  [[gnu::always_inline]] static void Bound(Vu& unit, const VuUpperOp& op) {
    FmacWithoutFlags(unit, op);
  }
  // A pair's wait for what it reads, then the settle. A following pass of the vertex loop waits
  // only at its head, for the FTOI0 of the pass before, and settles where steady_pass.h says.
  template <bool kSteady = false>
  [[gnu::always_inline]] static void Upper(auto& unit, const VuUpperOp& op,
                                           std::initializer_list<vu::VfLanes> lower = {},
                                           bool divides = false) {
    if constexpr (!kSteady) WaitForSources(unit, op);
    Open<kSteady>(unit, lower, divides);
  }

  // 0x1810: B 0x12C8, then its delay pair.
  static void Start(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kStartPairs)) return;
    Begin(unit, {});
    if (LeavesAfter(unit, state, {.address = kStart, .own_target = kSetUp})) return;
    Idle(unit);
    state.address = kSetUp;
    state.pairs += kStartPairs;
    SetUp(unit, state, max_pairs);
  }

  // 0x12C8-0x1370.
  static void SetUp(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kSetUpPairs)) return;
    Begin(unit, {});  // 0x12C8: XTOP VI05
    unit.SetVi(5, unit.top);
    if (LeavesAfter(unit, state, {.address = kSetUp})) return;
    Begin(unit, {});  // 0x12D0: the position of vertex 0
    Land(unit, 25, Load(unit, 5, 2));
    Finish(unit);
    Begin(unit, {});  // 0x12D8
    AddImmediate(unit, 7, 5, 2);
    Finish(unit);
    Begin(unit, {});  // 0x12E0: the header's count
    LoadInteger(unit, 2, 5, 0, kLaneX);
    Finish(unit);
    Begin(unit, {});  // 0x12E8
    Add(unit, 8, 0, 0);
    Finish(unit);
    Upper(unit, kTransformX);  // 0x12F0: the normal of vertex 0
    const VuVector normal = Load(unit, 7, 1);
    Fmac(unit, kTransformX);
    Land(unit, 26, normal);
    Finish(unit);
    Upper(unit, kTransformY);  // 0x12F8
    AddImmediate(unit, 3, 0, 0x7FFF);
    Fmac(unit, kTransformY);
    Finish(unit);
    Upper(unit, kTransformZ);  // 0x1300: n
    And(unit, 11, 2, 3);
    Fmac(unit, kTransformZ);
    Finish(unit);
    Upper(unit, kTransformW);  // 0x1308: VI03 := 0x8000, the ADC bit
    AddImmediate(unit, 3, 3, 1);
    Fmac(unit, kTransformW);
    Finish(unit);
    Upper(unit, kIntensityX);  // 0x1310: the first output slot
    AddImmediate(unit, 12, 5, 0x109);
    Fmac(unit, kIntensityX);
    Finish(unit);
    Upper(unit, kIntensityY);  // 0x1318: no vertex clipped yet
    Add(unit, 6, 0, 0);
    Fmac(unit, kIntensityY);
    Finish(unit);
    Upper(unit, kIntensityZ);  // 0x1320
    AddImmediate(unit, 7, 7, 4);
    Fmac(unit, kIntensityZ);
    Finish(unit);
    Begin(unit, {});  // 0x1328: FCSET 0
    unit.flags.clip = unit.pipeline.current.clip = 0;
    Finish(unit);
    Begin(unit, {});  // 0x1330: the texture of vertex 0
    Land(unit, 27, Load(unit, 7, -2));
    Finish(unit);
    Begin(unit, {});  // 0x1338: its colour
    Land(unit, 28, Load(unit, 7, -1));
    Finish(unit);
    Upper(unit, kIntensityFloor);  // 0x1340: the position of vertex 1
    const VuVector position = Load(unit, 7, 0);
    Bound(unit, kIntensityFloor);
    Land(unit, 25, position);
    Finish(unit);
    Begin(unit, {});  // 0x1348: its normal
    Land(unit, 26, Load(unit, 7, 1));
    Finish(unit);
    Begin(unit, {});  // 0x1350: n-2 passes
    AddImmediate(unit, 11, 11, 0x10000 - 2);
    Finish(unit);
    Begin(unit, {});  // 0x1358: n
    AddImmediate(unit, 13, 11, 2);
    Finish(unit);
    Begin(unit, {});  // 0x1360: the fog coefficients
    Land(unit, 12, Load(unit, 1, 20));
    Finish(unit);
    Begin(unit, {});  // 0x1368: I := 1.0
    unit.regs.vi[lifted::kVuI] = kIOne;
    Finish(unit);
    Begin(unit, {});  // 0x1370: the flag bits of vertex 0
    LoadInteger(unit, 14, 7, -6, kLaneW);
    Finish(unit);
    state.address = kPass;
    state.pairs += kSetUpPairs;
    AfterSetUp(unit, state, max_pairs);
  }

  // The pairs from the FTOI0 at 0x1438 to the end of a pass.
  static constexpr u32 kFtoiBack = 2;

  // 0x1378: the colour of vertex j-1 and the light sum of j.
  template <bool kSteady, bool kConstants, bool kSticky>
  [[gnu::always_inline]] static void PassHead(
      auto& unit, PassState<kFast, kSteady, kConstants, kSticky>& pass) {
    if constexpr (!kSteady) WaitForSources(unit, kLightX);
    // The FTOI0 of the pass before. After a following pass that carried its flags, nothing has
    // moved the clock since that pass marked VF20 in flight, kFtoiBack pairs before its end, so
    // the wait for all four lanes is known.
    if (kSteady && pass.carried != nullptr) {
      unit.pipeline.cycle += vu::kVfLatency - kFtoiBack;
      Begin(unit, {});
    } else {
      Begin(unit, {{20, kXyzw}});
    }
    pass.Start(unit);
    Store(unit, 20, 12, 1);
    // VF22: in a following pass, the MAX at 0x13D0 of the pass before, or the set-up's at 0x1340,
    // of a clamped result and the constant VF24.
    Fmac<kSteady>(unit, kLightX, pass.flags, {.s = kConstants, .t = kSteady && kConstants});
  }

  // 0x1380-0x1440, after the head. Returns whether the pass loops. The operands skipped as clamped
  // are results of this pass's operations, all of which clamp them (but MAX and MINI, which pick
  // one of two clamped lanes here), Q, or the constants VF00-VF12, VF18, VF19, VF24 and I.
  template <bool kSteady, bool kConstants, bool kSticky>
  [[gnu::always_inline]] static bool PassRest(
      auto& unit, PassState<kFast, kSteady, kConstants, kSticky>& pass) {
    constexpr bool kK = kConstants;
    constexpr bool kLights = kSteady && kConstants;  // VF22 as at the head
    // ACC: the MULA or MADDA before it in this pass; VF[s] a constant.
    constexpr Clamped kAcc{.s = kK, .acc = true};
    constexpr Clamped kQ{.t = true};  // Q: the quotient of the DIV at 0x1380, clamped
    Upper<kSteady>(unit, kLightY, {{31, kW}}, /*divides=*/true);  // 0x1380: DIV Q for vertex j
    // VF31w: in a following pass, the MADDw at 0x1430 of the pass before, or the set-up's at
    // 0x1308. Q is settled at 0x13B8.
    pass.Divide(unit, kK, kSteady, /*settle_after=*/7);
    Fmac<kSteady>(unit, kLightY, pass.flags, {.s = kK, .t = kLights, .acc = true});
    pass.Finish(unit);
    Upper<kSteady>(unit, kLightZ);  // 0x1388
    Fmac<kSteady>(unit, kLightZ, pass.flags, {.s = kK, .t = kLights, .acc = true});
    pass.Finish(unit);
    Upper<kSteady>(unit, kIntensityX);  // 0x1390: vertex j+1
    Fmac<kSteady>(unit, kIntensityX, pass.flags, {.s = kK});
    pass.Finish(unit);
    Upper<kSteady>(unit, kIntensityY, {{21, kW}});  // 0x1398: the fog word of j-1
    MoveW(unit, 2, 21);
    Fmac<kSteady>(unit, kIntensityY, pass.flags, kAcc);
    pass.Finish(unit);
    Upper<kSteady>(unit, kIntensityZ);  // 0x13A0: whether j-1 is clipped
    pass.SettleFlags(unit);             // the clip judgements of the pass before
    Clipped(unit);
    Fmac<kSteady>(unit, kIntensityZ, pass.flags, kAcc);
    pass.Finish(unit);
    Upper<kSteady>(unit, kAlpha, {{29, kXyzw}});  // 0x13A8: the STQ of j-1
    Store(unit, 29, 12, 0);
    Fmac<kSteady>(unit, kAlpha, pass.flags, {.s = kK, .t = kK});
    pass.Finish(unit);
    Upper<kSteady>(unit, kFogConstant);  // 0x13B0
    AddImmediate(unit, 7, 7, 4);
    Fmac<kSteady>(unit, kFogConstant, pass.flags, {.s = kK, .t = kK});
    pass.Finish(unit);
    Upper<kSteady>(unit, kProject);  // 0x13B8
    pass.SettleQuotient(unit);       // Q
    Or(unit, 9, 9, 1);
    // VF31.xyz: in a following pass, the MADDw at 0x1430 of the pass before, or the set-up's at
    // 0x1308.
    Fmac<kSteady>(unit, kProject, pass.flags, {.s = kSteady, .t = true});
    pass.Finish(unit);
    Upper<kSteady>(unit, kProjectTexture);  // 0x13C0: the clipped count
    Add(unit, 6, 6, 1);
    Fmac<kSteady>(unit, kProjectTexture, pass.flags, kQ);
    pass.Finish(unit);
    Upper<kSteady>(unit, kFog);  // 0x13C8: the normal of j+2
    const VuVector normal = Load(unit, 7, 1);
    // ACC: x, y and z from the MADDAy at 0x1398, w from the MULAz at 0x13B0.
    Fmac<kSteady>(unit, kFog, pass.flags, {.s = kK, .t = true, .acc = true});
    PassLand<kSteady>(unit, 26, normal);
    pass.Finish(unit);
    Upper<kSteady>(unit, kIntensityFloor);  // 0x13D0
    AddImmediate(unit, 9, 9, kAdcBitPlusMask);
    PassBound<kSteady>(unit, kIntensityFloor, {.s = true, .t = kK});  // VF22: the MADDz at 0x13A0
    pass.Finish(unit);
    Upper<kSteady>(unit, kAmbient);  // 0x13D8: the ADC bit of j-1
    And(unit, 9, 9, 3);
    Fmac<kSteady>(unit, kAmbient, pass.flags, {.s = true, .t = kK});  // VF20: the MADDz at 0x1388
    pass.Finish(unit);
    Upper<kSteady>(unit, kCentre);  // 0x13E0: its flag bits
    Or(unit, 9, 9, 14);
    Fmac<kSteady>(unit, kCentre, pass.flags, {.s = true, .t = kK});  // VF31.xyz: the MULq at 0x13B8
    pass.Finish(unit);
    Upper<kSteady>(unit, kFogCeiling);  // 0x13E8
    Or(unit, 2, 2, 9);
    PassBound<kSteady>(unit, kFogCeiling, {.s = true, .t = kK});  // VF31.w: the MADDq at 0x13C8
    pass.Finish(unit);
    Upper<kSteady>(unit, kTransformX, {{21, kXyzw}});  // 0x13F0: the XYZF2 of j-1; vertex j+1
    Store(unit, 21, 12, 2);
    Fmac<kSteady>(unit, kTransformX, pass.flags, {.s = kK});
    pass.Finish(unit);
    Upper<kSteady>(unit, kTimesColour);  // 0x13F8: the colour of j, and the texture of j+1
    const VuVector texture = Load(unit, 7, -2);
    // VF20: x, y and z from the ADD at 0x13D8, w from the ADDi at 0x13A8.
    Fmac<kSteady>(unit, kTimesColour, pass.flags, {.s = true});
    PassLand<kSteady>(unit, 27, texture);
    pass.Finish(unit);
    Upper<kSteady>(unit, kTransformY);  // 0x1400
    const VuVector colour = Load(unit, 7, -1);
    Fmac<kSteady>(unit, kTransformY, pass.flags, kAcc);
    PassLand<kSteady>(unit, 28, colour);
    pass.Finish(unit);
    Upper<kSteady>(unit, kFogFloor);  // 0x1408
    Or(unit, 9, 8, 1);
    PassBound<kSteady>(unit, kFogFloor, {.s = true, .t = kK});  // VF31.w: the MINI at 0x13E8
    pass.Finish(unit);
    Upper<kSteady>(unit, kTransformZ);  // 0x1410: the flag bits of j
    LoadInteger(unit, 14, 7, -6, kLaneW);
    Fmac<kSteady>(unit, kTransformZ, pass.flags, kAcc);
    pass.Finish(unit);
    // The sums as the MADDAz leaves them: a pass works out their flags only where it queues its
    // updates (EndPass).
    [[maybe_unused]] const auto delivered = pass.flags;
    Upper<kSteady>(unit, kColourCeiling);  // 0x1418
    Or(unit, 8, 0, 1);
    PassBound<kSteady>(unit, kColourCeiling, {.s = true, .t = kK});  // VF20: the MUL at 0x13F8
    pass.Finish(unit);
    Open<kSteady>(unit, {{30, kXyz}, {18, kW}});  // 0x1420
    AddImmediate(unit, 11, 11, 0x10000 - 1);
    Clip<kSteady>(unit, 30, 18, {.s = true, .t = kK});  // VF30.xyz: the SUB at 0x13E0
    pass.Finish(unit);
    [[maybe_unused]] const u32 delivered_clip = unit.pipeline.current.clip;
    Open<kSteady>(unit, {{31, kXyzw}});  // 0x1428: vertex j-1 complete
    StoreW(unit, 2, 12, 2);
    // VF31: x, y and z from the MULq at 0x13B8, w between the constants VF19 and VF24 at 0x1408.
    ToFixed<!kSteady>(unit, 21, 31, 4, kK);
    pass.Finish(unit);
    Upper<kSteady>(unit, kTransformW);  // 0x1430
    AddImmediate(unit, 12, 12, 3);
    Fmac<kSteady>(unit, kTransformW, pass.flags, kAcc);  // ACC: the MADDAz at 0x1410
    pass.Finish(unit);
    [[maybe_unused]] const VuFlags transformed = Latest<kSteady>(unit, pass.flags);
    Open<kSteady>(unit, {{20, kXyzw}});  // 0x1438: IBNE VI11, VI00
    const bool loops = unit.Vi(11) != 0;
    ToFixed<!kSteady>(unit, 20, 20, 0, kK);  // VF20: no higher than VF19 at 0x1418
    pass.Finish(unit);
    Open<kSteady>(unit, {{30, kXyz}, {24, kW}});  // 0x1440: the position of j+2
    pass.Settle(unit);
    const VuVector position = Load(unit, 7, 0);
    Clip<kSteady>(unit, 30, 24, {.s = true, .t = kK});  // VF30.xyz: the SUB at 0x13E0
    PassLand<kSteady>(unit, 25, position);
    pass.Finish(unit);
    if constexpr (kSteady) {
      pass.Sync(unit);
      // The lanes of the MADDw at 0x1430, the FTOI0 at 0x1438 and the load at 0x1440 are in
      // flight. The MADDAz at 0x1410 is the last MAC update delivered; the MADDw and the CLIP at
      // 0x1440 are in flight.
      CarriedFlags* const carry = loops ? pass.carry : nullptr;
      MarkInFlight(unit, carry, {{{31, kXyzw}, 3}, {{20, kXyzw}, kFtoiBack}, {{25, kXyzw}, 1}});
      VuFlags& current = unit.pipeline.current;
      const VuFlags before = current;
      current.mac = transformed.mac;
      current.status = transformed.status;
      EndPass<kFast>(unit, carry, [&] { return delivered.Latest(before); }, delivered_clip,
                     {{transformed, 3, false}, {current, 1, true}});
    }
    return loops;
  }

  // 0x1448-0x15E8: the last three vertices and the first kick. Returns whether every vertex was
  // clipped, which IBGEZ VI06 at 0x15E0 tests.
  static bool Epilogue(Vu& unit) {
    Idle(unit);                                          // 0x1448
    Upper(unit, kLightX, {{31, kW}}, /*divides=*/true);  // 0x1450: DIV Q for vertex n-2
    Divide(unit);
    Fmac(unit, kLightX);
    Finish(unit);
    Upper(unit, kLightY, {{20, kXyzw}});  // 0x1458: the RGBAQ of n-3
    Store(unit, 20, 12, 1);
    Fmac(unit, kLightY);
    Finish(unit);
    Upper(unit, kLightZ);  // 0x1460
    AddImmediate(unit, 7, 7, 4);
    Fmac(unit, kLightZ);
    Finish(unit);
    Upper(unit, kIntensityX, {{21, kXyzw}});  // 0x1468: its XYZF2
    Store(unit, 21, 12, 2);
    Fmac(unit, kIntensityX);
    Finish(unit);
    Upper(unit, kIntensityY, {{29, kXyzw}});  // 0x1470: its STQ
    Store(unit, 29, 12, 0);
    Fmac(unit, kIntensityY);
    Finish(unit);
    Upper(unit, kIntensityZ);  // 0x1478
    Clipped(unit);
    Fmac(unit, kIntensityZ);
    Finish(unit);
    Upper(unit, kAmbient, {{21, kW}});  // 0x1480
    MoveW(unit, 2, 21);
    Fmac(unit, kAmbient);
    Finish(unit);
    Upper(unit, kProject);  // 0x1488
    Or(unit, 9, 9, 1);
    Fmac(unit, kProject);
    Finish(unit);
    Upper(unit, kFogConstant);  // 0x1490
    AddImmediate(unit, 9, 9, kAdcBitPlusMask);
    Fmac(unit, kFogConstant);
    Finish(unit);
    Upper(unit, kFog);  // 0x1498
    Add(unit, 6, 6, 1);
    Fmac(unit, kFog);
    Finish(unit);
    Upper(unit, kAlpha);  // 0x14A0
    And(unit, 9, 9, 3);
    Fmac(unit, kAlpha);
    Finish(unit);
    Upper(unit, kCentre);  // 0x14A8
    Or(unit, 9, 9, 14);
    Fmac(unit, kCentre);
    Finish(unit);
    Upper(unit, kTimesColour);  // 0x14B0
    Or(unit, 2, 2, 9);
    Fmac(unit, kTimesColour);
    Finish(unit);
    Upper(unit, kFogCeiling);  // 0x14B8
    Or(unit, 9, 1, 8);
    Bound(unit, kFogCeiling);
    Finish(unit);
    Upper(unit, kProjectTexture);  // 0x14C0: the flag bits of n-2
    LoadInteger(unit, 14, 7, -6, kLaneW);
    Fmac(unit, kProjectTexture);
    Finish(unit);
    Begin(unit, {{30, kXyz}, {18, kW}});  // 0x14C8
    Or(unit, 8, 0, 1);
    native::Clip(unit, 30, 18);
    Finish(unit);
    Begin(unit, {{30, kXyz}, {24, kW}});  // 0x14D0: n-3 complete
    StoreW(unit, 2, 12, 2);
    native::Clip(unit, 30, 24);
    Finish(unit);
    Upper(unit, kFogFloor);  // 0x14D8
    AddImmediate(unit, 12, 12, 3);
    Bound(unit, kFogFloor);
    Finish(unit);
    Upper(unit, kTransformX);  // 0x14E0: the texture of n-1
    const VuVector texture = Load(unit, 7, -2);
    Fmac(unit, kTransformX);
    Land(unit, 27, texture);
    Finish(unit);
    Upper(unit, kTransformY);  // 0x14E8: its colour
    const VuVector colour = Load(unit, 7, -1);
    Fmac(unit, kTransformY);
    Land(unit, 28, colour);
    Finish(unit);
    Upper(unit, kTransformZ, {{29, kXyzw}});  // 0x14F0: the STQ of n-2
    Store(unit, 29, 12, 0);
    Fmac(unit, kTransformZ);
    Finish(unit);
    Begin(unit, {{31, kXyzw}});  // 0x14F8
    Clipped(unit);
    ToFixed(unit, 21, 31, 4);
    Finish(unit);
    Upper(unit, kTransformW);  // 0x1500
    Add(unit, 6, 6, 1);
    Fmac(unit, kTransformW);
    Finish(unit);
    Upper(unit, kColourCeiling);  // 0x1508
    Or(unit, 9, 9, 1);
    Bound(unit, kColourCeiling);
    Finish(unit);
    Upper(unit, kIntensityFloor);  // 0x1510
    AddImmediate(unit, 9, 9, kAdcBitPlusMask);
    Bound(unit, kIntensityFloor);
    Finish(unit);
    Begin(unit, {{21, kXyzw}});  // 0x1518: the XYZF2 of n-2
    Store(unit, 21, 12, 2);
    Finish(unit);
    BeginDivide(unit);  // 0x1520: DIV Q for vertex n-1
    Divide(unit);
    Finish(unit);
    Begin(unit, {{20, kXyzw}, {21, kW}});  // 0x1528
    MoveW(unit, 2, 21);
    ToFixed(unit, 20, 20, 0);
    Finish(unit);
    Begin(unit, {});  // 0x1530: the header
    Land(unit, 25, Load(unit, 5, 0));
    Finish(unit);
    Upper(unit, kLightX);  // 0x1538
    And(unit, 9, 9, 3);
    Fmac(unit, kLightX);
    Finish(unit);
    Begin(unit, {});  // 0x1540
    Or(unit, 9, 9, 14);
    Finish(unit);
    Upper(unit, kLightY, {{20, kXyzw}});  // 0x1548: the RGBAQ of n-2
    Store(unit, 20, 12, 1);
    Fmac(unit, kLightY);
    Finish(unit);
    Upper(unit, kLightZ);  // 0x1550: the game's packet
    AddImmediate(unit, 4, 5, 0x100);
    Fmac(unit, kLightZ);
    Finish(unit);
    Upper(unit, kFogConstant);  // 0x1558
    Or(unit, 2, 2, 9);
    Fmac(unit, kFogConstant);
    Finish(unit);
    Upper(unit, kProject);  // 0x1560
    Or(unit, 9, 1, 8);
    Fmac(unit, kProject);
    Finish(unit);
    Upper(unit, kFog);  // 0x1568
    Fmac(unit, kFog);
    Finish(unit);
    Upper(unit, kAmbient);  // 0x1570
    Or(unit, 8, 0, 1);
    Fmac(unit, kAmbient);
    Finish(unit);
    Upper(unit, kAlpha);  // 0x1578: n-2 complete
    StoreW(unit, 2, 12, 2);
    Fmac(unit, kAlpha);
    Finish(unit);
    Upper(unit, kCentre, {{25, kXyzw}});  // 0x1580: the packet's tag
    Store(unit, 25, 4, 11);
    Fmac(unit, kCentre);
    Finish(unit);
    Upper(unit, kFogCeiling);  // 0x1588
    AddImmediate(unit, 12, 12, 3);
    Bound(unit, kFogCeiling);
    Finish(unit);
    Upper(unit, kProjectTexture);  // 0x1590: the clipped count less n
    Subtract(unit, 6, 6, 13);
    Fmac(unit, kProjectTexture);
    Finish(unit);
    Upper(unit, kTimesColour);  // 0x1598
    Fmac(unit, kTimesColour);
    Finish(unit);
    Begin(unit, {{30, kXyz}, {18, kW}});  // 0x15A0
    native::Clip(unit, 30, 18);
    Finish(unit);
    Begin(unit, {{30, kXyz}, {24, kW}});  // 0x15A8: the packet's tag
    AddImmediate(unit, 8, 4, 0xB);
    native::Clip(unit, 30, 24);
    Finish(unit);
    Upper(unit, kFogFloor);  // 0x15B0: the first kick
    unit.XgKick(unit.Vi(4));
    Bound(unit, kFogFloor);
    Finish(unit);
    Upper(unit, kColourCeiling, {{29, kXyzw}});  // 0x15B8: the STQ of n-1
    Store(unit, 29, 12, 0);
    Bound(unit, kColourCeiling);
    Finish(unit);
    Idle(unit);       // 0x15C0
    Begin(unit, {});  // 0x15C8
    Clipped(unit);
    Finish(unit);
    Begin(unit, {{31, kXyzw}});  // 0x15D0
    Add(unit, 6, 6, 1);
    ToFixed(unit, 21, 31, 4);
    Finish(unit);
    Begin(unit, {});  // 0x15D8
    Or(unit, 9, 9, 1);
    Finish(unit);
    Begin(unit, {});  // 0x15E0: IBGEZ VI06
    const bool all_clipped = static_cast<i16>(unit.Vi(6)) >= 0;
    Finish(unit);
    Begin(unit, {});  // 0x15E8
    AddImmediate(unit, 9, 9, kAdcBitPlusMask);
    Finish(unit);
    return all_clipped;
  }

  // 0x15F0-0x1630: vertex n-1 complete, and the point lights' pointers.
  static void EpilogueTail(Vu& unit) {
    Begin(unit, {{20, kXyzw}, {21, kW}});  // 0x15F0
    MoveW(unit, 2, 21);
    ToFixed(unit, 20, 20, 0);
    Finish(unit);
    Begin(unit, {});  // 0x15F8
    And(unit, 9, 9, 3);
    Finish(unit);
    Begin(unit, {{21, kXyzw}});  // 0x1600
    Store(unit, 21, 12, 2);
    Finish(unit);
    Begin(unit, {});  // 0x1608
    Or(unit, 2, 2, 9);
    Finish(unit);
    Begin(unit, {{20, kXyzw}});  // 0x1610
    Store(unit, 20, 12, 1);
    Finish(unit);
    Begin(unit, {});  // 0x1618
    StoreW(unit, 2, 12, 2);
    Finish(unit);
    Begin(unit, {});  // 0x1620: the number of point lights
    LoadInteger(unit, 11, 0, 73, kLaneW);
    Finish(unit);
    Begin(unit, {});  // 0x1628: their positions
    AddImmediate(unit, 1, 0, 0x4A);
    Finish(unit);
    Begin(unit, {});  // 0x1630: their colours
    AddImmediate(unit, 2, 0, 0x4E);
    Finish(unit);
  }

  // After a pass: the next one while VI11 counts, else the epilogue and where it leads.
  static void AfterPass(Vu& unit, VuRunState& state, u64 max_pairs, bool loops) {
    if (loops) {
      state.address = kPass;
      state.pairs += kPassPairs;
      return Repeat(unit, state, max_pairs);
    }
    if (Epilogue(unit)) {
      state.address = kEnd;
      state.pairs += kPassPairs + kClippedEpiloguePairs;
      return NativeAt1800(unit, state, max_pairs);
    }
    EpilogueTail(unit);
    state.address = kLightHead;
    state.pairs += kPassAndEpilogue;
    LightHead(unit, state, max_pairs);
  }

  // The passes from a clean pair boundary at 0x1378, each run only when the epilogue fits
  // behind it: after a pass of the loop, or after the set-up (the first with its waits unless
  // AfterSetUp finds it need not wait).
  // The registers that a pass of the loop reads and writes.
  static constexpr PassRegisters kPassRegisters = {
      .vf_used = PassRegisters::Bits({0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                      18, 19, 20, 21, 22, 24, 25, 26, 27, 28, 29, 30, 31}),
      .vf_written = PassRegisters::Bits({20, 21, 22, 25, 26, 27, 28, 29, 30, 31}),
      .vi_used =
          PassRegisters::Bits({0, 1, 2, 3, 6, 7, 8, 9, 11, 12, 14, lifted::kVuI, lifted::kVuQ}),
      .vi_written = PassRegisters::Bits({1, 2, 6, 7, 8, 9, 11, 12, 14, lifted::kVuQ}),
      .acc = true,
  };
  static void Passes(Vu& unit, VuRunState& state, u64 max_pairs, bool after_pass) {
    const bool constants =
        AllClamped(unit.regs, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18, 19, 24},
                   /*with_i=*/true);
    RunCarriedPasses<kFast, kPassRegisters>(
        unit, state, max_pairs, kPassPairs, kPassAndEpilogue, after_pass, constants,
        [](auto& at, auto& pass) { PassHead(at, pass); },
        [](auto& at, auto& pass) { return PassRest(at, pass); },
        [&] { AfterPass(unit, state, max_pairs, false); });
  }
  static void Repeat(Vu& unit, VuRunState& state, u64 max_pairs) {
    Passes(unit, state, max_pairs, /*after_pass=*/true);
  }
  // After the set-up the first pass takes the following form too when no Q, P or flag update is on
  // its way: the set-up's last write of a lane comes at least four pairs before the pass first
  // reads it, and the set-up's flag updates have all been delivered, so that nothing in the pass
  // waits and the queue holds nothing for its settles, as after a pass of the loop that carried.
  static void AfterSetUp(Vu& unit, VuRunState& state, u64 max_pairs) {
    const VuPipeline& pipeline = unit.pipeline;
    const bool settled = !pipeline.q.waiting && !pipeline.p.waiting && pipeline.flag_count == 0;
    Passes(unit, state, max_pairs, /*after_pass=*/settled);
  }

  // The natives of entry 0x1378: one pass whose first pair may be a delay pair.
  static void Entry1378(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kPassAndEpilogue)) return;
    PassState<kFast, false> pass;
    PassHead(unit, pass);
    if (LeavesAfter(unit, state, {.address = kPass})) return;
    AfterPass(unit, state, max_pairs, PassRest(unit, pass));
  }

  // The point lights, from the head at 0x1638; the lights' passes from 0x16A8.
  using Lights = PointLights<kFast, LitLights>;
  static void LightHead(Vu& unit, VuRunState& state, u64 max_pairs) {
    Lights::LightHead(unit, state, max_pairs);
  }
  static void LightRepeat(Vu& unit, VuRunState& state, u64 max_pairs) {
    Lights::LightRepeat(unit, state, max_pairs);
  }
  static void LightFirstPass(Vu& unit, VuRunState& state, u64 max_pairs) {
    Lights::LightFirstPass(unit, state, max_pairs);
  }
  static void Entry16A8(Vu& unit, VuRunState& state, u64 max_pairs) {
    Lights::Entry16A8(unit, state, max_pairs);
  }

  // 0x17E8-0x17F8: the packet at TOP+267; the end follows when it fits.
  static void Kick(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kKickPairs)) return;
    Begin(unit, {});
    if (LeavesAfter(unit, state, {.address = kKick})) return;
    Begin(unit, {});  // 0x17F0
    unit.XgKick(unit.Vi(8));
    Finish(unit);
    Idle(unit);  // 0x17F8
    state.address = kEnd;
    state.pairs += kKickPairs;
    NativeAt1800(unit, state, max_pairs);
  }
};

}  // namespace

// 0x1800 NOP[E] | IADD VI09, VI00, VI00, and its delay pair IADD VI01, VI00, VI00.
void NativeAt1800(Vu& unit, VuRunState& state, u64 max_pairs) {
  if (Refuses(state, max_pairs, kEndPairs)) return;
  Begin(unit, {});
  Add(unit, 9, 0, 0);
  if (LeavesAfter(unit, state, {.address = kEnd, .ends = true})) return;
  Begin(unit, {});
  Add(unit, 1, 0, 0);
  Finish(unit);
  state.address = unit.Code().Wrap(kStart);
  state.ended = true;
  state.end_pending = true;
  state.pairs += kEndPairs;
}

void Native1810_1810_A(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lit<false>::Start(unit, state, max_pairs);
}
void Native1810_1810_B(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lit<true>::Start(unit, state, max_pairs);
}
void Native1810_12C8_A(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lit<false>::SetUp(unit, state, max_pairs);
}
void Native1810_12C8_B(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lit<true>::SetUp(unit, state, max_pairs);
}
void Native1810_1378_AfterSetUp(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lit<false>::AfterSetUp(unit, state, max_pairs);
}
void Native1810_1378_A(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lit<false>::Entry1378(unit, state, max_pairs);
}
void Native1810_1378_B(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lit<true>::Entry1378(unit, state, max_pairs);
}
void Native1810_1378_C(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lit<false>::Entry1378(unit, state, max_pairs);
}
void Native1810_1378_D(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lit<true>::Entry1378(unit, state, max_pairs);
}
void Native1810_1378_Repeat(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lit<false>::Repeat(unit, state, max_pairs);
}
void Native1810_1378_FastRepeat(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lit<true>::Repeat(unit, state, max_pairs);
}
void Native1810_1638_A(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lit<false>::LightHead(unit, state, max_pairs);
}
void Native1810_1638_B(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lit<true>::LightHead(unit, state, max_pairs);
}
void Native1810_1638_D(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lit<true>::LightHead(unit, state, max_pairs);
}
void Native1810_16A8_FirstPass(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lit<false>::LightFirstPass(unit, state, max_pairs);
}
void Native1810_16A8_FastFirstPass(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lit<true>::LightFirstPass(unit, state, max_pairs);
}
void Native1810_16A8_A(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lit<false>::Entry16A8(unit, state, max_pairs);
}
void Native1810_16A8_B(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lit<true>::Entry16A8(unit, state, max_pairs);
}
void Native1810_16A8_D(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lit<true>::Entry16A8(unit, state, max_pairs);
}
void Native1810_16A8_Repeat(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lit<false>::LightRepeat(unit, state, max_pairs);
}
void Native1810_16A8_FastRepeat(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lit<true>::LightRepeat(unit, state, max_pairs);
}
void Native1810_17E8_A(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lit<false>::Kick(unit, state, max_pairs);
}
void Native1810_17E8_B(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lit<true>::Kick(unit, state, max_pairs);
}

}  // namespace ps2host
