// Operands and variables: what an operand of a command, a comparison or an expression stands for,
// and the stores through references by which commands hand results back to the script.
#include "lifted/script/interpreter/routines.h"

namespace lifted {

namespace {

// The base table has 64 words. The game reads past it for a larger selector, and then reaches
// whatever address the word there makes; such a variable is neither read nor written here.
constexpr u32 kBaseSelectors = 64;

// The highest offset of an area at which a word still fits, for every width.
constexpr i32 kLastThreadOffset = kThreadVariableBytes - 4,
              kLastSharedOffset = kSharedVariableBytes - 4;

bool ThreadOffsetValid(i32 offset) {
  if (offset < 0 || offset > kLastThreadOffset) {
    ScriptErrorBytes[kThreadOffsetOutside] = 1;
    return false;
  }
  return true;
}

bool SharedOffsetValid(i32 offset) {
  if (offset < 0 || offset > kLastSharedOffset) {
    ScriptErrorBytes[kSharedOffsetOutside] = 1;
    return false;
  }
  return true;
}

// The access that a variable's type makes, extended to 32 bits. The three reads share one layout.
u32 Load(Ptr<u8> at, u32 type) {
  switch (type) {
    case ScriptValue::kSignedByte: return u32(i32(*at.As<i8>()));
    case ScriptValue::kUnsignedByte: return *at;
    case ScriptValue::kSignedHalf: return u32(i32(*at.As<i16>()));
    case ScriptValue::kUnsignedHalf: return *at.As<u16>();
    default: return *at.As<u32>();  // the word types and the float type
  }
}

// Fills `value` from the variable at `at`; a type past the last reaches no memory.
void ReadVariable(Ptr<u8> at, u32 descriptor, Ptr<ScriptValue> value) {
  const u32 type = ScriptOperand::TypeOf(descriptor);
  if (type >= ScriptValue::kTypes) {
    value->type = type;
    return;
  }
  value->value = Load(at, type);
  value->type = type;
}

// The store routines share one layout: a byte, a halfword or a word, by type.
void Store(Ptr<u8> at, u32 type, Ptr<ScriptValue> value) {
  switch (type) {
    case ScriptValue::kSignedByte:
    case ScriptValue::kUnsignedByte: *at = u8(value->value.Load()); return;
    case ScriptValue::kSignedHalf:
    case ScriptValue::kUnsignedHalf: *at.As<u16>() = u16(value->value.Load()); return;
    case ScriptValue::kWord:
    case ScriptValue::kUnsignedWord:
    case ScriptValue::kFloat: *at.As<u32>() = value->value; return;
    default: return;
  }
}

u32 StoredType(u32 selector_and_type) { return selector_and_type >> 8 & 0xFFFF; }

Ptr<u8> ThreadVariable(Ptr<ScriptThread> thread, i32 offset) {
  return Ptr<u8>(&thread->variables[0]).PlusBytes(offset);
}

Ptr<u8> SharedVariable(i32 offset) { return Ptr<u8>(&ScriptSharedVariables[0]).PlusBytes(offset); }

// The store routines for references of the three areas, and the error byte of each caller.
void StoreThrough(Ptr<ScriptValue> reference, u32 bits, ScriptError not_a_reference) {
  const u32 descriptor = reference->type;
  const i32 offset = i32(reference->value.Load());
  Local<ScriptValue> value;
  value->value = bits;
  switch (ScriptOperand::KindOf(descriptor)) {
    case ScriptOperand::kBaseReference:
      return ScriptStoreBaseVariable(value, descriptor >> 8, offset);
    case ScriptOperand::kThreadReference:
      return ScriptStoreCurrentThreadVariable(value, descriptor >> 8, offset);
    case ScriptOperand::kSharedReference:
      return ScriptStoreSharedVariable(value, descriptor >> 8, offset);
    default: ScriptErrorBytes[not_a_reference] = 1;
  }
}

}  // namespace

void ScriptEvalOperand::Body(Ptr<ScriptThread> thread, Ptr<ScriptOperand> operand,
                             Ptr<ScriptValue> value) {
  const u32 word1 = operand->value;
  const u32 word0 = operand->descriptor;
  const u32 kind = ScriptOperand::KindOf(word0);
  if (kind >= ScriptOperand::kKinds) {
    ScriptErrorBytes[kUnknownOperandKind] = 1;
    return;
  }
  const u32 body = OperandKindTable[i32(kind)];
  switch (body) {
    case kBaseVariableBody: {
      const u32 selector = ScriptOperand::SelectorOf(word0);
      if (selector >= kBaseSelectors) return;
      return ReadVariable(ScriptBaseTable[i32(selector)].Load().PlusBytes(i32(word1)), word0,
                          value);
    }
    case kThreadVariableBody:
      if (!ThreadOffsetValid(i32(word1))) return;
      return ReadVariable(ThreadVariable(thread, i32(word1)), word0, value);
    case kSharedVariableBody:
      if (!SharedOffsetValid(i32(word1))) return;
      return ReadVariable(SharedVariable(i32(word1)), word0, value);
    case kConstantBody:
      value->value = word1;
      value->type = ScriptOperand::TypeOf(word0);
      return;
    case kCopyBody:
      value->value = word1;
      value->type = word0;
      return;
    case kErrorBody: ScriptErrorBytes[kUnknownOperandKind] = 1; return;
    default: return Self.JumpTo(body, thread, operand, value);
  }
}

void ScriptStoreBaseVariable::Body(Ptr<ScriptValue> value, u32 selector_and_type, i32 offset) {
  const u32 selector = selector_and_type & 0xFF;
  if (selector >= kBaseSelectors) return;
  Store(ScriptBaseTable[i32(selector)].Load().PlusBytes(offset), StoredType(selector_and_type),
        value);
}

void ScriptStoreSharedVariable::Body(Ptr<ScriptValue> value, u32 selector_and_type, i32 offset) {
  if (!SharedOffsetValid(offset)) return;
  Store(SharedVariable(offset), StoredType(selector_and_type), value);
}

void ScriptStoreCurrentThreadVariable::Body(Ptr<ScriptValue> value, u32 selector_and_type,
                                            i32 offset) {
  if (!ThreadOffsetValid(offset)) return;
  Store(ThreadVariable(CurrentScriptThread, offset), StoredType(selector_and_type), value);
}

void ScriptStoreThreadVariable::Body(Ptr<ScriptValue> value, Ptr<ScriptThread> thread,
                                     u32 selector_and_type, i32 offset) {
  if (!ThreadOffsetValid(offset)) return;
  Store(ThreadVariable(thread, offset), StoredType(selector_and_type), value);
}

void ScriptStoreInt::Body(Ptr<ScriptValue> reference, i32 value) {
  StoreThrough(reference, u32(value), kIntStoreNotReference);
}

void ScriptStoreFloat::Body(Ptr<ScriptValue> reference, F32 value) {
  StoreThrough(reference, value.bits, kFloatStoreNotReference);
}

}  // namespace lifted
