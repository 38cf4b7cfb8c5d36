// The running garage: the widgets on their frames, the buttons, the exit countdown and the
// hand-over, through the menu frame's own task, post-task and deferred passes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/two_player_battle/routines.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

using ::testing::IsEmpty;

// Masks for Frame(), which tests join with | to press several buttons in one frame, as kBack |
// kDown does to see which of the two wins.
constexpr u64 kUp = 0x10, kRight = 0x20, kDown = 0x40;
constexpr u64 kTriangle = 0x10000000, kConfirm = 0x20000000, kBack = 0x40000000;

// Each test calls OpenRunning first, then StubPending, then stubs the routines it watches or
// steers. The open has to come first because it fills the work record and part tables that the
// tests go on to change.
class GarageScreenTest : public GameTest, public MenuFrames<GarageScreenTest> {
 protected:
  GarageScreenTest() : MenuFrames({.passes = kMenuScreenFrame}) {
    GarageWorkPointer = New<GarageWork>();
    SharedScreenRecordPointer = &PlayerData[0];
    // Ten entries a category keep the part numbers used here, such as a browsed 7 or 9, inside
    // their lists.
    for (i32 c = 0; c < 15; ++c) CategoryEntryCounts[c] = 10;
    GarageHandOverBlocks[0] = 0x1D8F78;
    GarageHandOverBlocks[1] = 0x1D8FAC;
    GarageHandOverBlocks[2] = 0x1D8FF8;
    GarageHandOverBlocks[3] = 0x1D9020;
    GarageHandOverBlocks[4] = 0x1D9060;
  }

  // Opened with the given machine, its data prepared, in its running state at `frame`.
  void OpenRunning(i32 mode, i32 frame) {
    Stub(PadSetRepeat);
    Stub(PadClearRepeat);
    // Slot i is fitted with part i % 5, so slots 0 and 10 hold part 0, slot 11 holds 1 and slot 13
    // holds 3. The row is written before the open is called.
    PlayerData[0]->class_file_row = 0;
    for (i32 i = 0; i < kPartSlots; ++i) PlayerData[0]->class_file_rows[0][i] = i % 5;
    GarageScreenOpen(mode);
    const Ptr<GarageWork> work = GarageWorkPointer;
    // The running state is set directly, without playing the states before it, so the saved parts
    // are filled by hand. They equal table 0 at this point, meaning that nothing is browsed; a
    // test makes a browsed part by changing PartSlotTables[0] afterwards.
    work->state = 3;
    work->frame_count = frame;
    work->saved_slot_part = PartSlotTables[0][0];
    work->saved_slot10_part = PartSlotTables[0][10];
    work->saved_slot11_part = PartSlotTables[0][11];
  }
};

// Runs 41 frames, counts 0 to 40, so levels[n] is the input level after the frame that began with
// count n.
TEST_F(GarageScreenTest, BuildsItsWidgetsOnTheirFramesAndRaisesTheInputLevel) {
  OpenRunning(0, 0);
  StubPending();
  std::vector<std::string> made;
  // One list shared by three stubs, so the order between windows, sprites and cursors is checked
  // as well as the order within each kind.
  Stub(CreateMenuWindow, [&](Ptr<MenuWindowParams> p) {
    made.push_back("window " + std::to_string(p->slot_request));
    return 0;
  });
  Stub(CreateMenuSprite, [&](Ptr<MenuSpriteParams> p) {
    made.push_back("sprite " + std::to_string(p->slot_request));
  });
  Stub(CreateMenuCursor, [&](Ptr<MenuSpriteParams> p) {
    made.push_back("cursor " + std::to_string(p->slot_request));
  });
  // Selections must count as allowed here: a refusal opens the slot-rule warning, whose two
  // sprites would end up in the list of made widgets.
  Stub(IsKindSelectionAllowed, [](i64, PartRecords, PartChoices) { return 1; });
  Stub(UpdateGarageWarningSprites);  // the limits' warnings have tests of their own
  std::vector<i32> levels;
  for (i32 frame = 0; frame <= 40; ++frame) {
    Frame();
    levels.push_back(MenuInputPhase);
  }
  EXPECT_THAT(made, ElementsAre("window 14", "window 15", "window 16", "window 17", "window 10",
                                "sprite 410", "sprite 411", "sprite 412", "sprite 413", "window 18",
                                "cursor 414", "cursor 415", "cursor 416", "cursor 417"));
  // The level rises exactly on counts 20 and 40, so the frame before each step is checked too.
  EXPECT_EQ(levels[19], 0);
  EXPECT_EQ(levels[20], 1);
  EXPECT_EQ(levels[39], 1);
  EXPECT_EQ(levels[40], 2);
  EXPECT_EQ(GarageWorkPointer.Load()->frame_count, 41);
}

// The record is opened at count 20, so the single Frame() is the one that looks at the flags. They
// reach the dialog as one value, 5, and are cleared in the same frame, which keeps the notice from
// being shown again.
TEST_F(GarageScreenTest, ShowsTheNoticeOfTheSlotFillAtFrameTwenty) {
  OpenRunning(0, 20);
  StubPending();
  const auto& sounds = Stub(PlaySoundEffect);
  const auto& notices = Stub(ShowGarageMessageDialog);
  Stub(IsKindSelectionAllowed, [](i64, PartRecords, PartChoices) { return 1; });
  GarageWorkPointer.Load()->notice_flags = 5;
  Frame();
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(1017, 127)));
  EXPECT_THAT(notices, ElementsAre(FieldsAre(5)));
  EXPECT_EQ(MenuDialogOpen, 1);
  EXPECT_EQ(GarageWorkPointer.Load()->notice_flags, 0);
}

// Count 100 lies past the frames that build the widgets, so the sprites counted here belong to the
// warning alone. Two frames under a broken rule still give one pair: GarageRuleWarningShown holds
// back a second.
TEST_F(GarageScreenTest, TheSlotRuleWarningOpensOnceAndClosesWhenTheRuleHoldsAgain) {
  OpenRunning(0, 100);
  StubPending();
  const auto& sprites = Stub(CreateMenuSprite);
  const auto& closes = Stub(CloseMenuSpriteRange);
  // Captured by reference, so changing it between frames changes the rule's answer without a new
  // stub.
  i32 fits = 0;
  Stub(IsKindSelectionAllowed, [&](i64, PartRecords, PartChoices) { return fits; });
  Frame();
  Frame();
  EXPECT_EQ(sprites.size(), 2u);
  EXPECT_EQ(GarageRuleWarningShown, 1);
  fits = 1;
  Frame();
  EXPECT_THAT(closes, ElementsAre(FieldsAre(47, 48)));
  EXPECT_EQ(GarageRuleWarningShown, 0);
}

// The cursor runs over slots 0 to 13 and wraps both ways: up from 0 gives 13, down from 13 gives
// 0. Leaving a slot drops a part that was only browsed, here 7, for the saved one, 0.
TEST_F(GarageScreenTest, DownAndUpMoveTheCursorAroundAndPutTheLeftSlotBack) {
  OpenRunning(0, 100);
  StubPending();
  Stub(IsKindSelectionAllowed, [](i64, PartRecords, PartChoices) { return 1; });
  const auto& sounds = Stub(PlaySoundEffect);
  // The index is made from the cursor slot, so the saved position 113 = 100 + 13 shows that the
  // step runs after the cursor has moved and that its result is then saved.
  const auto& steps = Stub(StepGaragePart, [](i32, i32) {
    GaragePartIndex = 100 + GarageCursorSlot;
    return 1;
  });
  PartSlotTables[0][0] = 7;  // browsed, not committed
  MenuInputPhase = 2;
  Frame(kUp);
  EXPECT_EQ(GarageCursorSlot, 13);
  EXPECT_EQ(PartSlotTables[0][0], 0);
  // A move lowers the input level to 0, which is why the test sets it to 2 again before a press
  // that should count.
  EXPECT_EQ(MenuInputPhase, 0);
  EXPECT_EQ(GarageWorkPointer.Load()->saved_list_position, 113);
  EXPECT_EQ(GarageWorkPointer.Load()->saved_slot_part, PartSlotTables[0][13]);
  Frame(kDown);  // the level is 0 until something raises it again
  EXPECT_EQ(GarageCursorSlot, 13);
  MenuInputPhase = 2;
  Frame(kDown);
  EXPECT_EQ(GarageCursorSlot, 0);
  // Three presses but two sounds and two steps: the press at level 0 does nothing at all. A step
  // of 0 settles the new slot on its own part instead of moving along the list.
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(1006, 127), FieldsAre(1006, 127)));
  EXPECT_THAT(steps, ElementsAre(FieldsAre(0, 0), FieldsAre(0, 0)));
}

// With slot 2 empty, a press in slot 9 is used up, as the level falls to 0, but neither the part
// nor the step routine is touched.
TEST_F(GarageScreenTest, RightStepsThePartButNotInSlotsThatSlotTwoCloses) {
  OpenRunning(0, 100);
  StubPending();
  Stub(IsKindSelectionAllowed, [](i64, PartRecords, PartChoices) { return 1; });
  const auto& steps = Stub(StepGaragePart);
  GarageCursorSlot = 9;
  PartSlotTables[0][2] = -1;
  PartSlotTables[0][9] = 3;
  MenuInputPhase = 2;
  Frame(kRight);
  EXPECT_EQ(PartSlotTables[0][9], 3);
  EXPECT_THAT(steps, IsEmpty());
  EXPECT_EQ(MenuInputPhase, 0);
  PartSlotTables[0][2] = 1;
  MenuInputPhase = 2;
  Frame(kRight);
  // The stub for StepGaragePart changes nothing, so 3 to 4 is the button code's own work; the
  // routine is then called with the direction, 1, to settle the choice.
  EXPECT_EQ(PartSlotTables[0][9], 4);
  EXPECT_THAT(steps, ElementsAre(FieldsAre(1, 0)));
}

TEST_F(GarageScreenTest, BackLeavesAfterTwentyFramesWithItsTasksClearedAndOpensTheCallerAgain) {
  OpenRunning(0, 100);
  StubPending();
  Stub(IsKindSelectionAllowed, [](i64, PartRecords, PartChoices) { return 1; });
  const auto& sounds = Stub(PlaySoundEffect);
  const auto& layouts = Stub(LayoutWorkAreaSlot1);
  const auto& released = Stub(FreeMenuSpriteRecords);
  const auto& opened = Stub(MenuScreenD2Entry);
  MenuScreenStates->unk18[0] = 77;
  PartSlotTables[0][0] = 9;  // browsed
  // Read now because the exit sets GarageWorkPointer to null, and the slot is needed afterwards to
  // look at the task tables.
  const i32 slot = GarageWorkPointer.Load()->task_slot;
  MenuInputPhase = 2;

  Frame(kBack | kDown);
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(1003, 127)));
  EXPECT_EQ(MenuLeaveRequest, 5);
  EXPECT_EQ(MenuInputPhase, 0);
  EXPECT_EQ(GarageCursorSlot, 0) << "the direction is held by the back press";
  // The browsed part 9 gives way to the saved 0 in the frame of the press, not at the end of the
  // countdown, and table 3 agrees with it.
  EXPECT_EQ(PartSlotTables[0][0], 0);
  EXPECT_EQ(PartSlotTables[3][0], 0);
  EXPECT_EQ(GarageLeaveCommitted, 1);
  // The press was frame 1 and this loop plays frames 2 to 19, so the Frame() after the checks is
  // the twentieth, the one that leaves. Holding back down does not start the countdown again.
  for (i32 frame = 2; frame < 20; ++frame) Frame(kBack);
  EXPECT_THAT(opened, IsEmpty());
  EXPECT_EQ(MenuSlotTables->screen_tasks[slot].Load(), GarageScreenTask);
  Frame();
  EXPECT_THAT(opened, ElementsAre(FieldsAre(77)));
  EXPECT_EQ(layouts.size(), 1u);
  EXPECT_THAT(released, ElementsAre(FieldsAre(0, 13)));
  EXPECT_FALSE(MenuSlotTables->screen_tasks[slot].Load());
  EXPECT_FALSE(MenuSlotTables->screen_post_tasks[slot].Load());
  EXPECT_EQ(GarageWorkPointer.Load().address, 0u);
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_EQ(MenuFrameReport, 1);
  EXPECT_EQ(MenuUnk4685C4, 1);
}

// An ordinary back press sets the leave request to 5 and lowers the level to 0. Under this notice
// neither happens; the press is spent on clearing GarageNoticeByte.
TEST_F(GarageScreenTest, BackWhileANoticeOfKindZeroIsUpOnlyDismissesIt) {
  OpenRunning(0, 100);
  StubPending();
  Stub(IsKindSelectionAllowed, [](i64, PartRecords, PartChoices) { return 1; });
  Stub(PlaySoundEffect);
  MenuInputPhase = 2;
  MenuDialogOpen = 1;
  DialogStyle = 0;
  GarageNoticeByte = 1;
  Frame(kBack);
  EXPECT_EQ(GarageNoticeByte, 0);
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_EQ(MenuInputPhase, 2);
}

// Modes 2 and 3 return by a deferred call, modes 1 and 4 by a late call to the same entry, told
// apart only by its second argument, 0 or 1.
TEST_F(GarageScreenTest, EachModeHandsBackToTheScreenThatOpenedTheGarage) {
  struct Case {
    i32 mode;
    u32 deferred;  // 0: a late call instead
    i32 second;
  };
  for (const Case c : {Case{1, 0, 0}, Case{2, MenuScreenH2Entry.pc, 0}, Case{3, F_002390E8.pc, 0},
                       Case{4, 0, 1}}) {
    // Each case needs a clean start: the exit of the case before left GarageWorkPointer null, and
    // the open takes a task slot again.
    for (i32 i = 0; i < kScreenTasks; ++i) MenuSlotTables->screen_tasks[i] = nullptr;
    GarageWorkPointer = New<GarageWork>();
    OpenRunning(c.mode, 100);
    StubPending();
    Stub(IsKindSelectionAllowed, [](i64, PartRecords, PartChoices) { return 1; });
    MenuScreenStates->unk18[0] = 33;
    MenuLeaveRequest = 5;
    // With 19 frames already counted, one pass reaches the twentieth and hands over.
    GarageWorkPointer.Load()->exit_frame_count = 19;
    MenuInputBlock[0]->all = 0;
    // Only the task pass is run, not a whole Frame(), so the queued calls are still in their
    // tables to be examined instead of having been carried out.
    RunMenuScreenTasks();
    EXPECT_EQ(MenuSlotTables->deferred[0].Load().pc, c.deferred) << c.mode;
    // The argument 33 is written to the deferred queue in every mode, even where the deferred
    // entry itself stays null.
    EXPECT_EQ(MenuCallArguments->deferred[0], 33);
    if (c.deferred == 0) {
      EXPECT_EQ(MenuSlotTables->late[0].Load(), MenuScreenG2Entry);
      EXPECT_EQ(MenuCallArguments->late[0]->first, 33);
      EXPECT_EQ(MenuCallArguments->late[0]->second, c.second);
    }
    // Emptied so that the next case's call lands at index 0 again.
    MenuSlotTables->deferred[0] = nullptr;
    MenuSlotTables->late[0] = nullptr;
  }
}

// The two queues are filled to different depths: the next free deferred entry is 7, the next free
// late entry 1. The late call has to use its own queue's index, since 7 would reach past the late
// arguments into MenuCursorTable, where 123 would be overwritten.
TEST_F(GarageScreenTest, AHandOverToScreenGKeepsItsLateCallInsideTheLateQueue) {
  OpenRunning(1, 100);
  StubPending();
  Stub(IsKindSelectionAllowed, [](i64, PartRecords, PartChoices) { return 1; });
  // A non-null address marks an entry as taken. None of these is called, because the test runs the
  // task pass alone.
  for (i32 i = 0; i < 7; ++i) MenuSlotTables->deferred[i] = Fn<void(i32)>(0x100000);
  MenuSlotTables->late[0] = Fn<void(i32, i32)>(0x100000);
  MenuCursorTable[0] = 123;
  MenuScreenStates->unk18[0] = 33;
  MenuLeaveRequest = 5;
  GarageWorkPointer.Load()->exit_frame_count = 19;
  RunMenuScreenTasks();
  EXPECT_EQ(MenuCursorTable[0], 123) << "the window glow table after the late arguments";
  EXPECT_EQ(MenuSlotTables->late[1].Load(), MenuScreenG2Entry);
  EXPECT_EQ(MenuCallArguments->late[1]->first, 33);
  EXPECT_EQ(MenuCallArguments->deferred[7], 33);
}

// No button is pressed. Starting from 358, the notice outlasts one frame and closes in the second,
// and its byte is cleared along with the dialog.
TEST_F(GarageScreenTest, ANoticeOfKindZeroClosesItselfAfterItsTime) {
  OpenRunning(0, 100);
  StubPending();
  Stub(IsKindSelectionAllowed, [](i64, PartRecords, PartChoices) { return 1; });
  MenuDialogOpen = 1;
  DialogStyle = 0;
  DialogUnk48F134 = 358;
  GarageNoticeByte = 1;
  Frame();
  EXPECT_EQ(MenuDialogOpen, 1);
  Frame();
  EXPECT_EQ(MenuDialogOpen, 0);
  EXPECT_EQ(GarageNoticeByte, 0);
}

TEST_F(GarageScreenTest, ConfirmCommitsTheBrowsedPartWithItsPartnerAndSnapshotsTheSelection) {
  OpenRunning(0, 100);
  StubPending();
  // Both answers are variables so that one test can go through a plain commit, a commit that
  // raises a notice and a refused one.
  i32 fits = 1;
  Stub(IsKindSelectionAllowed, [&](i64, PartRecords, PartChoices) { return fits; });
  const auto& sounds = Stub(PlaySoundEffect);
  const auto& copies = Stub(CopyKindRecord);
  i32 noticed = 0;
  Stub(CheckGarageCategoryRules, [&] { return noticed; });
  GarageCursorSlot = 10;
  PartSlotTables[0][10] = 6;
  PartSlotTables[0][11] = 6;
  GaragePartIndex = 170;
  MenuInputPhase = 2;
  Frame(kConfirm | kDown);
  const Ptr<GarageWork> work = GarageWorkPointer;
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(1009, 127)));
  EXPECT_EQ(GarageCursorSlot, 10) << "confirm ends the chain";
  // The commit makes the browsed parts the saved ones, so leaving the slot afterwards would no
  // longer put the old part back.
  EXPECT_EQ(work->saved_slot_part, 6);
  EXPECT_EQ(work->saved_slot11_part, 6);
  EXPECT_EQ(GarageCommittedSlot10Part, 6);
  EXPECT_EQ(GarageCommittedSlot11Part, 6);
  EXPECT_EQ(work->saved_list_position, 170);
  EXPECT_EQ(work->last_slot, 10);
  // Slot 10 is copied first, then its partner 11, each from the preview's records to the player's
  // fitted ones.
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(std::get<0>(copies[0]), 10);
  EXPECT_EQ(std::get<0>(copies[1]), 11);
  EXPECT_EQ(std::get<1>(copies[0]).address, PreviewRecordPtrs().address);
  EXPECT_EQ(std::get<2>(copies[0]).address, (&PlayerData[0]->class_text_pointers).address);
  EXPECT_EQ(std::get<3>(copies[0]), 0);
  EXPECT_EQ(PartSlotTables[2][10], 6);
  EXPECT_EQ(PartSlotTables[3][11], 6);

  // A notice from the category rules does not stop the commit; it replaces sound 1009 with 1017.
  // Committing an empty slot 2 also empties the slots that depend on it, 9, 12 and 13, in tables 0
  // to 2.
  noticed = 1;
  GarageCursorSlot = 2;
  PartSlotTables[0][2] = -1;
  Frame(kConfirm);
  EXPECT_EQ(std::get<0>(sounds[1]), 1017);
  for (const i32 slot : {9, 12, 13}) {
    EXPECT_EQ(PartSlotTables[0][slot], -1) << slot;
    EXPECT_EQ(PartSlotTables[1][slot], -1) << slot;
    EXPECT_EQ(PartSlotTables[2][slot], -1) << slot;
  }

  fits = 0;  // the warning goes up before the buttons are read
  Frame(kConfirm);
  EXPECT_EQ(GarageRuleWarningShown, 1);
  EXPECT_EQ(sounds.size(), 2u) << "nothing is committed under the slot-rule warning";
}

// The presses take the panel from 0 to 1, 2 and back to 0. Triangle leaves the input level alone,
// so it is raised only once.
TEST_F(GarageScreenTest, TriangleStepsThePanelThroughPartStatsTotalsAndClosed) {
  OpenRunning(0, 100);
  StubPending();
  Stub(IsKindSelectionAllowed, [](i64, PartRecords, PartChoices) { return 1; });
  const auto& sounds = Stub(PlaySoundEffect);
  const auto& closes = Stub(RequestWindowsClose);
  // Stands for windows of the last cycle still on their way out; while it is non-zero the panel
  // must not open again.
  i32 lingering = 0;
  Stub(AnyWindowInRangeB, [&](i32, i32) { return lingering; });
  std::vector<i32> windows;
  Stub(CreateMenuWindow, [&](Ptr<MenuWindowParams> p) {
    windows.push_back(p->slot_request);
    return 0;
  });
  MenuInputPhase = 2;
  Frame(kTriangle);
  EXPECT_EQ(GarageInfoPanelState, 1);
  // Slots 27 to 46 make 20 windows, the same range that the closing press gives back, together
  // with 78.
  ASSERT_EQ(windows.size(), 20u);
  EXPECT_EQ(windows.front(), 27);
  EXPECT_EQ(windows.back(), 46);
  const Ptr<GarageWork> work = GarageWorkPointer;
  EXPECT_EQ(HostFloat(work->windows[5]->top_row_offset), 0);
  EXPECT_EQ(HostFloat(work->windows[6]->colour[1]), 77);
  EXPECT_EQ(HostFloat(work->windows[24]->top), 360);
  EXPECT_EQ(HostFloat(work->windows[24]->bottom_row_offset), 0);
  Frame(kTriangle);
  EXPECT_EQ(GarageInfoPanelState, 2);
  Frame(kTriangle);
  EXPECT_EQ(GarageInfoPanelState, 0);
  EXPECT_THAT(closes, ElementsAre(FieldsAre(27, 46, 0), FieldsAre(78, 78, 0)));
  lingering = 1;
  Frame(kTriangle);
  EXPECT_EQ(GarageInfoPanelState, 0) << "the last cycle's windows are still leaving";
  // The refused fourth press still plays the opening sound, 1004; only the press that closes the
  // panel plays 1005.
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(1004, 127), FieldsAre(1004, 127), FieldsAre(1005, 127),
                                  FieldsAre(1004, 127)));
  Frame(kTriangle | kBack);
  EXPECT_EQ(MenuLeaveRequest, 5) << "triangle with back is a leave";
}

TEST_F(GarageScreenTest, ARefreshAdoptsTheCursorSlotsPreviewOrPutsTheLeftSlotBack) {
  OpenRunning(0, 100);
  StubPending();
  Stub(IsKindSelectionAllowed, [](i64, PartRecords, PartChoices) { return 1; });
  const auto& copies = Stub(CopyKindRecord);
  GarageCursorSlot = 10;
  // The refreshed slot equals the cursor slot, which selects adopting the preview; the second half
  // of the test makes them differ to reach the put-back.
  GarageRefreshedSlot = 10;
  GaragePartIndex = 166;
  PartSlotTables[0][10] = 2;
  // The link byte marks a part that takes slots 10 and 11 together, which is why a second copy,
  // for slot 11, is expected.
  Ptr<u8>(UpperPartRecord(10) + kLinkByte)[0] = 1;
  GarageEditPhase = 1;
  MenuDialogOpen = 1;  // a notice holds the refresh back
  Frame();
  EXPECT_TRUE(copies.empty());
  MenuDialogOpen = 0;
  Frame();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(std::get<0>(copies[0]), 10);
  EXPECT_EQ(std::get<1>(copies[0]).address, PreviewRecordPtrs().address);
  EXPECT_EQ(std::get<2>(copies[0]).address, (&GarageRecordPtrs).address);
  EXPECT_EQ(std::get<3>(copies[0]), 1);
  EXPECT_EQ(std::get<0>(copies[1]), 11);
  EXPECT_EQ(std::get<3>(copies[1]), 0);
  // Phase 2 lasts a single frame: the next one returns it to 0. It is also the phase in which the
  // preview's update copies its models.
  EXPECT_EQ(GarageEditPhase, 2);
  EXPECT_EQ(GarageCommittedIndex, 166);
  EXPECT_EQ(GarageRefreshDone, 1);
  EXPECT_EQ(GaragePairFlag, 1);
  EXPECT_EQ(PartSlotTables[1][10], 2);
  Frame();
  EXPECT_EQ(GarageEditPhase, 0);

  // The cursor moved on to slot 2, which is empty: slot 10 is put back from the fitted records,
  // its partner first when the garage's slot-10 record says it takes both.
  GaragePartRecords[PartRecordOffset(10) + kLinkByte] = 1;
  // GarageRefreshedSlot is still 10 from the first half, so moving the cursor to 2 makes slot 10
  // the one left behind.
  GarageCursorSlot = 2;
  PartSlotTables[0][2] = -1;
  GarageEditPhase = 1;
  Frame();
  // Two copies from the adoption and two from the put-back; the empty slot 2 adds none of its own.
  ASSERT_EQ(copies.size(), 4u);
  EXPECT_EQ(std::get<0>(copies[2]), 11);
  EXPECT_EQ(std::get<0>(copies[3]), 10);
  EXPECT_EQ(std::get<1>(copies[3]).address, (&PlayerData[0]->class_text_pointers).address);
  EXPECT_EQ(GarageRefreshedSlot, 2);
  EXPECT_EQ(PartSlotTables[2][9], -1);
  EXPECT_EQ(PartSlotTables[1][9], PartSlotTables[0][9]);
  // The old pair flag moves to GaragePairFlagBefore before the new one is stored, so the preview
  // can still tell that the slot just left held a pair.
  EXPECT_EQ(GaragePairFlag, 0);
  EXPECT_EQ(GaragePairFlagBefore, 1);
}

}  // namespace
}  // namespace lifted
