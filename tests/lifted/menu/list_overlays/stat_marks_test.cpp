/*
 * Checks the marks that show, for six rows of stats, whether a category's part is higher or lower
 * than another, and the layout of the work area that holds their record. Opening the marks picks a
 * comparison through CompareJumpTable, which fills the incoming marks; the slot's update then
 * fades them in and makes them the resting marks, and the draw turns them into icons. The
 * comparison routines are stubbed, so a test decides their result and checks what is passed to
 * them. The layout test follows the addresses given to one record after another.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/library/soft_float/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

using Marks = std::vector<i8>;

class StatMarksTest : public GameTest, public MenuFrames<StatMarksTest> {
 protected:
  StatMarksTest() : MenuFrames({.passes = kMenuSlotPasses}) {
    StatCompareMarksPointer = New<StatCompareMarksRecord>();
    SharedScreenRecordPointer = New<PlayerDataRecord>();
    // Zeroes count as filled slots here; a test writes -1 where it wants an empty one.
    CurrentClassFileRow = New<i32>(16);
    DialogBufferEntryA = NewBytes(0x60).As<DialogBufferEntry>();
    DialogBufferEntryB = NewBytes(0x60).As<DialogBufferEntry>();
    // Different ids tell which entry the marks were worked out for: 40 on opening, 41 once they
    // are worked out again.
    DialogBufferEntryA.Load()->id = 40;
    DialogBufferEntryB.Load()->id = 41;
    // Made-up addresses that carry the category, so that an argument shows where it was read:
    // category 5 gives 0x1000500 and 0x1100500. They only travel as arguments to stubs and have
    // nothing planted behind them.
    for (i32 c = 0; c < 14; ++c) {
      NextCaptionTable[c] = Ptr<CaptionTextBlock>(0x1000000u + 0x100u * c);
      SharedScreenRecordPointer.Load()->class_text_pointers[c] = Ptr<void>(0x1100000u + 0x100u * c);
    }
    // The first step sets the length of the leave in the cross-fade test: at 8 a frame, 128 takes
    // 16 frames. Changing it changes the frame counts there.
    PlantFloats(&CompareMarksFadeOutStep, {8, 32, 16});
    // The slot search and the update and final passes stay real, so that a slot opened by a test
    // is run and released by Frame.
    StubAllBut(OpenStatCompareMarks, StatCompareMarksUpdate, StatCompareMarksDraw,
               StatCompareMarksFinish, SetStatCompareMarksX, CompareCategoryStats, FindFreeMenuSlot,
               RunMenuSlotUpdates, RunMenuSlotFinals);
  }

  // The comparison of the block at `entry` writes `marks`.
  void Route(i32 category, u32 entry, const Marks& marks) {
    // This only points the table at a block. The test must also stub the routine that the block
    // calls and have that stub copy `comparison`, or the marks planted here go nowhere.
    CompareJumpTable[category] = entry;
    comparison = marks;
  }
  Marks Incoming() {
    Marks out;
    for (i32 row = 0; row < 6; ++row)
      out.push_back(StatCompareMarksPointer.Load()->incoming_marks[row]);
    return out;
  }
  Marks Resting() {
    Marks out;
    for (i32 row = 0; row < 6; ++row)
      out.push_back(StatCompareMarksPointer.Load()->resting_marks[row]);
    return out;
  }
  // A menu frame with these buttons held and none new.
  void Frame(u16 held = 0) { MenuFrames::Frame(WithHeld(0, held)); }

  // Read by the stubs when they are called, not when they are made, so a test can change the
  // outcome between frames.
  Marks comparison;
};

TEST_F(StatMarksTest, OpeningComparesTheCategoryThroughTheGamesTable) {
  const auto& calls = Stub(CompareStatSet05, [this](Ptr<void>, Ptr<void>, Ptr<i8> marks, i32) {
    for (i32 row = 0; row < 6; ++row) marks[row] = comparison[row];
    return 0;
  });
  Route(5, 0x267194, {1, -1, 0, 1, 0, 0});
  CurrentClassFileRow.Load()[5] = -1;  // The category's slot is empty.
  const Ptr<StatCompareMarksRecord> marks = StatCompareMarksPointer;
  // The low byte is clear and the rest is not, so the check for 0xABCDEF48 shows that opening
  // replaces that byte alone.
  marks->icon->blend = 0xABCDEF00u;
  // Only the low byte of the second argument names the category: 0x105 opens category 5.
  OpenStatCompareMarks(222, 0x105);
  EXPECT_EQ(MenuSlotTables->draws[222].Load(), StatCompareMarksDraw);
  EXPECT_EQ(marks->category, 5);
  EXPECT_EQ(marks->resting_id, 40);
  EXPECT_EQ(marks->incoming_id, 40);
  EXPECT_EQ(marks->icon->blend.Load(), 0xABCDEF48u);
  EXPECT_THAT(HostFloats(&marks->icon->x0, 2), ElementsAre(532, 0));
  EXPECT_FLOAT_EQ(HostFloat(marks->icon->x1), 544);
  EXPECT_THAT(Incoming(), ElementsAre(1, -1, 0, 1, 0, 0));
  // The two records come from entry 5 of their tables, and the last argument is 1 because the
  // category's slot holds -1.
  EXPECT_THAT(calls, ElementsAre(FieldsAre(Ptr<void>(0x1100500u), Ptr<void>(0x1000500u),
                                           &marks->incoming_marks, 1)));
  // The call returns to 0x14 past 0x267194, so it was made from the block that the table named.
  EXPECT_EQ(stub_calls().back().return_address, 0x2671A8u);

  EXPECT_EQ(SetStatCompareMarksX(500.0f), marks);
  // Moving the left edge moves the right one with it and keeps the width of 12: 532 to 544 becomes
  // 500 to 512.
  EXPECT_THAT(HostFloats(&marks->icon->x0, 1), ElementsAre(500));
  EXPECT_FLOAT_EQ(HostFloat(marks->icon->x1), 512);
}

TEST_F(StatMarksTest, AnotherCategoryClearsTheMarksAndOnePastTheTableComparesNothing) {
  const Ptr<i8> marks = StatCompareMarksPointer.Load()->incoming_marks;
  // 7 is no result of a comparison, so it tells marks that were cleared from marks that were left
  // alone.
  for (i32 row = 0; row < 6; ++row) marks[row] = 7;
  CompareCategoryStats(3, 4, marks);
  EXPECT_THAT(Incoming(), ElementsAre(0, 0, 0, 0, 0, 0));
  for (i32 row = 0; row < 6; ++row) marks[row] = 7;
  // Categories run from 0 to 13. Outside them the marks are not even cleared, although the two
  // arguments agree.
  CompareCategoryStats(14, 14, marks);
  CompareCategoryStats(-1, -1, marks);
  EXPECT_THAT(Incoming(), ElementsAre(7, 7, 7, 7, 7, 7));
  EXPECT_TRUE(stub_calls().empty());
}

TEST_F(StatMarksTest, ABlockWordOutsideTheComparisonGoesOnThereWithTheSetUpsRegisters) {
  constexpr u32 kElsewhere = 0x100400;
  CompareJumpTable[3] = kElsewhere;
  const auto& elsewhere = Stub(Fn<void(i64, i64, Ptr<i8>)>(kElsewhere));
  const Ptr<i8> marks = New<i8>(8);
  CompareCategoryStats(3, 3, marks);
  // a0 and a1: the words of the two records; a2: the second record itself.
  const i64 first_word = (SharedScreenRecordPointer.Load()->class_text_pointers + 3).address;
  const i64 second_word = (NextCaptionTable + 3).address;
  // The first two arguments are the addresses of the table words, while the third is the value
  // loaded from the second table: 0x1000000 + 0x100 * 3. The caller's marks pointer is not among
  // them.
  EXPECT_THAT(elsewhere, ElementsAre(FieldsAre(first_word, second_word, Ptr<i8>(0x1000300))));
}

TEST_F(StatMarksTest, TheLastComparisonTakesTheRowsAssignedRecords) {
  const auto& calls = Stub(ComparePartsBySubtypeAveraged);
  Route(12, 0x26723C, {});
  const Ptr<PlayerDataRecord> records = SharedScreenRecordPointer;
  records->class_file_row = 2;
  // Columns 10 and 11 of the current row decide which records are passed. A filled column 10
  // brings in text pointer 12, a filled column 11 brings in text pointer 11, and -1 gives null.
  // The last argument is 1 only when both are empty.
  records->class_file_rows[2][10] = -1;
  records->class_file_rows[2][11] = 4;
  const Ptr<i8> marks = StatCompareMarksPointer.Load()->incoming_marks;
  CompareCategoryStats(12, 12, marks);
  records->class_file_rows[2][11] = -1;
  CompareCategoryStats(12, 12, marks);
  records->class_file_rows[2][10] = 3;
  CompareCategoryStats(12, 12, marks);
  const Ptr<void> none = nullptr, first(0x1100C00u), second(0x1100B00u), compared(0x1000C00u);
  EXPECT_THAT(calls, ElementsAre(FieldsAre(none, second, compared, marks, 0),
                                 FieldsAre(none, none, compared, marks, 1),
                                 FieldsAre(first, none, compared, marks, 0)));
}

TEST_F(StatMarksTest, TheMarksAreWorkedOutAgainAtTheChangingStepAndCrossFadeIn) {
  Stub(CompareStatSet01, [this](Ptr<void>, Ptr<void>, Ptr<i8> marks, i32) {
    for (i32 row = 0; row < 6; ++row) marks[row] = comparison[row];
    return 0;
  });
  Route(1, 0x267124, {1, 1, 1, 1, 1, 1});
  OpenStatCompareMarks(219, 1);
  // Eight frames are enough for the opening marks to fade in and become the resting ones.
  for (i32 i = 0; i < 8; ++i) Frame();
  const Ptr<StatCompareMarksRecord> marks = StatCompareMarksPointer;
  EXPECT_EQ(marks->crossfading, 0);
  EXPECT_THAT(Resting(), ElementsAre(1, 1, 1, 1, 1, 1));

  comparison = {-1, 0, 1, 0, -1, 0};
  Frame(0x0800);  // Waits for the changing step.
  EXPECT_EQ(marks->recompute_request, 1);
  // The held button only left a request; the new comparison runs in the first frame that finds the
  // step at 100.
  MenuScreenStep = 100;
  Frame();
  EXPECT_EQ(marks->incoming_id, 41);
  EXPECT_THAT(Incoming(), ElementsAre(-1, 0, 1, 0, -1, 0));
  // The old marks stay in the resting set while the new ones fade in, so that both can be shown
  // during the change.
  EXPECT_THAT(Resting(), ElementsAre(1, 1, 1, 1, 1, 1));
  for (i32 i = 0; i < 7; ++i) Frame();
  EXPECT_THAT(Resting(), ElementsAre(-1, 0, 1, 0, -1, 0));
  EXPECT_EQ(marks->resting_id, 41);

  MenuLeaveRequest = 1;
  // At 8 a frame the fade from 128 needs 16 frames, so after 15 the slot must still be in use.
  for (i32 i = 0; i < 15; ++i) Frame();
  EXPECT_EQ(marks->finished, 0);
  Frame();
  EXPECT_EQ(MenuSlotTables->draws[219].Load(), nullptr);
}

TEST_F(StatMarksTest, EachSetDrawsAnIconForTheRowsThatAreHigherOrLower) {
  struct Icon {
    i32 u0, u1;
    float y0, y1, red, alpha;
    bool operator==(const Icon&) const = default;
  };
  std::vector<Icon> icons;
  // The values are copied during the call because the icon record moves on from row to row; a kept
  // pointer would show only its last state.
  Stub(EmitSpritePacket, [&](i32 texture, Ptr<MenuSpriteRecord> sprite, u32 tag) {
    EXPECT_EQ(texture, 1);
    EXPECT_EQ(tag, 1u);
    icons.push_back({sprite->u0, sprite->u1, HostFloat(sprite->y0), HostFloat(sprite->y1),
                     HostFloat(sprite->red), HostFloat(sprite->alpha)});
  });
  // The cast drops the fraction, so an alpha of 0.5 counts as 0.
  Stub(FloatToUInt, [](F32 value) { return static_cast<u32>(HostFloat(value)); });
  const Ptr<StatCompareMarksRecord> marks = StatCompareMarksPointer;
  marks->first_row_y = 280.0f;
  marks->strip_u = 228.0f;
  const i8 pattern[6] = {1, 0, -1, 2, -1, 1};
  // Rows are 16 apart from 280, so row 2 stands at 312. A mark of 1 takes the strip from 228 and a
  // mark of -1 from 12 further on; 0 and 2 draw nothing.
  for (i32 row = 0; row < 6; ++row) marks->incoming_marks[row] = pattern[row];
  marks->resting_alpha = GuestFloat(0.5);  // Not a whole 1.
  marks->incoming_alpha = 64.0f;
  StatCompareMarksDraw(0);
  EXPECT_THAT(icons,
              ElementsAre(Icon{228, 240, 280, 288, 98, 64}, Icon{240, 252, 312, 320, 253, 64},
                          Icon{240, 252, 344, 352, 253, 64}, Icon{228, 240, 360, 368, 98, 64}));
  // Rows without an icon still move the position on: 280 + 6 * 16 = 376.
  EXPECT_FLOAT_EQ(HostFloat(marks->icon->y0), 376);

  icons.clear();
  ForgetStubCalls();
  // An id of -1 hides the set even though its marks and alpha are still there; the packets around
  // the icons are sent all the same.
  marks->incoming_id = -1;
  StatCompareMarksDraw(0);
  EXPECT_TRUE(icons.empty());
  EXPECT_THAT(StubCallNames(),
              ElementsAre("EmitGsRegisterPacket", "EmitDmaCallTag", "EmitDmaRetTag"));
}

using LayoutTest = GameTest;

TEST_F(LayoutTest, TheLayoutPlacesEachRecordAtTheNextMultipleOf16) {
  StubAllBut(LayoutWorkAreaSlot6B, RoundUpMultiple, InitDialogWorkD, InitDialogWorkE);
  for (const auto& init : {InitDialogWorkC, InitGarageTextWork, InitDialogWorkA, InitDialogWorkB,
                           InitGarageTextBoxWork, InitGaragePartsPanelWork, InitDialogBufferWork}) {
    Stub(Fn<i32(Ptr<void>)>(init), [](Ptr<void>) { return 0x18; });
  }
  // Deliberately off a multiple of 16, so that the first record has to move up to 0x800010.
  MenuWorkAreaTable[6] = Ptr<u8>(0x800008u);
  const Ptr<u8> end = LayoutWorkAreaSlot6B();
  EXPECT_EQ(ScreenQChoiceWorkPtr.Load().address, 0x800010u);
  EXPECT_EQ(ScreenQListWorkPtr.Load().address, 0x8002D0u);
  EXPECT_EQ(ScreenQItemWorkPtr.Load().address, 0x800D10u);
  EXPECT_EQ(ProfileValueReadoutPointer.Load().address, 0x8D4250u);
  EXPECT_EQ(CaptionLinePointer.Load().address, 0x8D42B0u);
  // The gap from CaptionLinePointer is 0x90, the 144 bytes that InitDialogWorkD returns. The marks
  // record likewise takes the 160 of InitDialogWorkE, which puts the next one at 0x8D4460.
  EXPECT_EQ(CaptionValueReadoutPointer.Load().address, 0x8D4340u);
  EXPECT_EQ(StatCompareMarksPointer.Load().address, 0x8D43C0u);
  // Seven records of 0x18 bytes, each rounded up to 0x20.
  EXPECT_EQ(end.address, 0x8D4460u + 7 * 0x20);
  EXPECT_EQ(ScreenQWorkEnd.Load(), end);

  // Each of these two rounds the address it is given: 0x900001 goes up to 0x900010, while 0x900020
  // below is already a multiple and stays.
  EXPECT_EQ(InitDialogWorkD(Ptr<void>(0x900001u)), 144);
  EXPECT_EQ(CaptionLinePointer.Load().address, 0x900010u);
  EXPECT_EQ(InitDialogWorkE(Ptr<void>(0x900020u)), 160);
  EXPECT_EQ(StatCompareMarksPointer.Load().address, 0x900020u);
}

}  // namespace
}  // namespace lifted
