// The upper pipeline's FMAC operations inside native blocks: the interpreter's own arithmetic, with
// the flags that the block's mode keeps.
#pragma once

#include <array>
#include <initializer_list>

#include "runtime/core/vu_upper.h"
#include "runtime/vu/interpreter/upper.h"
#include "runtime/vu/vu.h"

namespace ps2host::native {

// The operations that the vertex programs share, as VuUpperOp constants: Acc for a result in ACC,
// Vf for one in VF[d].
constexpr VuUpperOp Acc(VuOperation operation, VuSource source, u32 s, u32 t,
                        u32 dest = kVuLanesXyzw) {
  return {operation, source, true, 0, s, t, dest};
}
constexpr VuUpperOp Vf(VuOperation operation, VuSource source, u32 d, u32 s, u32 t, u32 dest) {
  return {operation, source, false, d, s, t, dest};
}

// The clip position VF31: M x position, M being VF01-VF04 and the position VF25.
inline constexpr VuUpperOp kTransformX = Acc(VuOperation::kMul, VuSource::kX, 1, 25);
inline constexpr VuUpperOp kTransformY = Acc(VuOperation::kMadd, VuSource::kY, 2, 25);
inline constexpr VuUpperOp kTransformZ = Acc(VuOperation::kMadd, VuSource::kZ, 3, 25);
inline constexpr VuUpperOp kTransformW =
    Vf(VuOperation::kMadd, VuSource::kW, 31, 4, 25, kVuLanesXyzw);
// VF22: VF05-VF07 x VF26 (the lights' directions x the normal), no lower than VF24.
inline constexpr VuUpperOp kIntensityX = Acc(VuOperation::kMul, VuSource::kX, 5, 26);
inline constexpr VuUpperOp kIntensityY = Acc(VuOperation::kMadd, VuSource::kY, 6, 26);
inline constexpr VuUpperOp kIntensityZ =
    Vf(VuOperation::kMadd, VuSource::kZ, 22, 7, 26, kVuLanesXyzw);
inline constexpr VuUpperOp kIntensityFloor =
    Vf(VuOperation::kMax, VuSource::kVector, 22, 22, 24, kVuLanesXyzw);
// The screen position, the texture coordinates by Q, and the position less the centre VF18.
inline constexpr VuUpperOp kProject = Vf(VuOperation::kMul, VuSource::kQ, 31, 31, 0, kVuLanesXyz);
inline constexpr VuUpperOp kProjectTexture =
    Vf(VuOperation::kMul, VuSource::kQ, 29, 27, 0, kVuLanesXyz);
inline constexpr VuUpperOp kCentre =
    Vf(VuOperation::kSub, VuSource::kVector, 30, 31, 18, kVuLanesXyz);

// The light sum: the light colours VF08-VF10 x the intensities VF22; the ambient VF11, the vertex
// colour VF28 and the ceiling VF19.
inline constexpr VuUpperOp kLightX = Acc(VuOperation::kMul, VuSource::kX, 8, 22);
inline constexpr VuUpperOp kLightY = Acc(VuOperation::kMadd, VuSource::kY, 9, 22);
inline constexpr VuUpperOp kLightZ = Vf(VuOperation::kMadd, VuSource::kZ, 20, 10, 22, kVuLanesXyzw);
inline constexpr VuUpperOp kAmbient =
    Vf(VuOperation::kAdd, VuSource::kVector, 20, 20, 11, kVuLanesXyz);
inline constexpr VuUpperOp kTimesColour =
    Vf(VuOperation::kMul, VuSource::kVector, 20, 20, 28, kVuLanesXyzw);
inline constexpr VuUpperOp kColourCeiling =
    Vf(VuOperation::kMini, VuSource::kVector, 20, 20, 19, kVuLanesXyzw);
// The fog (VF12: z the constant, w the factor of Q), between VF24.w and VF19.w.
inline constexpr VuUpperOp kFogConstant = Acc(VuOperation::kMul, VuSource::kZ, 0, 12, kVuLaneW);
inline constexpr VuUpperOp kFog = Vf(VuOperation::kMadd, VuSource::kQ, 31, 12, 0, kVuLaneW);
inline constexpr VuUpperOp kFogCeiling =
    Vf(VuOperation::kMini, VuSource::kVector, 31, 31, 19, kVuLaneW);
inline constexpr VuUpperOp kFogFloor =
    Vf(VuOperation::kMax, VuSource::kVector, 31, 31, 24, kVuLaneW);

// The operands of an operation that a block knows to be clamped already: s, the second operand t
// (Q, I or VF[t]) and ACC. vu_upper::Normalize leaves a clamped lane as it is, so a clamp skipped
// there changes nothing. `in_run_mode` says that the operation runs in the run's floating-point
// mode (VuFloatMode), as the blocks of a run do: there, rounding toward zero turns an overflow into
// the largest finite value and flushing keeps a result normal, so a result on clamped operands is
// clamped, and a denormal operand counts as zero, so an operand's clamp need only bound its
// infinity and NaN patterns.
struct Clamped {
  bool s = false;
  bool t = false;
  bool acc = false;
  bool in_run_mode = false;
};

// In the run's mode, the clamp of an operand: the signed minimum bounds the positive patterns, the
// unsigned one the negative.
[[gnu::always_inline]] inline __m128 BoundInfinities(__m128i bits) {
  return _mm_castsi128_ps(_mm_min_epu32(_mm_min_epi32(bits, vu_upper::Splat(kFloatMax)),
                                        vu_upper::Splat(kFloatSign | kFloatMax)));
}

// vu_upper::SecondOperand on a unit's registers or on those of a following pass (steady_pass.h).
[[gnu::always_inline]] inline __m128i SecondOperand(const auto& registers, const VuUpperOp& op) {
  switch (op.source) {
    case VuSource::kQ: return vu_upper::Splat(registers.vi[lifted::kVuQ]);
    case VuSource::kI: return vu_upper::Splat(registers.vi[lifted::kVuI]);
    case VuSource::kVector: return vu_upper::Load(registers.vf[op.t]);
    default: return vu_upper::Splat(registers.vf[op.t][static_cast<u32>(op.source)]);
  }
}

// vu_upper::Evaluate without the clamps of the operands in `clamped`, and in the run's mode
// without those that the mode makes.
[[gnu::always_inline]] inline __m128i Evaluate(const auto& registers, const VuUpperOp& op,
                                               Clamped clamped) {
  using vu_upper::Normalize;
  const bool mode = clamped.in_run_mode;
  const auto operand = [mode](__m128i bits, bool known) {
    return known ? _mm_castsi128_ps(bits) : mode ? BoundInfinities(bits) : Normalize(bits);
  };
  const auto result = [mode](__m128 value) {
    return mode ? _mm_castps_si128(value) : vu_upper::Result(value);
  };
  const __m128i s_bits = vu_upper::Load(registers.vf[op.s]);
  const __m128 s = operand(s_bits, clamped.s);
  const __m128i t_bits = SecondOperand(registers, op);
  const __m128 t = [&] {
    const u32 lane = static_cast<u32>(op.source);
    if (!mode || clamped.t || op.source > VuSource::kW) return operand(t_bits, clamped.t);
    // In the run's mode a lane of VF[t] is bounded with the others and then spread: the bound is
    // lane by lane, so the lanes are the same, and one bound of a register serves every operation
    // of a pass that takes a lane of it.
    const __m128 lanes = BoundInfinities(vu_upper::Load(registers.vf[op.t]));
    switch (lane) {
      case 0: return _mm_shuffle_ps(lanes, lanes, _MM_SHUFFLE(0, 0, 0, 0));
      case 1: return _mm_shuffle_ps(lanes, lanes, _MM_SHUFFLE(1, 1, 1, 1));
      case 2: return _mm_shuffle_ps(lanes, lanes, _MM_SHUFFLE(2, 2, 2, 2));
      default: return _mm_shuffle_ps(lanes, lanes, _MM_SHUFFLE(3, 3, 3, 3));
    }
  }();
  const auto acc = [&] { return operand(vu_upper::Load(registers.acc), clamped.acc); };
  const auto product = [&] { return mode ? s * t : Normalize(s * t); };
  switch (op.operation) {
    case VuOperation::kAdd: return result(s + t);
    case VuOperation::kSub: return result(s - t);
    case VuOperation::kMul: return result(s * t);
    case VuOperation::kMadd: return result(acc() + product());
    case VuOperation::kMsub: return result(acc() - product());
    // They clamp nothing, as vu_upper::Evaluate. Where both operands are known to be clamped, so
    // that neither is a NaN or a denormal, the float comparison orders them as the sign-magnitude
    // one does, the two zeros equal, and each keeps s where they are equal.
    case VuOperation::kMax:
      if (clamped.s && clamped.t) return _mm_castps_si128(_mm_max_ps(t, s));  // t > s ? t : s
      return _mm_blendv_epi8(s_bits, t_bits, vu_upper::Greater(t_bits, s_bits));
    case VuOperation::kMini:
      if (clamped.s && clamped.t) return _mm_castps_si128(_mm_min_ps(t, s));  // t < s ? t : s
      return _mm_blendv_epi8(s_bits, t_bits, vu_upper::Greater(s_bits, t_bits));
  }
  __builtin_unreachable();
}

// ExecuteVuUpperOp, compiled for the constant `op` of each caller. Returns what it stored.
[[gnu::always_inline]] inline __m128i Execute(auto& registers, const VuUpperOp& op,
                                              Clamped clamped = {}) {
  lifted::VuVector& target = op.accumulator ? registers.acc : registers.vf[op.d];
  const __m128i stored = _mm_blendv_epi8(vu_upper::Load(target), Evaluate(registers, op, clamped),
                                         vu_upper::LaneMask(op.dest));
  vu_upper::Store(target, stored);
  return stored;
}

// VuFlags::StatusOf for every MAC value, and MergeStatus with it: one load in place of the tests.
inline constexpr auto kStatusOfMac = [] {
  std::array<u16, 1u << (2 * vu::kLaneCount)> table{};
  for (u32 mac = 0; mac < table.size(); ++mac)
    table[mac] = static_cast<u16>(VuFlags::StatusOf(mac));
  return table;
}();
[[gnu::always_inline]] inline void MergeStatusOf(VuFlags& flags, u32 mac) {
  flags.status = (flags.status & ~VuFlags::kStatusResult) | kStatusOfMac[mac];
}

// Whether every lane of the registers `regs`, and I when `with_i` is set, is clamped already. A
// block that finds them so may skip their clamps for as long as nothing writes them.
inline bool AllClamped(const lifted::Context& registers, std::initializer_list<u32> regs,
                       bool with_i = false) {
  __m128i changed = _mm_setzero_si128();
  for (const u32 reg : regs) {
    const __m128i lanes = vu_upper::Load(registers.vf[reg]);
    changed |= lanes ^ _mm_castps_si128(vu_upper::Normalize(lanes));
  }
  const u32 i = registers.vi[lifted::kVuI];
  return _mm_testz_si128(changed, changed) && (!with_i || NormalizeVuLane(i) == i);
}

// The sign bits of the four lanes, x the highest.
[[gnu::always_inline]] inline u32 LaneBits(__m128i lanes) {
  return static_cast<u32>(
      _mm_movemask_ps(_mm_castsi128_ps(_mm_shuffle_epi32(lanes, _MM_SHUFFLE(0, 1, 2, 3)))));
}

// vu::MacFlagsOf on the four lanes at once: a lane is zero when its exponent is, negative when its
// sign bit is set. The lanes are reversed first so that x lands on the highest bit of the masks.
[[gnu::always_inline]] inline u32 MacFlags(__m128i result, u32 dest) {
  const __m128i reversed = _mm_shuffle_epi32(result, _MM_SHUFFLE(0, 1, 2, 3));
  const __m128i zero_lanes =
      _mm_cmpeq_epi32(_mm_and_si128(reversed, _mm_set1_epi32(0x7F800000)), _mm_setzero_si128());
  const u32 zero = static_cast<u32>(_mm_movemask_ps(_mm_castsi128_ps(zero_lanes)));
  const u32 sign = static_cast<u32>(_mm_movemask_ps(_mm_castsi128_ps(reversed)));
  return (zero & dest) | (sign & dest) << VuFlags::kMacSignShift;
}

// Runs `op` at the pipeline's current cycle and marks its lanes written. The exact form queues MAC
// and status; the fast form queues the MAC flags with a status of 0 and leaves the computed status
// alone. A result meant for VF00 only sets flags; one meant for ACC marks no register.
template <bool kFast>
[[gnu::always_inline]] inline void Fmac(Vu& unit, const VuUpperOp& op, Clamped clamped = {}) {
  VuPipeline& pipeline = unit.pipeline;
  __m128i result;
  if (op.accumulator) {
    result = Execute(unit.regs, op, clamped);
  } else if (op.d == 0) {
    result = Evaluate(unit.regs, op, clamped);
  } else {
    result = Execute(unit.regs, op, clamped);
    pipeline.MarkWritten({op.d, op.dest});
  }
  const u32 mac = MacFlags(result, op.dest);
  VuFlags& current = pipeline.current;
  current.mac = mac;
  if constexpr (!kFast) MergeStatusOf(current, mac);
  pipeline.QueueFlags({mac, kFast ? 0 : current.status, current.clip}, /*clip=*/false, unit.flags);
}

// vu::Judge on three lanes at once: x, y and z of VF[s] against |VF[t].w|, both clamped, shifted
// into the latest clip flags. Each lane's pair of bits is its "above" bit, then its "below" bit.
// A caller that knows x, y and z of VF[s] (`clamped.s`) or w of VF[t] (`clamped.t`) to be clamped
// skips their clamp; the magnitude of a clamped lane is clamped.
[[gnu::always_inline]] inline void Judge(auto& unit, u32 s, u32 t, Clamped clamped = {}) {
  static constexpr std::array<u8, 8> kSpread = {0x00, 0x01, 0x04, 0x05, 0x10, 0x11, 0x14, 0x15};
  const __m128i lanes = vu_upper::Load(unit.regs.vf[s]);
  const __m128 coordinates = clamped.s ? _mm_castsi128_ps(lanes) : vu_upper::Normalize(lanes);
  const u32 magnitude = unit.regs.vf[t][vu::FirstLane(vu::kW)] & ~kFloatSign;
  const __m128 bound =
      _mm_set1_ps(FloatFromBits(clamped.t ? magnitude : NormalizeVuLane(magnitude)));
  constexpr int kXyzBits = 0x7;
  const u32 above = static_cast<u32>(_mm_movemask_ps(_mm_cmpgt_ps(coordinates, bound)) & kXyzBits);
  const u32 below = static_cast<u32>(
      _mm_movemask_ps(_mm_cmplt_ps(coordinates, _mm_xor_ps(bound, _mm_set1_ps(-0.0f)))) & kXyzBits);
  u32& clip = unit.pipeline.current.clip;
  clip = (clip << VuFlags::kClipJudgementBits | kSpread[above] | kSpread[below] << 1) &
         VuFlags::kClipMask;
}
// vu::Clip: the judgement, queued.
[[gnu::always_inline]] inline void Clip(Vu& unit, u32 s, u32 t, Clamped clamped = {}) {
  Judge(unit, s, t, clamped);
  const VuFlags& current = unit.pipeline.current;
  unit.pipeline.QueueFlags({current.mac, current.status, current.clip}, /*clip=*/true, unit.flags);
}

// The same without any flags.
[[gnu::always_inline]] inline void FmacWithoutFlags(Vu& unit, const VuUpperOp& op) {
  if (op.d == 0) return;
  Execute(unit.regs, op);
  unit.pipeline.MarkWritten({op.d, op.dest});
}

}  // namespace ps2host::native
