// The integer operations that C++ leaves undefined for some operands and the console does not.
// Sums and products simply wrap: game code is built with -fwrapv. A division by a constant other
// than 0 and -1, and a shift by a constant, are written with the ordinary operators.
#pragma once

#include "lifted/kit/control.h"

namespace lifted {

// The bare instructions, which do not trap.
constexpr i32 DivNoTrap(i32 a, i32 b) { return b == 0 ? (a < 0 ? 1 : -1) : b == -1 ? -a : a / b; }
constexpr i32 RemNoTrap(i32 a, i32 b) { return b == 0 ? a : b == -1 ? 0 : a % b; }
constexpr u32 DivUnsignedNoTrap(u32 a, u32 b) { return b == 0 ? ~u32{0} : a / b; }
constexpr u32 RemUnsignedNoTrap(u32 a, u32 b) { return b == 0 ? a : a % b; }

// What the game's compiler made of / and %: a zero divisor traps at `trap_pc`.
inline i32 Div(i32 a, i32 b, u32 trap_pc = kThisRoutine) {
  if (b == 0) Trap(trap_pc);
  return DivNoTrap(a, b);
}
inline i32 Rem(i32 a, i32 b, u32 trap_pc = kThisRoutine) {
  if (b == 0) Trap(trap_pc);
  return RemNoTrap(a, b);
}
inline u32 DivUnsigned(u32 a, u32 b, u32 trap_pc = kThisRoutine) {
  if (b == 0) Trap(trap_pc);
  return a / b;
}
inline u32 RemUnsigned(u32 a, u32 b, u32 trap_pc = kThisRoutine) {
  if (b == 0) Trap(trap_pc);
  return a % b;
}

// Only the low five bits of the count matter, or six for a doubleword.
constexpr u32 ShiftLeft(u32 value, u32 count) { return value << count % 32; }
constexpr u32 ShiftRight(u32 value, u32 count) { return value >> count % 32; }
constexpr i32 ShiftRightSigned(i32 value, u32 count) { return value >> count % 32; }
constexpr u64 ShiftLeft64(u64 value, u32 count) { return value << count % 64; }
constexpr u64 ShiftRight64(u64 value, u32 count) { return value >> count % 64; }
constexpr i64 ShiftRightSigned64(i64 value, u32 count) { return value >> count % 64; }

constexpr i32 Abs(i32 value) { return value < 0 ? -value : value; }
constexpr i32 Min(i32 a, i32 b) { return b < a ? b : a; }
constexpr i32 Max(i32 a, i32 b) { return a < b ? b : a; }

}  // namespace lifted
