// The build menu's frame: the menu pack and the shown build set up or a switched build's parts
// loaded one a frame, the widgets built on a schedule of frames, the five items checked when
// confirmed, the cursor moved and the build switched, and twenty frames after a choice the
// hand-over to the item's screen, or the submenu run in place; twenty after a cancel, screen I
// again.
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/frame/stored_build_keys.h"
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
#include "lifted/menu/shared_dialogs/group_notice.h"
#include "lifted/menu/stat_sheet/routines.h"
#include "lifted/menu/text/part_records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_battle/routines.h"
#include "lifted/menu/two_player_builds/records.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

// The item checks that ScreenIItemTable leads to.
enum : u32 {
  kNeedsFirstPart = 0x239C04,
  kNeedsGroup14Item = 0x239C40,
  kNeedsRequiredSlots = 0x239DF0,
  kNeedsFirstPartOrGroup1Item = 0x239E58,
  kTakesAlways = 0x239F0C,
};

// The hand-overs that ScreenIExitTable leads to. The word of the garage's last jump stands in
// its delay slot, which sets only a base register and so runs on into screen N's.
enum : u32 {
  kToGarage = 0x23A2DC,
  kGaragesDelaySlot = 0x23A328,
  kToScreenN = 0x23A32C,
  kToScreenD = 0x23A37C,
  kToScreenO = 0x23A3DC,
  kToSubmenu = 0x23A44C,
};

constexpr i32 kSwitchByte = 3;         // Of MenuScreenStates->unk09: R1 and L1 switch the build.
constexpr i32 kPartsIn = kBuildParts;  // MenuScreenStep once every part slot is set up
constexpr i8 kSetUpDone = 15;          // and after the one-time set-up;
constexpr i8 kSetUpFinished = 30;      // then for good.
constexpr i32 kSetUpProgress = 16;     // MenuLoadProgress after the one-time set-up,
constexpr i32 kFinishedProgress = 17;  // then for good.
constexpr i32 kFirstPartWord = 1;
constexpr i32 kTexturedSlot = 4;  // Loaded with the player's own texture blocks.
constexpr i32 kPlainSlotFirst = 5, kPlainSlotLast = 8;  // Loaded without images.
constexpr u32 kSecondTextureBase = 0x600, kSecondPaletteBase = 0x40;
constexpr F32 kModelDepth = 25.0f;

constexpr i32 kChosen = 1, kCancelled = 5;  // MenuLeaveRequest
constexpr i32 kWaitFrames = 20;
constexpr u32 kFrameLimit = 99999;
constexpr i32 kFirstWindowFrame = 5;
constexpr i32 kConfirmOnlyFrame = 20, kInputOpenFrame = 45;
constexpr i32 kWindows = kBuildMenuRows + 2;
constexpr i32 kFirstRowWindow = 16;
constexpr i32 kGlideRisesBelow = 2;  // The model's x, truncated: above it the model glides down.

constexpr i32 kLoudest = 127;

constexpr i32 kGroup14 = 14, kGroup1 = 1;
constexpr i32 kRequiredSlotsKey = 6;  // Of table 3302.
constexpr F32 kRequiredSlotsLeft = 124.0f, kRequiredSlotsRight = 516.0f;

constexpr i32 kGarageLayout = 2, kOtherScreenLayout = 7;  // MenuUnk4685C4
constexpr i32 kAfterSubmenuLayout = 1, kBackLayout = 0x15;
constexpr i32 kFromBuildMenu = 3;  // What the next screens are told of who opened them.
constexpr i32 kSubmenuFromBuildMenu = 2;
constexpr i32 kSubmenuItem = 4;    // The build menu opens again on it.
constexpr i32 kSubmenuCursor = 7;  // Of MenuCursorTable.
constexpr i8 kFirstPadOnly = 1;    // MenuSecondPadMode

Ptr<ScreenIWork> Work() { return ScreenIWorkPointer; }
Ptr<PlayerDataRecord> Player() { return SharedScreenRecordPointer; }
Ptr<i32> Build(i32 k) { return Player()->class_file_rows[k]; }
Ptr<i32> ShownBuild() { return Build(Player()->class_file_row); }
i32 FirstPart() { return ShownBuild()[kFirstPartWord]; }

// The shown build's class, where its model lies in the pack, and its image in GS memory.
void SetUpShownBuild(Ptr<i32> build) {
  Player()->row_class = u8(ComputeRecordClass(build));
  Player()->unkA378 = PackEntryAddress(MenuPack3000, Player()->row_class).address;
  SendMenuImageToGs(Player()->entries[Player()->class_file_row]);
}

// ---- Loading

// Returns false while the menu pack is on its way.
bool PassPackGate() {
  if (Work()->pack_loaded != 0) return true;
  if (MenuLoadProgress == 0) {
    LoadMenuPackAsync();
    return false;
  }
  Work()->pack_loaded = 1;
  return true;
}

// One part slot of the shown build a call while the disc has begun; the call that finds all
// fourteen in sets the build up once and lets R1 and L1 switch it. Returns false while a slot is
// loading.
bool RunSetUp() {
  if (MenuScreenStep < kPartsIn && MenuLoadProgress != 0) {
    LoadCatalogueCategory(ScreenIPreviewPlayer, ScreenILoadBuffer);
    return false;
  }
  if (MenuScreenStep == kPartsIn) {
    MenuScreenStep = kSetUpDone;
    MenuLoadProgress = kSetUpProgress;
    SetupPending = 0;
    SetUpShownBuild(ShownBuild());
    CurrentClassFileRow = ShownBuild();
    if (Table3302PanelD(FirstPart(), 1) != 0) {
      QueueScreenModel(ScreenIPreviewPlayer);
      Player()->preview_offset->x = BuildMenuModelX;
      Player()->preview_offset->z = kModelDepth;
      Player()->preview_offset->y = BuildMenuModelY;
    } else {
      Work()->model_shown = 0;  // The check has shown its notice.
    }
  }
  if (MenuLoadProgress == kSetUpProgress) {
    MenuScreenStates->unk09[kSwitchByte] = 1;
    MenuScreenStep = kSetUpFinished;
    MenuLoadProgress = kFinishedProgress;
  }
  return true;
}

// The load step of a slot: slot 4 with the player's own texture places, 5 to 8 with no image.
void LoadPartSlot(i32 step) {
  const bool first_player = ScreenIPreviewPlayer == 0;
  const i32 x = first_player ? 0 : kSecondTextureBase;
  const i32 y = first_player ? 0 : kSecondPaletteBase;
  const i32 wx = i32(first_player ? Class4TextureBlock : Class4TextureBlockB);
  const i32 wy = i32(first_player ? Class4PaletteBlock : Class4PaletteBlockB);
  const Ptr<u8> file = ScreenILoadBuffer;
  if (step == kTexturedSlot) {
    LoadSharedScreenTables(Work()->part_buffer, file, 1, wx, wy, 1, 1, 1);
  } else if (step >= kPlainSlotFirst && step <= kPlainSlotLast) {
    LoadSharedScreenTables(Work()->part_buffer, file, 0, 0, 0, 0, 0, 0);
  } else {
    LoadSharedScreenTables(Work()->part_buffer, file, 1, x, y, 1, 0, 1);
  }
}

// After a switch the shown build takes the new build's parts as far as they have loaded. The game
// copied as many words as the step count, past the fourteen of the buffer for a count above them;
// the copy stops at fourteen.
void RunPartLoad() {
  if (PartLoadActive == 0) return;
  const i32 step = MenuLoadProgress;
  if (step < kBuildParts) LoadPartSlot(step);
  const i32 loaded = MenuLoadProgress;
  if (loaded > 0) CopyLoadedParts(CurrentClassFileRow, Work()->part_buffer, loaded);
  if (MenuLoadProgress != kBuildParts) return;
  MenuInputPhase = kMenuInputOpen;
  PartLoadActive = 0;
  CopyLoadedParts(CurrentClassFileRow, Work()->part_buffer, kBuildParts);
  SetUpShownBuild(CurrentClassFileRow);
}

// ---- Widgets

// Window i at frame 5 + 3i, the rows with their labels; the foot brings the list, after which the
// five rows keep their highlight also while the input is closed.
void BuildWidgets() {
  for (i32 i = 0; i < kWindows; ++i) {
    LoopHead();
    if (Work()->frame_counter != kFirstWindowFrame + 3 * i) continue;
    CreateMenuWindow(Work()->windows + i);
    if (i >= 1 && i <= kBuildMenuRows) CreateMenuLabel(Work()->labels + i);
    if (i == kWindows - 1) {
      CreateMenuList(Work()->list);
      SetWindowsHighlightFollow(kFirstRowWindow, kFirstRowWindow + kBuildMenuRows - 1);
    }
  }
}

// The model glides from where the set-up put it: up when its x lies below 2, down when above.
void StartModelGlide() {
  Player()->glide_target = BuildMenuGlideTarget;
  Player()->glide_step = BuildMenuGlideStep;
  const i32 x = Trunc(Player()->preview_offset->x);
  if (x > kGlideRisesBelow) Player()->glide_rising = 0;
  if (x < kGlideRisesBelow) Player()->glide_rising = 1;
}

void RunTimeline() {
  BuildWidgets();
  if (Work()->frame_counter == 0) StartModelGlide();
  if (Work()->frame_counter == kConfirmOnlyFrame) MenuInputPhase = kMenuInputCrossOnly;
  if (Work()->frame_counter == kInputOpenFrame && MenuLeaveRequest == 0) {
    MenuInputPhase = kMenuInputOpen;
  }
}

// ---- The items

void Accept() {
  MenuInputPhase = kMenuInputOff;
  MenuLeaveRequest = kChosen;
  PlaySoundEffect(kMenuConfirmSound, kLoudest);
}

void Refuse() { PlaySoundEffect(kMenuWarningSound, kLoudest); }

// Returns false when the table led out of the routine, which has then ended.
bool CheckItem(i32 task, u32 check) {
  switch (check) {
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
      } else if (AnyItemFlag(ItemFlagTable1, kGroup14)) {
        Accept();
      } else {
        ShowMissingGroupNotice(ScreenILeaveTitle.As<void>());
      }
      return true;
    case kNeedsRequiredSlots: {
      const PartRecords parts = Player()->class_text_pointers.As<Ptr<PartRecord>>();
      const i32 n = FindTable3302Record(kRequiredSlotsKey);
      if (Table3302PanelC(CurrentClassFileRow, parts, n, kRequiredSlotsLeft, kRequiredSlotsRight) ==
          1) {
        MenuLeaveRequest = kChosen;
        MenuInputPhase = kMenuInputOff;
        PlaySoundEffect(kMenuConfirmSound, kLoudest);
      } else {
        Refuse();
      }
      return true;
    }
    case kNeedsFirstPartOrGroup1Item:
      if (Table3302PanelD(FirstPart(), 0) != 0 || AnyItemFlag(ItemFlagTable2, kGroup1)) {
        PlaySoundEffect(kMenuConfirmSound, kLoudest);
        MenuInputPhase = kMenuInputOff;
        MenuLeaveRequest = kChosen;
      } else {
        Table3302PanelD(-1, 1);  // Its notice of the empty part slot.
        Refuse();
      }
      return true;
    case kTakesAlways: Accept(); return true;
    default: F_002396D0::Self.JumpTo(check, task); return false;
  }
}

// Returns false when the item table led out of the routine, which has then ended.
bool TakeInput(i32 task) {
  if (MenuInputPhase != kMenuInputOpen) return true;
  if ((MenuInputBlock[0]->all & MenuNewPress(kMenuCross)) == 0 || MenuDialogOpen != 0) {
    TakeStoredBuildKeys(kBuildMenuRows, {Work()->part_buffer, &PreviousBuild, &PartLoadActive});
    return true;
  }
  const i32 cursor = MenuUnk4685CC;
  if (u32(cursor) >= u32(kBuildMenuRows)) return true;
  return CheckItem(task, ScreenIItemTable[cursor]);
}

// A new cancel press without confirm, while any input passes.
void TakeCancel() {
  if ((MenuInputBlock[0]->all & (MenuNewPress(kMenuCircle) | MenuNewPress(kMenuCross))) !=
      MenuNewPress(kMenuCircle))
    return;
  if (MenuInputPhase == kMenuInputOff || MenuDialogOpen != 0) return;
  PlaySoundEffect(kMenuCancelSound, kLoudest);
  MenuInputPhase = kMenuInputOff;
  Work()->leaving = 1;
  MenuLeaveRequest = kCancelled;
  MenuScreenStates->unk09[kSwitchByte] = 0;
}

// ---- The hand-over

void ClearUpDownRepeat() {
  for (const i32 port : {0, 1}) {
    PadClearRepeat(port, 0, u32(kMenuUp));
    PadClearRepeat(port, 0, u32(kMenuDown));
  }
}

// The submenu runs whole menu frames inside this call, with the build menu's tasks taken away;
// the build menu then starts again on the submenu's item. A submenu that made a choice has the
// build set up anew, its model taken down first.
void VisitSubmenu() {
  MenuUnk4685C4 = kOtherScreenLayout;
  const i32 task = Work()->task_index;
  if (task >= 0 && task < kScreenTasks) RemoveScreenTasks(task);
  BeginScreenTask(0);
  const i32 p = ScreenIPreviewPlayer;
  SubmenuUnk4D9BA8 = kSubmenuFromBuildMenu;
  SubmenuPlayerData = PlayerData[p];
  SubmenuProfile = PlayerProfiles[p];
  MenuWordOfPlayer0 = ScreenIUnk4D99E8;
  MenuCursorTable[kSubmenuCursor] = 0;
  GsWaitVerticalBlank(0);
  SubmenuEnter(0);
  SubmenuFrameLoop(1);
  if (Table3302PanelD(FirstPart(), 0) != 0) BeginScreenTask(1);
  // Not 0 when the submenu's card screens loaded the second machine record's image, which is then
  // sent again.
  if (SubmenuShownPlayer != 0) {
    UploadMenuTexture(SubmenuChangedImage.As<void>(), 0, 1, kSecondTextureBase, kSecondPaletteBase);
    SubmenuShownPlayer = 0;
  }
  ClearUpDownRepeat();
  MenuFrameReport = 1;
  MenuUnk4685C4 = kAfterSubmenuLayout;
  QueueDeferredCallAt(FindFreeDeferredCall(), F_002390E8.pc, kSubmenuItem);
  LayoutWorkAreaSlot12();
  ScreenIUnk4D99E8 = MenuWordOfPlayer0;
  MenuWordOfPlayer0 = -1;
  if (SubmenuKind == 0) return;
  if (Work()->model_shown != 0) RemoveScreenModel();
  if (Table3302PanelD(FirstPart(), 0) != 0) EndScreenModelTask();
  MenuScreenStates->unk09[kSwitchByte] = 0;
  SetupPending = 1;
  MenuScreenStep = 0;
}

void QueueLate(u32 routine) { QueueLateCallAt(FindFreeLateCall(), routine, 0, kFromBuildMenu); }

enum class Ending { kFrameCounts, kReturn };

// The chosen item's screen, queued with its work area laid out.
Ending HandOver(u32 exit) {
  switch (exit) {
    case kToGarage:
      MenuUnk4685C4 = kGarageLayout;
      QueueDeferredCallAt(FindFreeDeferredCall(), GarageScreenOpen.pc, kFromBuildMenu);
      LayoutWorkAreaSlot2(0);
      return Ending::kFrameCounts;
    case kGaragesDelaySlot:
    case kToScreenN:
      MenuUnk4685C4 = kOtherScreenLayout;
      QueueDeferredCallAt(FindFreeDeferredCall(), ScreenNEnter.pc, kFromBuildMenu);
      LayoutWorkAreaSlot4(0);
      return Ending::kFrameCounts;
    case kToScreenD:
      MenuUnk4685C4 = kOtherScreenLayout;
      QueueLate(SetUpTwoChoiceScreen.pc);
      LayoutWorkAreaSlot6(0);
      return Ending::kFrameCounts;
    case kToScreenO:
      MenuUnk4685C4 = kOtherScreenLayout;
      QueueLate(MenuScreenOEntry.pc);
      MenuCursorTable[0] = 0;
      MenuCursorTable[1] = 0;
      LayoutWorkAreaSlot3(0);
      return Ending::kFrameCounts;
    case kToSubmenu: VisitSubmenu(); return Ending::kReturn;
    default: F_002396D0::Self.JumpTo(exit, i32(exit)); return Ending::kReturn;
  }
}

// Twenty frames after a choice, counting the confirm's own, the item is latched and handed over.
Ending RunChoiceWait() {
  if (MenuLeaveRequest != kChosen) return Ending::kFrameCounts;
  const i32 count = Work()->fade_counter + 1;
  Work()->fade_counter = count;
  if (count != kWaitFrames) return Ending::kFrameCounts;
  MenuScreenStates->unk18[0] = MenuUnk4685CC;
  MenuLeaveRequest = 0;
  MenuFrameReport = 1;
  MenuUnk4685CC = 0;
  Work()->handed_over = 1;
  const i32 chosen = MenuScreenStates->unk18[0];
  if (u32(chosen) >= u32(kBuildMenuRows)) return Ending::kFrameCounts;
  return HandOver(ScreenIExitTable[chosen]);
}

// Twenty frames after a cancel screen I opens again, on what it had chosen.
void RunCancelWait() {
  if (MenuLeaveRequest != kCancelled) return;
  const i32 count = Work()->fade_counter + 1;
  Work()->fade_counter = count;
  if (count != kWaitFrames) return;
  MenuSecondPadMode = kFirstPadOnly;
  MenuFrameReport = 1;
  MenuUnk4685C4 = kBackLayout;
  MenuLeaveRequest = 0;
  MenuUnk4685CC = 0;
  Work()->handed_over = 1;
  const i32 e = FindFreeDeferredCall();
  QueueDeferredCallAt(e, MenuScreenIEntry.pc, MenuScreenStates->unk14);
  LayoutWorkAreaSlot17();
}

}  // namespace

// A call that only loads is not counted as a frame, nor one that runs the submenu.
void F_002396D0::Body(i32 task) {
  if (!PassPackGate()) return;
  if (SetupPending != 0 && Work()->leaving == 0) {
    if (!RunSetUp()) return;
  } else {
    RunPartLoad();
  }
  if (Work()->leaving == 0) RunTimeline();
  if (!TakeInput(task)) return;
  TakeCancel();
  if (RunChoiceWait() == Ending::kReturn) return;
  RunCancelWait();
  const u32 frames = Work()->frame_counter;
  if (frames <= kFrameLimit) Work()->frame_counter = frames + 1;
}

}  // namespace lifted
