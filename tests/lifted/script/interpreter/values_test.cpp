// Operands, variables and the stores through references; conditions and expressions over them.
#include "lifted/records/object.h"
#include "script_fixture.h"

namespace lifted {
namespace {

// Checks how the interpreter reads operands, stores through references, finds objects and
// evaluates conditions and expressions. The constructor starts label 1 in thread 0 and makes that
// thread current, because the stores take no thread argument and use the current one. Eval and
// Reference put operands and references in guest memory, and the derived fixtures add builders for
// whole condition and expression records that go straight to the evaluators. Results are read back
// from variables, error bytes, the cursor or marker values that a refused access leaves alone.
class Values : public ScriptTest {
 public:
  Values() {
    Load(Script().Label(1));
    StartScriptThread(1, nullptr);
    thread = &ScriptThreads[0];
    CurrentScriptThread = thread;
  }
  // Evaluates one operand into a value that starts as (0xEE, 0xDD).
  std::pair<u32, u32> Eval(Operand o) {
    const Ptr<ScriptOperand> operand = New<ScriptOperand>();
    operand->descriptor = o.descriptor;
    operand->value = o.value;
    const Ptr<ScriptValue> value = New<ScriptValue>();
    // These markers survive when the evaluator refuses an operand, so a value left alone can be
    // told from one read as zero.
    value->type = 0xEE;
    value->value = 0xDD;
    ScriptEvalOperand(thread, operand, value);
    return {value->type, value->value};
  }
  Ptr<ScriptValue> Reference(Operand o) {
    const Ptr<ScriptValue> value = New<ScriptValue>();
    // A reference carries its operand's whole descriptor as its type, so the store finds the kind,
    // selector and width there.
    value->type = o.descriptor;
    value->value = o.value;
    return value;
  }
  Ptr<u8> ThreadBytes() { return &thread->variables[0]; }
  Ptr<ScriptThread> thread;
};

TEST_F(Values, OperandsReadVariablesOfEachAreaByType) {
  const Ptr<u8> record = NewBytes(64).As<u8>();
  ScriptBaseTable[5] = record;
  // The test bytes have their top bit set, so signed and unsigned reads of the same place give
  // different words: 0xFF reads as 0xFFFFFFFF or as 0xFF.
  record[9] = 0xFF;
  ThreadBytes()[8] = 0xFF;
  ThreadBytes().As<u16>(10)[0] = 0x8001;
  // Offset 124 here and 508 below are the last that a word may use; the next test has 125 and 509
  // refused.
  ThreadBytes().As<u32>(124)[0] = 0x3F800000;
  ScriptSharedVariables[508] = 0x80;
  // The result takes the operand's type field, even for type 7, which reads nothing and leaves
  // 0xDD. A reference instead keeps its whole descriptor, here kind 18 with type 4 in the upper
  // half.
  const struct {
    Operand operand;
    u32 type, value;
  } cases[] = {
      {Variable(2, 8, ScriptValue::kSignedByte), 0, 0xFFFFFFFF},
      {Variable(2, 8, ScriptValue::kUnsignedByte), 1, 0xFF},
      {Variable(2, 10, ScriptValue::kSignedHalf), 2, 0xFFFF8001},
      {Variable(2, 10, ScriptValue::kUnsignedHalf), 3, 0x8001},
      {Variable(2, 124, ScriptValue::kFloat), 6, 0x3F800000},
      {Variable(2, 124, 7), 7, 0xDD},  // no access
      {Variable(3, 508, ScriptValue::kSignedByte), 0, 0xFFFFFF80},
      {Variable(1, 9, ScriptValue::kSignedByte, 5), 0, 0xFFFFFFFF},
      {Constant(0x1234, 5), 5, 0x1234},
      {Variable(18, 16, ScriptValue::kWord), 18 | 4 << 16, 16},  // a reference as it stands
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Eval(c.operand), std::pair(c.type, c.value)) << std::hex << c.operand.descriptor;
  }
}

TEST_F(Values, BadKindsAndOffsetsSetTheirErrorBytesAndLeaveTheValue) {
  // An offset of -4 has to count as outside too, or it would reach in front of the thread's
  // variables.
  const struct {
    Operand operand;
    ScriptError error;
  } cases[] = {
      {Variable(20, 0), kUnknownOperandKind},       {Variable(255, 0), kUnknownOperandKind},
      {Variable(5, 0), kUnknownOperandKind},        {Variable(2, 125), kThreadOffsetOutside},
      {Variable(2, u32(-4)), kThreadOffsetOutside}, {Variable(3, 509), kSharedOffsetOutside},
  };
  for (const auto& c : cases) {
    // Several cases share an error byte, so each is cleared first to prove that this case set it.
    ScriptErrorBytes[c.error] = 0;
    EXPECT_EQ(Eval(c.operand), std::pair(0xEEu, 0xDDu)) << std::hex << c.operand.descriptor;
    EXPECT_EQ(ScriptErrorBytes[c.error], 1) << std::hex << c.operand.descriptor;
  }
}

// The game would take the base of a selector past the table from the handler table behind it.
TEST_F(Values, ABaseSelectorPastTheTableReachesNoVariable) {
  // If selector 64 did reach the handler table, it would find this valid address, and the store
  // below would leave a 7 there.
  ScriptHandlerTable[0] = ScriptCommandHandler(0x100000);
  EXPECT_EQ(Eval(Variable(1, 0, ScriptValue::kWord, 64)), std::pair(0xEEu, 0xDDu));
  ScriptStoreInt(Reference(Variable(17, 0, ScriptValue::kWord, 64)), 7);
  EXPECT_EQ(*Ptr<u32>(0x100000), 0u);
}

TEST_F(Values, StoresThroughReferencesKeepTheVariablesWidthAndConvertNothing) {
  const Ptr<u8> record = NewBytes(64).As<u8>();
  ScriptBaseTable[2] = record;
  ScriptStoreInt(Reference(Variable(18, 4, ScriptValue::kWord)), 5);
  EXPECT_EQ(*ThreadBytes().As<u32>(4), 5u);
  // 300 is 0x12C, and a byte store keeps only 0x2C, which is 44; the byte after it must stay 0.
  ScriptStoreInt(Reference(Variable(19, 12, ScriptValue::kUnsignedByte)), 300);
  EXPECT_EQ(ScriptSharedVariables[12], 44);
  EXPECT_EQ(ScriptSharedVariables[13], 0);
  // The half at offset 6 takes 0x2345, the low half of the value. Read as a little-endian word
  // from offset 4, that is 0x23450000, with the lower half untouched.
  ScriptStoreInt(Reference(Variable(17, 6, ScriptValue::kSignedHalf, 2)), 0x12345);
  EXPECT_EQ(*record.As<u32>(4), 0x23450000u);
  // The float's bits are stored as they are, so a word variable gets 0x3F800000 and not the
  // integer 1.
  ScriptStoreFloat(Reference(Variable(18, 8, ScriptValue::kWord)), 1.0f);
  EXPECT_EQ(*ThreadBytes().As<u32>(8), 0x3F800000u);
  ScriptStoreInt(Reference(Variable(18, 12, 7)), 9);  // stores nothing, reports nothing
  EXPECT_EQ(*ThreadBytes().As<u32>(12), 0u);
  // Offset 128 is the first byte past this thread's variables, where the next thread begins; a
  // store there would give a free thread a label.
  ScriptStoreInt(Reference(Variable(18, 128)), 9);
  EXPECT_EQ(ScriptErrorBytes[kThreadOffsetOutside], 1);
  EXPECT_EQ(*(thread + 1).As<u32>(), 0u);  // the next thread's label
}

TEST_F(Values, StoresThroughValuesSetTheirErrorBytesAndStoreNothing) {
  ThreadBytes()[0] = 3;
  // Kind 2 reads a variable and is no reference, so a store refuses it. Integer and float stores
  // report this in separate error bytes.
  ScriptStoreInt(Reference(Variable(2, 0)), 5);
  EXPECT_EQ(ScriptErrorBytes[kIntStoreNotReference], 1);
  EXPECT_EQ(ScriptErrorBytes[kFloatStoreNotReference], 0);
  ScriptStoreFloat(Reference(Variable(1, 0)), 2.0f);
  EXPECT_EQ(ScriptErrorBytes[kFloatStoreNotReference], 1);
  EXPECT_EQ(ThreadBytes()[0], 3);
}

TEST_F(Values, ObjectReferencesNameAPoolRecordOrTheThreadsOwner) {
  ObjectPools[2] = Ptr<ObjectRecord>(0x700000);
  // Record 3 lies 3 times 384, or 1152, bytes into the pool.
  EXPECT_EQ(ResolveObjectRef(2, 3), Ptr<ObjectRecord>(0x700000 + 1152));
  EXPECT_EQ(ResolveObjectRef(-1, 5), nullptr);  // the main thread has no owner
  thread->owner = Ptr<void>(0x1230);
  // A pool number of -1 stands for the thread's owner, and the record number 5 then has no effect.
  EXPECT_EQ(ResolveObjectRef(-1, 5), Ptr<ObjectRecord>(0x1230));
  EXPECT_EQ(ResolveObjectRef(4, 0), nullptr);
  EXPECT_EQ(ResolveObjectRef(-2, 0), nullptr);
}

// Conditions.

class Conditions : public Values {
 public:
  struct Comparison {
    Operand a;
    u32 code;
    Operand b;
  };
  // The control word holds the comparison count in bits 8 and up and the join in its low byte, 0
  // for or and 1 for and. The skip follows, then five words for each comparison, so one comparison
  // makes a record of seven words.
  Ptr<u32> Condition(u8 join, i32 skip, const std::vector<Comparison>& comparisons) {
    Script s;
    s.Control(kIf, u32(comparisons.size()) << 8 | join).Raw(u32(skip));
    for (const Comparison& c : comparisons) {
      s.Raw(c.a.descriptor).Raw(c.a.value).Raw(c.code).Raw(c.b.descriptor).Raw(c.b.value);
    }
    const Ptr<u32> at = New<u32>(s.size());
    for (u32 i = 0; i < s.size(); ++i) at[i32(i)] = s.words()[i];
    return at;
  }
  // The codes index the comparison tables, so their order has to match the order in which
  // ScriptTest fills them.
  enum : u32 { kEqual, kNotEqual, kGreater, kLess, kGreaterOrEqual, kLessOrEqual };
};

TEST_F(Conditions, EachComparisonInItsArithmetic) {
  const Operand one = Constant(Bits(1.0), ScriptValue::kFloat), two = Constant(Bits(2.0), 6);
  // A float on the right is enough to compare both sides as floats, so the integer 0x3F800000
  // equals 1.0. Two integers compare as signed, which makes 0xFFFFFFFF less than 0.
  const struct {
    Comparison comparison;
    bool holds;
  } cases[] = {
      {{one, kLess, two}, true},
      {{two, kGreater, one}, true},
      {{one, kGreaterOrEqual, one}, true},
      {{two, kLessOrEqual, one}, false},
      {{one, kNotEqual, one}, false},
      {{Constant(0x3F800000), kEqual, one}, true},  // the integer's bits, as a float
      {{Constant(0xFFFFFFFF), kLess, Constant(0)}, true},
      {{Constant(0xFFFFFFFF), kGreaterOrEqual, Constant(0)}, false},
      {{Constant(7), kNotEqual, Constant(8)}, true},
      {{Constant(7), kEqual, Constant(7)}, true},
      {{Constant(7), kLessOrEqual, Constant(6)}, false},
      {{Constant(7), 6, Constant(7)}, false},  // no comparison of that code
  };
  for (const auto& c : cases) {
    // The evaluator returns 0 when the condition holds and the record's skip, here 9, when it
    // fails.
    const Ptr<u32> record = Condition(1, 9, {c.comparison});
    EXPECT_EQ(ScriptEvalCondition(thread, record), c.holds ? 0 : 9)
        << std::hex << c.comparison.a.value << " " << c.comparison.code;
    // The cursor ends up behind the record whether or not the condition holds; the caller adds the
    // skip.
    EXPECT_EQ(thread->cursor, record + 7);
  }
}

TEST_F(Conditions, OrNeedsOneAndAndNeedsEveryComparisonAllOfThemEvaluated) {
  // The byte starts clear so that the unknown kind 30 in the later or condition can prove its
  // comparison was evaluated, although the first had already decided the result.
  ScriptErrorBytes[kUnknownOperandKind] = 0;
  const Comparison no = {Constant(1), kEqual, Constant(2)},
                   yes = {Constant(1), kEqual, Constant(1)};
  EXPECT_EQ(ScriptEvalCondition(thread, Condition(0, -4, {no, no, yes})), 0);
  EXPECT_EQ(ScriptEvalCondition(thread, Condition(1, -4, {yes, yes, no})), -4);
  EXPECT_EQ(ScriptEvalCondition(thread, Condition(1, -4, {yes, yes})), 0);
  // A decided condition still evaluates the rest.
  EXPECT_EQ(ScriptEvalCondition(thread, Condition(0, 3, {yes, {Variable(30, 0), 0, Constant(0)}})),
            0);
  EXPECT_EQ(ScriptErrorBytes[kUnknownOperandKind], 1);
  // With nothing to compare, an or finds nothing that holds, so it fails with its skip of 5 and
  // the cursor passes just the two leading words.
  const Ptr<u32> empty = Condition(0, 5, {});
  EXPECT_EQ(ScriptEvalCondition(thread, empty), 5);
  EXPECT_EQ(thread->cursor, empty + 2);
}

// The game keeps 32 results and writes those of further comparisons over its own stack.
TEST_F(Conditions, MoreThanThirtyTwoComparisonsAreAllCombined) {
  std::vector<Comparison> comparisons(40, {Constant(1), kEqual, Constant(1)});
  EXPECT_EQ(ScriptEvalCondition(thread, Condition(1, 2, comparisons)), 0);
  // The false comparison is the fortieth, so the and fails only if results past the thirty-second
  // still count.
  comparisons[39] = {Constant(1), kEqual, Constant(0)};
  EXPECT_EQ(ScriptEvalCondition(thread, Condition(1, 2, comparisons)), 2);
}

TEST_F(Conditions, AFailedIfSkipsWordsAfterTheConditionAndALoopCanGoBack) {
  RecordHandler();
  Script s;
  // One comparison, joined by and, with a skip of one word, which is the whole length of the next
  // command because it has no operands.
  s.Label(1).Control(kIf, 0x0101).Raw(1);
  s.Raw(Variable(2, 0).descriptor).Raw(0).Raw(kLess).Raw(Constant(2).descriptor).Raw(2);
  s.Command(kOtherRecordedOpcode);  // skipped once the count reaches 2
  s.Command(kRecordedOpcode);
  s.Control(kEnd);
  Load(s);
  thread->label = 0;
  StartScriptThread(1, nullptr);
  RunScripts();
  RunScripts();
  // The end command is not read yet, so the thread still runs and can be sent back to the if, one
  // word after the label. With the variable at 2, the test 2 < 2 fails, and this pass runs only
  // the second command.
  ThreadBytes()[0] = 2;
  thread->cursor = ScriptBase.Load() + 1;
  RunScripts();
  EXPECT_THAT(handled, ElementsAre(kOtherRecordedOpcode, kRecordedOpcode, kRecordedOpcode));
}

// Expressions.

class Expressions : public Values {
 public:
  // Kind 4 marks an operator, with its code in the next byte; it takes one word in the record and
  // has no value.
  static Operand Op(u32 code) { return {code << 8 | 4, 0}; }
  static constexpr Operand kEndItem = {0xFF, 0};
  // The record, with the end item only where the items give it.
  Ptr<u32> Expression(Operand destination, const std::vector<Operand>& items) {
    Script s;
    // A placeholder for the control word, which needs the record's length and is written once the
    // items are in.
    s.Raw(0);
    s.Raw(destination.descriptor).Raw(destination.value);
    for (const Operand& item : items) {
      s.Raw(item.descriptor);
      // Operators and the end item are one word long and other items two, so an extra value word
      // here would be read as the next item.
      if ((item.descriptor & 0xFF) != 4 && (item.descriptor & 0xFF) != 0xFF) s.Raw(item.value);
    }
    const Ptr<u32> at = New<u32>(s.size() + 2);
    at[0] = Word(kExpression, s.size() - 1);
    for (u32 i = 1; i < s.size(); ++i) at[i32(i)] = s.words()[i];
    // A reader that overruns the record stops here, so the test sees a wrong end address instead
    // of a read through unrelated memory.
    at[i32(s.size())] = 0xFF;  // an end item past the record
    return at;
  }
  u32 Integer(const std::vector<Operand>& items) {
    std::vector<Operand> all = items;
    all.push_back(kEndItem);
    const Ptr<u32> record = Expression(Variable(2, 0), all);
    // The returned address must be the one ScriptCommandLength gives, or the thread would go on in
    // the middle of a record.
    EXPECT_EQ(ScriptEvalExpression(thread, record),
              record + i32(ScriptCommandLength(record) - record));
    return *ThreadBytes().As<u32>();
  }
  // The result word is cleared first, so a missing store reads as 0 and not as the previous
  // result.
  float Float(const std::vector<Operand>& items) {
    *ThreadBytes().As<u32>(4) = 0;
    std::vector<Operand> all = items;
    all.push_back(kEndItem);
    ScriptEvalExpression(thread, Expression(Variable(2, 4, ScriptValue::kFloat), all));
    return HostFloat(F32::FromBits(*ThreadBytes().As<u32>(4)));
  }
  static Operand I(i32 v) { return Constant(u32(v)); }
  static Operand F(double v) { return Constant(Bits(v), ScriptValue::kFloat); }
};

TEST_F(Expressions, IntegerItemsRunLeftToRight) {
  EXPECT_EQ(Integer({I(5)}), 5u);
  // Operators have no precedence: 2 + 3 is 5, and 5 times 4 is 20, not 14.
  EXPECT_EQ(Integer({I(2), Op(0), I(3), Op(2), I(4)}), 20u);
  // A value with no operator before it replaces the running result.
  EXPECT_EQ(Integer({I(2), I(3)}), 3u);
  // Division rounds toward zero, so -7 by 2 gives -3, and the remainder in the next line is -1.
  EXPECT_EQ(Integer({I(-7), Op(3), I(2)}), u32(-3));
  EXPECT_EQ(Integer({I(-7), Op(4), I(2)}), u32(-1));
  // Only the low five bits of a shift count are used, so 33 shifts by 1.
  EXPECT_EQ(Integer({I(1), Op(5), I(33)}), 2u);
  // The right shift copies the sign bit, which fills the whole word with ones.
  EXPECT_EQ(Integer({I(i32(0x80000000)), Op(6), I(31)}), 0xFFFFFFFFu);
  // 0x0F and 0x3C leave 0x0C, and the or with 0x100 makes 0x10C.
  EXPECT_EQ(Integer({I(0x0F), Op(7), I(0x3C), Op(8), I(0x100)}), 0x10Cu);
  EXPECT_EQ(Integer({I(9), Op(1), I(10)}), u32(-1));
  // The product is 0x100010000, and the destination keeps its low 32 bits.
  EXPECT_EQ(Integer({I(0x10000), Op(2), I(0x10001)}), 0x10000u);
  // Code 12 is no operator, so the operand after it changes nothing.
  EXPECT_EQ(Integer({I(9), Op(12), I(10)}), 9u);
  EXPECT_EQ(Integer({F(1.0), Op(0), I(1)}), 0x3F800001u);  // bits as they stand
}

// The game traps on a zero divisor.
TEST_F(Expressions, AnIntegerDivisionOrRemainderByZeroKeepsTheValue) {
  EXPECT_EQ(Integer({I(7), Op(3), I(0)}), 7u);
  // Evaluation goes on after the remainder by zero: the 7 stays, and adding 1 gives 8.
  EXPECT_EQ(Integer({I(7), Op(4), I(0), Op(0), I(1)}), 8u);
}

TEST_F(Expressions, AFloatDestinationMakesTheWholeExpressionFloat) {
  EXPECT_EQ(Float({F(1.5), Op(0), F(2.0), Op(2), F(3.0)}), 10.5f);
  EXPECT_EQ(Float({F(6.0), Op(1), F(1.0), Op(3), F(2.0)}), 2.5f);
  // Shift, and and remainder do nothing in float arithmetic, so 2.0 passes through all three.
  EXPECT_EQ(Float({F(2.0), Op(5), F(3.0), Op(7), F(9.0), Op(4), F(1.0)}), 2.0f);
  // The integer operand's bits are taken as a float, so 0x3F800000 adds 1.0.
  EXPECT_EQ(Float({F(1.0), Op(0), I(0x3F800000)}), 2.0f);
  // A float division by zero gives the largest finite float with the dividend's sign, not an
  // infinity.
  EXPECT_EQ(Float({F(1.0), Op(3), F(0.0)}), 3.4028235e38f);
  EXPECT_EQ(Float({F(-1.0), Op(3), F(0.0)}), -3.4028235e38f);
}

TEST_F(Expressions, TheDestinationsKindChoosesItsStoreAndTheRestIsDropped) {
  const Ptr<u8> record = NewBytes(16).As<u8>();
  ScriptBaseTable[1] = record;
  // 0x1FF is wider than a byte: the byte destination keeps 0xFF and spares its neighbour, while
  // the half destination takes all of it.
  const std::vector<Operand> items = {I(0x1FF), kEndItem};
  ScriptEvalExpression(thread, Expression(Variable(1, 2, ScriptValue::kUnsignedByte, 1), items));
  EXPECT_EQ(record[2], 0xFF);
  EXPECT_EQ(record[3], 0);
  ScriptEvalExpression(thread, Expression(Variable(3, 40, ScriptValue::kSignedHalf), items));
  EXPECT_EQ(*(&ScriptSharedVariables[40]).As<u16>(), 0x1FF);
  // Kind 19 is a reference and no destination here, so the 3 is dropped and the half keeps 0x1FF;
  // the evaluator still returns the end of the six-word record.
  const Ptr<u32> dropped = Expression(Variable(19, 40), {I(3), kEndItem});
  EXPECT_EQ(ScriptEvalExpression(thread, dropped), dropped + 6);
  EXPECT_EQ(*(&ScriptSharedVariables[40]).As<u16>(), 0x1FF);
}

// The game reads on until it meets an end item, wherever that is.
TEST_F(Expressions, ARecordWithoutAnEndItemStopsAtItsLength) {
  // The record is eight words: the control word, two for the destination, two for the 4, one for
  // the operator and two for the 5. The sum is stored even though no end item closes it.
  const Ptr<u32> record = Expression(Variable(2, 0), {I(4), Op(0), I(5)});
  EXPECT_EQ(ScriptEvalExpression(thread, record), record + 8);
  EXPECT_EQ(*ThreadBytes().As<u32>(), 9u);
}

}  // namespace
}  // namespace lifted
