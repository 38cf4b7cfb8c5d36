// The button-stepped values and the tables that the second controller edits.
#include "lifted/mission/objects/routines.h"
#include "lifted/records/pad.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

constexpr u32 kUp = 0x10, kRight = 0x20, kDown = 0x40, kLeft = 0x80;
constexpr u32 kRaise = 0x100, kLower = 0x200;

struct WordCase {
  u32 buttons;
  i32 value, step, minimum, maximum, wrap;
  i32 stored, result;
};

TEST(ValueSteps, AWordStepsThenClampsOrJumpsToTheOtherEnd) {
  const WordCase cases[] = {
      {kRaise, 5, 3, 0, 10, 0, 8, 1},
      {kLower, 5, 3, 0, 10, 0, 2, -1},
      {kRaise | 0x10000, 5, 3, 0, 10, 0, 8, 1},  // only the low 16 button bits count
      {0x10000 | kLower << 16, 5, 3, 0, 10, 0, 5, 0},
      {kRaise | kLower, 5, 3, 0, 10, 0, 5, 0},     // both cancel
      {kRaise | kLower, 14, 3, 0, 10, 0, 10, -1},  // but the range still holds
      {kRaise, 9, 3, 0, 10, 0, 10, 1},
      {kRaise, 9, 3, 0, 10, 1, 0, -1},  // a jump, not arithmetic modulo the range
      {kLower, 1, 3, 0, 10, 1, 10, 1},
      {kRaise, 0x7FFFFFFF, 1, 0, 0x7FFFFFFF, 0, 0, -1},  // the sum wraps below the minimum
      {kRaise, 0x7FFFFFFF, 1, 0, 0x7FFFFFFF, 1, 0x7FFFFFFF, 0},
      {0, 7, 1, 10, 5, 0, 5, -1},  // minimum above maximum: up to 10, then down to 5
      {0, 7, 1, 10, 5, 1, 5, -1},
  };
  struct Stepper : GameTest {
    void TestBody() override {}
  } fixture;
  for (const WordCase& c : cases) {
    const Ptr<i32> value = fixture.New<i32>();
    *value = c.value;
    const i32 result =
        StepWordValue(c.buttons, kRaise, kLower, value, c.step, c.minimum, c.maximum, c.wrap);
    EXPECT_EQ(*value, c.stored) << "from " << c.value << " buttons " << c.buttons;
    EXPECT_EQ(result, c.result) << "from " << c.value << " buttons " << c.buttons;
  }
}

struct Steps : GameTest {};

TEST_F(Steps, HalfwordsAndBytesWrapTheirSumsBeforeTheRangeIsChecked) {
  const Ptr<i16> half = New<i16>();
  *half = 32767;
  // The bounds count with their low 16 bits: 0x1FFFF is -1 and 0x18000 is -32768.
  EXPECT_EQ(StepHalfValue(kRaise, kRaise, kLower, half, 0x10001, 0x18000, 0x17FFF, 0), -1);
  EXPECT_EQ(*half, -32768);
  *half = -5;
  EXPECT_EQ(StepHalfValue(kLower, kRaise, kLower, half, 2, -6, 0x1FFFF, 1), 1);
  EXPECT_EQ(*half, -1);  // -7 is below -6 and jumps to the top, -1

  const Ptr<u8> byte = New<u8>();
  *byte = 255;
  EXPECT_EQ(StepByteValue(kRaise, kRaise, kLower, byte, 1, 0x100, 0x1FF, 0), -1);
  EXPECT_EQ(*byte, 0);
  EXPECT_EQ(StepByteValue(kLower, kRaise, kLower, byte, 1, 0, 200, 0), 1);
  EXPECT_EQ(*byte, 200);  // 0 - 1 is 255, above the top
  *byte = 10;
  EXPECT_EQ(StepByteValue(kLower, kRaise, kLower, byte, 0x102, 0, 255, 0), -1);
  EXPECT_EQ(*byte, 8);  // the step is taken whole, the sum cut to a byte
}

TEST_F(Steps, AFloatReportsOnlyWholeChanges) {
  const Ptr<F32> value = New<F32>();
  *value = 1.0f;
  EXPECT_EQ(StepFloatValue(kRaise, kRaise, kLower, value, 0.5f, 0.0f, 10.0f, 0), 0);
  EXPECT_EQ(HostFloat(*value), 1.5f);
  EXPECT_EQ(StepFloatValue(kLower, kRaise, kLower, value, 2.0f, 0.0f, 10.0f, 0), -1);
  EXPECT_EQ(HostFloat(*value), 0.0f);  // -0.5 clamped
  EXPECT_EQ(StepFloatValue(kLower, kRaise, kLower, value, 2.0f, 0.0f, 10.0f, 1), 1);
  EXPECT_EQ(HostFloat(*value), 10.0f);
}

TEST_F(Steps, NoValueIsNoStep) {
  EXPECT_EQ(StepWordValue(kRaise, kRaise, kLower, nullptr, 1, 0, 10, 0), 0);
  EXPECT_EQ(StepHalfValue(kRaise, kRaise, kLower, nullptr, 1, 0, 10, 0), 0);
  EXPECT_EQ(StepByteValue(kRaise, kRaise, kLower, nullptr, 1, 0, 10, 0), 0);
  EXPECT_EQ(StepFloatValue(kRaise, kRaise, kLower, nullptr, 1.0f, 0.0f, 10.0f, 0), 0);
}

struct FloatTable : GameTest {
  FloatTable() {
    for (i32 i = 0; i < 4; ++i) {
      if (i == 1 || i == 2) continue;  // entries without a value
      rows[i]->value = &values[i];
      rows[i]->step = 1.0f;
      rows[i]->minimum = 0.0f;
      rows[i]->maximum = 5.0f;
      values[i] = 2.0f;
    }
  }
  // Buttons held now, and those that were up in the last frame.
  void Press(u32 held, u32 up_before) {
    PadEdgeWords[1]->held = 0xFFFF0000 | held;
    PadEdgeWords[1]->up_before = 0xFFFF0000 | up_before;
  }
  const Ptr<FloatValueEntry> rows = New<FloatValueEntry>(4);
  const Ptr<F32> values = New<F32>(4);
};

TEST_F(FloatTable, DownComingOnMovesPastEntriesWithoutAValueAndRightStepsTheValue) {
  FloatEntryCursor = 0;
  Press(kDown | kRight, kDown | kRight);
  EXPECT_EQ(EditFloatEntries(rows, 4, nullptr, 0), 1);
  EXPECT_EQ(FloatEntryCursor.Load(), 3);
  EXPECT_EQ(HostFloat(values[3]), 3.0f);

  // Held on: the cursor stays, the value goes on stepping.
  Press(kDown | kRight, 0);
  EXPECT_EQ(EditFloatEntries(rows, 4, nullptr, 0), 1);
  EXPECT_EQ(FloatEntryCursor.Load(), 3);
  EXPECT_EQ(HostFloat(values[3]), 4.0f);

  // Down again at the last entry wraps to the first; Left steps it down.
  Press(kDown | kLeft, kDown);
  EXPECT_EQ(EditFloatEntries(rows, 4, nullptr, 0), -1);
  EXPECT_EQ(FloatEntryCursor.Load(), 0);
  EXPECT_EQ(HostFloat(values[0]), 1.0f);

  // Up at the first entry wraps to the last.
  Press(kUp, kUp);
  EXPECT_EQ(EditFloatEntries(rows, 4, nullptr, 0), 0);
  EXPECT_EQ(FloatEntryCursor.Load(), 3);
}

TEST_F(FloatTable, ACursorOnAnEntryWithoutAValueStaysAndStepsNothing) {
  FloatEntryCursor = 2;
  Press(kRight, kRight);
  EXPECT_EQ(EditFloatEntries(rows, 4, nullptr, 0), 0);
  EXPECT_EQ(FloatEntryCursor.Load(), 2);
}

TEST_F(FloatTable, AShorterTablePullsTheSharedCursorBack) {
  FloatEntryCursor = 3;
  Press(kRight, 0);
  EXPECT_EQ(EditFloatEntries(rows, 1, nullptr, 0), 1);
  EXPECT_EQ(FloatEntryCursor.Load(), 0);
  EXPECT_EQ(HostFloat(values[0]), 3.0f);
}

// Nothing is read or stepped, and v0 keeps what the caller left in it.
TEST_F(FloatTable, AnEmptyTableIsLeftAtOnce) {
  FloatEntryCursor = 9;
  HalfEntryCursor = 9;
  WordEntryCursor = 9;
  const auto& steps = Stub(StepWordValue);
  for (const i32 count : {0, -1}) {
    context.SetWord(reg::v0, 0x1234);
    EXPECT_EQ(EditFloatEntries(rows, count, nullptr, 0), 0x1234);
    context.SetWord(reg::v0, 0x2345);
    EXPECT_EQ(EditHalfEntries(rows, count, nullptr, 0), 0x2345);
    context.SetWord(reg::v0, 0x3456);
    EXPECT_EQ(EditWordEntries(rows, count, nullptr, 0), 0x3456);
  }
  EXPECT_EQ(FloatEntryCursor.Load(), 9);
  EXPECT_EQ(HalfEntryCursor.Load(), 9);
  EXPECT_EQ(WordEntryCursor.Load(), 9);
  EXPECT_THAT(steps, IsEmpty());
}

TEST_F(FloatTable, ATableWithNoValueAtAllEndsTheSearchAfterOneTurn) {
  rows[0]->value = nullptr;
  rows[3]->value = nullptr;
  FloatEntryCursor = 0;
  Press(kDown, kDown);
  EXPECT_EQ(EditFloatEntries(rows, 4, nullptr, 0), 0);
  EXPECT_EQ(FloatEntryCursor.Load(), 0);
}

TEST_F(FloatTable, TheNoWrapEntryClampsAtTheEnds) {
  const auto& edits = Stub(EditFloatEntries);
  EditFloatEntriesNoWrap(rows, 4);
  EXPECT_THAT(edits, ElementsAre(FieldsAre(Ptr<void>(rows), 4, &FloatEditorWord, 0)));
}

TEST_F(Steps, TheHalfAndWordEditorsPassTheirEntriesAndTheWrapFlag) {
  const Ptr<HalfValueEntry> halves = New<HalfValueEntry>(2);
  halves[1]->value = New<i16>();
  halves[1]->step = -2;
  halves[1]->minimum = -100;
  halves[1]->maximum = 300;
  const Ptr<WordValueEntry> words = New<WordValueEntry>(2);
  words[0]->value = New<i32>();
  words[0]->step = 70000;
  words[0]->minimum = -1;
  words[0]->maximum = 1 << 20;
  HalfEntryCursor = 1;
  WordEntryCursor = 0;
  PadEdgeWords[1]->held = kLeft;
  const auto& halfs = Stub(StepHalfValue);

  EditHalfEntries(halves, 2, nullptr, 7);
  EditWordEntries(words, 2, nullptr, 0);

  EXPECT_THAT(halfs, ElementsAre(FieldsAre(kLeft, kRight, kLeft, halves[1]->value.Load(), -2, -100,
                                           300, 7)));
  EXPECT_EQ(*words[0]->value.Load(), -1);  // 0 - 70000 clamped at the minimum
}

}  // namespace
}  // namespace lifted
