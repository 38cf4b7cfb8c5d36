// The vector units' upper-pipeline arithmetic, shared by COP2 macro mode, the VU interpreter and
// the VU JIT. It works on the VU registers of a context and computes no flags.
//
// Any thread may call, on a context of its own. The evaluators round as the host is set to round:
// call them inside a VuFloatMode.
#pragma once

#include <smmintrin.h>

#include "runtime/core/context.h"
#include "runtime/core/float_bits.h"

namespace ps2host {

// A destination mask has x in its highest bit.
inline constexpr u32 kVuLaneX = 8;
inline constexpr u32 kVuLaneY = 4;
inline constexpr u32 kVuLaneZ = 2;
inline constexpr u32 kVuLaneW = 1;
inline constexpr u32 kVuLanesXyz = kVuLaneX | kVuLaneY | kVuLaneZ;
inline constexpr u32 kVuLanesXyzw = kVuLanesXyz | kVuLaneW;

constexpr bool SelectsLane(u32 mask, u32 lane) { return mask & (kVuLaneX >> lane); }

// The fields of a COP2 macro instruction. An upper word of microcode has them in the same places.
struct Cop2Word {
  u32 bits;

  constexpr u32 Function() const { return bits & 0x3F; }
  constexpr bool UsesSecondTable() const { return Function() >= 0x3C; }
  constexpr u32 SecondIndex() const { return D() << 2 | (bits & 3); }
  constexpr u32 D() const { return bits >> 6 & 31; }
  constexpr u32 S() const { return bits >> 11 & 31; }
  constexpr u32 T() const { return bits >> 16 & 31; }
  constexpr u32 Dest() const { return bits >> 21 & 15; }
  constexpr u32 Fsf() const { return bits >> 21 & 3; }
  constexpr u32 Ftf() const { return bits >> 23 & 3; }
  constexpr i32 Immediate() const { return static_cast<i32>(D() ^ 16) - 16; }
};

enum class VuOperation : u32 { kAdd, kSub, kMul, kMadd, kMsub, kMax, kMini };

// The second operand: one lane of VF[T] in all four, Q, I, or the whole of VF[T].
enum class VuSource : u32 { kX, kY, kZ, kW, kQ, kI, kVector };

struct VuUpperOp {
  VuOperation operation = VuOperation::kAdd;
  VuSource source = VuSource::kX;
  bool accumulator = false;  // the result goes to ACC, not to VF[D]
  u32 d = 0;
  u32 s = 0;
  u32 t = 0;
  u32 dest = 0;
};

// False for every word that is not one of the operations above.
bool DecodeVuUpperOp(u32 word, VuUpperOp& out);

// Denormals become zeros, and infinities and NaNs the largest value, each keeping its sign.
constexpr u32 NormalizeVuLane(u32 bits) {
  const bool too_large = (bits & kFloatExponent) == kFloatExponent;
  return too_large ? (bits & kFloatSign) | kFloatMax : FlushDenormal(bits);
}

// The evaluator, four lanes at once. It stands here so that callers with a constant operation get
// it compiled for that operation.
namespace vu_upper {

[[gnu::always_inline]] inline __m128i Splat(u32 bits) {
  return _mm_set1_epi32(static_cast<i32>(bits));
}

[[gnu::always_inline]] inline __m128i Load(const lifted::VuVector& vector) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(&vector));
}

[[gnu::always_inline]] inline void Store(lifted::VuVector& vector, __m128i value) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&vector), value);
}

[[gnu::always_inline]] inline __m128i LaneMask(u32 dest) {
  const __m128i lane_bits = _mm_setr_epi32(kVuLaneX, kVuLaneY, kVuLaneZ, kVuLaneW);
  return _mm_cmpeq_epi32(Splat(dest) & lane_bits, lane_bits);
}

[[gnu::always_inline]] inline __m128i Magnitude(__m128i bits) { return bits & Splat(~kFloatSign); }

// NormalizeVuLane in four lanes.
[[gnu::always_inline]] inline __m128 Normalize(__m128i bits) {
  const __m128i magnitude = Magnitude(bits);
  const __m128i is_normal = _mm_cmpgt_epi32(magnitude, Splat(kFloatMantissa));
  const __m128i clamped = _mm_min_epi32(magnitude, Splat(kFloatMax));
  return _mm_castsi128_ps((bits & Splat(kFloatSign)) | (clamped & is_normal));
}

[[gnu::always_inline]] inline __m128 Normalize(__m128 value) {
  return Normalize(_mm_castps_si128(value));
}

[[gnu::always_inline]] inline __m128i Result(__m128 value) {
  return _mm_castps_si128(Normalize(value));
}

// Compares raw patterns as sign-magnitude numbers, in which the two zeros are equal.
[[gnu::always_inline]] inline __m128i Greater(__m128i a, __m128i b) {
  return _mm_cmpgt_epi32(_mm_sign_epi32(Magnitude(a), a), _mm_sign_epi32(Magnitude(b), b));
}

[[gnu::always_inline]] inline __m128i SecondOperand(const lifted::Context& registers,
                                                    const VuUpperOp& op) {
  switch (op.source) {
    case VuSource::kQ: return Splat(registers.vi[lifted::kVuQ]);
    case VuSource::kI: return Splat(registers.vi[lifted::kVuI]);
    case VuSource::kVector: return Load(registers.vf[op.t]);
    default: return Splat(registers.vf[op.t][static_cast<u32>(op.source)]);
  }
}

[[gnu::always_inline]] inline __m128i Evaluate(const lifted::Context& registers,
                                               const VuUpperOp& op) {
  const __m128i s = Load(registers.vf[op.s]);
  const __m128i t = SecondOperand(registers, op);
  const auto product = [&] { return Normalize(Normalize(s) * Normalize(t)); };
  switch (op.operation) {
    case VuOperation::kAdd: return Result(Normalize(s) + Normalize(t));
    case VuOperation::kSub: return Result(Normalize(s) - Normalize(t));
    case VuOperation::kMul: return _mm_castps_si128(product());
    case VuOperation::kMadd: return Result(Normalize(Load(registers.acc)) + product());
    case VuOperation::kMsub: return Result(Normalize(Load(registers.acc)) - product());
    case VuOperation::kMax: return _mm_blendv_epi8(s, t, Greater(t, s));
    case VuOperation::kMini: return _mm_blendv_epi8(s, t, Greater(s, t));
  }
  __builtin_unreachable();
}

}  // namespace vu_upper

// Writes the selected lanes of ACC or VF[D]. VF00 is never written.
inline void ExecuteVuUpperOp(lifted::Context& registers, const VuUpperOp& op) {
  if (!op.accumulator && op.d == 0) return;
  lifted::VuVector& target = op.accumulator ? registers.acc : registers.vf[op.d];
  vu_upper::Store(target, _mm_blendv_epi8(vu_upper::Load(target), vu_upper::Evaluate(registers, op),
                                          vu_upper::LaneMask(op.dest)));
}

// Only computes. The lanes outside the destination mask are 0.
inline void VuUpperOpLanes(const lifted::Context& registers, const VuUpperOp& op,
                           lifted::VuVector& out) {
  vu_upper::Store(out, vu_upper::Evaluate(registers, op) & vu_upper::LaneMask(op.dest));
}

// Set from kRoundNearestSwitch when the program starts.
extern bool Cop2RoundNearest;

// For its lifetime the calling thread rounds toward zero and flushes denormals, unless
// Cop2RoundNearest is set. Nested scopes cost little.
//
// The compiler knows nothing of the mode. Arithmetic stays inside the scope because it reads its
// operands from memory and writes its results there.
class VuFloatMode {
 public:
  // A microprogram runs in the mode whatever the switch says.
  explicit VuFloatMode(bool always = false) {
    if (Cop2RoundNearest && !always) return;
    asm volatile("stmxcsr %0" : "=m"(saved_));
    changed_ = (saved_ & kModeBits) != kModeBits;
    if (changed_) SetMxcsr(saved_ | kModeBits);
  }
  ~VuFloatMode() {
    if (changed_) SetMxcsr(saved_);
  }
  VuFloatMode(const VuFloatMode&) = delete;
  VuFloatMode& operator=(const VuFloatMode&) = delete;

 private:
  static constexpr u32 kModeBits = 0xE040;  // flush to zero, round toward zero, denormals are zero

  static void SetMxcsr(u32 value) { asm volatile("ldmxcsr %0" : : "m"(value) : "memory"); }

  u32 saved_ = 0;
  bool changed_ = false;
};

}  // namespace ps2host
