// The garage answering real pad presses: the pads' own server, the menu's input block, and the
// menu frame's task, post-task and deferred passes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/pads/routines.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

using GarageOnThePads = RuntimeTest;

TEST_F(GarageOnThePads, DownMovesTheCursorAndCircleLeavesTwentyFramesLater) {
  options.presses.push_back({.button = "down", .from = 10, .to = 10});
  options.presses.push_back({.button = "circle", .from = 20, .to = 20});
  StubPending();
  Stub(IsKindSelectionAllowed, [](i64, PartRecords, PartChoices) { return 1; });
  Stub(StepGaragePart, [](i32, i32) {
    GaragePartIndex = 10 * GarageCursorSlot;
    return 1;
  });
  const auto& opened = Stub(MenuScreenD2Entry);
  Stub(LayoutWorkAreaSlot1);
  std::vector<i32> cursor;
  u64 left_at = 0, entered = 0;
  i32 slot = -1;
  Run([&] {
    ASSERT_EQ(PadSystemInit(0), 1);
    PadOpen(0, 0);
    PadOpen(1, 0);
    GarageWorkPointer = New<GarageWork>();
    SharedScreenRecordPointer = &PlayerData[0];
    MenuScreenStates->unk18[0] = 5;
    GarageHandOverBlocks[0] = 0x1D8F78;
    GarageScreenOpen(0);
    slot = GarageWorkPointer.Load()->task_slot;
    GarageWorkPointer.Load()->state = 3;
    GarageWorkPointer.Load()->frame_count = 100;  // built: only the buttons remain
    MenuInputPhase = 2;
    while (Frame() < 60 && opened.empty()) {
      GsWaitVerticalBlank(0);
      MenuReadInput();
      RunMenuScreenTasks();
      RunMenuScreenPostTasks();
      RunDeferredCalls();
      // What the parts panel does once a step has settled: the garage takes buttons again.
      if (MenuInputPhase == 0 && MenuLeaveRequest == 0) MenuInputPhase = 2;
      if (MenuLeaveRequest == 5 && left_at == 0) left_at = Frame();
      cursor.push_back(GarageCursorSlot);
    }
    entered = Frame();
  });
  EXPECT_EQ(cursor.front(), 0);
  EXPECT_EQ(cursor.back(), 1);  // one press, one step
  ASSERT_NE(left_at, 0u);
  EXPECT_EQ(entered - left_at, 19u) << "the 20th frame of the request is the last";
  EXPECT_THAT(opened, ElementsAre(FieldsAre(5)));
  EXPECT_FALSE(MenuSlotTables->screen_tasks[slot].Load());
  EXPECT_FALSE(MenuSlotTables->screen_post_tasks[slot].Load());
  EXPECT_EQ(GarageWorkPointer.Load().address, 0u);
}

}  // namespace
}  // namespace lifted
