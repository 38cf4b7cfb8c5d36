// The 64-bit instruction pair of the vector units and the fields of its two words. Any thread.
#pragma once

#include "base/types.h"
#include "runtime/vu/isa/lanes.h"
#include "runtime/vu/isa/opcodes.h"

namespace ps2host::vu {

inline constexpr u32 kPairBytes = 8;
inline constexpr u32 kVfCount = 32;
inline constexpr u32 kViCount = 16;

// One field of an instruction word, read by the decoders and placed by the assembler.
struct WordField {
  u32 shift;
  u32 width;

  constexpr u32 Mask() const { return (1u << width) - 1; }
  constexpr u32 Get(u32 word) const { return (word >> shift) & Mask(); }
  constexpr i32 GetSigned(u32 word) const {
    return static_cast<i32>(word << (32 - shift - width)) >> (32 - width);
  }
  constexpr u32 Place(u32 value) const { return (value & Mask()) << shift; }
};

namespace field {
inline constexpr WordField kFunction{0, 6};
inline constexpr WordField kBroadcast{0, 2};
inline constexpr WordField kD{6, 5};
inline constexpr WordField kS{11, 5};
inline constexpr WordField kT{16, 5};
inline constexpr WordField kDest{21, 4};
inline constexpr WordField kSLane{21, 2};
inline constexpr WordField kTLane{23, 2};
inline constexpr WordField kOpcode{25, 7};
inline constexpr WordField kImm11{0, 11};
inline constexpr WordField kImm12High{21, 1};
inline constexpr WordField kImm24{0, 24};
inline constexpr WordField kOperation{0, 25};
inline constexpr WordField kTBit{27, 1};
inline constexpr WordField kDBit{28, 1};
inline constexpr WordField kMBit{29, 1};
inline constexpr WordField kEBit{30, 1};
inline constexpr WordField kIBit{31, 1};
}  // namespace field

// What both words have in common.
struct InstructionWord {
  u32 bits = 0;

  constexpr u32 D() const { return field::kD.Get(bits); }
  constexpr u32 S() const { return field::kS.Get(bits); }
  constexpr u32 T() const { return field::kT.Get(bits); }
  constexpr LaneMask Dest() const { return field::kDest.Get(bits); }
  constexpr u32 Function() const { return field::kFunction.Get(bits); }
  constexpr bool IsExtended() const { return Function() >= kExtendedFunction; }
  constexpr u32 ExtendedIndex() const { return D() << 2 | field::kBroadcast.Get(bits); }

  // The EE's COP2 instruction with the same operation and operands.
  constexpr u32 MacroForm() const { return 0x4A000000 | field::kOperation.Get(bits); }

  constexpr bool operator==(const InstructionWord&) const = default;
};

struct UpperWord : InstructionWord {
  constexpr UpperOp Op() const {
    return static_cast<UpperOp>(IsExtended() ? kExtendedTable | ExtendedIndex() : Function());
  }
  constexpr u32 BroadcastLane() const { return field::kBroadcast.Get(bits); }
  // ITOF and FTOI: 0, 4, 12 or 15.
  constexpr u32 FractionBits() const {
    constexpr u32 kBits[] = {0, 4, 12, 15};
    return kBits[field::kBroadcast.Get(bits)];
  }
  constexpr bool LoadsImmediate() const { return field::kIBit.Get(bits) != 0; }
  constexpr bool EndsProgram() const { return field::kEBit.Get(bits) != 0; }
};

struct LowerWord : InstructionWord {
  constexpr LowerOp Op() const {
    const u32 opcode = field::kOpcode.Get(bits);
    if (opcode != kLowerSpecialOpcode) return static_cast<LowerOp>(opcode);
    return static_cast<LowerOp>(IsExtended() ? kExtendedTable | ExtendedIndex()
                                             : kSpecialTable | Function());
  }
  constexpr u32 SLane() const { return field::kSLane.Get(bits); }
  constexpr u32 TLane() const { return field::kTLane.Get(bits); }
  constexpr i32 Imm5() const { return field::kD.GetSigned(bits); }
  constexpr i32 Imm11() const { return field::kImm11.GetSigned(bits); }
  constexpr u32 Imm12() const {
    return field::kImm12High.Get(bits) << 11 | field::kImm11.Get(bits);
  }
  constexpr u32 Imm15() const { return Dest() << 11 | field::kImm11.Get(bits); }
  constexpr u32 Imm24() const { return field::kImm24.Get(bits); }

  // Where the relative branch at `pc` leads, before wrapping at the end of micro memory.
  constexpr u32 BranchTarget(u32 pc) const {
    return pc + static_cast<u32>(Imm11() + 1) * kPairBytes;
  }
};

// Laid out as in micro memory.
struct InstructionPair {
  LowerWord lower;
  UpperWord upper;

  constexpr LowerOp LowerOperation() const {
    return upper.LoadsImmediate() ? LowerOp::kNone : lower.Op();
  }
  constexpr bool operator==(const InstructionPair&) const = default;
};
static_assert(sizeof(InstructionPair) == kPairBytes);

// What BAL and JALR at `pc` leave in their link register: the pair after the delay slot.
constexpr u32 LinkValue(u32 pc) { return pc / kPairBytes + 2; }

constexpr u32 EncodeExtended(u32 index) {
  return field::kD.Place(index >> 2) | kExtendedFunction | field::kBroadcast.Place(index);
}

// The word of an operation with every operand field zero.
constexpr u32 Encode(UpperOp op) {
  const auto code = static_cast<u32>(op);
  return code & kExtendedTable ? EncodeExtended(code & kTableIndexMask) : code;
}

constexpr u32 Encode(LowerOp op) {
  const auto code = static_cast<u32>(op);
  if (code < kSpecialTable) return field::kOpcode.Place(code);
  const u32 index = code & kTableIndexMask;
  return field::kOpcode.Place(kLowerSpecialOpcode) |
         (code & kExtendedTable ? EncodeExtended(index) : index);
}

// The lower pipeline has no NOP of its own: it moves no lane of VF0 onto itself.
inline constexpr InstructionPair kNopPair{{{Encode(LowerOp::kMove)}}, {{Encode(UpperOp::kNop)}}};

}  // namespace ps2host::vu
