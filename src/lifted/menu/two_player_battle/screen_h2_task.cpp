// Screen H2's task: it loads the shown entry's parts, builds the title, rows, bar and list on a
// schedule of frames, opens the input, moves the cursor, switches the shown entry with R1 and L1
// and tests each choice before it takes it; twenty frames after a choice or a cancel it hands over
// to the chosen screen, runs the submenu inside itself, or goes back to screen H1.
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/frame/stored_build_hubs.h"
#include "lifted/menu/frame/stored_build_keys.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/shared_dialogs/group_notice.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/shared_dialogs/window_places.h"
#include "lifted/menu/stat_sheet/routines.h"
#include "lifted/menu/text/part_records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_battle/records.h"
#include "lifted/menu/two_player_battle/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

// The choice tests that the rows' table leads to, in the order of HubCheck.
constexpr HubCheckWords kChecks = {0x2327F8, 0x232834, 0x2329E8, 0x232A50, 0x232B04};

// What the hand-over table leads to, in the order of HubExit; then the submenu.
constexpr HubExitWords kExits = {0x232ED8, 0x232F28, 0x232F7C, 0x232FE0};
constexpr u32 kToSubmenu = 0x233054;

constexpr i32 kVisitedByte = 2;  // Of MenuScreenStates->unk09.
constexpr i32 kLoadedByte = 3;   // 1 once the first load of the screen has finished.
constexpr i32 kClasses = PlayerDataRecord::kClasses;
constexpr i8 kAllLoaded = kClasses;
constexpr i8 kSetUp = 15;
constexpr i8 kLoadDone = 30;
constexpr i32 kSetUpProgress = 16;
constexpr i32 kDoneProgress = 17;
constexpr i32 kFirstPartWord = 1;

constexpr u32 kFrameCap = 99999;

constexpr u32 kOtherUsers = 0x82000;  // What the next screens' layouts leave at their slots' start.
constexpr i32 kOtherScreenLayout = 7;  // Also while the submenu runs.
constexpr i32 kAfterSubmenuLayout = 1;
constexpr i32 kFromScreenH = 2;  // What the next screens are told of who opened them.
constexpr i32 kSubmenuRow = 4;

Ptr<MenuScreenHWork> Work() { return MenuScreenHWorkPointer; }
Ptr<PlayerDataRecord> Player() { return SharedScreenRecordPointer; }
Ptr<i32> Entry(i32 k) { return Player()->class_file_rows[k]; }
Ptr<i32> ShownEntry() { return Entry(Player()->class_file_row); }
i32 FirstPart() { return ShownEntry()[kFirstPartWord]; }

// One part of the shown entry a call; the frame that finds all fourteen in sets the entry up and
// ends the load. Returns false while a part is on its way.
bool RunFirstLoad() {
  if (MenuScreenStep < kAllLoaded && MenuLoadProgress != 0) {
    LoadMenuScreenHTables();
    return false;
  }
  if (MenuScreenStep == kAllLoaded) {
    MenuScreenStep = kSetUp;
    MenuLoadProgress = kSetUpProgress;
    SetUpShownBuild(ShownEntry());
    CurrentClassFileRow = ShownEntry();
    if (Table3302PanelD(FirstPart(), 1) != 0) {
      QueueScreenModel(-1);
    } else {
      Work()->model_shown = 0;  // The check has shown its notice.
    }
  }
  if (MenuLoadProgress == kSetUpProgress) {
    MenuScreenStates->unk09[kLoadedByte] = 1;
    MenuScreenStep = kLoadDone;
    MenuLoadProgress = kDoneProgress;
  }
  return true;
}

// After a switch the shown entry takes over the new entry's parts as far as they have loaded. The
// game copied as many words as the step count, past the fourteen of the copy for a count above
// them; the copy stops at fourteen.
void RunSwitchLoad() {
  if (ScreenHReloading == 0) return;
  if (MenuLoadProgress < kClasses) {
    LoadSharedScreenTables(Work()->part_buffer, ScreenHFreeArea, 1, 0, 0, 0, 0, 0);
  }
  const i32 loaded = MenuLoadProgress;
  if (loaded > 0) CopyLoadedParts(CurrentClassFileRow, Work()->part_buffer, loaded);
  if (MenuLoadProgress != kClasses) return;
  MenuInputPhase = kMenuInputOpen;
  ScreenHReloading = 0;
  CopyLoadedParts(CurrentClassFileRow, Work()->part_buffer, kEntryPartWords);
  SetUpShownBuild(CurrentClassFileRow);
}

// The model glides in only on the first visit since the menus were entered.
void RunOpening() {
  BuildHubWidgets(Work);
  if (Work()->frame_counter == 0 && Work()->seen_this_session == 0) {
    Player()->glide_rising = 1;
    Player()->glide_target = ScreenHModelViewStart[0];
    Player()->glide_step = ScreenHModelViewStart[1];
  }
  OpenHubInput(Work);
}

// Returns false when the table led out of the routine, which has then ended.
bool TakeInput(i32 task) {
  return TakeHubInput({Work()->part_buffer, &ScreenHPreviousEntry, &ScreenHReloading},
                      ScreenHConfirmTable, kChecks, FirstPart,
                      {ScreenHNoticeTitle.As<void>(), true, false},
                      [task](u32 word) { MenuScreenHTask::Self.JumpTo(word, task); });
}

void TakeCancel() { TakeHubCancel(&Work()->leaving, {kVisitedByte, kLoadedByte}); }

// The submenu runs whole menu frames inside the task; the screen then opens again on its last
// row.
void VisitSubmenu() {
  MenuUnk4685C4 = kOtherScreenLayout;
  RemoveScreenTasks(Work()->task_index);
  if (Table3302PanelD(FirstPart(), 0) != 0) BeginScreenTask(0);
  const i32 p = ScreenHPlayer;
  MenuCursorTable[7] = 0;
  SubmenuUnk4D9BA8 = 1;
  SubmenuPlayerData = PlayerData[p];
  SubmenuProfile = PlayerProfiles[p];
  GsWaitVerticalBlank(0);
  SubmenuEnter(0);
  SubmenuFrameLoop(1);
  if (Table3302PanelD(FirstPart(), 0) != 0) BeginScreenTask(1);
  for (const i32 port : {0, 1}) {
    PadClearRepeat(port, 0, static_cast<u32>(kMenuUp));
    PadClearRepeat(port, 0, static_cast<u32>(kMenuDown));
  }
  MenuUnk4685C4 = kAfterSubmenuLayout;
  MenuFrameReport = 1;
  QueueDeferredCallAt(FindFreeDeferredCall(), MenuScreenH2Entry.pc, kSubmenuRow);
  LayoutWorkAreaSlot12();
  if (SubmenuKind == 0) return;
  if (Work()->model_shown != 0) RemoveScreenModel();
  if (Table3302PanelD(FirstPart(), 0) != 0) EndScreenModelTask();
  MenuScreenStates->unk09[kLoadedByte] = 0;
  MenuScreenStates->unk09[kVisitedByte] = 0;
}

enum class Ending { kFrameCounts, kReturn };

// The chosen row's successor, queued with its work area laid out.
Ending HandOver(i32 task, u32 handler) {
  if (HandOverFromHub(handler, kExits, kFromScreenH, kOtherUsers)) return Ending::kFrameCounts;
  if (handler == kToSubmenu) {
    VisitSubmenu();
  } else {
    MenuScreenHTask::Self.JumpTo(handler, task);
  }
  return Ending::kReturn;
}

// Twenty frames after a choice the screen hands over by the cursor; twenty after a cancel it goes
// back to screen H1.
Ending RunCountdown(i32 task) {
  if (MenuLeaveRequest == kHubChosen) {
    if (CountHubWait(&Work()->countdown)) {
      const i32 cursor = MenuUnk4685CC;
      MenuLeaveRequest = 0;
      MenuScreenStates->unk18[0] = cursor;
      MenuFrameReport = 1;
      MenuUnk4685CC = 0;
      Work()->handed_over = 1;
      const i32 chosen = MenuScreenStates->unk18[0];
      if (static_cast<u32>(chosen) < kScreenHRows &&
          HandOver(task, ScreenHHandOverTable[chosen]) == Ending::kReturn) {
        return Ending::kReturn;
      }
    }
  }
  if (MenuLeaveRequest != kHubCancelled || !CountHubWait(&Work()->countdown)) {
    return Ending::kFrameCounts;
  }
  ReturnFromHub(&Work()->handed_over, MenuScreenH1Entry.pc, [] { LayoutWorkAreaSlot11(); });
  return Ending::kFrameCounts;
}

}  // namespace

void MenuScreenHTask::Body(i32 task) {
  if (!PassMenuPackGate(&Work()->pack_ready)) return;
  if (MenuScreenStates->unk09[kLoadedByte] != 1 && Work()->leaving == 0) {
    if (!RunFirstLoad()) return;
  } else {
    RunSwitchLoad();
  }
  if (Work()->leaving == 0) RunOpening();
  if (!TakeInput(task)) return;
  TakeCancel();
  if (RunCountdown(task) == Ending::kReturn) return;
  const u32 frames = Work()->frame_counter;
  if (frames <= kFrameCap) Work()->frame_counter = frames + 1;
}

}  // namespace lifted
