// Screen H2 from its entry to its hand-over: the staged load, the build schedule, the cursor, the
// entry switch, the tests of each choice, the cancel, the successors and the submenu visit.
#include <string>
#include <vector>

#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/stat_sheet/routines.h"
#include "lifted/menu/stored_build_hub_test.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_battle/records.h"
#include "lifted/menu/two_player_battle/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

constexpr u64 kUp = 0x10;
constexpr u64 kDown = 0x40;
constexpr u64 kL1 = 0x04000000;
constexpr u64 kR1 = 0x08000000;
constexpr u64 kConfirm = 0x20000000;
constexpr u64 kCancel = 0x40000000;

constexpr u32 kTests[] = {0x2327F8, 0x232834, 0x2329E8, 0x232A50, 0x232B04};
constexpr u32 kSuccessors[] = {0x232ED8, 0x232F28, 0x232F7C, 0x232FE0, 0x233054};

class ScreenH2 : public StoredBuildHubTest<ScreenH2> {
 public:
  ScreenH2() : StoredBuildHubTest({.passes = kMenuScreenFrame, .gated = true}) {
    for (i32 k = 0; k < 5; ++k) {
      ScreenHConfirmTable[k] = kTests[k];
      ScreenHHandOverTable[k] = kSuccessors[k];
    }
    MenuWorkAreaTable[12] = NewBytes(0x82000 + 0x730 + 32).As<u8>();
    PlantFloats(ScreenHModelViewStart, {1.5, -2.5});
    Stub(LoadMenuPackAsync, [] {
      MenuLoadProgress = 1;
      return 0;
    });
    Stub(LoadMenuScreenHTables, [this] {
      ++table_loads;
      MenuScreenStep = static_cast<i8>(MenuScreenStep + 1);
      return 0;
    });
  }

  Ptr<MenuScreenHWork> Work() { return MenuScreenHWorkPointer; }

  // Opens the screen as its openers do: the work area, then a deferred call.
  void Open(i32 row) {
    LayoutWorkAreaSlot12();
    QueueDeferredCallAt(FindFreeDeferredCall(), MenuScreenH2Entry.pc, row);
    RunDeferredCalls();
  }

  // The pack and the fourteen parts take a frame each; then the first full frame follows.
  void OpenLoaded(i32 row = 0) {
    Open(row);
    Frames(16);
  }

  // Loaded, built and taking every button.
  void OpenReady(i32 row = 0) {
    OpenLoaded(row);
    Frames(46);
    made.clear();
    sounds.clear();
    ForgetStubCalls();
  }

  i32 table_loads = 0;
};

TEST_F(ScreenH2, ThePackAndTheFourteenPartsLoadBeforeTheFirstFullFrame) {
  const auto& images = Stub(SendMenuImageToGs);
  const auto& models = Stub(QueueScreenModel);
  PlayerData[0]->class_file_row = 1;
  Open(0);
  Frame();
  EXPECT_EQ(MenuLoadProgress, 1);
  EXPECT_EQ(table_loads, 0);
  Frames(14);
  EXPECT_EQ(table_loads, 14);
  EXPECT_EQ(MenuScreenStep, 14);
  EXPECT_EQ(Work()->frame_counter, 0u);  // No part frame counts.

  Frame();  // The entry is set up, and the frame runs on as the first full one.
  EXPECT_EQ(table_loads, 14);
  EXPECT_EQ(MenuScreenStep, 30);
  EXPECT_EQ(MenuLoadProgress, 17);
  EXPECT_EQ(MenuScreenStates->unk09[3], 1);
  EXPECT_EQ(PlayerData[0]->row_class, 101);
  EXPECT_EQ(PlayerData[0]->unkA378, 0x5000u + 101);
  EXPECT_EQ(CurrentClassFileRow.Load().address, (&PlayerData[0]->class_file_rows[1]).address);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(std::get<0>(images[0]).address, (&PlayerData[0]->entries[1]).address);
  EXPECT_THAT(models, ElementsAre(FieldsAre(-1)));
  EXPECT_EQ(PlayerData[0]->glide_rising, 1);  // The first visit sets the model view.
  EXPECT_EQ(HostFloat(PlayerData[0]->glide_step), -2.5f);
  EXPECT_EQ(Work()->frame_counter, 1u);
}

TEST_F(ScreenH2, AnEntryWithoutAFirstPartQueuesNoModel) {
  const auto& models = Stub(QueueScreenModel);
  PlayerData[0]->class_file_rows[0][1] = -1;
  OpenLoaded();
  EXPECT_TRUE(models.empty());
  EXPECT_EQ(Work()->model_shown, 0);
}

TEST_F(ScreenH2, TheScreenComesUpOnItsScheduleAndOpensItsInputInTwoSteps) {
  OpenLoaded();
  std::vector<std::string> at[47];
  std::vector<i32> phase;
  for (i32 n = 1; n < 47; ++n) {
    made.clear();
    Frame();
    at[n] = made;
    phase.push_back(MenuInputPhase);
  }
  EXPECT_THAT(at[5], ElementsAre("w15"));
  EXPECT_THAT(at[8], ElementsAre("w16", "l40"));
  EXPECT_THAT(at[20], ElementsAre("w20", "l44"));
  EXPECT_THAT(at[23], ElementsAre("w21", "list", "h16-20"));
  for (const i32 n : {4, 6, 24, 46}) EXPECT_TRUE(at[n].empty()) << n;
  EXPECT_EQ(phase[18], 0);  // Frame 19.
  EXPECT_EQ(phase[19], 1);
  EXPECT_EQ(phase[43], 1);
  EXPECT_EQ(phase[44], 2);  // Frame 45.
}

TEST_F(ScreenH2, UpAndDownWrapOverTheFiveRows) {
  OpenReady();
  Frame(kUp);
  EXPECT_EQ(MenuUnk4685CC, 4);
  EXPECT_EQ(MenuCursorTable[0], 4);
  Frame(kDown);
  EXPECT_EQ(MenuUnk4685CC, 0);
  Frame(kUp | kCancel);  // The cancel wins.
  EXPECT_EQ(MenuUnk4685CC, 0);
  EXPECT_THAT(sounds, ElementsAre(1001, 1001, 1003));
  EXPECT_EQ(MenuLeaveRequest, 5);
}

// Up wraps only below row 0 and down only past row 4: a cursor that an opener left outside the
// rows moves one row toward them.
TEST_F(ScreenH2, UpAndDownFromOutsideTheRowsMoveOneRow) {
  struct Case {
    i32 row;
    u64 button;
    i32 moved_to;
  };
  for (const Case c : {Case{7, kUp, 6}, Case{-3, kDown, -2}, Case{5, kUp, 4}, Case{-1, kDown, 0}}) {
    for (i32 i = 0; i < kScreenTasks; ++i) RemoveScreenTasks(i);
    OpenReady(c.row);
    Frame(c.button);
    EXPECT_EQ(MenuUnk4685CC, c.moved_to) << c.row;
    EXPECT_EQ(MenuCursorTable[0], c.moved_to) << c.row;
    EXPECT_THAT(sounds, ElementsAre(1001)) << c.row;
  }
}

TEST_F(ScreenH2, WhileADialogIsOpenNoButtonActs) {
  OpenReady();
  MenuDialogOpen = 1;
  for (const u64 button : {kUp, kDown, kR1, kL1, kConfirm, kCancel}) Frame(button);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(MenuUnk4685CC, 0);
  EXPECT_EQ(ScreenHReloading, 0);
  EXPECT_EQ(MenuLeaveRequest, 0);
}

// The switched-to entry shows the old entry's parts until its own have loaded, part by part.
TEST_F(ScreenH2, R1SwitchesToTheNextEntryAndItsPartsComeInOneAFrame) {
  const auto& loads =
      Stub(LoadSharedScreenTables, [](Ptr<i32>, Ptr<u8>, i32, i32, i32, u32, i32, i32) {
        MenuLoadProgress = MenuLoadProgress + 5 > 14 ? 14 : MenuLoadProgress + 5;
        return 0;
      });
  PlayerData[0]->class_file_row = 2;
  OpenReady();
  PlayerData[0]->class_file_rows[0][14] = 555;
  Frame(kR1);
  EXPECT_EQ(PlayerData[0]->class_file_row, 0);
  EXPECT_EQ(ScreenHPreviousEntry, 2);
  EXPECT_EQ(ScreenHReloading, 1);
  EXPECT_EQ(MenuInputPhase, 0);
  EXPECT_EQ(MenuScreenStep, 0);
  EXPECT_EQ(Work()->part_buffer[3], 3);
  EXPECT_EQ(PlayerData[0]->class_file_rows[0][3], 203);  // The old entry's part, for now.
  EXPECT_EQ(PlayerData[0]->class_file_rows[0][14], 555);

  Frame();
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(std::get<0>(loads[0]).address, (&Work()->part_buffer).address);
  EXPECT_EQ(std::get<1>(loads[0]).address, ScreenHFreeArea.Load().address);
  EXPECT_EQ(PlayerData[0]->class_file_rows[0][4], 4);
  EXPECT_EQ(PlayerData[0]->class_file_rows[0][5], 205);
  Frames(2);
  EXPECT_EQ(PlayerData[0]->class_file_rows[0][13], 13);
  EXPECT_EQ(PlayerData[0]->class_file_rows[0][14], 555);  // The last word is never copied.
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_EQ(ScreenHReloading, 0);
  EXPECT_EQ(PlayerData[0]->row_class, 1);
  EXPECT_EQ(loads.size(), 3u);
}

// A step count above the fourteen parts, as another load may leave it, copies no more than the
// fourteen: the word after them and the next entry keep theirs.
TEST_F(ScreenH2, ASwitchLoadCopiesNoMoreThanTheFourteenParts) {
  Stub(LoadSharedScreenTables, [](Ptr<i32>, Ptr<u8>, i32, i32, i32, u32, i32, i32) {
    MenuLoadProgress = 20;
    return 0;
  });
  PlayerData[0]->class_file_row = 2;
  OpenReady();
  PlayerData[0]->class_file_rows[0][14] = 555;
  Frame(kR1);
  Frame();
  EXPECT_EQ(PlayerData[0]->class_file_rows[0][13], 13);
  EXPECT_EQ(PlayerData[0]->class_file_rows[0][14], 555);
  EXPECT_EQ(PlayerData[0]->class_file_rows[1][0], 100);
  EXPECT_EQ(ScreenHReloading, 1);
}

// L1 steps back and keeps the step count; an index outside the three steps by the same rules.
TEST_F(ScreenH2, L1SwitchesToThePreviousEntry) {
  for (const auto [from, to] : {std::pair{0, 2}, std::pair{5, 4}}) {
    for (i32 i = 0; i < kScreenTasks; ++i) RemoveScreenTasks(i);
    MenuScreenStates->unk09[3] = 0;
    PlayerData[0]->class_file_row = 0;
    OpenReady();
    PlayerData[0]->class_file_row = static_cast<i8>(from);
    Frame(kL1);
    EXPECT_EQ(PlayerData[0]->class_file_row, to);
    EXPECT_EQ(ScreenHPreviousEntry, from);
    EXPECT_EQ(ScreenHReloading, 1);
    EXPECT_EQ(MenuScreenStep, 30);
  }
}

TEST_F(ScreenH2, R1WaitsForTheFirstLoad) {
  OpenReady();
  MenuScreenStates->unk09[3] = 0;
  Frame(kR1);
  EXPECT_EQ(ScreenHReloading, 0);
  EXPECT_EQ(PlayerData[0]->class_file_row, 0);
}

// Each row's test, by the handler that the table gives it.
TEST_F(ScreenH2, EachRowIsTestedBeforeItIsTaken) {
  for (const HubCheckCase& c : HubCheckCases()) {
    SCOPED_TRACE(testing::Message() << c.row << " " << c.first_part << " " << c.holds_item);
    for (i32 i = 0; i < kScreenTasks; ++i) RemoveScreenTasks(i);
    MenuLeaveRequest = 0;
    MenuScreenStates->unk09[3] = 0;
    PlayerData[0]->class_file_rows[0][1] = c.first_part;
    PlantHeldItem(c);
    Stub(Table3302PanelC,
         [&](Ptr<i32>, Ptr<Ptr<PartRecord>>, i32, F32, F32) { return c.required_slots; });
    OpenReady(c.row);
    Frame(kConfirm);
    EXPECT_EQ(sounds, c.sounds);
    EXPECT_EQ(MenuLeaveRequest, c.taken ? 1 : 0);
    EXPECT_EQ(MenuInputPhase, c.taken ? 0 : 2);
  }
}

TEST_F(ScreenH2, WithoutAGroup14ItemTheSecondRowShowsANotice) {
  const auto& notices = Stub(OpenChoiceDialog, [](Ptr<ChoiceDialogArgs> args) {
    EXPECT_EQ(HostFloat(args->outer->right), 540.0f);
    EXPECT_EQ(HostFloat(args->text_x), 250.0f);
    EXPECT_EQ(args->title.Load().address, (&ScreenHNoticeTitle).address);
    EXPECT_EQ(args->text.Load().address, (&MenuTexts3302[6]->text).address);
    EXPECT_EQ(args->style, 0);
  });
  Stub(CenteredTextX, [](Ptr<char>, Ptr<F32> x) {
    *x = GuestFloat(250.0);
    return 0;
  });
  for (i32 n = 0; n < 5; ++n) MenuTexts3302[n]->record = 9;
  MenuDialogRoutine = Fn<void()>(0x100000);
  OpenReady(1);
  Frame(kConfirm);
  EXPECT_EQ(notices.size(), 1u);
  EXPECT_FALSE(MenuDialogRoutine.Load());
  EXPECT_THAT(sounds, ElementsAre(1017));
  EXPECT_EQ(MenuLeaveRequest, 0);
}

// Twenty frames after the choice, counting its own, the screen hands over by the row.
TEST_F(ScreenH2, AChosenRowHandsOverTwentyFramesLater) {
  struct Case {
    i32 row;
    const char* layout;
    u32 deferred;
    u32 late;
    i32 layout_index;
  };
  const Case cases[] = {
      {0, "LayoutWorkAreaSlot2", GarageScreenOpen.pc, 0, 2},
      {1, "LayoutWorkAreaSlot4", ScreenNEnter.pc, 0, 7},
      {2, "LayoutWorkAreaSlot6", 0, SetUpTwoChoiceScreen.pc, 7},
      {3, "LayoutWorkAreaSlot3", 0, MenuScreenOEntry.pc, 7},
  };
  for (i32 k = 0; k < 4; ++k) ScreenHConfirmTable[k] = 0x232B04;
  // The next screens' layouts stand in: only which one is called matters here.
  Stub(LayoutWorkAreaSlot2);
  Stub(LayoutWorkAreaSlot3);
  Stub(LayoutWorkAreaSlot4);
  Stub(LayoutWorkAreaSlot6);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    for (i32 i = 0; i < kScreenTasks; ++i) RemoveScreenTasks(i);
    MenuScreenStates->unk09[3] = 0;
    std::vector<std::string> successors;
    Stub(GarageScreenOpen, [&](i32 a) { successors.push_back("G" + std::to_string(a)); });
    Stub(ScreenNEnter, [&](i32 a) { successors.push_back("N" + std::to_string(a)); });
    Stub(SetUpTwoChoiceScreen,
         [&](i32 a, i32 b) { successors.push_back("D" + std::to_string(a) + std::to_string(b)); });
    Stub(MenuScreenOEntry,
         [&](i32 a, i32 b) { successors.push_back("O" + std::to_string(a) + std::to_string(b)); });
    OpenReady(c.row);
    MenuCursorTable[1] = 9;
    Frame(kConfirm);
    Frames(18);
    EXPECT_EQ(Work()->countdown, 19);
    EXPECT_TRUE(successors.empty());
    MenuInputBlock[0]->all = 0;
    RunMenuScreenTasks();
    EXPECT_EQ(MenuScreenStates->unk18[0], c.row);
    EXPECT_EQ(MenuUnk4685CC, 0);
    EXPECT_EQ(MenuLeaveRequest, 0);
    EXPECT_EQ(MenuFrameReport, 1);
    EXPECT_EQ(MenuUnk4685C4, c.layout_index);
    EXPECT_EQ(StubCallNames().back(), c.layout);
    if (c.deferred) EXPECT_EQ(MenuCallArguments->deferred[0], 2);
    if (c.late) {
      EXPECT_EQ(MenuCallArguments->late[0]->first, 0);
      EXPECT_EQ(MenuCallArguments->late[0]->second, 2);
    }
    if (c.row == 3) EXPECT_EQ(MenuCursorTable[1], 0);
    RunMenuScreenPostTasks();
    EXPECT_FALSE(MenuSlotTables->screen_tasks[Work()->task_index].Load());
    RunDeferredCalls();
    RunLateDeferredCalls();
    EXPECT_EQ(successors.size(), 1u);
    ForgetStubCalls();
  }
}

// With every late entry taken the hand-over to screen D queues nothing, where the game wrote
// its call over the one waiting in the first entry.
TEST_F(ScreenH2, AHandOverToAFullLateQueueLeavesTheWaitingCallsAlone) {
  ScreenHConfirmTable[2] = 0x232B04;
  Stub(LayoutWorkAreaSlot6);
  ConfirmAndWait(2);
  for (i32 k = 0; k < kLateCalls; ++k) {
    MenuSlotTables->late[k] = Fn<void(i32, i32)>(0x100000 + 8 * k);
    MenuCallArguments->late[k]->second = 40 + k;
  }
  MenuInputBlock[0]->all = 0;
  RunMenuScreenTasks();
  EXPECT_EQ(StubCallNames().back(), "LayoutWorkAreaSlot6");
  for (i32 k = 0; k < kLateCalls; ++k) {
    EXPECT_EQ(MenuSlotTables->late[k].Load().pc, 0x100000u + 8 * k);
    EXPECT_EQ(MenuCallArguments->late[k]->second, 40 + k);
  }
}

TEST_F(ScreenH2, CancelGoesBackToScreenH1TwentyFramesLater) {
  const auto& h1 = Stub(MenuScreenH1Entry);
  const auto& layouts = Stub(LayoutWorkAreaSlot11);
  OpenLoaded();
  Frames(20);
  Frame(kCancel);  // From frame 20 on the cancel is taken.
  EXPECT_THAT(sounds, ElementsAre(1003));
  EXPECT_EQ(MenuLeaveRequest, 5);
  EXPECT_EQ(Work()->leaving, 1);
  EXPECT_EQ(MenuScreenStates->unk09[3], 0);
  made.clear();
  Frames(3);  // The schedule stops: the frame-23 widgets are never made.
  EXPECT_TRUE(made.empty());
  MenuScreenStates->unk14 = 3;
  Frames(15);
  EXPECT_TRUE(h1.empty());
  Frame();
  EXPECT_THAT(h1, ElementsAre(FieldsAre(3)));
  EXPECT_EQ(layouts.size(), 1u);
  EXPECT_EQ(MenuSecondPadMode, 1);
  EXPECT_EQ(MenuUnk4685C4, 21);
  EXPECT_FALSE(MenuSlotTables->screen_tasks[Work()->task_index].Load());
  EXPECT_EQ(table_loads, 14);  // The closing frames load nothing again.
}

// The submenu's frames run inside the task, without it; then the screen opens on its last row.
TEST_F(ScreenH2, TheSubmenuRunsInsideTheTaskAndTheScreenComesBack) {
  ScreenHConfirmTable[4] = 0x232B04;
  ScreenHPlayer = 1;
  i32 nested_frames = 0;
  Stub(SubmenuFrameLoop, [&](i32) {
    RunNestedFrames(3, nested_frames);
    SubmenuKind = 1;
  });
  Stub(GsWaitVerticalBlank);
  Stub(SubmenuEnter);
  Stub(EndScreenModelTask);
  const auto& begun = Stub(BeginScreenTask);
  ConfirmAndWait(4);
  const u32 frames = Work()->frame_counter;
  ForgetStubCalls();
  RunMenuScreenTasks();
  EXPECT_EQ(nested_frames, 3);
  EXPECT_EQ(Work()->frame_counter, frames);  // Neither in the nested frames nor after them.
  EXPECT_THAT(begun, ElementsAre(FieldsAre(0), FieldsAre(1)));
  EXPECT_EQ(SubmenuProfile.Load().address, Ptr<PlayerProfileRecord>(PlayerProfiles[1]).address);
  EXPECT_EQ(SubmenuPlayerData.Load().address, Ptr<PlayerDataRecord>(PlayerData[1]).address);
  EXPECT_EQ(MenuUnk4685C4, 1);
  EXPECT_EQ(MenuScreenStates->unk09[3], 0);
  const std::vector<std::string> names = StubCallNames();
  EXPECT_THAT(
      std::vector<std::string>(names.begin(), names.begin() + 4),
      ElementsAre("Table3302PanelD", "BeginScreenTask", "GsWaitVerticalBlank", "SubmenuEnter"));
  EXPECT_EQ(names.back(), "EndScreenModelTask");

  RunMenuScreenPostTasks();
  RunDeferredCalls();
  EXPECT_EQ(MenuUnk4685CC, 4);
  EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, MenuScreenHTask.pc);
  Frames(2);
  EXPECT_EQ(Work()->pack_ready, 1);
}

TEST_F(ScreenH2, TheFrameCounterStopsAt100000) {
  OpenLoaded();
  Work()->frame_counter = 99999;
  Frame();
  EXPECT_EQ(Work()->frame_counter, 100000u);
  Frame();
  EXPECT_EQ(Work()->frame_counter, 100000u);
}

}  // namespace
}  // namespace lifted
