// The steps of one instruction pair inside a native block, as the interpreter takes them: the
// wait for the lanes that the pair reads, the settle of what is due, then its halves with the
// interpreter's own operations. A pair whose lower half loads a register lets the upper half read
// the old value: `Land` the load after the upper half.
#pragma once

#include <initializer_list>
#include <utility>

#include "runtime/core/cop2.h"
#include "runtime/core/vu_upper.h"
#include "runtime/vu/native/apply_pending.h"
#include "runtime/vu/native/protocol.h"
#include "runtime/vu/vu.h"

namespace ps2host::native {

inline constexpr u32 kLaneX = 0, kLaneW = 3;

// One pair, as the interpreter steps it: the wait for what it reads (and, for a DIV, for the
// division before it), then the settle.
// The settle is skipped only when it would deliver nothing: no Q or P due, and the oldest queued
// flag update not due either.
[[gnu::always_inline]] inline void Begin(auto& unit, std::initializer_list<vu::VfLanes> reads,
                                         bool divides = false) {
  VuPipeline& pipeline = unit.pipeline;
  for (const vu::VfLanes read : reads) pipeline.WaitFor(read);
  if (divides) pipeline.WaitFor(pipeline.q);
  if (pipeline.cycle < pipeline.next_due &&
      (pipeline.flag_count == 0 || pipeline.flag_ring[pipeline.flag_head].due > pipeline.cycle)) {
    return;
  }
  VuNativeApplyPending(unit);
}
inline void BeginDivide(Vu& unit) { Begin(unit, {{31, vu::kW}}, /*divides=*/true); }
[[gnu::always_inline]] inline void Finish(auto& unit) {
  native::ClearVi00(unit);
  ++unit.pipeline.cycle;
}
// A pair that does nothing but pass.
inline void Idle(Vu& unit) {
  Begin(unit, {});
  Finish(unit);
}

// Stores `value` in `vector` as one store of all four lanes, even where it differs from the old
// value in one lane only. The compiler would narrow such a store to that lane, and a later load of
// the whole register would then find its lanes in two stores, which the processor cannot combine:
// the load waits until both have reached the cache.
[[gnu::always_inline]] inline void StoreWhole(lifted::VuVector& vector, __m128i value) {
  asm("" : "+x"(value));  // hides that the other lanes are the old ones
  vu_upper::Store(vector, value);
}

// The lower halves.
[[gnu::always_inline]] inline VuVector Load(auto& unit, u32 base, i32 offset) {
  return unit.Quadword(unit.Vi(base) + static_cast<u32>(offset));
}
// A loaded quadword lands after the upper half has read its operands.
inline void Land(Vu& unit, u32 reg, const VuVector& value) {
  unit.regs.vf[reg] = value;
  unit.pipeline.MarkWritten({reg, vu::kXyzw});
}
[[gnu::always_inline]] inline void Store(auto& unit, u32 reg, u32 base, i32 offset) {
  unit.Quadword(unit.Vi(base) + static_cast<u32>(offset)) = unit.regs.vf[reg];
}
[[gnu::always_inline]] inline void StoreW(auto& unit, u32 vi, u32 base, i32 offset) {
  unit.Quadword(unit.Vi(base) + static_cast<u32>(offset))[kLaneW] = unit.Vi(vi);
}
[[gnu::always_inline]] inline void LoadInteger(auto& unit, u32 vi, u32 base, i32 offset, u32 lane) {
  unit.SetVi(vi, unit.Quadword(unit.Vi(base) + static_cast<u32>(offset))[lane]);
}
[[gnu::always_inline]] inline void AddImmediate(auto& unit, u32 t, u32 s, u32 value) {
  unit.SetVi(t, unit.Vi(s) + value);
}
[[gnu::always_inline]] inline void Or(auto& unit, u32 d, u32 s, u32 t) {
  unit.SetVi(d, unit.Vi(s) | unit.Vi(t));
}
[[gnu::always_inline]] inline void Add(auto& unit, u32 d, u32 s, u32 t) {
  unit.SetVi(d, unit.Vi(s) + unit.Vi(t));
}
// MTIR VI[t], VF[s]w
[[gnu::always_inline]] inline void MoveW(auto& unit, u32 t, u32 s) {
  unit.SetVi(t, unit.regs.vf[s][kLaneW]);
}
// FCAND VI01, 0x3E0: the window test's four sides, and z below 0.
inline void OutFlag(Vu& unit) {
  unit.SetVi(1, (unit.flags.clip & VuFlags::kClipMask & 0x3E0) != 0);
}
// DIV Q, VF00w, VF31w: the quotient reaches Q after its latency.
inline constexpr u32 kDivLatency = vu::ResultLatency(vu::LowerOp::kDiv);
// Its quotient in the run's floating-point mode (VuFloatMode), as the JIT computes it:
// there, rounding toward zero keeps the quotient of clamped operands finite and flushing keeps it
// normal, so the single division gives cop2::Divide's quotient of the exact one. A caller that
// knows VF00w or VF31w to be clamped skips its clamp.
[[gnu::always_inline]] inline u32 QuotientInRunMode(const auto& unit, bool dividend_clamped,
                                                    bool divisor_clamped) {
  const u32 s_bits = unit.regs.vf[0][kLaneW], t_bits = unit.regs.vf[31][kLaneW];
  const float s = FloatFromBits(dividend_clamped ? s_bits : NormalizeVuLane(s_bits));
  const float t = FloatFromBits(divisor_clamped ? t_bits : NormalizeVuLane(t_bits));
  return t == 0 ? SaturatedQuotient(s_bits, t_bits) : BitsOfFloat(s / t);
}

// The DIV itself, in the run's mode, in which the blocks of a run compute.
inline void Divide(Vu& unit) {
  unit.pipeline.Issue(unit.pipeline.q, QuotientInRunMode(unit, false, false), kDivLatency);
}

// The upper halves that are not FMAC operations.
// FTOIn on all four lanes, as cop2::FloatToFixed gives it: the clamped operand times 2^n, truncated
// and saturated. The product of a float and a power of two is exact in single precision until it
// overflows, and every overflow lies beyond the saturation bound, so no double is needed. Its lanes
// are marked written unless a following pass marks them at its end (steady_pass.h); a caller that
// knows VF[s] to be clamped skips its clamp. The truncation gives 0x80000000 for every lane at or
// above 2^31, which turns into the bound 0x7FFFFFFF as its bits are inverted.
template <bool kMark = true>
[[gnu::always_inline]] inline void ToFixed(auto& unit, u32 t, u32 s, u32 fraction_bits,
                                           bool clamped = false) {
  const __m128i lanes = vu_upper::Load(unit.regs.vf[s]);
  const __m128 scaled = _mm_mul_ps(clamped ? _mm_castsi128_ps(lanes) : vu_upper::Normalize(lanes),
                                   _mm_set1_ps(static_cast<float>(1u << fraction_bits)));
  const __m128i too_large = _mm_castps_si128(_mm_cmpge_ps(scaled, _mm_set1_ps(2147483648.0f)));
  vu_upper::Store(unit.regs.vf[t], _mm_cvttps_epi32(scaled) ^ too_large);
  if constexpr (kMark) unit.pipeline.MarkWritten({t, vu::kXyzw});
}

// NOP[E] at `address` and its delay pair: they read and write no register and set no flag.
inline void RunEndPairs(Vu& unit, VuRunState& state, u64 max_pairs, u32 address) {
  constexpr u64 kPairs = 2;
  if (Refuses(state, max_pairs, kPairs)) return;
  const u64 cycle = unit.pipeline.cycle;
  ClearVi00(unit);
  // Both programs that end this way have flagged entries, so a branch that ends here leaves its
  // target cold.
  if (LeavesAfterEntryPair(unit, state, {.address = address, .issue = cycle, .ends = true})) return;
  EndProgram(unit, state, address + kPairs * vu::kPairBytes, kPairs, cycle + kPairs);
}

}  // namespace ps2host::native
