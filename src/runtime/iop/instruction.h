// The R3000 instruction word.
#pragma once

#include "base/types.h"

namespace ps2host::iop {

// clang-format off
enum class Opcode : u32 {
  // The values are the top six bits of the word and count on from the last one given: kCop0 is 16,
  // and kLb starts again at 32.
  kSpecial, kRegImm, kJ, kJal, kBeq, kBne, kBlez, kBgtz,
  kAddi, kAddiu, kSlti, kSltiu, kAndi, kOri, kXori, kLui,
  kCop0,
  kLb = 32, kLh, kLwl, kLw, kLbu, kLhu, kLwr,
  kSb = 40, kSh, kSwl, kSw,
  kSwr = 46,
};

// The low six bits of a kSpecial word. The gaps are codes that the interpreter rejects.
enum class Special : u32 {
  kSll, kSrl = 2, kSra, kSllv, kSrlv = 6, kSrav,
  kJr, kJalr, kSyscall = 12, kBreak,
  kMfhi = 16, kMthi, kMflo, kMtlo,
  kMult = 24, kMultu, kDiv, kDivu,
  kAdd = 32, kAddu, kSub, kSubu, kAnd, kOr, kXor, kNor,
  kSlt = 42, kSltu,
};
// clang-format on

struct Instruction {
  static constexpr u32 kJumpIndexMask = 0x03FFFFFF;
  // A SYSCALL with this code plus n calls the VM's handler n.
  static constexpr u32 kFirstHandlerCode = 0x80000;

  // Handler 3 gives 0x80003 << 6 | 12 = 0x020000CC, from which code() reads back 0x80003.
  static constexpr Instruction CallHandler(u32 index) {
    return {(kFirstHandlerCode + index) << 6 | static_cast<u32>(Special::kSyscall)};
  }
  // The index counts words, so target 0x12340 becomes 0x080048D0. The top four bits of the target
  // are lost.
  static constexpr Instruction Jump(u32 target) {
    return {static_cast<u32>(Opcode::kJ) << 26 | ((target >> 2) & kJumpIndexMask)};
  }

  constexpr Opcode opcode() const { return static_cast<Opcode>(word >> 26); }
  constexpr u32 rs() const { return (word >> 21) & 31; }
  constexpr u32 rt() const { return (word >> 16) & 31; }
  constexpr u32 rd() const { return (word >> 11) & 31; }
  constexpr u32 shift() const { return (word >> 6) & 31; }
  constexpr u32 function() const { return word & 63; }
  constexpr u32 immediate() const { return word & 0xFFFF; }
  // 0xFFFC becomes 0xFFFFFFFC, so adding it to an address wraps and subtracts 4.
  constexpr u32 signed_immediate() const { return static_cast<u32>(static_cast<i16>(word)); }
  constexpr u32 jump_index() const { return word & kJumpIndexMask; }
  constexpr u32 code() const { return (word >> 6) & 0xFFFFF; }

  u32 word;
};

}  // namespace ps2host::iop
