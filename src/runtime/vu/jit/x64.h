// The operands and operation codes of the x86-64 instructions that the JIT emits.
#pragma once

#include <optional>

#include "base/types.h"

namespace ps2host::x64 {

// A register, or a place in memory, with its width.
struct Operand {
  enum class Kind : u8 { kRegister, kMemory, kPool };

  constexpr bool IsRegister() const { return kind == Kind::kRegister; }
  // The same register or address with another width.
  constexpr Operand As(u8 width) const { return {kind, width, reg, index, displacement}; }
  constexpr Operand Plus(i32 offset) const {
    return {kind, bytes, reg, index, displacement + offset};
  }

  Kind kind;
  u8 bytes;
  u8 reg;  // the register itself, or the base of the address
  std::optional<u8> index;
  i32 displacement = 0;  // from the base, or into the constant pool
};

constexpr Operand Register(u8 number, u8 bytes) {
  return {Operand::Kind::kRegister, bytes, number};
}
constexpr Operand Memory(u8 bytes, Operand base, i32 displacement = 0) {
  return {Operand::Kind::kMemory, bytes, base.reg, std::nullopt, displacement};
}
constexpr Operand Indexed(u8 bytes, Operand base, Operand index) {
  return {Operand::Kind::kMemory, bytes, base.reg, index.reg};
}
constexpr Operand PoolRow(size_t offset) {
  return {Operand::Kind::kPool, 16, 0, std::nullopt, static_cast<i32>(offset)};
}

inline constexpr Operand rax = Register(0, 8), rcx = Register(1, 8), rdx = Register(2, 8),
                         rbx = Register(3, 8), rsp = Register(4, 8), rbp = Register(5, 8),
                         r12 = Register(12, 8), r13 = Register(13, 8), r14 = Register(14, 8),
                         r15 = Register(15, 8);
inline constexpr Operand eax = rax.As(4), ecx = rcx.As(4);
inline constexpr Operand ax = rax.As(2), al = rax.As(1);
inline constexpr Operand xmm0 = Register(0, 16), xmm1 = Register(1, 16), xmm2 = Register(2, 16),
                         xmm3 = Register(3, 16), xmm4 = Register(4, 16), xmm5 = Register(5, 16);

enum class Condition : u8 {
  kBelow = 0x2,
  kAboveOrEqual,
  kEqual,
  kNotEqual,
  kBelowOrEqual,
  kAbove,
  kLess = 0xC,
  kGreaterOrEqual,
  kLessOrEqual,
  kGreater,
};

// The two-operand integer instructions, which share their encodings.
enum class Alu : u8 { kAdd = 0, kOr = 1, kAnd = 4, kSub = 5, kXor = 6, kCmp = 7 };

struct Opcode {
  u32 bytes;  // up to three, the first in the highest place
  u8 prefix = 0;
};

// SSE, up to 4.1: destination register first, then a register or an aligned place in memory.
inline constexpr Opcode kMovaps{0x0F28}, kMovups{0x0F10}, kMovd{0x0F6E, 0x66};
inline constexpr Opcode kAddps{0x0F58}, kSubps{0x0F5C}, kMulps{0x0F59};
inline constexpr Opcode kCvtdq2ps{0x0F5B}, kCvttps2dq{0x0F5B, 0xF3};
inline constexpr Opcode kPand{0x0FDB, 0x66}, kPandn{0x0FDF, 0x66}, kPxor{0x0FEF, 0x66};
inline constexpr Opcode kPcmpeqd{0x0F76, 0x66}, kPcmpgtd{0x0F66, 0x66};
inline constexpr Opcode kPminsd{0x0F3839, 0x66}, kPminud{0x0F383B, 0x66}, kPsignd{0x0F380A, 0x66};
inline constexpr Opcode kPackssdw{0x0F6B, 0x66}, kPacksswb{0x0F63, 0x66};
// Into a general register.
inline constexpr Opcode kPmovmskb{0x0FD7, 0x66}, kMovmskps{0x0F50};
// With an immediate byte.
inline constexpr Opcode kPshufd{0x0F70, 0x66}, kCmpps{0x0FC2};
inline constexpr Opcode kBlendps{0x0F3A0C, 0x66}, kPblendw{0x0F3A0E, 0x66};
inline constexpr u8 kCompareEqual = 0, kCompareNotLess = 5;

// pshufd's immediate: the source lane of each lane of the result.
constexpr u8 Shuffle(u32 x, u32 y, u32 z, u32 w) {
  return static_cast<u8>(x | y << 2 | z << 4 | w << 6);
}
constexpr u8 Broadcast(u32 lane) { return Shuffle(lane, lane, lane, lane); }

}  // namespace ps2host::x64
