#include "runtime/core/vu_upper.h"

#include <smmintrin.h>

#include <optional>

#include "base/switches.h"

namespace ps2host {

bool Cop2RoundNearest = SwitchPresent(kRoundNearestSwitch);

namespace {

using enum VuOperation;
using enum VuSource;

struct Form {
  VuOperation operation;
  VuSource source;
};

// Codes below 0x1C come in fours, one for each broadcast lane.
constexpr u32 kFirstOtherCode = 0x1C;
constexpr VuOperation kBroadcastOperations[] = {kAdd, kSub, kMadd, kMsub, kMax, kMini, kMul};
// clang-format off
constexpr std::optional<Form> kOtherForms[] = {
    Form{kMul, kQ},      Form{kMax, kI},       Form{kMul, kI},      Form{kMini, kI},
    Form{kAdd, kQ},      Form{kMadd, kQ},      Form{kAdd, kI},      Form{kMadd, kI},
    Form{kSub, kQ},      Form{kMsub, kQ},      Form{kSub, kI},      Form{kMsub, kI},
    Form{kAdd, kVector}, Form{kMadd, kVector}, Form{kMul, kVector}, Form{kMax, kVector},
    Form{kSub, kVector}, Form{kMsub, kVector}, std::nullopt,        Form{kMini, kVector},
};
// clang-format on

std::optional<Form> FormOf(u32 code) {
  if (code < kFirstOtherCode) return Form{kBroadcastOperations[code / 4], VuSource{code % 4}};
  if (code - kFirstOtherCode < std::size(kOtherForms)) return kOtherForms[code - kFirstOtherCode];
  return std::nullopt;
}

__m128i Splat(u32 bits) { return _mm_set1_epi32(static_cast<i32>(bits)); }

__m128i Load(const lifted::VuVector& vector) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(&vector));
}

void Store(lifted::VuVector& vector, __m128i value) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&vector), value);
}

__m128i LaneMask(u32 dest) {
  const __m128i lane_bits = _mm_setr_epi32(kVuLaneX, kVuLaneY, kVuLaneZ, kVuLaneW);
  return _mm_cmpeq_epi32(Splat(dest) & lane_bits, lane_bits);
}

__m128i Magnitude(__m128i bits) { return bits & Splat(~kFloatSign); }

// NormalizeVuLane in four lanes.
__m128 Normalize(__m128i bits) {
  const __m128i magnitude = Magnitude(bits);
  const __m128i is_normal = _mm_cmpgt_epi32(magnitude, Splat(kFloatMantissa));
  const __m128i clamped = _mm_min_epi32(magnitude, Splat(kFloatMax));
  return _mm_castsi128_ps((bits & Splat(kFloatSign)) | (clamped & is_normal));
}

__m128 Normalize(__m128 value) { return Normalize(_mm_castps_si128(value)); }

__m128i Result(__m128 value) { return _mm_castps_si128(Normalize(value)); }

// Compares raw patterns as sign-magnitude numbers, in which the two zeros are equal.
__m128i Greater(__m128i a, __m128i b) {
  return _mm_cmpgt_epi32(_mm_sign_epi32(Magnitude(a), a), _mm_sign_epi32(Magnitude(b), b));
}

__m128i SecondOperand(const lifted::Context& registers, const VuUpperOp& op) {
  switch (op.source) {
    case kQ: return Splat(registers.vi[lifted::kVuQ]);
    case kI: return Splat(registers.vi[lifted::kVuI]);
    case kVector: return Load(registers.vf[op.t]);
    default: return Splat(registers.vf[op.t][static_cast<u32>(op.source)]);
  }
}

__m128i Evaluate(const lifted::Context& registers, const VuUpperOp& op) {
  const __m128i s = Load(registers.vf[op.s]);
  const __m128i t = SecondOperand(registers, op);
  const auto product = [&] { return Normalize(Normalize(s) * Normalize(t)); };
  switch (op.operation) {
    case kAdd: return Result(Normalize(s) + Normalize(t));
    case kSub: return Result(Normalize(s) - Normalize(t));
    case kMul: return _mm_castps_si128(product());
    case kMadd: return Result(Normalize(Load(registers.acc)) + product());
    case kMsub: return Result(Normalize(Load(registers.acc)) - product());
    case kMax: return _mm_blendv_epi8(s, t, Greater(t, s));
    case kMini: return _mm_blendv_epi8(s, t, Greater(s, t));
  }
  __builtin_unreachable();
}

}  // namespace

bool DecodeVuUpperOp(u32 word, VuUpperOp& out) {
  const Cop2Word fields{word};
  const bool accumulator = fields.UsesSecondTable();
  const std::optional<Form> form = FormOf(accumulator ? fields.SecondIndex() : fields.Function());
  if (!form) return false;
  // The second table mirrors the first, except that other instructions take MAX's and MINI's
  // places.
  if (accumulator && (form->operation == kMax || form->operation == kMini)) return false;
  out = {form->operation, form->source, accumulator,  fields.D(),
         fields.S(),      fields.T(),   fields.Dest()};
  return true;
}

void ExecuteVuUpperOp(lifted::Context& registers, const VuUpperOp& op) {
  if (!op.accumulator && op.d == 0) return;
  lifted::VuVector& target = op.accumulator ? registers.acc : registers.vf[op.d];
  Store(target, _mm_blendv_epi8(Load(target), Evaluate(registers, op), LaneMask(op.dest)));
}

void VuUpperOpLanes(const lifted::Context& registers, const VuUpperOp& op, lifted::VuVector& out) {
  Store(out, Evaluate(registers, op) & LaneMask(op.dest));
}

}  // namespace ps2host
