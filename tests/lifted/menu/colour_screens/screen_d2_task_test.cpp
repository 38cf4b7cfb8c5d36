// Screen D2's frame task over made-up machines, tables and a loader that finishes one step a
// call: the pack gate, the first load, the opening, the cursor, the bank switch with its
// step-by-step reload, the rows' confirm and actions, and the leave with back.
#include <string>
#include <vector>

#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/records.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

// Steps MenuScreenD2Task one call per frame and watches the globals, the call queues and the
// stubbed routines it reaches. A frame passes the pack gate first, then a pending load or bank
// reload advances one step, and the opening widgets, cursor, confirm and leave delay follow from
// the frame count and the input phase. Most tests call Ready first, which puts the screen past its
// opening with input phase 2. A confirm or back only records a leave request; the row's action or
// the return runs on the twentieth call, counting the press itself.
constexpr u64 kConfirm = 0x20000000, kBack = 0x40000000, kUp = 0x10, kDown = 0x40;
constexpr u64 kNextBank = 0x08000000, kPreviousBank = 0x04000000;
// One word per cursor row, which the task uses to pick the row's confirm step. Rows 4 to 9 share a
// word, so they behave alike on confirm and differ only in their action.
constexpr u32 kConfirms[10] = {0x1F57C8, 0x1F5834, 0x1F5880, 0x1F591C, 0x1F5A98,
                               0x1F5A98, 0x1F5A98, 0x1F5A98, 0x1F5A98, 0x1F5A98};
// Each row has its own action word, and they are not in address order, so the row must index the
// table and cannot be worked out from the address.
constexpr u32 kActions[10] = {0x1F5EA0, 0x1F5EEC, 0x1F5F58, 0x1F5FA4, 0x1F6014,
                              0x1F6214, 0x1F6070, 0x1F6160, 0x1F6104, 0x1F6230};

// Press runs the frame task once with the given buttons, so it counts as one frame. The stubs log
// what the task asks for: loads by machine address, widgets with the frame they were asked in, and
// sounds by number.
class ScreenD2Task : public GameTest, public MenuPresses {
 public:
  ScreenD2Task() : MenuPresses([] { MenuScreenD2Task(0); }) {
    // These helpers run for real because the tests check what they leave behind, such as the queue
    // entry chosen and the cleared repeat mask.
    StubAllBut(MenuScreenD2Task, FindFreeDeferredCall, FindFreeLateCall, PadClearRepeat,
               ResetSharedScreenLoad);
    ScreenDWorkPointer = work;
    SharedScreenRecordPointer = data;
    ItemFlagTable1 = New<u8>(16 * 64);
    for (i32 r = 0; r < 3; ++r) {
      // A part's value tells where it came from: 213 is group 13 of bank 2. The bank switch test
      // relies on this.
      for (i32 g = 0; g < 14; ++g) data->class_file_rows[r][g] = 100 * r + g;
    }
    data->class_file_row = 2;
    CurrentClassFileRow = data->class_file_rows[2];
    for (i32 k = 0; k < 10; ++k) {
      ScreenD2ConfirmTable[k] = kConfirms[k];
      ScreenD2ActionTable[k] = kActions[k];
    }
    // Stands in for a loader that finishes at once: each call moves the progress on by one, so one
    // call of the task is one load step.
    Stub(LoadSharedScreenTables, [this](Ptr<i32> machine, Ptr<u8>, i32, i32, i32, u32, i32, i32) {
      loaded.push_back(machine.address);
      MenuLoadProgress = MenuLoadProgress + 1;
      return 1;
    });
    Stub(CreateMenuWindow, [this](Ptr<MenuWindowParams> p) {
      // The window blocks stand at the start of the work area, 0x50 bytes each, so the distance
      // divided by 0x50 is the window's index.
      built.push_back(std::to_string(work->frames) + " window " +
                      std::to_string((p.address - work.address) / 0x50));
      return 0;
    });
    Stub(CreateMenuLabel, [this](Ptr<MenuLabelParams>) {
      built.push_back(std::to_string(work->frames) + " label");
      return Ptr<MenuLabelRecord>();
    });
    Stub(PlaySoundEffect, [this](i32 sound, i32) {
      sounds.push_back(sound);
      return 0;
    });
  }

  // Entered with the pack and the machine loaded, opened, taking input.
  void Ready() {
    ScreenD2PackReady = 1;
    MenuScreenStates->unk01[1] = 1;
    // One past frame 45, the opening's last step, so neither widgets nor the opening's input
    // change come in between.
    work->frames = 46;
    MenuInputPhase = 2;
  }

  const Ptr<ScreenD2Work> work = New<ScreenD2Work>();
  const Ptr<SharedScreenRecord> data = New<SharedScreenRecord>();
  std::vector<u32> loaded;
  std::vector<std::string> built;
  std::vector<i32> sounds;
};

// Until the pack is in, each call asks for it and returns without counting a frame. Once it is,
// the progress restarts from 0 and the first load step of the same call brings it back to 1.
TEST_F(ScreenD2Task, NothingRunsUntilThePackIsLoaded) {
  const Calls<>& packs = Stub(LoadMenuPackAsync);
  MenuScreenD2Task(0);
  MenuScreenD2Task(0);
  EXPECT_EQ(packs.size(), 2u);
  EXPECT_EQ(work->frames, 0u);
  EXPECT_TRUE(loaded.empty());
  MenuLoadProgress = 1;  // the pack is in
  MenuScreenD2Task(0);
  EXPECT_EQ(ScreenD2PackReady, 1);
  EXPECT_EQ(work->frames, 1u);
  EXPECT_EQ(MenuLoadProgress, 1);  // and the first step loaded in the same call
}

TEST_F(ScreenD2Task, TheFirstLoadEndsWithTheColoursTheModelAndTheInput) {
  ScreenD2PackReady = 1;
  const Calls<Ptr<void>>& uploads = Stub(SendMenuImageToGs);
  const Calls<i32>& models = Stub(QueueScreenModel);
  // Thirteen steps load groups 0 to 12; the upload has to wait for the fourteenth.
  for (i32 n = 0; n < 13; ++n) MenuScreenD2Task(0);
  EXPECT_TRUE(uploads.empty());
  MenuScreenD2Task(0);
  EXPECT_EQ(loaded.size(), 14u);
  EXPECT_EQ(loaded[0], Ptr<i32>(data->class_file_rows[2]).address);
  EXPECT_THAT(uploads, ElementsAre(FieldsAre(data->entries[2].As<void>())));
  EXPECT_THAT(models, ElementsAre(FieldsAre(-1)));
  // The loader accounts for 14; the rest is added at the end of the load, within the same call.
  EXPECT_EQ(MenuLoadProgress, 17);
  EXPECT_EQ(MenuScreenStates->unk01[1], 1);
  // Only 14 frames have run, so it is the end of the load that opens the input here, not the
  // opening at frame 45.
  EXPECT_EQ(MenuInputPhase, 2);
}

TEST_F(ScreenD2Task, TheOpeningBuildsTheWindowsAndOpensTheInputAtFrameFortyFive) {
  ScreenD2PackReady = 1;
  MenuScreenStates->unk01[1] = 1;  // no first load
  PlantFloats(ScreenD2Glide, {300.0, 4.0});
  const Calls<i32>& corner = Stub(CreateCornerSprite);
  const Calls<i32, i32>& follow = Stub(SetWindowsHighlightFollow);
  MenuScreenD2Task(0);
  EXPECT_EQ(data->glide_rising, 1);
  EXPECT_EQ(HostFloat(data->glide_target), 300.0f);
  while (work->frames <= 45) MenuScreenD2Task(0);
  // Twelve windows and ten labels, one label for each row.
  EXPECT_EQ(built.size(), 22u);
  EXPECT_EQ(built[0], "5 window 0");
  EXPECT_EQ(built[2], "8 label");
  EXPECT_EQ(built[21], "38 window 11");
  EXPECT_THAT(corner, ElementsAre(FieldsAre(0)));
  // Slots 14 to 23 are the ten row windows, since the entry gives window k slot 13 + k. The header
  // and the last window stay out of the highlight.
  EXPECT_THAT(follow, ElementsAre(FieldsAre(14, 23)));
  EXPECT_EQ(MenuInputPhase, 2);
}

// opened_before suppresses the glide and the corner sprite, while input_held keeps the input
// closed at frame 45.
TEST_F(ScreenD2Task, ALaterOpeningOrAHeldInputSkipsItsExtras) {
  ScreenD2PackReady = 1;
  MenuScreenStates->unk01[1] = 1;
  work->opened_before = 1;
  work->input_held = 1;
  const Calls<i32>& corner = Stub(CreateCornerSprite);
  while (work->frames <= 45) MenuScreenD2Task(0);
  EXPECT_EQ(data->glide_rising, 0);
  EXPECT_TRUE(corner.empty());
  EXPECT_EQ(MenuInputPhase, 0);
}

TEST_F(ScreenD2Task, TheCursorWrapsAndBackStopsIt) {
  Ready();
  Press(kUp);
  EXPECT_EQ(MenuUnk4685CC, 9);
  EXPECT_EQ(MenuCursorTable[0], 9);
  Press(kDown);
  EXPECT_EQ(MenuUnk4685CC, 0);
  EXPECT_THAT(sounds, ElementsAre(1001, 1001));
  // Back wins over up: the cursor would otherwise have gone from 0 to 9.
  Press(kUp | kBack);  // the cursor stays, and back is taken
  EXPECT_EQ(MenuUnk4685CC, 0);
  EXPECT_EQ(MenuLeaveRequest, 5);
}

// On the switch the new bank's parts are set aside in bank_parts and its row is filled with the
// old bank's, then each call puts one group back. After one call, group 0 is 0 again while group 1
// still reads 201. The class, the colours and the input wait until all 14 groups are back.
TEST_F(ScreenD2Task, ABankSwitchReloadsTheNewBanksPartsOneStepAtATime) {
  Ready();
  const Calls<Ptr<void>>& uploads = Stub(SendMenuImageToGs);
  Stub(ComputeRecordClass, [](Ptr<i32>) { return 5; });
  Stub(PackEntryAddress, [](Ptr<DataPack>, i32 entry) { return Ptr<void>(0x1000000 + entry); });
  Press(kNextBank);
  // Next from bank 2 wraps to 0.
  EXPECT_EQ(data->class_file_row, 0);
  EXPECT_EQ(ScreenD2OldBank, 2);
  EXPECT_EQ(CurrentClassFileRow.Load().address, Ptr<i32>(data->class_file_rows[0]).address);
  EXPECT_EQ(MenuInputPhase, 0);
  EXPECT_EQ(work->bank_parts[13], 13);
  EXPECT_EQ(data->class_file_rows[0][13], 213);  // the old bank's parts for now
  MenuScreenD2Task(0);
  EXPECT_EQ(data->class_file_rows[0][0], 0);
  EXPECT_EQ(data->class_file_rows[0][1], 201);
  for (i32 n = 0; n < 12; ++n) MenuScreenD2Task(0);
  EXPECT_TRUE(uploads.empty());
  MenuScreenD2Task(0);
  EXPECT_EQ(data->class_file_rows[0][13], 13);
  EXPECT_EQ(data->row_class, 5);
  // The stub adds the entry number to 0x1000000, so the final 5 shows that the row's class chose
  // the entry.
  EXPECT_EQ(data->unkA378, 0x1000005u);
  EXPECT_THAT(uploads, ElementsAre(FieldsAre(data->entries[0].As<void>())));
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_EQ(ScreenD2BankSwitching, 0);

  Press(kPreviousBank);
  EXPECT_EQ(data->class_file_row, 2);
  // The input and the switch flag are put back, so that only unk01[1] can hold up the next press.
  // Without that check the bank would go from 2 to 1.
  MenuInputPhase = 2;
  ScreenD2BankSwitching = 0;
  MenuScreenStates->unk01[1] = 0;  // not while the machine is not loaded
  Press(kPreviousBank);
  EXPECT_EQ(data->class_file_row, 2);
}

TEST_F(ScreenD2Task, RowZeroGoesOnOnlyWithAnItemOfGroupFourteen) {
  Ready();
  const Calls<Ptr<ChoiceDialogArgs>>& dialogs = Stub(OpenChoiceDialog);
  // A planted routine, so that its clearing by the refusal can be seen.
  MenuDialogRoutine = Fn<void()>(0x100000);
  Press(kConfirm);
  EXPECT_THAT(dialogs, ElementsAre(FieldsAre(Ptr<ChoiceDialogArgs>(work->dialog))));
  EXPECT_EQ(MenuDialogRoutine.Load().pc, 0u);
  EXPECT_THAT(sounds, ElementsAre(1017));
  EXPECT_EQ(MenuLeaveRequest, 0);
  // Item 40 of group 14, at 64 * 14 + 40 = 936. One unit anywhere in the group is enough to let
  // row 0 go on.
  ItemFlagTable1.Load()[64 * 14 + 40] = 1;
  Press(kConfirm);
  EXPECT_EQ(MenuLeaveRequest, 1);
  EXPECT_EQ(MenuInputPhase, 0);
}

// The two panels answer in opposite senses: for row 2, -1 refuses and 1 goes on, while for row 3
// an answer of 1 opens a dialog and holds the screen.
TEST_F(ScreenD2Task, RowsCheckedByThePanelsGoOnOrRefuse) {
  Ready();
  i32 answer = -1;
  Stub(Table3302PanelC, [&](PartChoices, PartRecords, i32, F32, F32) { return answer; });
  MenuUnk4685CC = 2;
  Press(kConfirm);
  EXPECT_THAT(sounds, ElementsAre(1017));
  EXPECT_EQ(MenuLeaveRequest, 0);
  answer = 1;
  Press(kConfirm);
  EXPECT_EQ(MenuLeaveRequest, 1);

  MenuLeaveRequest = 0;
  MenuInputPhase = 2;
  MenuUnk4685CC = 3;
  Stub(Table3302PanelA, [](PartChoices, PartRecords, i32, u32, F32, F32) { return 1; });
  u32 text = 0;
  Stub(OpenBorderedChoiceDialog,
       [&](Ptr<ChoiceDialogArgs> args) { text = args->text.Load().address; });
  Press(kConfirm);
  EXPECT_EQ(text, 0x474954u + 76);  // the record after key 8's, which is record 0 here
  EXPECT_EQ(MenuDialogRoutine.Load().pc, ScreenD2DialogCloseRoutine.pc);
  EXPECT_EQ(MenuLeaveRequest, 0);
}

// The press and 18 more calls make 19, so the action must come with the next one.
TEST_F(ScreenD2Task, TwentyFramesAfterAConfirmTheRowsActionRuns) {
  Ready();
  const Calls<u32>& layouts = Stub(LayoutWorkAreaSlot6);
  MenuUnk4685CC = 8;
  Press(kConfirm);
  EXPECT_EQ(MenuLeaveRequest, 1);
  EXPECT_EQ(MenuUnk4685C4, 7);
  for (i32 n = 1; n < 19; ++n) MenuScreenD2Task(0);
  EXPECT_EQ(work->finished, 0);
  const u32 frames = work->frames;
  MenuScreenD2Task(0);
  EXPECT_EQ(work->finished, 1);
  // The row is kept here because the prompt's back hands return_cursor to this screen's entry,
  // which reopens it on row 8.
  EXPECT_EQ(MenuScreenStates->return_cursor, 8);
  EXPECT_EQ(MenuUnk4685CC, 0);
  EXPECT_EQ(MenuSlotTables->late[0].Load().pc, SetUpTwoChoiceScreen.pc);
  EXPECT_EQ(MenuCallArguments->late[0]->first, 0);
  EXPECT_THAT(layouts, ElementsAre(FieldsAre(0u)));
  EXPECT_EQ(work->frames, frames + 1);
}

TEST_F(ScreenD2Task, ASubScreenRunsInsideTheCallAndTheScreenComesAgain) {
  Ready();
  Stub(RunModalSubmenuA, [this] { built.push_back("submenu"); });
  const Calls<i32>& tasks = Stub(BeginScreenTask, [this](i32 show) {
    built.push_back("model " + std::to_string(show));
    return 0;
  });
  MenuUnk4685CC = 3;
  MenuLeaveRequest = 1;
  MenuInputPhase = 0;
  // One short of the delay, so the single call below runs row 3's action.
  work->leave_delay = 19;
  const u32 frames = work->frames;
  built.clear();
  MenuScreenD2Task(0);
  // The model is put away before the sub-screen and brought back after it, all within one call of
  // the task.
  EXPECT_THAT(built, ElementsAre("model 0", "submenu", "model 1"));
  EXPECT_EQ(tasks.size(), 2u);
  EXPECT_EQ(MenuSlotTables->deferred[0].Load().pc, MenuScreenD2Entry.pc);
  // The entry is queued again with the row as its argument, so the cursor comes back to row 3.
  EXPECT_EQ(MenuCallArguments->deferred[0], 3);
  EXPECT_EQ(MenuUnk4685C4, 1);
  EXPECT_EQ(MenuFrameReport, 1);
  EXPECT_EQ(work->frames, frames);  // not counted
}

// The action table has ten words, so a cursor of 12 has no action: the screen still finishes and
// releases the pad repeat, but queues no successor.
TEST_F(ScreenD2Task, ASavedCursorOutsideTheTableEndsTheScreenWithoutAnAction) {
  Ready();
  MenuUnk4685CC = 12;
  MenuLeaveRequest = 1;
  work->leave_delay = 19;
  PadRecords[0]->repeat_mask = 0x50;
  MenuScreenD2Task(0);
  EXPECT_EQ(work->finished, 1);
  EXPECT_EQ(PadRecords[0]->repeat_mask, 0);
  EXPECT_EQ(MenuSlotTables->deferred[0].Load().pc, 0u);
  EXPECT_EQ(MenuSlotTables->late[0].Load().pc, 0u);
}

TEST_F(ScreenD2Task, BackLeavesForTheSpotScreenAfterTwentyFrames) {
  Ready();
  Stub(LayoutWorkAreaSlot0, [this] { built.push_back("slot 0"); });
  Stub(LoadMenuFile3106, [this] {
    built.push_back("file 3106");
    return 0;
  });
  Press(kBack);
  EXPECT_THAT(sounds, ElementsAre(1003));
  EXPECT_EQ(work->leaving, 1);
  // Cleared at the press and not at the end of the delay, so the machine already counts as not
  // loaded while the screen closes.
  EXPECT_EQ(MenuScreenStates->unk01[1], 0);
  EXPECT_EQ(work->leave_delay, 1);
  for (i32 n = 1; n < 19; ++n) MenuScreenD2Task(0);
  const u32 frames = work->frames;
  built.clear();
  MenuScreenD2Task(0);
  EXPECT_EQ(work->finished, 1);
  EXPECT_EQ(MenuSlotTables->deferred[0].Load().pc, ReenterSpotScreen.pc);
  EXPECT_EQ(MenuCallArguments->deferred[0], 25);
  EXPECT_THAT(built, ElementsAre("slot 0", "file 3106"));
  EXPECT_EQ(MenuModelViewClosing, 1);
  // Leaving through back ends the call before the frame is counted, unlike row 8's action, which
  // lets it count.
  EXPECT_EQ(work->frames, frames);
}

}  // namespace
}  // namespace lifted
