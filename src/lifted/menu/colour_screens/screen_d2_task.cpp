// The frame task of screen D2, the ten-row menu with the machine's model: the pack gate, the
// machine's loading after entry or a bank switch, the opening, the rows' confirm, the cursor and
// the banks, the leave with back, and 20 frames after a confirm the row's action.
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/records.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/shared_dialogs/choice_layout.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/stat_sheet/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

inline constexpr u32 kNextBankBit = 0x08000000, kPreviousBankBit = 0x04000000;
inline constexpr i32 kSoundParameter = 127;
inline constexpr i32 kLeavingConfirmed = 1, kLeavingBack = 5;
inline constexpr i32 kRows = ScreenD2Work::kRows;
inline constexpr i32 kBanks = 3;
inline constexpr i32 kPartSlots = 14;
inline constexpr i32 kTablesDone = 14, kModelQueued = 15, kInputDue = 16, kFirstLoadDone = 17;
inline constexpr i32 kListFrame = 45;
inline constexpr i32 kPanelKey = 6, kQuestionKey = 8;  // of table 3302
inline constexpr i32 kSubmenuGroup = 14;  // of the first item table: row 0's confirm needs an item
inline constexpr i32 kSpotScreenFrames = 25;

// Where the confirm of a row goes on.
inline constexpr u32 kConfirmNeedsItem = 0x1F57C8, kConfirmPanelC = 0x1F5834,
                     kConfirmPanelCAgain = 0x1F5880, kConfirmPanelA = 0x1F591C,
                     kConfirmSubmenu = 0x1F5A98;
// Where the action of a row goes on.
inline constexpr u32 kToGarage = 0x1F5EA0, kToScreenO = 0x1F5EEC, kToScreenN = 0x1F5F58,
                     kSubmenuA = 0x1F5FA4, kToStatSheet = 0x1F6014, kImageScreen = 0x1F6070,
                     kToPrompt = 0x1F6104, kElementScreen = 0x1F6160, kSetResult = 0x1F6214,
                     kSubmenuB = 0x1F6230;

constexpr ChoiceDialogPlaces kBorderedPlaces = {.outer = {124.0f, 158.0f, 516.0f, 246.0f},
                                                .inner = {132.0f, 166.0f, 508.0f, 238.0f},
                                                .title = {140.0f, 170.0f},
                                                .text_y = 198.0f,
                                                .choices = {188.0f, 246.0f, 370.0f, 246.0f}};

Ptr<ScreenD2Work> Work() { return ScreenDWorkPointer; }
Ptr<SharedScreenRecord> Data() { return SharedScreenRecordPointer; }
i32 Bank() { return Data()->class_file_row; }
u32 Input() { return static_cast<u32>(MenuInputBlock[0]->all.Load()); }

// The current bank's machine, one step of its 14 part files a call, then its colours and model.
void FirstLoad() {
  if (MenuLoadProgress < kTablesDone) {
    LoadSharedScreenTables(Data()->class_file_rows[Bank()], ScreenDAreaPointer, 1, 0, 0, 0, 0, 0);
  }
  if (MenuLoadProgress == kTablesDone) {
    SendMenuImageToGs(Data()->entries[Bank()].As<void>());
    QueueScreenModel(-1);
    MenuLoadProgress = kModelQueued;
  }
  if (MenuLoadProgress == kModelQueued) MenuLoadProgress = kInputDue;
  if (MenuLoadProgress == kInputDue) {
    MenuScreenStates->unk01[1] = 1;
    MenuInputPhase = kMenuInputOpen;
    MenuLoadProgress = kFirstLoadDone;
  }
}

// After a bank switch the new bank's parts come back one loaded step at a time over the old
// bank's; with all 14 back its class, model entry and colours follow.
void SwitchBankStep() {
  if (ScreenD2BankSwitching == 0) return;
  if (MenuLoadProgress < kTablesDone) {
    LoadSharedScreenTables(Work()->bank_parts, ScreenDAreaPointer, 1, 0, 0, 0, 0, 0);
  }
  const i32 loaded = MenuLoadProgress;
  for (i32 k = 0; k < loaded; ++k) CurrentClassFileRow.Load()[k] = Work()->bank_parts[k].Load();
  if (loaded != kTablesDone) return;
  MenuInputPhase = kMenuInputOpen;
  ScreenD2BankSwitching = 0;
  for (i32 k = 0; k < kPartSlots; ++k) CurrentClassFileRow.Load()[k] = Work()->bank_parts[k].Load();
  Data()->row_class = u8(ComputeRecordClass(CurrentClassFileRow));
  Data()->unkA378 = PackEntryAddress(MenuPack3000, Data()->row_class).address;
  SendMenuImageToGs(Data()->entries[Bank()].As<void>());
}

// Window k at frame 5 + 3k with the label of rows 1 to 10; the first opening of a visit moves the
// model and adds the corner sprite; the list at frame 45.
void Open() {
  const u32 frame = Work()->frames;
  for (i32 k = 0; k < 12; ++k) {
    if (frame != u32(5 + 3 * k)) continue;
    CreateMenuWindow(Work()->windows + k);
    if (k >= 1 && k <= kRows) CreateMenuLabel(Work()->labels + (k - 1));
  }
  if (frame == 0 && Work()->opened_before == 0) {
    Data()->glide_rising = 1;
    Data()->glide_target = ScreenD2Glide[0];
    Data()->glide_step = ScreenD2Glide[1];
  }
  if (frame == 15 && Work()->opened_before == 0) CreateCornerSprite(0);
  if (frame == u32(kListFrame)) {
    if (MenuLeaveRequest == 0 && Work()->input_held == 0) MenuInputPhase = kMenuInputOpen;
    CreateMenuList(Work()->list);
    SetWindowsHighlightFollow(14, 23);
  }
}

// Row 0 of the table: on when group 14 of the first table holds an item; otherwise it says so.
void ConfirmIfItemHeld() {
  const Ptr<u8> group = ItemFlagTable1.Load() + 64 * kSubmenuGroup;
  bool held = false;
  for (i32 v = 0; v < 64 && !held; ++v) {
    LoopHead();
    held = group[v] != 0;
  }
  if (held) {
    PlaySoundEffect(kMenuConfirmSound, kSoundParameter);
    MenuInputPhase = kMenuInputOff;
    MenuLeaveRequest = kLeavingConfirmed;
  } else if (MenuDialogOpen == 0) {
    MenuDialogRoutine = nullptr;
    OpenChoiceDialog(Work()->dialog);
    PlaySoundEffect(kMenuWarningSound, kSoundParameter);
  }
}

PartRecords MachineParts() { return Data()->class_text_pointers.As<Ptr<PartRecord>>(); }

void ConfirmUnlessPanelCObjects() {
  const i32 text = FindTable3302Record(kPanelKey);
  if (Table3302PanelC(CurrentClassFileRow, MachineParts(), text, 124.0f, 516.0f) == 1) {
    MenuLeaveRequest = kLeavingConfirmed;
    MenuInputPhase = kMenuInputOff;
    PlaySoundEffect(kMenuConfirmSound, kSoundParameter);
  } else {
    PlaySoundEffect(kMenuWarningSound, kSoundParameter);
  }
}

// With the panel's checks passed the player is asked first; the dialog's close routine leaves.
void AskAfterPanelA() {
  const i32 text = FindTable3302Record(kPanelKey);
  const u32 exemption = u32(i8(UnkFadeWord31A704.Load()));
  if (Table3302PanelA(CurrentClassFileRow, MachineParts(), text, exemption, 124.0f, 516.0f) == -1) {
    return;
  }
  if (MenuInputLock == 1) return;
  PlaySoundEffect(kMenuWarningSound, kSoundParameter);
  const i32 record = FindTable3302Record(kQuestionKey);
  const Ptr<char> question = MenuTexts3302[record + 1]->text;
  Local<F32> x;
  CenteredTextX(question, x);
  Local<ChoiceDialogLayout> layout;
  FillChoiceDialogLayout(layout, kBorderedPlaces, *x, ScreenD2DialogTitle.As<void>(), question);
  layout->unk44 = 2;  // two choices
  MenuDialogRoutine = nullptr;
  OpenBorderedChoiceDialog(layout.As<ChoiceDialogArgs>());
  MenuDialogRoutine = Fn<void()>(ScreenD2DialogCloseRoutine.pc);
}

// Answers false where a word of the table led out of the routine, which then ends there.
bool ConfirmRow(i32 task) {
  const u32 row = static_cast<u32>(MenuUnk4685CC.Load());
  if (row >= u32(kRows)) return true;
  const u32 place = ScreenD2ConfirmTable[row];
  switch (place) {
    case kConfirmNeedsItem: ConfirmIfItemHeld(); break;
    case kConfirmPanelC:
    case kConfirmPanelCAgain: ConfirmUnlessPanelCObjects(); break;
    case kConfirmPanelA: AskAfterPanelA(); break;
    case kConfirmSubmenu:
      PlaySoundEffect(kMenuConfirmSound, kSoundParameter);
      MenuLeaveRequest = kLeavingConfirmed;
      MenuUnk4685C4 = 7;
      MenuInputPhase = kMenuInputOff;
      MenuFrameReport = 1;
      break;
    default: MenuScreenD2Task.JumpTo(place, task); return false;
  }
  return true;
}

void MoveCursor(i32 step) {
  PlaySoundEffect(kMenuCursorSound, kSoundParameter);
  i32 row = MenuUnk4685CC + step;
  if (row < 0) row = kRows - 1;
  if (row >= kRows) row = 0;
  MenuUnk4685CC = row;
  MenuCursorTable[0] = row;
}

// The old bank's parts stand in for the new bank's until each of these is loaded again.
void SwitchBank(i32 step) {
  ScreenD2OldBank = Bank();
  i32 bank = Bank() + step;
  if (bank >= kBanks) bank = 0;
  if (bank < 0) bank = kBanks - 1;
  Data()->class_file_row = i8(bank);
  MenuInputPhase = kMenuInputOff;
  ScreenD2BankSwitching = 1;
  CurrentClassFileRow = Data()->class_file_rows[Bank()];
  ResetSharedScreenLoad();
  for (i32 k = 0; k < kPartSlots; ++k) {
    Work()->bank_parts[k] = Data()->class_file_rows[Bank()][k].Load();
  }
  for (i32 k = 0; k < kPartSlots; ++k) {
    Data()->class_file_rows[Bank()][k] = Data()->class_file_rows[ScreenD2OldBank][k].Load();
  }
}

// The first test that holds acts: confirm, Up, Down, the next bank, the previous one. Back held
// stops all but the confirm. Answers false where the routine ended.
bool TakeMenuInput(i32 task) {
  const bool free = MenuDialogOpen == 0;
  if ((Input() & MenuNewPress(kMenuCross)) && free) return ConfirmRow(task);
  if ((Input() & (MenuNewPress(kMenuCircle) | kMenuUp)) == kMenuUp && free) {
    MoveCursor(-1);
  } else if ((Input() & (MenuNewPress(kMenuCircle) | kMenuDown)) == kMenuDown && free) {
    MoveCursor(1);
  } else if ((Input() & (MenuNewPress(kMenuCircle) | kNextBankBit)) == kNextBankBit && free &&
             MenuScreenStates->unk01[1] != 0) {
    SwitchBank(1);
  } else if ((Input() & (MenuNewPress(kMenuCircle) | kPreviousBankBit)) == kPreviousBankBit &&
             free && MenuScreenStates->unk01[1] != 0) {
    SwitchBank(-1);
  }
  return true;
}

// The next visit of the screen loads the machine again.
void TakeBack() {
  PlaySoundEffect(kMenuCancelSound, kSoundParameter);
  MenuInputPhase = kMenuInputOff;
  Work()->leaving = 1;
  MenuLeaveRequest = kLeavingBack;
  MenuFrameReport = 1;
  MenuUnk4685C4 = 0;
  MenuScreenStates->unk01[0] = 0;
  MenuScreenStates->unk01[1] = 0;
}

// The screen comes again with the cursor on the row whose sub-screen has ended.
void SetUpAgain(i32 row) {
  MenuUnk4685C4 = 1;
  MenuFrameReport = 1;
  const i32 index = FindFreeDeferredCall();
  LayoutWorkAreaSlot1();
  QueueDeferredCallAt(index, MenuScreenD2Entry.pc, row);
}

// A sub-screen with its own frames runs inside this call, between the model task's hiding and
// showing.
void RunSubScreen(void (*sub_screen)()) {
  BeginScreenTask(0);
  GsWaitVerticalBlank(0);
  sub_screen();
  BeginScreenTask(1);
}

void RunImageScreen() {
  LayoutWorkAreaSlot7(MenuWorkAreaTable[7]);
  Menu2DImageScreenLoop(SharedScreenRecordPointer.Load().As<Menu2DImageRecord>());
}

void RunElementScreen() {
  Menu2DScreenLoop(0, PlayerProfiles[0].As<void>(0x10), Data()->tails[Bank()].As<void>(), 0);
}

enum class After { kLeaveTest, kEnd };

// The action of the row confirmed 20 frames ago: another screen through a queue, a sub-screen
// after which this screen comes again, or the menu's result.
After RunRowAction(i32 task) {
  const u32 row = static_cast<u32>(MenuScreenStates->return_cursor.Load());
  if (row >= u32(kRows)) return After::kLeaveTest;
  const u32 place = ScreenD2ActionTable[row];
  switch (place) {
    case kToGarage:
      MenuUnk4685C4 = 2;
      QueueDeferredCallAt(FindFreeDeferredCall(), GarageScreenOpen.pc, 0);
      LayoutWorkAreaSlot2(0);
      return After::kLeaveTest;
    case kToScreenO:
      MenuUnk4685C4 = 7;
      QueueLateCallAt(FindFreeLateCall(), MenuScreenOEntry.pc, 0, 0);
      MenuCursorTable[0] = 0;
      MenuCursorTable[1] = 0;
      LayoutWorkAreaSlot3(0);
      return After::kLeaveTest;
    case kToScreenN:
      MenuUnk4685C4 = 7;
      QueueDeferredCallAt(FindFreeDeferredCall(), ScreenNEnter.pc, 0);
      LayoutWorkAreaSlot4(0);
      return After::kLeaveTest;
    case kSubmenuA:
      RunSubScreen([] {
        OpenModalSubmenuA();
        RunModalSubmenuA();
      });
      SetUpAgain(3);
      return After::kEnd;
    case kToStatSheet:
      MenuUnk4685C4 = 3;
      QueueLateCallAt(FindFreeLateCall(), OpenStatSheet.pc, 4, 0);
      LayoutWorkAreaSlot5();
      return After::kLeaveTest;
    case kImageScreen:
      HideCornerSprite();
      HideSlidePanels();
      RunSubScreen(RunImageScreen);
      ShowCornerSprite();
      ShowSlidePanels();
      SetUpAgain(6);
      return After::kEnd;
    case kToPrompt:
      MenuUnk4685C4 = 7;
      QueueLateCallAt(FindFreeLateCall(), SetUpTwoChoiceScreen.pc, 0, 0);
      LayoutWorkAreaSlot6(0);
      return After::kLeaveTest;
    case kElementScreen:
      HideCornerSprite();
      HideSlidePanels();
      RunSubScreen(RunElementScreen);
      ShowCornerSprite();
      ShowSlidePanels();
      SetUpAgain(7);
      return After::kEnd;
    case kSetResult:
      Assemblies[0]->unk22 = 0xC3;
      MenuResult = 2;
      return After::kLeaveTest;
    case kSubmenuB:
      RunSubScreen([] {
        OpenModalSubmenuB();
        RunModalSubmenuB();
      });
      SetUpAgain(9);
      return After::kEnd;
    default: MenuScreenD2Task.JumpTo(place, task); return After::kEnd;
  }
}

After CountConfirmedDelay(i32 task) {
  Work()->leave_delay = Work()->leave_delay + 1;
  if (Work()->leave_delay != kCloseDelayFrames) return After::kLeaveTest;
  const i32 row = MenuUnk4685CC;
  MenuLeaveRequest = 0;
  MenuScreenStates->return_cursor = row;
  MenuFrameReport = 1;
  MenuUnk4685CC = 0;
  Work()->finished = 1;
  PadClearRepeat(0, 0, kMenuUp);
  PadClearRepeat(0, 0, kMenuDown);
  return RunRowAction(task);
}

// After back: the spot screen's panel, with its work area and file 3106 on the way.
After CountBackDelay() {
  Work()->leave_delay = Work()->leave_delay + 1;
  if (Work()->leave_delay != kCloseDelayFrames) return After::kLeaveTest;
  MenuLeaveRequest = 0;
  MenuUnk4685CC = 0;
  Work()->finished = 1;
  PadClearRepeat(0, 0, kMenuUp);
  PadClearRepeat(0, 0, kMenuDown);
  QueueDeferredCallAt(FindFreeDeferredCall(), ReenterSpotScreen.pc, kSpotScreenFrames);
  LayoutWorkAreaSlot0();
  LoadMenuFile3106();
  MenuModelViewClosing = 1;
  return After::kEnd;
}

}  // namespace

void MenuScreenD2Task::Body(i32 task) {
  if (ScreenD2PackReady == 0) {
    if (MenuLoadProgress == 0) {
      LoadMenuPackAsync();
      return;
    }
    MenuLoadProgress = 0;
    ScreenD2PackReady = 1;
  }
  if (MenuScreenStates->unk01[1] == 1 || Work()->leaving != 0) {
    SwitchBankStep();
  } else {
    FirstLoad();
  }
  if (Work()->leaving == 0) Open();
  if (MenuInputPhase == kMenuInputOpen && !TakeMenuInput(task)) return;
  if ((Input() & (MenuNewPress(kMenuCross) | MenuNewPress(kMenuCircle))) ==
          MenuNewPress(kMenuCircle) &&
      MenuInputPhase != kMenuInputOff && MenuDialogOpen == 0) {
    TakeBack();
  }
  if (MenuLeaveRequest == kLeavingConfirmed && CountConfirmedDelay(task) == After::kEnd) return;
  if (MenuLeaveRequest == kLeavingBack && CountBackDelay() == After::kEnd) return;
  if (Work()->frames < kScreenFrameLimit) Work()->frames = Work()->frames + 1;
}

}  // namespace lifted
