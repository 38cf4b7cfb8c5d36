// The expression command: operands and operators taken strictly from left to right, in float
// arithmetic when the destination holds a float and in integers otherwise, with the result stored
// into the destination variable.
#include "lifted/script/interpreter/routines.h"

namespace lifted {

namespace {

struct ScriptExpression : Record {
  FIELD(0x0, command, u32);  // its operand field counts the words that follow
  FIELD(0x4, destination, ScriptOperand);
  FIELD(0xC, items, u32[]);
};

// The low byte of an item's first word: an operator, the end, or the kind of an operand.
constexpr u32 kOperatorItem = 4, kEndItem = 0xFF;
constexpr u32 kAssign = 0xFF;

enum Operator : u32 {
  kAdd = 0,
  kSubtract = 1,
  kMultiply = 2,
  kDivide = 3,
  kRemainder = 4,
  kShiftLeft = 5,
  kShiftRight = 6,
  kAnd = 7,
  kOr = 8,
};

// The game traps on a zero divisor; here the division is not made and the value stays.
i32 ApplyInteger(u32 code, i32 acc, i32 v) {
  switch (code) {
    case kAdd: return acc + v;
    case kSubtract: return acc - v;
    case kMultiply: return acc * v;
    case kDivide: return v == 0 ? acc : DivNoTrap(acc, v);
    case kRemainder: return v == 0 ? acc : RemNoTrap(acc, v);
    case kShiftLeft: return i32(ShiftLeft(u32(acc), u32(v) & 31));
    case kShiftRight: return ShiftRightSigned(acc, u32(v) & 31);
    case kAnd: return acc & v;
    case kOr: return acc | v;
    case kAssign: return v;
    default: return acc;
  }
}

F32 ApplyFloat(u32 code, F32 acc, F32 v) {
  switch (code) {
    case kAdd: return acc + v;
    case kSubtract: return acc - v;
    case kMultiply: return acc * v;
    case kDivide: return acc / v;
    case kAssign: return v;
    default: return acc;
  }
}

}  // namespace

// The game reads items until the end item; here also no further than the words that the command
// word counts, so that a record without its end item cannot run on through the script.
Ptr<u32> ScriptEvalExpression::Body(Ptr<ScriptThread> thread, Ptr<u32> record) {
  const Ptr<ScriptExpression> expression = record.As<ScriptExpression>();
  const Ptr<u32> end = record + 1 + i32(expression->command & 0xFFFF);
  const u32 destination_descriptor = expression->destination->descriptor;
  const u32 destination_offset = expression->destination->value;
  bool go_on = true;
  Local<ScriptValue> result;
  ScriptEvalOperand(thread, &expression->destination, result);
  const bool floats = result->type == ScriptValue::kFloat;
  u32 pending = kAssign;
  i32 integer = 0;
  F32 real = 0.0f;
  Ptr<u32> p = &expression->items[0];
  Local<ScriptValue> operand;
  while (go_on) {
    if (end < p + 2) break;
    ScriptEvalOperand(thread, p.As<ScriptOperand>(), operand);
    p += 2;
    if (floats) {
      real = ApplyFloat(pending, real, F32::FromBits(operand->value));
    } else {
      integer = ApplyInteger(pending, integer, i32(operand->value.Load()));
    }
    pending = kAssign;

    if (end < p + 1) break;
    const u32 item = *p;
    if ((item & 0xFF) == kOperatorItem) {
      pending = item >> 8;
      p += 1;
    } else if ((item & 0xFF) == kEndItem) {
      go_on = false;
      p += 1;
    }
    LoopHead();
  }
  result->value = floats ? real.bits : u32(integer);
  switch (ScriptOperand::KindOf(destination_descriptor)) {
    case ScriptOperand::kBaseVariable:
      ScriptStoreBaseVariable(result, destination_descriptor >> 8, i32(destination_offset));
      break;
    case ScriptOperand::kThreadVariable:
      ScriptStoreThreadVariable(result, thread, destination_descriptor >> 8,
                                i32(destination_offset));
      break;
    case ScriptOperand::kSharedVariable:
      ScriptStoreSharedVariable(result, destination_descriptor >> 8, i32(destination_offset));
      break;
    default: break;
  }
  return p;
}

}  // namespace lifted
