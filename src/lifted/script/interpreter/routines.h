// The script interpreter: the mission's script threads, their command slots and variables, and the
// mission's entity pass.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct EntityRecord;
struct ObjectRecord;

// An argument in the script: word 0 holds the kind in bits 0-7, a base selector in bits 8-15 and a
// type in bits 16-31; word 1 is a constant's value or a variable's signed byte offset.
struct ScriptOperand : Record {
  SIZE(8);
  FIELD(0x0, descriptor, u32);
  FIELD(0x4, value, u32);

  enum Kind : u32 {
    kBaseVariable = 1,
    kThreadVariable = 2,
    kSharedVariable = 3,
    kBaseReference = 17,
    kThreadReference = 18,
    kSharedReference = 19,
    kKinds = 20,
  };
  static constexpr u32 KindOf(u32 descriptor) { return descriptor & 0xFF; }
  static constexpr u32 SelectorOf(u32 descriptor) { return descriptor >> 8 & 0xFF; }
  static constexpr u32 TypeOf(u32 descriptor) { return descriptor >> 16; }
};

// An evaluated operand: a type and 32 value bits. One made from a reference holds the reference's
// two words as they stand.
struct ScriptValue : Record {
  SIZE(8);
  FIELD(0x0, type, u32);
  FIELD(0x4, value, u32);  // an integer, or the bits of a float

  enum Type : u32 {
    kSignedByte = 0,
    kUnsignedByte = 1,
    kSignedHalf = 2,
    kUnsignedHalf = 3,
    kWord = 4,
    kUnsignedWord = 5,
    kFloat = 6,
    kTypes = 7,  // From here on a variable is never reached.
  };
};

// A queued command as its handler sees it. The handler runs once per pass until it writes 0 to the
// opcode; the state words are its own and start at 0.
struct ScriptCommandSlot : Record {
  SIZE(192);
  FIELD(0x00, opcode, u32);  // 0: free
  FIELD(0x04, operands, ScriptValue[16]);
  FIELD(0x84, state, u32[15]);

  static constexpr u32 kFlagged = 0x8000;  // Counted as busy but run only by the flagged pass.

  // Operand i's value word as an integer or as float bits, and a state word's float bits.
  i32 Int(i32 i) const { return i32(operands[i]->value.Load()); }
  F32 Float(i32 i) const { return F32::FromBits(operands[i]->value); }
  F32 StateFloat(i32 j) const { return F32::FromBits(state[j]); }
  void SetStateFloat(i32 j, F32 value) const { state[j] = value.bits; }
  // Counts operand i down in place; true when it has run out.
  bool CountDown(i32 i) const {
    const i32 left = Int(i) - 1;
    operands[i]->value = u32(left);
    return left <= 0;
  }
  // The command has finished and the slot is free.
  void Finish() const { opcode = 0; }
};

using ScriptCommandHandler = Fn<void(Ptr<ScriptCommandSlot>)>;

inline constexpr i32 kScriptThreads = 16, kScriptSlots = 12, kScriptOperands = 16,
                     kScriptStateWords = 15;
inline constexpr u32 kThreadVariableBytes = 128, kSharedVariableBytes = 512;

struct ScriptThread : Record {
  SIZE(2444);
  FIELD(0x000, label, u16);        // 0: free
  FIELD(0x004, cursor, Ptr<u32>);  // the next command to interpret
  FIELD(0x008, owner, Ptr<void>);  // what the starter gave
  FIELD(0x00C, slots, ScriptCommandSlot[kScriptSlots]);
  FIELD(0x90C, variables, u8[kThreadVariableBytes]);
};

// Each set to 1 by its fault; nothing reads or clears them.
GLOBAL(0x2FD300, ScriptErrorBytes, u8[]);
enum ScriptError : i32 {
  kNoFreeThread = 0x0,
  kNoFreeSlot = 0x1,
  kUnknownOperandKind = 0x2,
  kIntStoreNotReference = 0x3,
  kFloatStoreNotReference = 0x4,
  kSharedOffsetOutside = 0xA,
  kThreadOffsetOutside = 0xB,
};

// The bodies that the operand kinds lead to.
enum OperandBody : u32 {
  kBaseVariableBody = 0x1BB8E4,
  kThreadVariableBody = 0x1BB8F4,
  kSharedVariableBody = 0x1BB904,
  kConstantBody = 0x1BB914,
  kCopyBody = 0x1BB920,
  kErrorBody = 0x1BB92C,
};
GLOBAL(0x4CB770, OperandKindTable, u32[ScriptOperand::kKinds]);

constexpr u32 kComparisons = 6;

// The bodies that the comparison codes lead to, for floats and for integers.
enum FloatComparison : u32 {
  kFloatEqual = 0x1BB360,
  kFloatNotEqual = 0x1BB36C,
  kFloatGreater = 0x1BB388,
  kFloatLess = 0x1BB394,
  kFloatGreaterOrEqual = 0x1BB3A0,
  kFloatLessOrEqual = 0x1BB3AC,
};
enum IntegerComparison : u32 {
  kIntegerEqual = 0x1BB3EC,
  kIntegerNotEqual = 0x1BB40C,
  kIntegerGreater = 0x1BB42C,
  kIntegerLess = 0x1BB444,
  kIntegerGreaterOrEqual = 0x1BB460,
  kIntegerLessOrEqual = 0x1BB480,
};
GLOBAL(0x4CB730, FloatComparisonTable, u32[kComparisons]);
GLOBAL(0x4CB750, IntegerComparisonTable, u32[kComparisons]);

GLOBAL(0x1CB5FE0, ScriptSharedVariables, u8[kSharedVariableBytes]);
GLOBAL(0x1CB61E0, ScriptThreads, ScriptThread[kScriptThreads]);
GLOBAL(0x45D530, EntityCallbackList, Ptr<EntityRecord>[256]);
GLOBAL(0x45D930, ScriptBaseTable, Ptr<u8>[64]);  // what base-table variables are relative to
GLOBAL(0x45DA30, ScriptHandlerTable, ScriptCommandHandler[]);  // by opcode
GLOBAL(0x4D92B8, ScriptPlayerIndex, i32);  // whose machine the machine commands act on
GLOBAL(0x4D9724, EntityCallbackCount, i32);
GLOBAL(0x4D9728, ThreadStopFormat, char[]);
GLOBAL(0x4D972C, CurrentScriptThread, Ptr<ScriptThread>);
GLOBAL(0x4D9FDC, ScriptPassResult, i32);
GLOBAL(0x4D9FE8, ScriptBase, Ptr<u32>);

#include "lifted/script/interpreter/routines.def"

}  // namespace lifted
