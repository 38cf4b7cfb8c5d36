// A made-up script in guest memory, the game's tables that the interpreter reads, and a handler
// that records its calls.
#pragma once

#include <vector>

#include "lifted/script/interpreter/routines.h"
#include "support/game/game_test.h"

namespace lifted {

// The control commands by opcode.
enum : u32 {
  kLabel = 400,
  kGroup = 401,
  kYield = 402,
  kEnd = 403,
  kJump = 404,
  kIf = 405,
  kExpression = 406,
  kBlock = 407,
};

// Opcodes that the tests' handler table gives to their handlers.
enum : u32 { kWaitOpcode = 10, kRecordedOpcode = 11, kOtherRecordedOpcode = 12 };

inline u32 Word(u32 opcode, u32 field) { return opcode << 16 | field; }

// Operands as the script holds them.
struct Operand {
  u32 descriptor, value;
};
inline Operand Constant(u32 value, u32 type = ScriptValue::kWord) { return {type << 16, value}; }
inline Operand Variable(u32 kind, u32 offset, u32 type = ScriptValue::kWord, u32 selector = 0) {
  return {type << 16 | selector << 8 | kind, offset};
}
inline u32 Bits(double value) { return GuestFloat(value).bits; }

class Script {
 public:
  Script& Raw(u32 word) { return words_.push_back(word), *this; }
  Script& Control(u32 opcode, u32 field = 0) { return Raw(Word(opcode, field)); }
  Script& Label(u32 label) { return Control(kLabel, label); }
  Script& Command(u32 opcode, const std::vector<Operand>& operands = {}) {
    Raw(Word(opcode, u32(operands.size())));
    for (const Operand& o : operands) Raw(o.descriptor).Raw(o.value);
    return *this;
  }
  u32 size() const { return u32(words_.size()); }
  const std::vector<u32>& words() const { return words_; }

 private:
  std::vector<u32> words_;
};

class ScriptTest : public GameTest {
 public:
  ScriptTest() {
    // The kinds 1-3 read variables, 17-19 are references, 0 is a constant and the others errors.
    for (u32 kind = 0; kind < ScriptOperand::kKinds; ++kind)
      OperandKindTable[i32(kind)] = kErrorBody;
    OperandKindTable[0] = kConstantBody;
    OperandKindTable[1] = kBaseVariableBody;
    OperandKindTable[2] = kThreadVariableBody;
    OperandKindTable[3] = kSharedVariableBody;
    for (i32 kind = 17; kind <= 19; ++kind) OperandKindTable[kind] = kCopyBody;
    const u32 floats[] = {kFloatEqual, kFloatNotEqual,       kFloatGreater,
                          kFloatLess,  kFloatGreaterOrEqual, kFloatLessOrEqual};
    const u32 integers[] = {kIntegerEqual, kIntegerNotEqual,       kIntegerGreater,
                            kIntegerLess,  kIntegerGreaterOrEqual, kIntegerLessOrEqual};
    for (i32 i = 0; i < 6; ++i) {
      FloatComparisonTable[i] = floats[i];
      IntegerComparisonTable[i] = integers[i];
    }
    ScriptHandlerTable[kWaitOpcode] = ScriptCmdWaitFrames;
    ScriptHandlerTable[kRecordedOpcode] = recorded_handler;
    ScriptHandlerTable[kOtherRecordedOpcode] = recorded_handler;
  }

  // Puts the script in guest memory and makes it the mission's.
  Ptr<u32> Load(const Script& script) {
    const Ptr<u32> at = New<u32>(script.size() + 4);
    for (u32 i = 0; i < script.size(); ++i) at[i32(i)] = script.words()[i];
    InitScriptContext(at.As<u8>());
    return at;
  }

  // A handler that records the opcodes of the slots it runs, and frees its slot when `frees`.
  static constexpr ScriptCommandHandler recorded_handler{0x1BC2A0};
  const Calls<Ptr<ScriptCommandSlot>>& RecordHandler(bool frees = true) {
    return Stub(recorded_handler, [this, frees](Ptr<ScriptCommandSlot> slot) {
      handled.push_back(slot->opcode);
      if (frees) slot->opcode = 0;
    });
  }
  std::vector<u32> handled;
};

}  // namespace lifted
