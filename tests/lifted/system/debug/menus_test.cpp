/*
 * Runs debug menus described by an argument list and checks the values, the cursor and the reports
 * they leave. A line is its type, label, value, lower bound, upper bound and step, and the type
 * picks the line's editor from DebugMenuEditorTable. DebugMenuCursor is shared by all menus, so
 * each test starts it at 0 or sets its own. The selected line is edited first, and the cursor
 * moves after that.
 */
#include "lifted/library/format/routines.h"
#include "lifted/records/pad.h"
#include "lifted/system/debug/routines.h"
#include "support/game/game_test.h"
#include "support/library_data/library_data.h"

namespace lifted {
namespace {

// These values index DebugMenuEditorTable. The fixture gives kNone no editor.
enum Type : u32 { kS8 = 1, kS16 = 2, kS32 = 3, kU32 = 4, kFloat = 8, kNone = 9 };

struct DebugMenus : GameTest {
  DebugMenus() {
    PlantLibraryData();
    // The table holds the addresses of the guest's routines, so each entry is built from a
    // routine's pc.
    const std::pair<Type, u32> editors[] = {{kS8, EditValueLineS8.pc},
                                            {kS16, EditValueLineS16.pc},
                                            {kS32, EditValueLineS32.pc},
                                            {kU32, EditValueLineU32.pc},
                                            {kFloat, EditValueLineFloat.pc}};
    for (const auto& [type, pc] : editors) DebugMenuEditorTable[type] = DebugLineEditor(pc);
    PlantString(SelectedLinePrefix, "> ");
    PlantString(OtherLinePrefix, "  ");
    DebugMenuCursor = 0;
  }

  static void Press(u32 buttons) {
    // Setting both words makes each press a new one, even for the same button twice in a row.
    PadEdgeWords[1]->held = buttons;
    PadEdgeWords[1]->up_before = buttons;
  }

  const Ptr<char> label = NewString("speed");
};

TEST_F(DebugMenus, TheSelectedIntegerLineStepsByTheStepsSizeAndWrapsAtItsBounds) {
  const Ptr<i8> byte = New<i8>();
  const Ptr<i32> word = New<i32>();
  const Ptr<u32> unsigned_word = New<u32>();
  // No wrap where the step passes the type's range: 130 is -126.
  *byte = 120;
  Press(kButtonRight);
  RunDebugMenu(1, {kS8, label, byte, -5, 125, 10});
  EXPECT_EQ(*byte, -126);
  *word = 9;
  // Only the size of the step counts: -3 still raises 9 to 12, which is past 10 and wraps to 0.
  RunDebugMenu(1, {kS32, label, word, 0, 10, -3});
  EXPECT_EQ(*word, 0);
  *unsigned_word = 1;
  Press(kButtonLeft);
  RunDebugMenu(1, {kU32, label, unsigned_word, 0, 100, 2});
  EXPECT_EQ(*unsigned_word, 0xFFFFFFFFu);  // not below 0, unsigned
  *word = 1;
  // 1 - 3 is -2, below the lower bound, so the value wraps to 10.
  RunDebugMenu(1, {kS32, label, word, 0, 10, 3});
  EXPECT_EQ(*word, 10);
  Press(kButtonLeft | kButtonRight);  // only the raise
  // The bound is now 20, so that 10 + 3 stays inside it.
  RunDebugMenu(1, {kS32, label, word, 0, 20, 3});
  EXPECT_EQ(*word, 13);
}

TEST_F(DebugMenus, OnlyTheSelectedLineChangesAndTheCursorMovesAfterwards) {
  const Ptr<i16> halves = New<i16>(2);
  halves[0] = 5;
  halves[1] = 5;
  DebugMenuCursor = 2;
  Press(kButtonRight | kButtonUp);
  // A type without an editor takes only its own slot.
  RunDebugMenu(3, {kS16, label, halves, 0, 100, 1, kNone, kS16, label, &halves[1], 0, 100, 1});
  EXPECT_EQ(halves[0], 5);
  EXPECT_EQ(halves[1], 6);
  EXPECT_EQ(DebugMenuCursor, 1);
}

TEST_F(DebugMenus, UpAndDownWrapTheSharedCursorOverTheMenusLength) {
  const Ptr<i32> word = New<i32>();
  const struct {
    i32 cursor, count;
    u32 pressed;
    // A cursor past the end is not pulled back by going up, so 10 becomes 9 even with two lines,
    // while going down gives 0. With both buttons pressed, up wins: 1 becomes 0.
    i32 moved;
  } cases[] = {{10, 2, kButtonDown, 0},
               {10, 2, kButtonUp, 9},
               {0, 1, kButtonUp, 0},
               {0, 1, kButtonDown, 0},
               {1, 3, kButtonUp | kButtonDown, 0},
               {2, 3, kButtonDown, 0}};
  for (const auto& c : cases) {
    DebugMenuCursor = c.cursor;
    Press(c.pressed);
    if (c.count == 1) {
      RunDebugMenu(1, {kS32, label, word, 0, 9, 1});
    } else if (c.count == 2) {
      RunDebugMenu(2, {kS32, label, word, 0, 9, 1, kS32, label, word, 0, 9, 1});
    } else {
      RunDebugMenu(3, {kNone, kNone, kNone});
    }
    EXPECT_EQ(DebugMenuCursor, c.moved) << c.cursor << " " << c.pressed;
  }
}

TEST_F(DebugMenus, TheFloatLineRaisesOnLeftInDoublesAndReportsTheOldValue) {
  const auto& reports = Stub(PrintFormat);
  const Ptr<F32> value = New<F32>();
  *value = 0.5f;
  Press(kButtonLeft | kButtonRight);
  // Left wins over right, and the step's sign is ignored: 0.5 + 0.25 is 0.75.
  RunDebugMenu(1, {kFloat, label, value, F64(0.0), F64(1.0), F64(-0.25)});
  EXPECT_EQ(*value, F32(0.75f));
  Press(kButtonLeft);
  RunDebugMenu(1, {kFloat, label, value, F64(0.0), F64(1.0), F64(0.25)});
  // Reaching the maximum exactly does not wrap. The next step would give 1.25 and does.
  EXPECT_EQ(*value, F32(1.0f));
  RunDebugMenu(1, {kFloat, label, value, F64(0.0), F64(1.0), F64(0.25)});
  EXPECT_EQ(*value, F32(0.0f));  // past the maximum
  Press(kButtonRight);
  RunDebugMenu(1, {kFloat, label, value, F64(-1.0), F64(1.0), F64(0.5)});
  // Right lowers the value. One more step of 0.75 would give -1.25, which wraps to the maximum.
  EXPECT_EQ(*value, F32(-0.5f));
  RunDebugMenu(1, {kFloat, label, value, F64(-1.0), F64(1.0), F64(0.75)});
  EXPECT_EQ(*value, F32(1.0f));  // below the minimum
  // One report for each of the five steps.
  ASSERT_EQ(reports.size(), 5u);
  EXPECT_EQ(std::get<0>(reports[0]).address, Ptr<char>(FloatEditReport).address);
  // Taken as a single, 0.1 is more than 0.1.
  *value = 0.0f;
  Press(kButtonLeft);
  // The raised value is about 0.1000000015 as a single, above the maximum held as a double, so it
  // wraps to 0.
  RunDebugMenu(1, {kFloat, label, value, F64(0.0), F64(0.1), F64(0.1)});
  EXPECT_EQ(*value, F32(0.0f));
}

}  // namespace
}  // namespace lifted
