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

inline const u32 kEsaddLatency = vu::ResultLatency(vu::LowerOp::kEsadd);

// ITOF0 VF[t], VF[s] and FTOI0/FTOI4, all four lanes.
// ITOF0 converts each integer once, under the run's rounding, as cop2::FixedToFloat does through
// an exact double; the result is always a normal float or zero.
inline void ToFloat(Vu& unit, u32 t, u32 s) {
  vu_upper::Store(unit.regs.vf[t],
                  _mm_castps_si128(_mm_cvtepi32_ps(vu_upper::Load(unit.regs.vf[s]))));
  unit.pipeline.MarkWritten({t, vu::kXyzw});
}
// ESADD P, VF20, after the wait for the previous EFU result.
inline void BeginSquaredLength(Vu& unit) {
  unit.pipeline.WaitFor(vu::VfLanes{20, vu::kXyz});
  unit.pipeline.WaitFor(unit.pipeline.p);
  Begin(unit, {});
}
// ESADD as vu::IssueEfu computes it, in double from the clamped lanes; the sum of three squares of
// finite floats is finite, so it is never NaN.
inline void SquaredLength(Vu& unit) {
  const VuVector& v = unit.regs.vf[20];
  const auto lane = [&](u32 index) -> double { return FloatFromBits(NormalizeVuLane(v[index])); };
  const double x = lane(0), y = lane(1), z = lane(2);
  const u32 bits = NormalizeVuLane(BitsOfFloat(static_cast<float>(x * x + y * y + z * z)));
  unit.pipeline.Issue(unit.pipeline.p, bits, kEsaddLatency);
}
// MFP.w VF21, P: lands after the upper half, in w alone.
inline void LandP(Vu& unit, u32 p) {
  unit.regs.vf[21][kLaneW] = p;
  unit.pipeline.MarkWritten({21, vu::kW});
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

  // An FMAC operation with its flags, and one without, each after the wait for its sources; in a
  // following pass the flags stay in the latest ones (steady_pass.h) and nothing waits.
  template <bool kSteady = false>
  [[gnu::always_inline]] static void Fmac(Vu& unit, const VuUpperOp& op) {
    PassFmac<kFast, kSteady>(unit, op);
  }
  [[gnu::always_inline]] static void Bound(Vu& unit, const VuUpperOp& op) {
    FmacWithoutFlags(unit, op);
  }
  template <bool kSteady = false>
  [[gnu::always_inline]] static void Upper(Vu& unit, const VuUpperOp& op,
                                           std::initializer_list<vu::VfLanes> lower = {}) {
    if constexpr (!kSteady) WaitForSources(unit, op);
    Issue<kSteady>(unit, lower);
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
  template <bool kSteady = false>
  static void LightPassHead(Vu& unit) {
    Upper<kSteady>(unit, kOldColour);
    Fmac<kSteady>(unit, kOldColour);
  }

  // A pass after its head: its 13 pairs from kPass + 8. Returns whether the pass loops.
  template <bool kSteady = false>
  static bool LightPassRest(Vu& unit) {
    Upper<kSteady>(unit, kFalloff);
    AddImmediate(unit, 7, 7, 4);
    Fmac<kSteady>(unit, kFalloff);
    Finish(unit);
    Upper<kSteady>(unit, kToLight);
    Fmac<kSteady>(unit, kToLight);
    Finish(unit);
    Upper<kSteady>(unit, kNewCeiling);
    Bound(unit, kNewCeiling);
    Finish(unit);
    Issue<kSteady>(unit, {{26, vu::kXyzw}});
    ToFloat(unit, 27, 26);
    Finish(unit);
    Upper<kSteady>(unit, kContribution);  // the position of vertex m+1
    const VuVector position = Load(unit, 7, 0);
    Fmac<kSteady>(unit, kContribution);
    Land(unit, 25, position);
    Finish(unit);
    [[maybe_unused]] const VuFlags delivered = unit.pipeline.current;
    Issue<kSteady>(unit, {});  // the packet colour of vertex m
    Land(unit, 26, Load(unit, 3, 0));
    Finish(unit);
    Issue<kSteady>(unit, {{30, vu::kXyzw}});  // MFP.w VF21, P
    const u32 p = unit.p;
    ToFixed(unit, 30, 30, 0);
    LandP(unit, p);
    Finish(unit);
    if constexpr (kSteady) {  // ESADD P, VF20
      Begin(unit, {});
    } else {
      WaitForSources(unit, kContributionW);
      BeginSquaredLength(unit);
    }
    SquaredLength(unit);
    Bound(unit, kContributionW);
    Finish(unit);
    Upper<kSteady>(unit, kContributionFloor);
    AddImmediate(unit, 12, 12, 0x10000 - 1);
    Bound(unit, kContributionFloor);
    Finish(unit);
    Idle(unit);
    Upper<kSteady>(unit, kScaledDistance, {{30, vu::kXyzw}});  // the colour of vertex m-3
    Store(unit, 30, 3, -9);
    Fmac<kSteady>(unit, kScaledDistance);
    Finish(unit);
    [[maybe_unused]] const VuFlags scaled = unit.pipeline.current;
    Issue<kSteady>(unit, {});  // IBGEZ VI12
    const bool loops = static_cast<i16>(unit.Vi(12)) >= 0;
    Finish(unit);
    Upper<kSteady>(unit, kNewColour);
    AddImmediate(unit, 3, 3, 3);
    Fmac<kSteady>(unit, kNewColour);
    Finish(unit);
    if constexpr (kSteady) {
      // The MULw of the pass's sixth pair is the last update delivered; the MUL of its twelfth
      // and the ADD of its last are in flight.
      CommitPass<kFast>(unit, delivered, unit.flags.clip,
                        {{scaled, 3, false}, {unit.pipeline.current, 1, false}});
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

  // The light's passes from a clean pair boundary at kPass, each run only when the light's
  // epilogue fits behind it: after a pass of the loop, or (the first with its waits) after the
  // light's head; then the next lights' heads and passes in turn. The lights are a loop here, not
  // a call per light, so a run of many lights takes no more of the host's stack than one.
  static void LightPasses(Vu& unit, VuRunState& state, u64 max_pairs, bool after_pass) {
    for (;;) {
      bool light_done = false;
      RunPasses(
          state, max_pairs, kLightPassPairs, kLightPassAndEpilogue, after_pass,
          [&](auto following) {
            LightPassHead<following()>(unit);
            Finish(unit);
            return LightPassRest<following()>(unit);
          },
          [&] { light_done = true; });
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
    LightPassHead(unit);
    if (LeavesAfter(unit, state, {.address = Layout::kPass})) return;
    AfterLightPass(unit, state, max_pairs, LightPassRest(unit));
  }
};

}  // namespace ps2host::native
