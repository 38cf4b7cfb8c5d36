// The vector units' upper-pipeline arithmetic, shared by COP2 macro mode, the VU interpreter and
// the VU JIT. It works on the VU registers of a context and computes no flags.
//
// Any thread may call, on a context of its own. The evaluators round as the host is set to round:
// call them inside a VuFloatMode.
#pragma once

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

// Writes the selected lanes of ACC or VF[D]. VF00 is never written.
void ExecuteVuUpperOp(lifted::Context& registers, const VuUpperOp& op);

// Only computes. The lanes outside the destination mask are 0.
void VuUpperOpLanes(const lifted::Context& registers, const VuUpperOp& op, lifted::VuVector& out);

// Denormals become zeros, and infinities and NaNs the largest value, each keeping its sign.
constexpr u32 NormalizeVuLane(u32 bits) {
  const bool too_large = (bits & kFloatExponent) == kFloatExponent;
  return too_large ? (bits & kFloatSign) | kFloatMax : FlushDenormal(bits);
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
