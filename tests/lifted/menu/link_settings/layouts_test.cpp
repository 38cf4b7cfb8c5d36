// Where screens G1 and G2 lie in the work area, and how their post tasks end them.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class LinkSettingsLayout : public GameTest {};

TEST_F(LinkSettingsLayout, EachBlockFollowsTheLastOnASixteenByteBoundary) {
  // The stub's call list grows with each round, which is why the last check looks at its back: the
  // address handed over in the current round.
  const auto& pack_work = Stub(InitMenuPackWork, [](Ptr<void>) { return 4; });
  // One aligned start, one just past a boundary and one just short of the next: 0x800000 stays,
  // while 0x800001 and 0x80000F both round up to 0x800010.
  for (const u32 start : {0x800000u, 0x800001u, 0x80000Fu}) {
    const u32 first = (start + 15) & ~15u;
    MenuWorkAreaTable[13] = Ptr<u8>(start);
    MenuWorkAreaTable[14] = Ptr<u8>(start + 0x100000);
    LayoutWorkAreaSlot13();
    LayoutWorkAreaSlot14();
    EXPECT_EQ(ScreenG1RecordPointer.Load().address, first) << start;
    // The gaps are what each block takes: 0xE40 for the record, then 0xB4000 for the pictures.
    // Both are multiples of 16, so rounding adds nothing after the start.
    EXPECT_EQ(ScreenG1Pictures.Load().address, first + 0xE40) << start;
    EXPECT_EQ(SelectorWorkPointer.Load().address, first + 0xE40 + 0xB4000) << start;
    const u32 g2 = first + 0x100000;
    EXPECT_EQ(ScreenG2RecordPointer.Load().address, g2) << start;
    EXPECT_EQ(ScreenG2FileBuffer.Load().address, g2 + 0x3C0) << start;
    EXPECT_EQ(ScreenG2TableBuffer.Load().address, g2 + 0x3C0 + 0x48000) << start;
    EXPECT_EQ(std::get<0>(pack_work.back()).address, g2 + 0x3C0 + 0x90000) << start;
  }
}

TEST_F(LinkSettingsLayout, ALayoutAgainKeepsWhatTheRecordHolds) {
  Stub(InitMenuPackWork, [](Ptr<void>) { return 4; });
  MenuWorkAreaTable[14] = Ptr<u8>(0x800000);
  LayoutWorkAreaSlot14();
  // Planted between two layouts; it would be lost if the layout cleared the record.
  ScreenG2RecordPointer.Load()->task_index = 7;
  LayoutWorkAreaSlot14();
  EXPECT_EQ(ScreenG2RecordPointer.Load()->task_index, 7);
}

// Each table entry gets its own non-zero value, 0x103 and 0x203 for entry 3, so that a cleared
// pair stands out from those that must stay. The values are only compared, not called.
class LinkSettingsPostTasks : public GameTest {
 public:
  LinkSettingsPostTasks() {
    ScreenG1RecordPointer = New<ScreenG1Record>();
    ScreenG2RecordPointer = New<ScreenG2Work>();
    for (i32 n = 0; n < kScreenTasks; ++n) {
      MenuSlotTables->screen_tasks[n] = MenuSlotRoutine(0x100 + n);
      MenuSlotTables->screen_post_tasks[n] = MenuSlotRoutine(0x200 + n);
    }
  }
  // True only when both tables are empty at n; a task removed without its post task does not
  // count.
  bool Cleared(i32 n) {
    return !MenuSlotTables->screen_tasks[n].Load() && !MenuSlotTables->screen_post_tasks[n].Load();
  }
};

TEST_F(LinkSettingsPostTasks, TheG1PostTaskEndsTheScreenOnlyOnceItLeaves) {
  const auto& repeats = Stub(PadClearRepeat);
  ScreenG1RecordPointer.Load()->task_index = 3;
  MenuScreenG1PostTask(3);
  EXPECT_TRUE(repeats.empty());
  EXPECT_FALSE(Cleared(3));

  ScreenG1RecordPointer.Load()->handed_over = 1;
  MenuScreenG1PostTask(0);  // The entry it was called through does not matter.
  EXPECT_THAT(repeats, ElementsAre(FieldsAre(0, 0, 0x10u), FieldsAre(0, 0, 0x40u),
                                   FieldsAre(0, 0, 0x20u), FieldsAre(0, 0, 0x80u)));
  // The index comes from the record's task_index, so entry 3 goes although the call names 0.
  for (i32 n = 0; n < kScreenTasks; ++n) EXPECT_EQ(Cleared(n), n == 3) << n;
}

TEST_F(LinkSettingsPostTasks, TheG2PostTaskEndsTheScreenAndForgetsItsRecord) {
  const auto& repeats = Stub(PadClearRepeat);
  // A copy of the pointer, since the post task sets the shared one to null once the screen leaves,
  // and the first call must be shown to keep it.
  const Ptr<ScreenG2Work> record = ScreenG2RecordPointer;
  record->task_index = 5;
  ScreenG2PostTask(5);
  EXPECT_TRUE(repeats.empty());
  EXPECT_EQ(ScreenG2RecordPointer.Load().address, record.address);

  record->handed_over = 1;
  ScreenG2PostTask(5);
  // Up and down are cleared here; G1 clears right and left as well.
  EXPECT_THAT(repeats, ElementsAre(FieldsAre(0, 0, 0x10u), FieldsAre(0, 0, 0x40u)));
  EXPECT_FALSE(ScreenG2RecordPointer.Load());
  for (i32 n = 0; n < kScreenTasks; ++n) EXPECT_EQ(Cleared(n), n == 5) << n;
}

class ScreenG1Question : public GameTest {};

TEST_F(ScreenG1Question, OnlyTheAnswerZeroLeavesTheLink) {
  const auto& windows = Stub(RequestWindowsClose);
  MenuInputPhase = 2;
  DialogChoiceResult = 1;
  MenuScreenG1DialogCallback();
  EXPECT_TRUE(windows.empty());
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_EQ(MenuResult, 0);

  // Planted non-zero so that the reset to 0 shows.
  MenuUnk4685C4 = 21;
  DialogChoiceResult = 0;
  MenuScreenG1DialogCallback();
  EXPECT_EQ(MenuResult, 3);
  EXPECT_EQ(MenuInputPhase, 0);
  EXPECT_EQ(MenuFrameReport, 1);
  EXPECT_EQ(MenuUnk4685C4, 0);
  EXPECT_EQ(MenuLeaveRequest, 1);
  EXPECT_EQ(MenuInputLock, 1);
  EXPECT_THAT(windows, ElementsAre(FieldsAre(4, 4, 1), FieldsAre(15, 34, 1), FieldsAre(66, 66, 1)));
}

}  // namespace
}  // namespace lifted
