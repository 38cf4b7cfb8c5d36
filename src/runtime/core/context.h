// The guest CPU context: the R5900 register file as the game's code sees it, and the two words
// through which the runtime takes control back from it.
//
// A guest function is a host function that takes a context, finds its arguments in the registers
// and leaves its results there. A context belongs to the EE thread; other threads may touch only
// `budget` and `preempt_request`, through the functions of preemption.h.
#pragma once

#include "base/types.h"

namespace lifted {

// The general registers by their software names, as indexes of `Context::gpr`.
namespace reg {
// clang-format off
enum Gpr : u32 {
  zero, at, v0, v1, a0, a1, a2, a3, t0, t1, t2, t3, t4, t5, t6, t7,
  s0, s1, s2, s3, s4, s5, s6, s7, t8, t9, k0, k1, gp, sp, fp, ra,
};
// clang-format on
}  // namespace reg

// VU0's control registers, as indexes of `Context::vi`. 0 to 15 are the integer registers.
enum VuControlRegister : u32 {
  kVuStatus = 16,
  kVuMacFlags = 17,
  kVuClipFlags = 18,
  kVuR = 20,
  kVuI = 21,
  kVuQ = 22,
  kVuTpc = 26,
  kVuCmsar0 = 27,
  kVuFbrst = 28,
  kVuVpuStat = 29,
  kVuCmsar1 = 31,
};

// The lanes x, y, z and w of a vector register. They are kept as bit patterns, because integers
// and the patterns of infinities and NaNs pass through these registers unchanged.
struct VuVector {
  u32 lanes[4];

  constexpr u32& operator[](u32 lane) { return lanes[lane]; }
  constexpr const u32& operator[](u32 lane) const { return lanes[lane]; }
  friend constexpr bool operator==(const VuVector&, const VuVector&) = default;
};

inline constexpr VuVector kVf00 = {0, 0, 0, 0x3F800000};  // (0, 0, 0, 1.0)

// How the result of a 32-bit operation lies in a 64-bit register.
constexpr u64 SignExtendWord(u32 word) { return static_cast<u64>(i64{static_cast<i32>(word)}); }

struct Context {
  u64 gpr[32] = {};     // the low halves of the 128-bit general registers
  u64 gpr_hi[32] = {};  // their upper halves
  u64 hi = 0;
  u64 lo = 0;
  u64 hi1 = 0;
  u64 lo1 = 0;
  u32 fpr[32] = {};  // bit patterns; cop1.h has the arithmetic
  u32 fpu_cond = 0;  // 1 after a comparison that held
  i64 budget = 0;    // how many more preemption checks may pass
  VuVector vf[32] = {kVf00};
  u32 vi[32] = {};
  VuVector acc = {};
  u32 preempt_request = 0;  // not 0: call the preemption point at the next check

  constexpr u32 Word(reg::Gpr r) const { return static_cast<u32>(gpr[r]); }
  constexpr i32 SignedWord(reg::Gpr r) const { return static_cast<i32>(gpr[r]); }
  constexpr void SetWord(reg::Gpr r, u32 word) { gpr[r] = SignExtendWord(word); }
};
static_assert(sizeof(Context) == 1352);

using HostFunction = void (*)(Context&);

}  // namespace lifted
