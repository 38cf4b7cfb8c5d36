// The build menu from its start to its hand-over, driven by presses frame by frame: the pack gate,
// the set-up of a build, the widgets' schedule, the cursor, the build switch and its part load, the
// checks of the five items, the cancel, the next screens and the submenu run in place.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/loading/class_text.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/stat_sheet/routines.h"
#include "lifted/menu/stored_build_hub_test.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_battle/routines.h"
#include "lifted/menu/two_player_builds/records.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

constexpr u64 kUp = 0x10, kDown = 0x40;
constexpr u64 kL1 = 0x04000000, kR1 = 0x08000000;
constexpr u64 kConfirm = 0x20000000, kCancel = 0x40000000;

constexpr u32 kChecks[] = {0x239C04, 0x239C40, 0x239DF0, 0x239E58, 0x239F0C};
constexpr u32 kExits[] = {0x23A2DC, 0x23A32C, 0x23A37C, 0x23A3DC, 0x23A44C};
constexpr u32 kTakesAlways = 0x239F0C;

class BuildMenuLogic : public StoredBuildHubTest<BuildMenuLogic> {
 public:
  BuildMenuLogic()
      : StoredBuildHubTest({.passes = kMenuScreenFrame, .gated = true, .phase_1_words = kConfirm}) {
    for (i32 k = 0; k < 5; ++k) {
      ScreenIItemTable[k] = kChecks[k];
      ScreenIExitTable[k] = kExits[k];
    }
    ScreenIWorkPointer = New<ScreenIWork>();
    ScreenILoadBuffer = NewBytes(16).As<u8>();
    MenuPack3000 = NewBytes(16).As<DataPack>();
    PlantFloats((&BuildMenuModelX).As<void>(),
                {3.5, -1.5, 9.0, 0.25});  // x, y, glide target, glide step
    Stub(LoadMenuPackAsync, [this] {
      ++pack_loads;
      MenuLoadProgress = 1;
      return 1;
    });
  }

  static Ptr<ScreenIWork> Work() { return ScreenIWorkPointer; }
  static Ptr<i32> Build(i32 k) { return PlayerData[0]->class_file_rows[k]; }

  // Started as the screens start it: a deferred call with the first cursor.
  void Open(i32 cursor) {
    QueueDeferredCallAt(FindFreeDeferredCall(), F_002390E8.pc, cursor);
    RunDeferredCalls();
  }

  // The pack in, the widgets built and every button taken.
  void OpenReady(i32 cursor = 0) {
    Open(cursor);
    Frames(47);
    made.clear();
    sounds.clear();
    ForgetStubCalls();
  }

  // The submenu's own set-up and frames stand in; a test gives it its frames.
  void StubSubmenu() {
    Stub(BeginScreenTask);
    Stub(GsWaitVerticalBlank);
    Stub(SubmenuEnter);
    Stub(LayoutWorkAreaSlot12);
    Stub(RemoveScreenModel);
    Stub(EndScreenModelTask);
  }

  // Frees the task table between the cases of one test.
  static void Reset() {
    for (i32 i = 0; i < kScreenTasks; ++i) RemoveScreenTasks(i);
    MenuLeaveRequest = 0;
  }

  i32 pack_loads = 0;
};

// ---- Loading and the schedule

TEST_F(BuildMenuLogic, TheFirstCallOnlyLoadsThePackAndTheWidgetsComeOnTheirFrames) {
  Open(0);
  Frame();
  EXPECT_EQ(pack_loads, 1);
  EXPECT_EQ(Work()->frame_counter, 0);  // A loading call is not counted.
  EXPECT_THAT(StubCallNames(), ElementsAre("PadSetRepeat", "PadSetRepeat", "PadSetRepeat",
                                           "PadSetRepeat", "LoadMenuPackAsync"));
  std::vector<std::string> at[47];
  std::vector<i32> phase;
  for (i32 n = 0; n < 47; ++n) {
    made.clear();
    Frame();
    at[n] = made;
    phase.push_back(MenuInputPhase);
  }
  EXPECT_EQ(pack_loads, 1);
  EXPECT_EQ(Work()->pack_ready, 1);
  EXPECT_THAT(at[5], ElementsAre("w15"));
  EXPECT_THAT(at[8], ElementsAre("w16", "l50"));
  EXPECT_THAT(at[20], ElementsAre("w20", "l54"));
  EXPECT_THAT(at[23], ElementsAre("w21", "list", "h16-20"));
  for (const i32 n : {0, 4, 6, 24, 46}) EXPECT_THAT(at[n], IsEmpty()) << n;
  EXPECT_EQ(phase[19], 0);
  EXPECT_EQ(phase[20], 1);
  EXPECT_EQ(phase[44], 1);
  EXPECT_EQ(phase[45], 2);
  EXPECT_EQ(Work()->frame_counter, 47);
}

// At frame 0 the model glides from where the set-up put it: the x truncated toward zero.
TEST_F(BuildMenuLogic, TheModelsGlideDependsOnItsTruncatedX) {
  struct Case {
    double x;
    u8 rising;
  };
  for (const Case c : {Case{3.0, 0}, Case{2.9, 7}, Case{2.0, 7}, Case{-0.5, 1}, Case{1.99, 1}}) {
    SCOPED_TRACE(c.x);
    Reset();
    PlayerData[0]->glide_rising = 7;
    PlayerData[0]->preview_offset->x = GuestFloat(c.x);
    Open(0);
    Frames(2);
    EXPECT_EQ(PlayerData[0]->glide_rising, c.rising);
    EXPECT_EQ(HostFloat(PlayerData[0]->glide_target), 9.0f);
    EXPECT_EQ(HostFloat(PlayerData[0]->glide_step), 0.25f);
  }
}

// After a submenu the build is set up again part slot by part slot, and once.
TEST_F(BuildMenuLogic, APendingSetUpLoadsEachSlotThenSetsTheBuildUpOnce) {
  const auto& steps = Stub(LoadCatalogueCategory, [](i32, Ptr<u8>) {
    if (DiscLoader->finished_entry == 0) return -1;
    MenuScreenStep = i8(MenuScreenStep + 1);
    return i32(MenuScreenStep.Load());
  });
  const auto& models = Stub(QueueScreenModel);
  const auto& images = Stub(SendMenuImageToGs);
  ScreenIPreviewPlayer = 1;
  PlayerData[0]->class_file_row = 2;
  SetupPending = 1;
  Open(4);
  Frame();  // The pack.
  Frame();  // The disc is still busy: the step stays.
  EXPECT_EQ(MenuScreenStep, 0);
  DiscLoader->finished_entry = 1;
  Frames(14);
  EXPECT_EQ(steps.size(), 15u);
  EXPECT_THAT(steps[0], FieldsAre(1, ScreenILoadBuffer.Load()));
  EXPECT_EQ(MenuScreenStep, 14);
  EXPECT_EQ(Work()->frame_counter, 0);
  EXPECT_THAT(images, IsEmpty());

  Frame();
  EXPECT_EQ(steps.size(), 15u);
  EXPECT_EQ(MenuScreenStep, 30);
  EXPECT_EQ(MenuLoadProgress, 17);
  EXPECT_EQ(SetupPending, 0);
  EXPECT_EQ(MenuScreenStates->unk09[3], 1);
  EXPECT_EQ(PlayerData[0]->row_class, 201);
  EXPECT_EQ(PlayerData[0]->unkA378, 0x5000u + 201);
  EXPECT_THAT(images, ElementsAre(FieldsAre(Ptr<void>((&PlayerData[0]->entries[2]).address))));
  EXPECT_EQ(CurrentClassFileRow.Load().address, Build(2).address);
  EXPECT_THAT(models, ElementsAre(FieldsAre(1)));
  EXPECT_EQ(HostFloats(PlayerData[0]->preview_offset, 3), (std::vector<float>{3.5f, -1.5f, 25.0f}));
  EXPECT_EQ(Work()->model_shown, 1);
  EXPECT_EQ(Work()->frame_counter, 1);  // The set-up's call runs on as the first counted frame.
}

TEST_F(BuildMenuLogic, ABuildWithoutAFirstPartGetsNoModel) {
  const auto& models = Stub(QueueScreenModel);
  Build(0)[1] = -1;
  SetupPending = 1;
  Open(0);
  Frame();
  MenuScreenStep = 14;
  Frame();
  EXPECT_THAT(models, IsEmpty());
  EXPECT_EQ(Work()->model_shown, 0);
  EXPECT_EQ(MenuScreenStep, 30);
}

// With the set-up pending but its step count past the slots, only the progress moves on.
TEST_F(BuildMenuLogic, APendingSetUpPastItsStepsOnlyFinishesTheProgress) {
  SetupPending = 1;
  Open(0);
  Frame();
  MenuScreenStep = 20;
  MenuLoadProgress = 16;
  Frame();
  EXPECT_EQ(MenuScreenStep, 30);
  EXPECT_EQ(MenuLoadProgress, 17);
  EXPECT_EQ(SetupPending, 1);
  EXPECT_EQ(Work()->frame_counter, 1);
}

// ---- Keys

TEST_F(BuildMenuLogic, UpAndDownWrapOverTheFiveItemsAndUpWins) {
  OpenReady();
  Frame(kUp);
  EXPECT_EQ(MenuUnk4685CC, 4);
  EXPECT_EQ(MenuCursorTable[0], 4);
  Frame(kDown);
  EXPECT_EQ(MenuUnk4685CC, 0);
  Frame(kUp | kDown);
  EXPECT_EQ(MenuUnk4685CC, 4);
  Frame(kDown | kCancel);  // The cancel wins over the move.
  EXPECT_EQ(MenuUnk4685CC, 4);
  EXPECT_THAT(sounds, ElementsAre(1001, 1001, 1001, 1003));
  EXPECT_EQ(MenuLeaveRequest, 5);
  EXPECT_EQ(Work()->leaving, 1);
  EXPECT_EQ(MenuScreenStates->unk09[3], 0);
}

TEST_F(BuildMenuLogic, WhileADialogIsOpenNoButtonActs) {
  OpenReady();
  MenuDialogOpen = 1;
  for (const u64 button : {kUp, kDown, kR1, kL1, kConfirm, kCancel, kConfirm | kUp}) {
    Frame(button);
  }
  EXPECT_THAT(sounds, IsEmpty());
  EXPECT_EQ(MenuUnk4685CC, 0);
  EXPECT_EQ(PartLoadActive, 0);
  EXPECT_EQ(MenuLeaveRequest, 0);
}

// A confirm and a cancel together: the confirm is taken.
TEST_F(BuildMenuLogic, ConfirmWinsOverCancel) {
  ScreenIItemTable[0] = kTakesAlways;
  OpenReady();
  Frame(kConfirm | kCancel);
  EXPECT_THAT(sounds, ElementsAre(1002));
  EXPECT_EQ(MenuLeaveRequest, 1);
  EXPECT_EQ(Work()->leaving, 0);
}

// The switched-to build shows the old build's parts until its own are in, slot by slot.
TEST_F(BuildMenuLogic, R1SwitchesToTheNextBuildWhosePartsComeInOneSlotAFrame) {
  using Load = std::tuple<Ptr<i32>, Ptr<u8>, i32, i32, i32, u32, i32, i32>;
  const auto& loads =
      Stub(LoadSharedScreenTables, [](Ptr<i32>, Ptr<u8>, i32, i32, i32, u32, i32, i32) {
        MenuLoadProgress = MenuLoadProgress + 1;
        return 1;
      });
  Class4TextureBlockB = 0x2100, Class4PaletteBlockB = 0x3100;
  ScreenIPreviewPlayer = 1;
  PlayerData[0]->class_file_row = 2;
  OpenReady();
  Build(0)[14] = 555;
  Frame(kR1 | kL1);  // Only R1 acts.
  EXPECT_EQ(PlayerData[0]->class_file_row, 0);
  EXPECT_EQ(PreviousBuild, 2);
  EXPECT_EQ(PartLoadActive, 1);
  EXPECT_EQ(MenuInputPhase, 0);
  EXPECT_EQ(MenuScreenStep, 0);
  EXPECT_EQ(Work()->part_buffer[3], 3);
  EXPECT_EQ(Build(0)[3], 203);  // The old build's part, for now.
  EXPECT_THAT(sounds, IsEmpty());

  Frame();
  ASSERT_EQ(loads.size(), 1u);
  const Ptr<i32> buffer = Work()->part_buffer;
  const Ptr<u8> file = ScreenILoadBuffer;
  EXPECT_EQ(loads[0], (Load{buffer, file, 1, 0x600, 0x40, 1, 0, 1}));
  EXPECT_EQ(Build(0)[0], 0);
  EXPECT_EQ(Build(0)[1], 201);  // Exactly the slots in.
  Frames(4);
  EXPECT_EQ(loads[4], (Load{buffer, file, 1, 0x2100, 0x3100, 1, 1, 1}));
  Frame();
  EXPECT_EQ(loads[5], (Load{buffer, file, 0, 0, 0, 0, 0, 0}));
  ForgetStubCalls();
  Frames(7);
  EXPECT_EQ(loads[9], (Load{buffer, file, 1, 0x600, 0x40, 1, 0, 1}));
  EXPECT_EQ(Build(0)[12], 12);
  EXPECT_EQ(Build(0)[13], 213);
  Frame();  // The last slot: the pad is live again in the same call.
  EXPECT_EQ(loads.size(), 14u);
  EXPECT_EQ(Build(0)[13], 13);
  EXPECT_EQ(Build(0)[14], 555);  // The word after the parts is never copied.
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_EQ(PartLoadActive, 0);
  EXPECT_EQ(PlayerData[0]->row_class, 1);
  EXPECT_EQ(StubCallNames().back(), "SendMenuImageToGs");
}

// L1 steps back and keeps the step count; without the switch allowed neither key acts.
TEST_F(BuildMenuLogic, L1SwitchesToThePreviousBuildOnlyWhileSwitchingIsAllowed) {
  OpenReady();
  MenuScreenStep = 30;
  Frame(kL1);
  EXPECT_EQ(PlayerData[0]->class_file_row, 2);
  EXPECT_EQ(PreviousBuild, 0);
  EXPECT_EQ(MenuScreenStep, 30);

  Reset();
  PlayerData[0]->class_file_row = 1;
  PartLoadActive = 0;
  OpenReady();
  MenuScreenStates->unk09[3] = 0;
  Frame(kR1 | kL1);
  EXPECT_EQ(PlayerData[0]->class_file_row, 1);
  EXPECT_EQ(PartLoadActive, 0);
}

// The game copied as many words as the step count: past fourteen into the build's last word and
// the next build.
TEST_F(BuildMenuLogic, APartLoadCopiesNoMoreThanTheFourteenParts) {
  Stub(LoadSharedScreenTables);
  OpenReady();
  PartLoadActive = 1;
  CurrentClassFileRow = Build(0);
  MenuLoadProgress = 20;
  Build(0)[14] = 555;
  Work()->part_buffer[13] = 77;
  Frame();
  EXPECT_EQ(Build(0)[13], 77);
  EXPECT_EQ(Build(0)[14], 555);
  EXPECT_EQ(Build(1)[0], 100);
  EXPECT_EQ(PartLoadActive, 1);
}

// ---- The items

TEST_F(BuildMenuLogic, EachItemIsCheckedBeforeItIsTaken) {
  std::vector<std::tuple<i64, i32>> checks;
  Stub(Table3302PanelD, [&](i64 part, i32 warn) {
    checks.emplace_back(part, warn);
    return part == -1 ? 0 : 1;
  });
  for (const HubCheckCase& c : HubCheckCases()) {
    SCOPED_TRACE(testing::Message() << c.row << " " << c.first_part << " " << c.holds_item);
    Reset();
    PlantHeldItem(c);
    std::vector<std::tuple<u32, i32, float, float>> panels;
    Stub(Table3302PanelC, [&](Ptr<i32> build, Ptr<Ptr<PartRecord>>, i32 text, F32 left, F32 right) {
      panels.emplace_back(build.address, text, HostFloat(left), HostFloat(right));
      return c.required_slots;
    });
    OpenReady(c.row);
    Build(0)[1] = c.first_part;  // Set after the start, which fills an empty first part slot.
    CurrentClassFileRow = Build(0);
    checks.clear();
    Frame(kConfirm);
    EXPECT_EQ(sounds, c.sounds);
    EXPECT_EQ(MenuLeaveRequest, c.taken ? 1 : 0);
    EXPECT_EQ(MenuInputPhase, c.taken ? 0 : 2);
    EXPECT_EQ(MenuUnk4685CC, c.row);
    if (c.row == 2) {
      EXPECT_THAT(panels, ElementsAre(FieldsAre(Build(0).address, 0, 124.0f, 516.0f)));
    }
    if (c.row == 3 && !c.taken) {
      EXPECT_EQ(checks, (std::vector<std::tuple<i64, i32>>{{-1, 0}, {-1, 1}}));
    }
  }
}

TEST_F(BuildMenuLogic, WithoutAGroup14ItemTheSecondItemShowsANotice) {
  const auto& notices = Stub(OpenChoiceDialog, [](Ptr<ChoiceDialogArgs> args) {
    EXPECT_EQ(HostFloat(args->outer->top), 180.0f);
    EXPECT_EQ(HostFloat(args->outer->right), 540.0f);
    EXPECT_EQ(HostFloat(args->inner->left), 108.0f);
    EXPECT_EQ(HostFloat(args->inner->bottom), 260.0f);
    EXPECT_EQ(HostFloat(args->title_x), 116.0f);
    EXPECT_EQ(HostFloat(args->title_y), 192.0f);
    EXPECT_EQ(HostFloat(args->text_x), 250.0f);
    EXPECT_EQ(HostFloat(args->text_y), 220.0f);
    EXPECT_EQ(args->style, 0);  // A message: no choice cursor.
    EXPECT_EQ(args->blue, 1);
    EXPECT_EQ(args->title.Load().address, (&ScreenILeaveTitle).address);
    EXPECT_EQ(args->text.Load().address, (&MenuTexts3302[6]->text).address);
  });
  Stub(CenteredTextX, [](Ptr<char>, Ptr<F32> x) {
    *x = GuestFloat(250.0);
    return 0;
  });
  for (i32 n = 0; n < 5; ++n) MenuTexts3302[n]->record = 9;  // The key 0 is record 5's.
  MenuDialogRoutine = Fn<void()>(0x100000);
  OpenReady(1);
  Frame(kConfirm);
  EXPECT_EQ(notices.size(), 1u);
  EXPECT_FALSE(MenuDialogRoutine.Load());
  EXPECT_THAT(sounds, ElementsAre(1017));
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_EQ(MenuInputPhase, 2);  // The menu stays behind the notice.
}

// ---- Hand-overs

// Twenty frames after the choice, counting its own, the screen hands over by the item.
TEST_F(BuildMenuLogic, AChosenItemHandsOverTwentyFramesLater) {
  struct Case {
    u32 exit;
    const char* layout;
    bool late;
    i32 request;
    const char* next;
  };
  const Case cases[] = {
      {0x23A2DC, "LayoutWorkAreaSlot2", false, 2, "G3"},
      {0x23A32C, "LayoutWorkAreaSlot4", false, 7, "N3"},
      {0x23A328, "LayoutWorkAreaSlot4", false, 7, "N3"},  // The garage's delay slot.
      {0x23A37C, "LayoutWorkAreaSlot6", true, 7, "D03"},
      {0x23A3DC, "LayoutWorkAreaSlot3", true, 7, "O03"},
  };
  const auto& slot2 = Stub(LayoutWorkAreaSlot2);
  const auto& slot3 = Stub(LayoutWorkAreaSlot3);
  const auto& slot4 = Stub(LayoutWorkAreaSlot4);
  const auto& slot6 = Stub(LayoutWorkAreaSlot6);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    Reset();
    ScreenIItemTable[2] = kTakesAlways;
    ScreenIExitTable[2] = c.exit;
    std::vector<std::string> next;
    Stub(GarageScreenOpen, [&](i32 a) { next.push_back("G" + std::to_string(a)); });
    Stub(ScreenNEnter, [&](i32 a) { next.push_back("N" + std::to_string(a)); });
    Stub(SetUpTwoChoiceScreen,
         [&](i32 a, i32 b) { next.push_back("D" + std::to_string(a) + std::to_string(b)); });
    Stub(MenuScreenOEntry,
         [&](i32 a, i32 b) { next.push_back("O" + std::to_string(a) + std::to_string(b)); });
    OpenReady(2);
    MenuCursorTable[1] = 9;
    Frame(kConfirm);
    Frames(18);
    EXPECT_EQ(Work()->countdown, 19);
    EXPECT_THAT(next, IsEmpty());
    const i32 frames = Work()->frame_counter;
    MenuInputBlock[0]->all = 0;
    RunMenuScreenTasks();
    EXPECT_EQ(MenuScreenStates->unk18[0], 2);
    EXPECT_EQ(MenuUnk4685CC, 0);
    EXPECT_EQ(MenuLeaveRequest, 0);
    EXPECT_EQ(MenuFrameReport, 1);
    EXPECT_EQ(MenuUnk4685C4, c.request);
    EXPECT_EQ(Work()->handed_over, 1);
    EXPECT_EQ(Work()->frame_counter, frames + 1);
    EXPECT_EQ(StubCallNames().back(), c.layout);
    if (c.exit == 0x23A3DC) EXPECT_EQ(MenuCursorTable[1], 0);
    RunMenuScreenPostTasks();
    EXPECT_FALSE(MenuSlotTables->screen_tasks[Work()->task_index].Load());
    RunDeferredCalls();
    RunLateDeferredCalls();
    EXPECT_THAT(next, ElementsAre(c.next));
    ForgetStubCalls();
  }
  EXPECT_THAT(slot2, ElementsAre(FieldsAre(0)));
  EXPECT_THAT(slot3, ElementsAre(FieldsAre(0)));
  EXPECT_THAT(slot4, ElementsAre(FieldsAre(0u), FieldsAre(0u)));
  EXPECT_THAT(slot6, ElementsAre(FieldsAre(0u)));
}

// With every deferred entry taken the game wrote the garage's call over entry 0.
TEST_F(BuildMenuLogic, AFullDeferredQueueKeepsItsCallsAndTheGarageIsNotQueued) {
  Stub(LayoutWorkAreaSlot2);
  ScreenIItemTable[0] = kTakesAlways;
  ConfirmAndWait();
  for (i32 k = 0; k < kDeferredCalls; ++k) {
    MenuSlotTables->deferred[k] = Fn<void(i32)>(0x100000);
    MenuCallArguments->deferred[k] = k;
  }
  RunMenuScreenTasks();
  EXPECT_EQ(MenuUnk4685C4, 2);
  EXPECT_EQ(MenuSlotTables->deferred[0].Load().pc, 0x100000u);
  EXPECT_EQ(MenuCallArguments->deferred[0], 0);
}

// A word that leads out of the routine is entered as a tail call with the word in a0; a chosen
// item outside the table hands over to nothing.
TEST_F(BuildMenuLogic, ExitWordsOutsideTheBlocksAndItemsOutsideTheTable) {
  ScreenIItemTable[0] = kTakesAlways;
  ScreenIExitTable[0] = GarageScreenOpen.pc;
  const auto& entered = Stub(GarageScreenOpen);
  OpenReady();
  Frame(kConfirm);
  Frames(19);
  EXPECT_THAT(entered, ElementsAre(FieldsAre(i32(GarageScreenOpen.pc))));

  // An item word inside the routine that starts none of its blocks is not something we can run.
  Reset();
  ScreenIItemTable[0] = 0x239C10;
  OpenReady();
  MenuInputBlock[0]->all = kConfirm;
  EXPECT_THAT(StopTextOf([] { RunMenuScreenTasks(); }), HasSubstr("no known case"));
  ScreenIItemTable[0] = kTakesAlways;

  Reset();
  OpenReady();
  Frame(kConfirm);
  MenuUnk4685CC = 7;
  Frames(18);
  ForgetStubCalls();
  Frame();
  EXPECT_EQ(MenuScreenStates->unk18[0], 7);
  EXPECT_THAT(StubCallNames(),
              ElementsAre("PadClearRepeat", "PadClearRepeat", "PadClearRepeat", "PadClearRepeat"));
  EXPECT_FALSE(MenuSlotTables->screen_tasks[Work()->task_index].Load());
}

TEST_F(BuildMenuLogic, CancelOpensScreenITwentyFramesLater) {
  const auto& entries = Stub(MenuScreenIEntry);
  const auto& layouts = Stub(LayoutWorkAreaSlot17);
  Open(0);
  Frames(22);  // Through frame 20, which lets the confirm pass; the cancel counts from then on.
  EXPECT_EQ(MenuInputPhase, 1);
  MenuInputBlock[0]->all = kCancel;
  RunMenuScreenTasks();
  EXPECT_THAT(sounds, ElementsAre(1003));
  EXPECT_EQ(MenuLeaveRequest, 5);
  EXPECT_EQ(Work()->leaving, 1);
  made.clear();
  Frames(3);  // The schedule stops: the frame-23 widgets are never made.
  EXPECT_THAT(made, IsEmpty());
  EXPECT_EQ(MenuInputPhase, 0);
  MenuScreenStates->unk14 = 3;
  Frames(15);
  EXPECT_THAT(entries, IsEmpty());
  Frame();
  EXPECT_THAT(entries, ElementsAre(FieldsAre(3)));
  EXPECT_EQ(layouts.size(), 1u);
  EXPECT_EQ(MenuSecondPadMode, 1);
  EXPECT_EQ(MenuUnk4685C4, 0x15);
  EXPECT_EQ(MenuFrameReport, 1);
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_FALSE(MenuSlotTables->screen_tasks[Work()->task_index].Load());
}

// The submenu's frames run inside the call, without the build menu; then it starts again on its
// last item, and a submenu that made a choice has the build set up anew.
TEST_F(BuildMenuLogic, TheSubmenuRunsInPlaceAndTheBuildMenuStartsAgain) {
  for (const i32 kind : {1, 0}) {
    SCOPED_TRACE(kind);
    Reset();
    ScreenIItemTable[4] = kTakesAlways;
    ScreenIPreviewPlayer = 1;
    ScreenIUnk4D99E8 = 44;
    MenuWordOfPlayer0 = 55;
    SubmenuShownPlayer = 1;
    i32 nested_frames = 0;
    Stub(SubmenuFrameLoop, [&](i32) {
      EXPECT_EQ(MenuWordOfPlayer0, 44);
      RunNestedFrames(3, nested_frames);
      MenuWordOfPlayer0 = 66;
      SubmenuKind = kind;
    });
    StubSubmenu();
    const auto& begun = Stub(BeginScreenTask);
    const auto& uploads = Stub(UploadMenuTexture);
    OpenReady(4);
    MenuScreenStep = 30;
    Frame(kConfirm);
    Frames(18);
    MenuInputBlock[0]->all = 0;
    const i32 frames = Work()->frame_counter;
    ForgetStubCalls();
    RunMenuScreenTasks();
    EXPECT_EQ(nested_frames, 3);
    EXPECT_EQ(Work()->frame_counter, frames);  // Neither in the nested frames nor after them.
    EXPECT_THAT(begun, ElementsAre(FieldsAre(0), FieldsAre(1)));
    EXPECT_THAT(uploads, ElementsAre(FieldsAre(Ptr<void>((&SubmenuChangedImage).address), 0u, 1u,
                                               0x600, 0x40)));
    EXPECT_EQ(SubmenuShownPlayer, 0);
    EXPECT_EQ(SubmenuUnk4D9BA8, 2);
    EXPECT_EQ(SubmenuProfile.Load().address, Ptr<PlayerProfileRecord>(PlayerProfiles[1]).address);
    EXPECT_EQ(SubmenuPlayerData.Load().address, Ptr<PlayerDataRecord>(PlayerData[1]).address);
    EXPECT_EQ(ScreenIUnk4D99E8, 66);
    EXPECT_EQ(MenuWordOfPlayer0, -1);
    EXPECT_EQ(MenuUnk4685C4, 1);
    EXPECT_EQ(MenuFrameReport, 1);
    const std::vector<std::string> names = StubCallNames();
    EXPECT_THAT(std::vector<std::string>(names.begin(), names.begin() + 3),
                ElementsAre("BeginScreenTask", "GsWaitVerticalBlank", "SubmenuEnter"));
    if (kind != 0) {
      EXPECT_EQ(names.back(), "EndScreenModelTask");
      EXPECT_EQ(names[names.size() - 3], "RemoveScreenModel");
      EXPECT_EQ(SetupPending, 1);
      EXPECT_EQ(MenuScreenStep, 0);
      EXPECT_EQ(MenuScreenStates->unk09[3], 0);
    } else {
      EXPECT_EQ(names.back(), "LayoutWorkAreaSlot12");
      EXPECT_EQ(MenuScreenStep, 30);
      EXPECT_EQ(MenuScreenStates->unk09[3], 1);
    }

    RunMenuScreenPostTasks();
    RunDeferredCalls();  // The build menu starts again, on its last item.
    EXPECT_EQ(MenuUnk4685CC, 4);
    EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, F_002396D0.pc);
    EXPECT_EQ(Work()->handed_over, 0);
    SetupPending = 0;
  }
}

TEST_F(BuildMenuLogic, AModelTakenDownOnlyWhileTheModelFlagIsSet) {
  ScreenIItemTable[4] = kTakesAlways;
  StubSubmenu();
  Stub(SubmenuFrameLoop, [](i32) { SubmenuKind = 1; });
  OpenReady(4);
  Work()->model_shown = 0;
  Frame(kConfirm);
  Frames(19);
  const std::vector<std::string> names = StubCallNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "RemoveScreenModel"), 0);
  EXPECT_EQ(SetupPending, 1);
}

TEST_F(BuildMenuLogic, TheFrameCounterStopsAt100000) {
  OpenReady();
  Work()->frame_counter = 99999;
  Frame();
  EXPECT_EQ(Work()->frame_counter, 100000);
  Frame();
  EXPECT_EQ(Work()->frame_counter, 100000);
}

}  // namespace
}  // namespace lifted
