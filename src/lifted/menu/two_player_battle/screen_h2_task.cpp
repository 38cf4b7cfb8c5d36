// Screen H2's task: it loads the shown entry's parts, builds the title, rows, bar and list on a
// schedule of frames, opens the input, moves the cursor, switches the shown entry with R1 and L1
// and tests each choice before it takes it; twenty frames after a choice or a cancel it hands over
// to the chosen screen, runs the submenu inside itself, or goes back to screen H1.
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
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

// The choice tests that the rows' table leads to.
enum : u32 {
  kNeedsFirstPart = 0x2327F8,
  kNeedsGroup14Item = 0x232834,
  kNeedsRequiredSlots = 0x2329E8,
  kNeedsFirstPartOrGroup1Item = 0x232A50,
  kTakesAlways = 0x232B04,
};

// What the hand-over table leads to.
enum : u32 {
  kToGarage = 0x232ED8,
  kToScreenN = 0x232F28,
  kToScreenD = 0x232F7C,
  kToScreenO = 0x232FE0,
  kToSubmenu = 0x233054,
};

constexpr i32 kVisitedByte = 2;  // Of MenuScreenStates->unk09.
constexpr i32 kLoadedByte = 3;   // 1 once the first load of the screen has finished.
constexpr i32 kClasses = PlayerDataRecord::kClasses;
constexpr i8 kAllLoaded = kClasses;
constexpr i8 kSetUp = 15;
constexpr i8 kLoadDone = 30;
constexpr i32 kSetUpProgress = 16;
constexpr i32 kDoneProgress = 17;
constexpr i32 kFirstPartWord = 1;

constexpr i32 kLoudest = 127;

constexpr i32 kGoingOn = 1;
constexpr i32 kGoingBack = 5;
constexpr i32 kCloseFrames = 20;
constexpr u32 kFrameCap = 99999;
constexpr i32 kCrossOnlyFrame = 20;
constexpr i32 kFullInputFrame = 45;
constexpr i32 kFirstRowWindow = 16;

constexpr i32 kNeededGroupA = 14;
constexpr i32 kNeededGroupB = 1;
constexpr i32 kRequiredSlotsKey = 6;  // Of table 3302.
constexpr u32 kOtherUsers = 0x82000;  // What the next screens' layouts leave at their slots' start.
constexpr i32 kGarageLayout = 2;
constexpr i32 kOtherScreenLayout = 7;  // Also while the submenu runs.
constexpr i32 kBackLayout = 21;
constexpr i32 kAfterSubmenuLayout = 1;
constexpr i32 kFromScreenH = 2;  // What the next screens are told of who opened them.
constexpr i32 kSubmenuRow = 4;

Ptr<MenuScreenHWork> Work() { return MenuScreenHWorkPointer; }
Ptr<PlayerDataRecord> Player() { return SharedScreenRecordPointer; }
Ptr<i32> Entry(i32 k) { return Player()->class_file_rows[k]; }
Ptr<i32> ShownEntry() { return Entry(Player()->class_file_row); }
i32 FirstPart() { return ShownEntry()[kFirstPartWord]; }

// The class of the shown entry, where its model lies and its image.
void SetUpShownEntry(Ptr<i32> entry) {
  Player()->row_class = static_cast<u8>(ComputeRecordClass(entry));
  Player()->unkA378 = PackEntryAddress(MenuPack3000, Player()->row_class).address;
  SendMenuImageToGs(Player()->entries[Player()->class_file_row]);
}

// Returns false while the menu pack is on its way.
bool PassPackGate() {
  if (Work()->pack_ready != 0) return true;
  if (MenuLoadProgress == 0) {
    LoadMenuPackAsync();
    return false;
  }
  Work()->pack_ready = 1;
  return true;
}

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
    SetUpShownEntry(ShownEntry());
    CurrentClassFileRow = ShownEntry();
    if (Table3302PanelD(FirstPart(), 1) != 0) {
      QueueScreenModel(-1);
    } else {
      Work()->model_queued = 0;  // The check has shown its notice.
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
    LoadSharedScreenTables(Work()->entry_copy, ScreenHFreeArea, 1, 0, 0, 0, 0, 0);
  }
  const i32 loaded = MenuLoadProgress;
  if (loaded > 0) CopyLoadedParts(CurrentClassFileRow, Work()->entry_copy, loaded);
  if (MenuLoadProgress != kClasses) return;
  MenuInputPhase = kMenuInputOpen;
  ScreenHReloading = 0;
  CopyLoadedParts(CurrentClassFileRow, Work()->entry_copy, kEntryPartWords);
  SetUpShownEntry(CurrentClassFileRow);
}

// Window i at frame 3i + 5; the five rows bring their captions, the bottom bar the list.
void BuildWidgets() {
  for (i32 i = 0; i < kScreenHWindows; ++i) {
    LoopHead();
    if (Work()->frame_counter != static_cast<u32>(3 * i + 5)) continue;
    CreateMenuWindow(Work()->windows + i);
    if (static_cast<u32>(i - 1) < kScreenHRows) CreateMenuLabel(Work()->labels + i);
    if (i == kScreenHWindows - 1) {
      CreateMenuList(Work()->list);
      SetWindowsHighlightFollow(kFirstRowWindow, kFirstRowWindow + kScreenHRows - 1);
    }
  }
}

void RunOpening() {
  BuildWidgets();
  if (Work()->frame_counter == 0 && Work()->seen_this_session == 0) {
    Player()->glide_rising = 1;
    Player()->glide_target = ScreenHModelViewStart[0];
    Player()->glide_step = ScreenHModelViewStart[1];
  }
  if (Work()->frame_counter == kCrossOnlyFrame) MenuInputPhase = kMenuInputCrossOnly;
  if (Work()->frame_counter == kFullInputFrame && MenuLeaveRequest == 0) {
    MenuInputPhase = kMenuInputOpen;
  }
}

void Accept() {
  MenuInputPhase = kMenuInputOff;
  MenuLeaveRequest = kGoingOn;
  PlaySoundEffect(kMenuConfirmSound, kLoudest);
}

void Refuse() { PlaySoundEffect(kMenuWarningSound, kLoudest); }

// Returns false when the table led out of the task, which has then ended.
bool TakeChoice(i32 task, u32 handler) {
  switch (handler) {
    case kNeedsFirstPart:
      // The check plays the refusal itself, and so it is heard twice.
      if (Table3302PanelD(FirstPart(), 1) != 0) {
        Accept();
      } else {
        Refuse();
      }
      return true;
    case kNeedsGroup14Item:
      if (Table3302PanelD(FirstPart(), 1) == 0) {
        Refuse();
      } else if (AnyItemFlag(ItemFlagTable1, kNeededGroupA)) {
        Accept();
      } else if (MenuDialogOpen == 0) {
        ShowMissingGroupNotice(ScreenHNoticeTitle.As<void>());
      }
      return true;
    case kNeedsRequiredSlots: {
      const PartRecords parts = Player()->class_text_pointers.As<Ptr<PartRecord>>();
      const i32 n = FindTable3302Record(kRequiredSlotsKey);
      if (Table3302PanelC(CurrentClassFileRow, parts, n, 124.0f, 516.0f) == 1) {
        Accept();
      } else {
        Refuse();
      }
      return true;
    }
    case kNeedsFirstPartOrGroup1Item:
      if (Table3302PanelD(FirstPart(), 0) != 0 || AnyItemFlag(ItemFlagTable2, kNeededGroupB)) {
        Accept();
      } else {
        Table3302PanelD(-1, 1);
        Refuse();
      }
      return true;
    case kTakesAlways: Accept(); return true;
    default: MenuScreenHTask::Self.JumpTo(handler, task); return false;
  }
}

// Returns false when the table led out of the task, which has then ended.
bool TakeInput(i32 task) {
  if (MenuInputPhase != kMenuInputOpen) return true;
  if ((MenuInputBlock[0]->all & MenuNewPress(kMenuCross)) == 0 || MenuDialogOpen != 0) {
    TakeStoredBuildKeys(kScreenHRows,
                        {Work()->entry_copy, &ScreenHPreviousEntry, &ScreenHReloading});
    return true;
  }
  const i32 cursor = MenuUnk4685CC;
  if (static_cast<u32>(cursor) >= kScreenHRows) return true;
  return TakeChoice(task, ScreenHConfirmTable[cursor]);
}

void TakeCancel() {
  if ((MenuInputBlock[0]->all & (MenuNewPress(kMenuCircle) | MenuNewPress(kMenuCross))) !=
      MenuNewPress(kMenuCircle))
    return;
  if (MenuInputPhase == kMenuInputOff || MenuDialogOpen != 0) return;
  PlaySoundEffect(kMenuCancelSound, kLoudest);
  MenuInputPhase = kMenuInputOff;
  Work()->closing = 1;
  MenuLeaveRequest = kGoingBack;
  MenuScreenStates->unk09[kVisitedByte] = 0;
  MenuScreenStates->unk09[kLoadedByte] = 0;
}

void QueueLate(u32 routine) {
  const i32 e = FindFreeLateCall();
  MenuCallArguments->late[e]->first = 0;
  MenuCallArguments->late[e]->second = kFromScreenH;
  MenuSlotTables->late[e] = Fn<void(i32, i32)>(routine);
}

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
  if (Work()->model_queued != 0) RemoveScreenModel();
  if (Table3302PanelD(FirstPart(), 0) != 0) EndScreenModelTask();
  MenuScreenStates->unk09[kLoadedByte] = 0;
  MenuScreenStates->unk09[kVisitedByte] = 0;
}

enum class Ending { kFrameCounts, kReturn };

// The chosen row's successor, queued with its work area laid out.
Ending HandOver(i32 task, u32 handler) {
  switch (handler) {
    case kToGarage:
      MenuUnk4685C4 = kGarageLayout;
      QueueDeferredCallAt(FindFreeDeferredCall(), GarageScreenOpen.pc, kFromScreenH);
      LayoutWorkAreaSlot2(kOtherUsers);
      return Ending::kFrameCounts;
    case kToScreenN:
      MenuUnk4685C4 = kOtherScreenLayout;
      QueueDeferredCallAt(FindFreeDeferredCall(), ScreenNEnter.pc, kFromScreenH);
      LayoutWorkAreaSlot4(kOtherUsers);
      return Ending::kFrameCounts;
    case kToScreenD:
      MenuUnk4685C4 = kOtherScreenLayout;
      QueueLate(SetUpTwoChoiceScreen.pc);
      LayoutWorkAreaSlot6(kOtherUsers);
      return Ending::kFrameCounts;
    case kToScreenO:
      MenuUnk4685C4 = kOtherScreenLayout;
      QueueLate(MenuScreenOEntry.pc);
      MenuCursorTable[0] = 0;
      MenuCursorTable[1] = 0;
      LayoutWorkAreaSlot3(kOtherUsers);
      return Ending::kFrameCounts;
    case kToSubmenu: VisitSubmenu(); return Ending::kReturn;
    default: MenuScreenHTask::Self.JumpTo(handler, task); return Ending::kReturn;
  }
}

// Twenty frames after a choice the screen hands over by the cursor; twenty after a cancel it goes
// back to screen H1.
Ending RunCountdown(i32 task) {
  if (MenuLeaveRequest == kGoingOn) {
    const i32 count = Work()->close_counter + 1;
    Work()->close_counter = count;
    if (count == kCloseFrames) {
      const i32 cursor = MenuUnk4685CC;
      MenuLeaveRequest = 0;
      MenuScreenStates->unk18[0] = cursor;
      MenuFrameReport = 1;
      MenuUnk4685CC = 0;
      Work()->close_request = 1;
      const i32 chosen = MenuScreenStates->unk18[0];
      if (static_cast<u32>(chosen) < kScreenHRows &&
          HandOver(task, ScreenHHandOverTable[chosen]) == Ending::kReturn) {
        return Ending::kReturn;
      }
    }
  }
  if (MenuLeaveRequest != kGoingBack) return Ending::kFrameCounts;
  const i32 count = Work()->close_counter + 1;
  Work()->close_counter = count;
  if (count != kCloseFrames) return Ending::kFrameCounts;
  MenuSecondPadMode = 1;
  MenuFrameReport = 1;
  MenuUnk4685C4 = kBackLayout;
  MenuLeaveRequest = 0;
  MenuUnk4685CC = 0;
  Work()->close_request = 1;
  QueueDeferredCallAt(FindFreeDeferredCall(), MenuScreenH1Entry.pc, MenuScreenStates->unk14);
  LayoutWorkAreaSlot11();
  return Ending::kFrameCounts;
}

}  // namespace

void MenuScreenHTask::Body(i32 task) {
  if (!PassPackGate()) return;
  if (MenuScreenStates->unk09[kLoadedByte] != 1 && Work()->closing == 0) {
    if (!RunFirstLoad()) return;
  } else {
    RunSwitchLoad();
  }
  if (Work()->closing == 0) RunOpening();
  if (!TakeInput(task)) return;
  TakeCancel();
  if (RunCountdown(task) == Ending::kReturn) return;
  const u32 frames = Work()->frame_counter;
  if (frames <= kFrameCap) Work()->frame_counter = frames + 1;
}

}  // namespace lifted
