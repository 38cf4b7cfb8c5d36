// The if command: comparisons of operand pairs joined by AND or by OR, which tell the interpreter
// whether to go on after the condition or to skip some words.
#include <array>

#include "lifted/script/interpreter/routines.h"

namespace lifted {

namespace {

struct ScriptComparison : Record {
  SIZE(20);
  FIELD(0x00, a, ScriptOperand);
  FIELD(0x08, comparison, u32);
  FIELD(0x0C, b, ScriptOperand);
};

struct ScriptCondition : Record {
  FIELD(0x0, join, u8);  // 0: any comparison; else every one
  FIELD(0x1, count, u8);
  FIELD(0x4, skip, i32);  // words past the condition, when it does not hold
  FIELD(0x8, comparisons, ScriptComparison[]);
};

}  // namespace

// The game keeps 32 results on its stack and writes those of further comparisons over its own
// frame; here every comparison has its result. A result that no comparison writes, as for an
// unknown comparison code or a count of 0, is 0.
i32 ScriptEvalCondition::Body(Ptr<ScriptThread> thread, Ptr<u32> record) {
  const Ptr<ScriptCondition> condition = record.As<ScriptCondition>();
  const u8 join = condition->join;
  const i32 count = condition->count;
  const i32 skip = condition->skip;
  Ptr<ScriptComparison> p = &condition->comparisons[0];
  Local<ScriptValue> a, b;
  std::array<i32, 256> results{};
  for (i32 i = 0; i < count; ++i, ++p) {
    ScriptEvalOperand(thread, &p->a, a);
    const u32 code = p->comparison;
    ScriptEvalOperand(thread, &p->b, b);
    const bool floats = a->type == ScriptValue::kFloat || b->type == ScriptValue::kFloat;
    if (code >= kComparisons) continue;
    if (floats) {
      const F32 x = F32::FromBits(a->value), y = F32::FromBits(b->value);
      const u32 body = FloatComparisonTable[i32(code)];
      switch (body) {
        case kFloatEqual: results[i] = x == y; break;
        case kFloatNotEqual: results[i] = !(x == y); break;
        case kFloatGreater: results[i] = y < x; break;
        case kFloatLess: results[i] = x < y; break;
        case kFloatGreaterOrEqual: results[i] = y <= x; break;
        case kFloatLessOrEqual: results[i] = x <= y; break;
        default: return Self.JumpTo(body, thread, record);
      }
    } else {
      const i32 x = i32(a->value.Load()), y = i32(b->value.Load());
      const u32 body = IntegerComparisonTable[i32(code)];
      switch (body) {
        case kIntegerEqual: results[i] = x == y; break;
        case kIntegerNotEqual: results[i] = x != y; break;
        case kIntegerGreater: results[i] = x > y; break;
        case kIntegerLess: results[i] = x < y; break;
        case kIntegerGreaterOrEqual: results[i] = x >= y; break;
        case kIntegerLessOrEqual: results[i] = x <= y; break;
        default: return Self.JumpTo(body, thread, record);
      }
    }
  }
  i32 holds = results[0];
  for (i32 i = 1; i < count; ++i) {
    holds = join == 0 ? (holds != 0 || results[i] != 0) : (holds != 0 && results[i] != 0);
  }
  thread->cursor = p.As<u32>();
  return holds != 0 ? 0 : skip;
}

}  // namespace lifted
