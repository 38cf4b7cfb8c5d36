// VU0 in macro mode. The registers are the running context's, so they outlive a routine: callers
// rely on what a callee left in them.
//
// Each statement is exactly one instruction, and an expression that is none does not compile:
//
//   using namespace vu0;
//   Load(vf16, point);                  // LQC2
//   ACC = vf1 * vf16.x;                 // MULAx
//   ACC = ACC + vf2 * vf16.y;           // MADDAy
//   vf26 = ACC + vf4 * vf16.w;          // MADDw
//   Q = vf0.w / vf26.w;                 // DIV
//   vf26.xyz = vf26 * Q;                // MULq.xyz
//   vf16 = ToFixed(vf26, 4);            // FTOI4
//
// NOP, WAITQ and CLIP change nothing here and are left out.
#pragma once

#include "lifted/kit/floats.h"
#include "lifted/kit/quadword.h"
#include "lifted/kit/vector.h"
#include "runtime/core/vu_upper.h"

namespace lifted::vu0 {

struct Vf;

// ---- Right-hand sides. They only describe an instruction; an assignment executes it.

// A second operand: a register, one lane of it in all four, Q or I.
struct Operand {
  ps2host::VuSource source;
  u8 reg;
};
struct Arithmetic {
  ps2host::VuOperation operation;
  u8 s;
  Operand t;
};
struct Product : Arithmetic {};
struct OuterProduct {
  u8 s, t;
};
struct OuterDifference : OuterProduct {};
struct Conversion {
  enum Kind : u8 { kAbs, kRotate, kToFixed, kFromFixed, kFromInteger, kRandom, kNextRandom } kind;
  u8 s = 0;
  u8 fraction_bits = 0;
};

// ---- Left-hand sides: the lanes of a register that an instruction writes.

struct VfLanes {
  u8 reg, mask;

  void operator=(Arithmetic) const;
  void operator=(OuterDifference) const;
  void operator=(Conversion) const;
  void operator=(const Vf&) const;  // MOVE
};

struct AccLanes {
  u8 reg, mask;

  void operator=(Arithmetic) const;
  void operator=(OuterProduct) const;
};

// One lane: a destination mask on the left, a broadcast or a scalar on the right.
struct Lane : VfLanes {
  constexpr Lane(u8 vf, u8 lane) : VfLanes{vf, static_cast<u8>(8 >> lane)}, index(lane) {}
  Lane(const Lane&) = default;

  using VfLanes::operator=;
  void operator=(const Lane&) const = delete;  // No instruction moves across lanes.
  constexpr operator Operand() const { return {static_cast<ps2host::VuSource>(index), reg}; }

  u8 index;
};

// A whole register, with its masks of several lanes as members.
template <class Lanes>
struct Masked : Lanes {
  constexpr explicit Masked(u8 number) : Lanes{number, 0b1111} {}
  using Lanes::operator=;

  const Lanes xy{this->reg, 0b1100}, xz{this->reg, 0b1010}, xw{this->reg, 0b1001};
  const Lanes yz{this->reg, 0b0110}, yw{this->reg, 0b0101}, zw{this->reg, 0b0011};
  const Lanes xyz{this->reg, 0b1110}, xyw{this->reg, 0b1101};
  const Lanes xzw{this->reg, 0b1011}, yzw{this->reg, 0b0111};
};

// Names a register, as `Vf(22 + row)` does in a loop. Assigning to one writes the register.
struct Vf : Masked<VfLanes> {
  constexpr explicit Vf(u32 number) : Masked(static_cast<u8>(number)) {}
  Vf(const Vf&) = default;

  using Masked::operator=;
  void operator=(const Vf& source) const { VfLanes::operator=(source); }
  constexpr operator Operand() const { return {ps2host::VuSource::kVector, reg}; }

  const Lane x{reg, 0}, y{reg, 1}, z{reg, 2}, w{reg, 3};
};

struct Accumulator : Masked<AccLanes> {
  constexpr Accumulator() : Masked(0) {}
  using Masked::operator=;

  const AccLanes x{0, 0b1000}, y{0, 0b0100}, z{0, 0b0010}, w{0, 0b0001};
};

inline constexpr Accumulator ACC;
inline constexpr Vf vf0{0}, vf1{1}, vf2{2}, vf3{3}, vf4{4}, vf5{5}, vf6{6}, vf7{7};
inline constexpr Vf vf8{8}, vf9{9}, vf10{10}, vf11{11}, vf12{12}, vf13{13}, vf14{14}, vf15{15};
inline constexpr Vf vf16{16}, vf17{17}, vf18{18}, vf19{19}, vf20{20}, vf21{21}, vf22{22}, vf23{23};
inline constexpr Vf vf24{24}, vf25{25}, vf26{26}, vf27{27}, vf28{28}, vf29{29}, vf30{30}, vf31{31};

// ---- Vector arithmetic

using enum ps2host::VuOperation;

constexpr Arithmetic operator+(const Vf& s, Operand t) { return {kAdd, s.reg, t}; }
constexpr Arithmetic operator-(const Vf& s, Operand t) { return {kSub, s.reg, t}; }
constexpr Product operator*(const Vf& s, Operand t) { return {{kMul, s.reg, t}}; }
constexpr Arithmetic operator+(const Accumulator&, Product p) { return {kMadd, p.s, p.t}; }
constexpr Arithmetic operator-(const Accumulator&, Product p) { return {kMsub, p.s, p.t}; }
constexpr Arithmetic Max(const Vf& s, Operand t) { return {kMax, s.reg, t}; }
constexpr Arithmetic Min(const Vf& s, Operand t) { return {kMini, s.reg, t}; }

// The cross product of a and b is `ACC.xyz = Outer(a, b); d.xyz = ACC - Outer(b, a);`.
constexpr OuterProduct Outer(const Vf& s, const Vf& t) { return {s.reg, t.reg}; }
constexpr OuterDifference operator-(const Accumulator&, OuterProduct product) { return {product}; }

constexpr Conversion Abs(const Vf& s) { return {Conversion::kAbs, s.reg}; }
constexpr Conversion Rotated(const Vf& s) { return {Conversion::kRotate, s.reg}; }  // (y, z, w, x)

// With 0, 4, 12 or 15 bits of fraction.
constexpr Conversion ToFixed(const Vf& s, u8 bits) { return {Conversion::kToFixed, s.reg, bits}; }
constexpr Conversion FromFixed(const Vf& s, u8 bits) {
  return {Conversion::kFromFixed, s.reg, bits};
}

// ---- The scalar registers

struct Root {
  Lane t;
};
struct Quotient {
  Lane s, t;
};
struct RootQuotient {
  Lane s, t;
};
constexpr Root Sqrt(Lane t) { return {t}; }
constexpr Quotient operator/(Lane s, Lane t) { return {s, t}; }
constexpr RootQuotient operator/(Lane s, Root root) { return {s, root.t}; }

inline constexpr struct QRegister {
  void operator=(Quotient) const;
  void operator=(Root) const;
  void operator=(RootQuotient) const;
  void operator=(F32) const;  // CTC2
  constexpr operator Operand() const { return {ps2host::VuSource::kQ, 0}; }
} Q;

inline constexpr struct IRegister {
  void operator=(F32) const;  // CTC2
  constexpr operator Operand() const { return {ps2host::VuSource::kI, 0}; }
} I;

// The random number, from 1 to 2: `vf1.x = R.Next();`.
inline constexpr struct RRegister {
  void operator=(Lane seed) const;
  void operator^=(Lane) const;
  constexpr Conversion Current() const { return {Conversion::kRandom}; }
  constexpr Conversion Next() const { return {Conversion::kNextRandom}; }
} R;

// A 16-bit integer register. Their arithmetic is the host's: `Vi{1} = Vi{2} + Vi{3};`.
struct Vi {
  const u8 reg;

  operator u16() const;
  void operator=(u16) const;
  void operator=(Lane) const;                                                        // MTIR
  constexpr Conversion Extended() const { return {Conversion::kFromInteger, reg}; }  // MFIR
};

// ---- Moves between VU0 and the rest of the processor

// LQC2 and SQC2, which ignore the low four address bits.
void Load(const Vf& target, Ptr<void> from);
void Store(Ptr<void> to, const Vf& source);

// QMTC2. A single arrives by way of a general register: in x, with its sign's extension in y.
void MoveIn(const Vf& target, Quad value);
void MoveIn(const Vf& target, F32 value);

// QMFC2 and CFC2.
Quad Read(const Vf& source);
F32 Read(Lane source);
F32 Read(QRegister);
inline i32 ReadInteger(Lane source) { return static_cast<i32>(Read(source).bits); }

// ---- Sequences that recur

// The matrix chain: `target` = the four registers from `first_row` on, weighted by `v`'s lanes. It
// passes through the same lanes of ACC.
void ApplyRows(VfLanes target, const Vf& first_row, const Vf& v);

// Consecutive registers from and to consecutive quadwords.
void LoadRows(const Vf& first, Ptr<void> from, u32 count = 4);
void StoreRows(Ptr<void> to, const Vf& first, u32 count = 4);

}  // namespace lifted::vu0
