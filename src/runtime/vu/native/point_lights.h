// The point-light pass that the lit vertex program at 0x1810 and the lit strip program at 0x1A50
// share word for word but for where they begin, where they go when no light is left and where the
// strip's colours lie: a light's head, whose IBLEZ VI11 leaves when no light is left (14 pairs, or
// 2), one pass a vertex of the strip (14), measuring vertex m+1, converting m, lighting m-1 and
// storing m-2, and the light's last vertices with the branch back to the head (26).
#pragma once

#include "runtime/vu/interpreter/efu.h"
#include "runtime/vu/interpreter/upper.h"
#include "runtime/vu/native/pair_forms.h"
#include "runtime/vu/native/steady_pass.h"
#include "runtime/vu/native/upper_ops.h"

namespace ps2host::native {

// A point light: VF13 its position, VF14 its colour, VF25 the vertex's position, VF26 the packet
// colour as integers.
inline constexpr VuUpperOp kToLight =
    Vf(VuOperation::kSub, VuSource::kVector, 20, 13, 25, kVuLanesXyz);
inline constexpr VuUpperOp kOldColour =
    Vf(VuOperation::kAdd, VuSource::kVector, 28, 24, 27, kVuLanesXyzw);
inline constexpr VuUpperOp kFalloff = Vf(VuOperation::kSub, VuSource::kVector, 21, 0, 21, kVuLaneW);
inline constexpr VuUpperOp kNewCeiling =
    Vf(VuOperation::kMini, VuSource::kVector, 30, 29, 19, kVuLanesXyzw);
inline constexpr VuUpperOp kContribution =
    Vf(VuOperation::kMul, VuSource::kW, 22, 14, 21, kVuLanesXyz);
inline constexpr VuUpperOp kContributionW =
    Vf(VuOperation::kMini, VuSource::kVector, 23, 22, 24, kVuLaneW);
inline constexpr VuUpperOp kContributionFloor =
    Vf(VuOperation::kMax, VuSource::kVector, 23, 22, 24, kVuLanesXyz);
inline constexpr VuUpperOp kScaledDistance =
    Vf(VuOperation::kMul, VuSource::kVector, 21, 21, 13, kVuLaneW);
inline constexpr VuUpperOp kNewColour =
    Vf(VuOperation::kAdd, VuSource::kVector, 29, 28, 23, kVuLanesXyzw);

inline constexpr u32 kEsaddLatency = vu::ResultLatency(vu::LowerOp::kEsadd);

// ITOF0 VF[t], VF[s] and FTOI0/FTOI4, all four lanes.
// ITOF0 converts each integer once, under the run's rounding, as cop2::FixedToFloat does through
// an exact double; the result is always a normal float or zero.
template <bool kSteady = false>
[[gnu::always_inline]] inline void ToFloat(auto& unit, u32 t, u32 s) {
  vu_upper::Store(unit.regs.vf[t],
                  _mm_castps_si128(_mm_cvtepi32_ps(vu_upper::Load(unit.regs.vf[s]))));
  Mark<kSteady>(unit, {t, vu::kXyzw});
}
// ESADD P, VF20, after the wait for the previous EFU result.
[[gnu::always_inline]] inline void BeginSquaredLength(auto& unit) {
  unit.pipeline.WaitFor(vu::VfLanes{20, vu::kXyz});
  unit.pipeline.WaitFor(unit.pipeline.p);
  Begin(unit, {});
}
// ESADD as vu::IssueEfu computes it, in double from the clamped lanes; the sum of three squares of
// finite floats is finite, so it is never NaN. A caller that knows VF20's lanes to be clamped skips
// their clamp.
[[gnu::always_inline]] inline u32 SquaredLengthOf(const auto& unit, bool clamped = false) {
  const VuVector& v = unit.regs.vf[20];
  const auto lane = [&](u32 index) -> double {
    return FloatFromBits(clamped ? v[index] : NormalizeVuLane(v[index]));
  };
  const double x = lane(0), y = lane(1), z = lane(2);
  return NormalizeVuLane(BitsOfFloat(static_cast<float>(x * x + y * y + z * z)));
}
[[gnu::always_inline]] inline void SquaredLength(auto& unit, bool clamped = false) {
  unit.pipeline.Issue(unit.pipeline.p, SquaredLengthOf(unit, clamped), kEsaddLatency);
}
// MFP.w VF21, P: lands after the upper half, in w alone, written as the whole register
// (StoreWhole), since the pass reads all four lanes of VF21 soon after.
template <bool kSteady = false>
[[gnu::always_inline]] inline void LandP(auto& unit, u32 p) {
  StoreWhole(unit.regs.vf[21],
             _mm_insert_epi32(vu_upper::Load(unit.regs.vf[21]), static_cast<i32>(p), kLaneW));
  Mark<kSteady>(unit, {21, vu::kW});
}

// The pass of a program whose `Layout` gives the head's and the passes' addresses (kHead, kPass),
// the native where no light is left (kAfter, AfterLights<kFast>) and the strip's first RGBA qword
// less 3 from TOP (kPacket).
template <bool kFast, class Layout>
struct PointLights : PairForms<kFast> {
  static constexpr u64 kLightHeadPairs = 14, kNoLightPairs = 2, kLightPassPairs = 14;
  static constexpr u64 kLightEpiloguePairs = 26;
  static constexpr u64 kLightPassAndEpilogue = kLightPassPairs + kLightEpiloguePairs;
  using PairForms<kFast>::LeavesAfter;

  // An FMAC operation with its flags, and one without, each after the wait for its sources. Fmac
  // computes in the run's floating-point mode, as the passes do (Clamped); in a following pass the
  // flags are summed, no lane is marked and nothing waits (steady_pass.h).
  [[gnu::always_inline]] static void Fmac(Vu& unit, const VuUpperOp& op) {
    native::Fmac<kFast>(unit, op, {.in_run_mode = true});
  }
  template <bool kSteady>
  [[gnu::always_inline]] static void Fmac(auto& unit, const VuUpperOp& op, auto& flags,
                                          Clamped clamped = {}) {
    SumFmac<kFast, kSteady>(unit, op, flags, clamped);
  }
  [[gnu::always_inline]] static void Bound(Vu& unit, const VuUpperOp& op) {
    FmacWithoutFlags(unit, op);
  }
  template <bool kSteady = false>
  [[gnu::always_inline]] static void Upper(auto& unit, const VuUpperOp& op,
                                           std::initializer_list<vu::VfLanes> lower = {}) {
    if constexpr (!kSteady) WaitForSources(unit, op);
    Open<kSteady>(unit, lower);
  }

  // The head of a point light after its IBLEZ: its 13 pairs from head + 8.
  static void LightHeadRest(Vu& unit) {
    Begin(unit, {});  // the fill vertex at TOP-2, in either case
    Land(unit, 25, Load(unit, 5, -2));
    Finish(unit);
  }
  static void LightSetUp(Vu& unit) {
    Begin(unit, {});  // the light's position
    Land(unit, 13, LoadAndStep(unit, 1));
    Finish(unit);
    Begin(unit, {});
    AddImmediate(unit, 3, 5, Layout::kPacket);
    Finish(unit);
    Begin(unit, {});  // TOP-2
    AddImmediate(unit, 7, 5, 0x7FFE);
    Finish(unit);
    Begin(unit, {});  // the light's colour
    Land(unit, 14, LoadAndStep(unit, 2));
    Finish(unit);
    Upper(unit, kToLight);
    const VuVector packet = Load(unit, 3, 0);
    Fmac(unit, kToLight);
    Land(unit, 26, packet);
    Finish(unit);
    Begin(unit, {});  // n
    AddImmediate(unit, 12, 13, 0);
    Finish(unit);
    Begin(unit, {});
    AddImmediate(unit, 7, 7, 4);
    Finish(unit);
    Begin(unit, {});  // the position of vertex 0
    Land(unit, 25, Load(unit, 7, 0));
    Finish(unit);
    BeginSquaredLength(unit);
    SquaredLength(unit);
    Finish(unit);
    Begin(unit, {});
    AddImmediate(unit, 3, 3, 3);
    Finish(unit);
    Idle(unit);
    Idle(unit);
  }

  // The head: IBLEZ VI11 to kAfter, the lights left; then the light's passes.
  static void LightHead(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (EnterLight(unit, state, max_pairs)) LightFirstPass(unit, state, max_pairs);
  }

  // The head alone. Returns whether a light was set up, its first pass next at kPass; otherwise the
  // run stopped or went on after the lights.
  static bool EnterLight(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kLightHeadPairs)) return false;
    Begin(unit, {});
    const bool done = static_cast<i16>(unit.Vi(11)) <= 0;
    if (LeavesAfter(unit, state,
                    {.address = Layout::kHead, .own_target = done ? Layout::kAfter : kNoBranch})) {
      return false;
    }
    LightHeadRest(unit);
    if (done) {
      state.address = Layout::kAfter;
      state.pairs += kNoLightPairs;
      Layout::template AfterLights<kFast>(unit, state, max_pairs);
      return false;
    }
    LightSetUp(unit);
    state.address = Layout::kPass;
    state.pairs += kLightHeadPairs;
    return true;
  }

  // the new colour of vertex m-2 against the old.
  // The operands skipped as clamped are results of the pass's operations, all of which clamp them
  // (but MAX and MINI, which pick one of two clamped lanes here), P, or the constants VF00, VF13,
  // VF14, VF19, VF22.w and VF24.
  template <bool kSteady, bool kConstants, bool kSticky>
  [[gnu::always_inline]] static void LightPassHead(
      auto& unit, PassState<kFast, kSteady, kConstants, kSticky>& pass) {
    Upper<kSteady>(unit, kOldColour);
    pass.Start(unit);
    // VF27: in a following pass, the ITOF0 of the pass before, a normal float or zero.
    Fmac<kSteady>(unit, kOldColour, pass.flags, {.s = kConstants, .t = kSteady});
  }

  // A pass after its head: its 13 pairs from kPass + 8. Returns whether the pass loops.
  template <bool kSteady, bool kConstants, bool kSticky>
  [[gnu::always_inline]] static bool LightPassRest(
      auto& unit, PassState<kFast, kSteady, kConstants, kSticky>& pass) {
    constexpr bool kK = kConstants;
    Upper<kSteady>(unit, kFalloff);
    AddImmediate(unit, 7, 7, 4);
    // VF21.w: in a following pass, the MUL of the pass before.
    Fmac<kSteady>(unit, kFalloff, pass.flags, {.s = kK, .t = kSteady});
    pass.Finish(unit);
    Upper<kSteady>(unit, kToLight);
    Fmac<kSteady>(unit, kToLight, pass.flags, {.s = kK});
    pass.Finish(unit);
    Upper<kSteady>(unit, kNewCeiling);
    // VF29: in a following pass, the ADD at the end of the pass before.
    PassBound<kSteady>(unit, kNewCeiling, {.s = kSteady, .t = kK});
    pass.Finish(unit);
    Open<kSteady>(unit, {{26, vu::kXyzw}});
    ToFloat<kSteady>(unit, 27, 26);
    pass.Finish(unit);
    Upper<kSteady>(unit, kContribution);  // the position of vertex m+1
    const VuVector position = Load(unit, 7, 0);
    Fmac<kSteady>(unit, kContribution, pass.flags, {.s = kK, .t = true});  // VF21.w: the SUB
    PassLand<kSteady>(unit, 25, position);
    pass.Finish(unit);
    // The sums as the MULw leaves them, and below as the MUL leaves them: a pass works out their
    // flags only where it queues its updates (EndPass).
    [[maybe_unused]] const auto delivered = pass.flags;
    Open<kSteady>(unit);  // the packet colour of vertex m
    PassLand<kSteady>(unit, 26, Load(unit, 3, 0));
    pass.Finish(unit);
    Open<kSteady>(unit, {{30, vu::kXyzw}});  // MFP.w VF21, P
    pass.SettleResults(unit);                // P
    const u32 p = unit.p;
    // VF30: in a following pass, no higher than VF19, of the ADD at the end of the pass before.
    ToFixed<!kSteady>(unit, 30, 30, 0, kSteady && kK);
    LandP<kSteady>(unit, p);
    pass.Finish(unit);
    if constexpr (!kSteady) {  // ESADD P, VF20
      WaitForSources(unit, kContributionW);
      BeginSquaredLength(unit);
    }
    // VF20.xyz: the SUB of this pass. The next pass, when it follows at once, settles P at its
    // MFP; the IBGEZ four pairs on tests VI12 as the IADDI of the next pair leaves it.
    const bool next_follows = static_cast<i16>(unit.Vi(12) + 0xFFFF) >= 0;
    pass.IssueP(unit, SquaredLengthOf(unit, /*clamped=*/true), kEsaddLatency, next_follows,
                /*settle_after=*/kLightPassPairs - 1);
    PassBound<kSteady>(unit, kContributionW, {.s = kK, .t = kK});  // VF22.w, a constant
    pass.Finish(unit);
    Upper<kSteady>(unit, kContributionFloor);
    AddImmediate(unit, 12, 12, 0x10000 - 1);
    PassBound<kSteady>(unit, kContributionFloor, {.s = true, .t = kK});  // VF22.xyz: the MULw
    pass.Finish(unit);
    Open<kSteady>(unit);
    pass.Finish(unit);
    Upper<kSteady>(unit, kScaledDistance, {{30, vu::kXyzw}});  // the colour of vertex m-3
    Store(unit, 30, 3, -9);
    // VF21.w: in a following pass, the P of the pass before, which ESADD clamps.
    Fmac<kSteady>(unit, kScaledDistance, pass.flags, {.s = kSteady, .t = kK});
    pass.Finish(unit);
    [[maybe_unused]] const auto scaled = pass.flags;
    Open<kSteady>(unit);  // IBGEZ VI12
    const bool loops = static_cast<i16>(unit.Vi(12)) >= 0;
    pass.Finish(unit);
    Upper<kSteady>(unit, kNewColour);
    pass.Settle(unit);
    AddImmediate(unit, 3, 3, 3);
    // VF28: the ADD at this pass's head; VF23: x, y and z no lower than VF24, of the MULw of this
    // pass, w no higher than VF24.w, of VF22.w.
    Fmac<kSteady>(unit, kNewColour, pass.flags, {.s = true, .t = kK});
    pass.Finish(unit);
    if constexpr (kSteady) {
      pass.Sync(unit);
      // The lanes of the MUL of the pass's twelfth pair and of the ADD of its last are in flight,
      // and so are their flags; the MULw of its sixth pair is the last update delivered.
      CarriedFlags* const carry = loops ? pass.carry : nullptr;
      MarkInFlight(unit, carry, {{{21, vu::kW}, 3}, {{29, vu::kXyzw}, 1}});
      VuFlags& current = unit.pipeline.current;
      const VuFlags before = current;
      const VuFlags latest = pass.flags.Latest(before);
      current.mac = latest.mac;
      current.status = latest.status;
      const auto delivered_flags = [&] { return delivered.Latest(before); };
      if (carry != nullptr) {
        // Carried, the ADD's update supersedes the MUL's, which is a MAC update too.
        EndPass<kFast>(unit, carry, delivered_flags, unit.flags.clip, {{current, 1, false}});
      } else {
        EndPass<kFast>(unit, carry, delivered_flags, unit.flags.clip,
                       {{scaled.Latest(before), 3, false}, {current, 1, false}});
      }
    }
    return loops;
  }

  // The light's last vertices, then B to the head.
  static void LightEpilogue(Vu& unit) {
    Upper(unit, kOldColour);
    Fmac(unit, kOldColour);
    Finish(unit);
    Upper(unit, kFalloff);
    Fmac(unit, kFalloff);
    Finish(unit);
    Upper(unit, kToLight);
    Fmac(unit, kToLight);
    Finish(unit);
    Upper(unit, kNewCeiling);
    Bound(unit, kNewCeiling);
    Finish(unit);
    Begin(unit, {{26, vu::kXyzw}});
    ToFloat(unit, 27, 26);
    Finish(unit);
    Upper(unit, kContribution);
    Fmac(unit, kContribution);
    Finish(unit);
    Idle(unit);
    Begin(unit, {{30, vu::kXyzw}});
    ToFixed(unit, 30, 30, 0);
    Finish(unit);
    Upper(unit, kContributionW);
    Bound(unit, kContributionW);
    Finish(unit);
    Upper(unit, kContributionFloor);
    Bound(unit, kContributionFloor);
    Finish(unit);
    Idle(unit);
    Begin(unit, {{30, vu::kXyzw}});
    Store(unit, 30, 3, -9);
    Finish(unit);
    Idle(unit);
    Upper(unit, kNewColour);
    AddImmediate(unit, 3, 3, 3);
    Fmac(unit, kNewColour);
    Finish(unit);
    Idle(unit);
    Idle(unit);
    Idle(unit);
    Upper(unit, kNewCeiling);
    Bound(unit, kNewCeiling);
    Finish(unit);
    Idle(unit);
    Idle(unit);
    Idle(unit);
    Begin(unit, {{30, vu::kXyzw}});
    ToFixed(unit, 30, 30, 0);
    Finish(unit);
    Begin(unit, {});  // one light less
    AddImmediate(unit, 11, 11, 0x10000 - 1);
    Finish(unit);
    Idle(unit);
    Idle(unit);  // B to the head
    Begin(unit, {{30, vu::kXyzw}});
    Store(unit, 30, 3, -9);
    Finish(unit);
  }

  static void AfterLightPass(Vu& unit, VuRunState& state, u64 max_pairs, bool loops) {
    if (loops) {
      state.address = Layout::kPass;
      state.pairs += kLightPassPairs;
      return LightRepeat(unit, state, max_pairs);
    }
    EndLight(unit, state);
    LightHead(unit, state, max_pairs);
  }

  // The light's epilogue after its last pass, back to the head.
  static void EndLight(Vu& unit, VuRunState& state) {
    LightEpilogue(unit);
    state.address = Layout::kHead;
    state.pairs += kLightPassAndEpilogue;
  }

  // The registers that a light's pass reads and writes: Q among them, which its settles deliver
  // when one is waiting.
  static constexpr PassRegisters kLightPassRegisters = {
      .vf_used = PassRegisters::Bits({0, 13, 14, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}),
      .vf_written = PassRegisters::Bits({20, 21, 22, 23, 25, 26, 27, 28, 29, 30}),
      .vi_used = PassRegisters::Bits({0, 3, 7, 12, lifted::kVuQ}),
      .vi_written = PassRegisters::Bits({3, 7, 12, lifted::kVuQ}),
      .acc = false,
  };

  // The light's passes from a clean pair boundary at kPass, each run only when the light's
  // epilogue fits behind it: after a pass of the loop, or (the first with its waits) after the
  // light's head; then the next lights' heads and passes in turn. The lights are a loop here, not
  // a call per light, so a run of many lights takes no more of the host's stack than one.
  static void LightPasses(Vu& unit, VuRunState& state, u64 max_pairs, bool after_pass) {
    for (;;) {
      bool light_done = false;
      const bool constants = AllClamped(unit.regs, {0, 13, 14, 19, 22, 24});
      RunCarriedPasses<kFast, kLightPassRegisters>(
          unit, state, max_pairs, kLightPassPairs, kLightPassAndEpilogue, after_pass, constants,
          [](auto& at, auto& pass) { LightPassHead(at, pass); },
          [](auto& at, auto& pass) { return LightPassRest(at, pass); }, [&] { light_done = true; });
      if (!light_done) return;
      EndLight(unit, state);
      if (!EnterLight(unit, state, max_pairs)) return;
      after_pass = false;
    }
  }
  static void LightRepeat(Vu& unit, VuRunState& state, u64 max_pairs) {
    LightPasses(unit, state, max_pairs, /*after_pass=*/true);
  }
  static void LightFirstPass(Vu& unit, VuRunState& state, u64 max_pairs) {
    LightPasses(unit, state, max_pairs, /*after_pass=*/false);
  }

  static void Entry16A8(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kLightPassAndEpilogue)) return;
    PassState<kFast, false> pass;
    LightPassHead(unit, pass);
    if (LeavesAfter(unit, state, {.address = Layout::kPass})) return;
    AfterLightPass(unit, state, max_pairs, LightPassRest(unit, pass));
  }
};

}  // namespace ps2host::native
