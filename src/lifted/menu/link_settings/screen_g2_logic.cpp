// Screen G2's frame: it waits for the menu pack, rebuilds its pages after a submenu changed them,
// loads an entry the player paged to, brings in its widgets one every three frames, and then takes
// the cursor, the item choices, the entry pages and the way back. Twenty frames after a choice or
// a back request it hands the menu to the next screen; the submenu item runs the submenu inside
// the frame and opens the screen again afterwards.
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/link_pictures/routines.h"
#include "lifted/menu/link_settings/records.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/shared_dialogs/group_notice.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/stat_sheet/routines.h"
#include "lifted/menu/text/part_records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

constexpr i32 kLoudest = 127;

constexpr i32 kSteps = 14;  // of the rebuild, and of an entry load
constexpr i8 kRebuildDone = 30;
constexpr i32 kEntries = 3;
constexpr i32 kEntryWords = 14;
constexpr i32 kKeyWord = 1;
constexpr i32 kWindows = kScreenG2Rows + 2;
constexpr u32 kFirstWindowFrame = 5, kWindowEvery = 3;
constexpr u32 kPartInputFrame = 20, kFullInputFrame = 45;
constexpr i32 kIdle = 0, kItemConfirmed = 1, kBackRequested = 5;
constexpr i32 kHandoverFrames = 20;
constexpr u32 kLastFrameCounted = 99999;
constexpr i32 kMessageGroup = 14, kSpareGroup = 1;
constexpr i64 kSlotCheckText = 6;
constexpr i32 kLayoutOffset = 0xB4000;
constexpr i32 kGarageCue = 2, kScreenCue = 7, kSubmenuCue = 1, kBackCue = 21;
constexpr i32 kReopenItem = 4;

// The blocks of the routine that its two jump tables can name, by the place where each begins.
enum G2Block : u32 {
  kEntryCheck = 0x22C060,
  kEntryAndGroup14Check = 0x22C09C,
  kGroup14Message = 0x22C11C,
  kSlotCheck = 0x22C250,
  kEntryOrGroup1Check = 0x22C2B8,
  kRefusal = 0x22C338,
  kAcceptance = 0x22C34C,
  kUpTest = 0x22C370,
  kUpTestLoaded = 0x22C374,
  kDownTest = 0x22C3CC,
  kNextEntryTest = 0x22C42C,
  kPreviousEntryTest = 0x22C53C,
  kCancelTest = 0x22C64C,
  kCancelTestLoaded = 0x22C650,
  kConfirmCountdown = 0x22C6A8,
  kToGarage = 0x22C714,
  kToScreenN = 0x22C78C,
  kToScreenD = 0x22C804,
  kToScreenO = 0x22C888,
  kToSubmenu = 0x22C91C,
  kBackHandover = 0x22CBE0,
  kFrameCounter = 0x22CC94,
  kExit = 0x22CCBC,  // the end of the frame, past the frame counter
};

Ptr<ScreenG2Work> G2() { return ScreenG2RecordPointer; }

Ptr<i32> EntryAt(i32 index) { return SharedScreenRecordPointer.Load()->class_file_rows[index]; }
Ptr<i32> ShownEntry() { return EntryAt(SharedScreenRecordPointer.Load()->class_file_row); }

bool DialogOpen() { return MenuDialogOpen != 0; }
bool Pressed(u64 mask) { return (MenuInputBlock[0]->all & mask) != 0; }

// The model and the picture of the entry at the current row word.
void ShowEntryModelAndPicture() {
  const Ptr<PlayerDataRecord> record = SharedScreenRecordPointer;
  record->row_class = static_cast<u8>(ComputeRecordClass(CurrentClassFileRow));
  record->unkA378 = PackEntryAddress(MenuPack3000, record->row_class).address;
  SendMenuImageToGs(record->row_images[record->class_file_row]);
}

// The rebuild's end: the shown entry's model, when it has one, and its picture.
void FinishRebuild() {
  MenuScreenStep = kRebuildDone;
  ScreenG2RebuildPending = 0;
  MenuLoadProgress = MenuLoadProgress + 1;
  const Ptr<i32> entry = ShownEntry();
  if (Table3302PanelD(entry[kKeyWord], 1) != 0) {
    QueueScreenModel(0);
  } else {
    G2()->model_shown = 0;
  }
  G2()->model_enabled = 0;
  const Ptr<PlayerDataRecord> record = SharedScreenRecordPointer;
  record->row_class = static_cast<u8>(ComputeRecordClass(entry));
  record->unkA378 = PackEntryAddress(MenuPack3000, record->row_class).address;
  SendMenuImageToGs(record->row_images[record->class_file_row]);
  CurrentClassFileRow = entry;
}

// One load step, and the words of the pending entry that the steps so far have brought. The
// count never passes the entry's 14 words, whatever the step word holds.
void StepEntryLoad() {
  if (MenuLoadProgress < kSteps) {
    LoadSharedScreenTables(G2()->pending_entry, ScreenG2TableBuffer, 1, 0, 0, 0, 0, 0);
  }
  const i32 n = MenuLoadProgress;
  for (i32 k = 0; k < n && k < kEntryWords; ++k) {
    CurrentClassFileRow.Load()[k] = G2()->pending_entry[k];
  }
  if (MenuLoadProgress != kSteps) return;
  MenuInputPhase = kMenuInputOpen;
  ScreenG2EntryLoading = 0;
  for (i32 k = 0; k < kEntryWords; ++k) CurrentClassFileRow.Load()[k] = G2()->pending_entry[k];
  ShowEntryModelAndPicture();
}

void FirstFrameSetUp() {
  const Ptr<PlayerDataRecord> record = SharedScreenRecordPointer;
  record->glide_rising = 1;
  record->glide_target = ScreenG2GlideTarget;
  record->glide_step = ScreenG2GlideStep;
  const i32 present = Table3302PanelD(ShownEntry()[kKeyWord], 1);
  if (G2()->model_enabled == 0) return;
  if (present != 0) {
    QueueScreenModel(0);
  } else {
    G2()->model_shown = 0;
  }
}

// The windows one every three frames (with the labels of the five rows), then the input levels
// and the list.
void BringInWidgets() {
  const u32 c = G2()->frame_count;
  for (i32 i = 0; i < kWindows; ++i) {
    if (c != kFirstWindowFrame + kWindowEvery * static_cast<u32>(i)) continue;
    CreateMenuWindow(G2()->windows + i);
    if (i >= 1 && i <= kScreenG2Rows) CreateMenuLabel(G2()->labels + (i - 1));
  }
  if (c == 0 && G2()->returning == 0) FirstFrameSetUp();
  if (c == kPartInputFrame) MenuInputPhase = kMenuInputCrossOnly;
  if (c == kFullInputFrame) {
    if (MenuLeaveRequest == kIdle) MenuInputPhase = kMenuInputOpen;
    CreateMenuList(G2()->list);
  }
}

// Stages 2 to 5 of a frame; false when the frame ends early.
bool PrepareFrame() {
  if (G2()->pack_ready == 0) {
    if (MenuLoadProgress == 0) {
      LoadMenuPackAsync();
      return false;
    }
    G2()->pack_ready = 1;
  }
  if (ScreenG2RebuildPending != 0 && G2()->back_requested == 0) {
    const i8 step = MenuScreenStep;
    if (step < kSteps) {
      ScreenG2LoadStep();
      return false;
    }
    if (step == kSteps) FinishRebuild();
  } else if (ScreenG2EntryLoading != 0) {
    StepEntryLoad();
  }
  if (G2()->back_requested == 0) BringInWidgets();
  return true;
}

// Where the frame's input handling begins.
u32 InputStart() {
  if (MenuInputPhase != kMenuInputOpen) return kCancelTestLoaded;
  if (!Pressed(MenuNewPress(kMenuCross)) || DialogOpen()) return kUpTest;
  const u32 cursor = static_cast<u32>(MenuUnk4685CC.Load());
  if (cursor >= kScreenG2Rows) return kCancelTest;
  return ScreenG2ItemActions[static_cast<i32>(cursor)];
}

// A page to the next or previous entry: the new entry first holds the previous one's words, and
// the load brings its own back one a step.
void ChangeEntry(i32 delta) {
  const Ptr<PlayerDataRecord> record = SharedScreenRecordPointer;
  ScreenG2PreviousEntry = record->class_file_row;
  i8 index = static_cast<i8>(record->class_file_row + delta);
  if (delta > 0 && index >= kEntries) index = 0;
  if (delta < 0 && index < 0) index = kEntries - 1;
  record->class_file_row = index;
  MenuInputPhase = kMenuInputOff;
  ScreenG2EntryLoading = 1;
  MenuLoadProgress = 0;
  LateBlockIndex = 0;
  EarlyBlockIndex = 0;
  CurrentClassFileRow = EntryAt(record->class_file_row);
  const Ptr<i32> entry = EntryAt(record->class_file_row);
  for (i32 k = 0; k < kEntryWords; ++k) G2()->pending_entry[k] = entry[k];
  const Ptr<i32> previous = EntryAt(ScreenG2PreviousEntry);
  for (i32 k = 0; k < kEntryWords; ++k) entry[k] = previous[k];
}

// The argument that the next screens take for each variant; another variant leaves the word.
i32 VariantArgument(i32 kept) {
  switch (G2()->variant) {
    case 0: return 1;
    case 1: return 4;
    default: return kept;
  }
}

u32 HandToDeferred(i32 cue, u32 routine, void (*layout)()) {
  MenuUnk4685C4 = cue;
  const i32 i = FindFreeDeferredCall();
  QueueDeferredCallAt(i, routine, VariantArgument(i >= 0 ? MenuCallArguments->deferred[i] : 0));
  layout();
  return kBackHandover;
}

u32 HandToLate(u32 routine, void (*before_layout)(), void (*layout)()) {
  MenuUnk4685C4 = kScreenCue;
  const i32 j = FindFreeLateCall();
  QueueLateCallAt(j, routine, 0,
                  VariantArgument(j >= 0 ? MenuCallArguments->late[j]->second.Load() : 0));
  before_layout();
  layout();
  return kBackHandover;
}

void CopyProfile(Ptr<PlayerProfileRecord> to, Ptr<PlayerProfileRecord> from) {
  MoveBlock(to, from, SizeOf<PlayerProfileRecord>());
}

bool ShownEntryPresent() { return Table3302PanelD(ShownEntry()[kKeyWord], 0) != 0; }

// The submenu runs its own frames here, so the screen leaves the task tables first and is queued
// to open again, on its fifth item, once the submenu has ended.
u32 RunSubmenu() {
  const i8 variant = G2()->variant;
  MenuUnk4685C4 = kScreenCue;
  RemoveScreenTasks(G2()->task_index);
  if (ShownEntryPresent()) BeginScreenTask(0);
  switch (G2()->variant) {
    case 0:
      CopyProfile(PlayerProfiles[0], PlayerProfiles[VersusLocalPlayer]);
      SubmenuProfile = PlayerProfiles[0];
      SubmenuPlayerData = PlayerData[0];
      SubmenuUnk4D9BA8 = 1;
      break;
    case 1:
      SubmenuProfile = PlayerProfiles[2];
      SubmenuPlayerData = PlayerData[0];
      SubmenuUnk4D9BA8 = 3;
      break;
    default: break;
  }
  MenuCursorTable[7] = 0;
  GsWaitVerticalBlank(0);
  SubmenuEnter(0);
  SubmenuFrameLoop(1);
  if (G2()->variant == 0) CopyProfile(PlayerProfiles[VersusLocalPlayer], PlayerProfiles[0]);
  if (ShownEntryPresent()) BeginScreenTask(1);
  PadClearRepeat(0, 0, kMenuUp);
  PadClearRepeat(0, 0, kMenuDown);
  MenuFrameReport = 1;
  MenuUnk4685C4 = kSubmenuCue;
  QueueLateCallAt(FindFreeLateCall(), MenuScreenG2Entry.pc, kReopenItem, variant);
  LayoutWorkAreaSlot14();
  if (SubmenuKind == 0) return kExit;
  // The submenu loaded data: the screen that opens again builds its pages anew.
  ScreenG2RebuildPending = 1;
  if (G2()->model_shown != 0) RemoveScreenModel();
  if (ShownEntryPresent()) EndScreenModelTask();
  MenuScreenStates->unk09[2] = 0;
  return kExit;
}

// Twenty frames after the back request: screen G1's entry or screen K's, by the variant. Another
// variant leaves the entry's routine word as it was.
u32 BackHandover() {
  if (MenuLeaveRequest != kBackRequested) return kFrameCounter;
  const i32 count = G2()->handover_count + 1;
  G2()->handover_count = count;
  if (count != kHandoverFrames) return kFrameCounter;
  MenuUnk4685C4 = kBackCue;
  MenuFrameReport = 1;
  MenuLeaveRequest = kIdle;
  MenuUnk4685CC = 0;
  G2()->handed_over = 1;
  const i32 i = FindFreeDeferredCall();
  const i8 variant = G2()->variant;
  if (variant == 0 || variant == 1) {
    QueueDeferredCallAt(i, variant == 0 ? MenuScreenG1Entry.pc : MenuScreenKEntry.pc,
                        MenuScreenStates->unk14);
  } else if (i >= 0 && !MenuSlotTables->deferred[i].Load()) {
    MenuCallArguments->deferred[i] = MenuScreenStates->unk14;  // nothing is queued with it
  }
  LayoutWorkAreaSlot13();
  return kFrameCounter;
}

// Counting down twenty frames from the confirmed item, then its hand-over.
u32 ConfirmCountdown() {
  if (MenuLeaveRequest != kItemConfirmed) return kBackHandover;
  const i32 count = G2()->handover_count + 1;
  G2()->handover_count = count;
  if (count != kHandoverFrames) return kBackHandover;
  const Ptr<i32> chosen = MenuScreenStates->unk18;
  chosen[0] = MenuUnk4685CC;
  MenuLeaveRequest = kIdle;
  MenuFrameReport = 1;
  MenuUnk4685CC = 0;
  G2()->handed_over = 1;
  const u32 item = static_cast<u32>(chosen[0]);
  if (item >= kScreenG2Rows) return kBackHandover;
  return ScreenG2Handovers[static_cast<i32>(item)];
}

u32 Accept() {
  PlaySoundEffect(kMenuConfirmSound, kLoudest);
  MenuInputPhase = kMenuInputOff;
  MenuLeaveRequest = kItemConfirmed;
  return kCancelTest;
}

u32 Refuse() {
  PlaySoundEffect(kMenuWarningSound, kLoudest);
  return kCancelTest;
}

u32 MoveCursor(u64 button, i32 delta, u32 otherwise) {
  if (!Pressed(button) || Pressed(MenuNewPress(kMenuCircle)) || DialogOpen()) return otherwise;
  PlaySoundEffect(kMenuCursorSound, kLoudest);
  i32 cursor = MenuUnk4685CC + delta;
  if (cursor < 0) cursor = kScreenG2Rows - 1;
  if (cursor >= kScreenG2Rows) cursor = 0;
  MenuUnk4685CC = cursor;
  MenuCursorTable[0] = MenuUnk4685CC;
  return kCancelTest;
}

u32 PageEntry(u64 button, i32 delta, u32 otherwise) {
  if (!Pressed(button) || Pressed(MenuNewPress(kMenuCircle)) || DialogOpen() ||
      ScreenG2RebuildPending != 0) {
    return otherwise;
  }
  ChangeEntry(delta);
  return kCancelTest;
}

u32 CancelTest() {
  if ((MenuInputBlock[0]->all & (MenuNewPress(kMenuCross) | MenuNewPress(kMenuCircle))) ==
          MenuNewPress(kMenuCircle) &&
      MenuInputPhase != kMenuInputOff && !DialogOpen()) {
    PlaySoundEffect(kMenuCancelSound, kLoudest);
    MenuInputPhase = kMenuInputOff;
    G2()->back_requested = 1;
    MenuLeaveRequest = kBackRequested;
    MenuScreenStates->unk09[2] = 0;
  }
  return kConfirmCountdown;
}

void NoSetUp() {}

// One block of the frame's input and hand-over handling; the answer is the next block, a jump
// table's word included.
u32 RunBlock(u32 block) {
  switch (block) {
    case kEntryCheck:
      return Table3302PanelD(ShownEntry()[kKeyWord], 1) != 0 ? kAcceptance : kRefusal;
    case kEntryAndGroup14Check:
      if (Table3302PanelD(ShownEntry()[kKeyWord], 1) == 0) return kRefusal;
      return AnyItemFlag(ItemFlagTable1, kMessageGroup) ? kAcceptance : kGroup14Message;
    case kGroup14Message:
      ShowMissingGroupNotice(ScreenG2MessageStyle.As<void>());
      return kCancelTest;
    case kSlotCheck: {
      const i32 text = FindTable3302Record(kSlotCheckText);
      const Ptr<PlayerDataRecord> record = SharedScreenRecordPointer;
      if (Table3302PanelC(CurrentClassFileRow, record->class_text_pointers.As<Ptr<PartRecord>>(),
                          text, 124.0f, 516.0f) != 1) {
        return kRefusal;
      }
      MenuLeaveRequest = kItemConfirmed;
      MenuInputPhase = kMenuInputOff;
      PlaySoundEffect(kMenuConfirmSound, kLoudest);
      return kCancelTest;
    }
    case kEntryOrGroup1Check:
      if (Table3302PanelD(ShownEntry()[kKeyWord], 0) != 0) return kAcceptance;
      if (AnyItemFlag(ItemFlagTable2, kSpareGroup)) return kAcceptance;
      Table3302PanelD(kNoPart, 1);
      return kRefusal;
    case kRefusal: return Refuse();
    case kAcceptance: return Accept();
    case kUpTest:
    case kUpTestLoaded: return MoveCursor(kMenuUp, -1, kDownTest);
    case kDownTest: return MoveCursor(kMenuDown, 1, kNextEntryTest);
    case kNextEntryTest: return PageEntry(MenuNewPress(kMenuR1), 1, kPreviousEntryTest);
    case kPreviousEntryTest: return PageEntry(MenuNewPress(kMenuL1), -1, kCancelTest);
    case kCancelTest:
    case kCancelTestLoaded: return CancelTest();
    case kConfirmCountdown: return ConfirmCountdown();
    case kToGarage:
      return HandToDeferred(kGarageCue, GarageScreenOpen.pc,
                            [] { LayoutWorkAreaSlot2(kLayoutOffset); });
    case kToScreenN:
      return HandToDeferred(kScreenCue, ScreenNEnter.pc,
                            [] { LayoutWorkAreaSlot4(kLayoutOffset); });
    case kToScreenD:
      return HandToLate(SetUpTwoChoiceScreen.pc, NoSetUp,
                        [] { LayoutWorkAreaSlot6(kLayoutOffset); });
    case kToScreenO:
      return HandToLate(
          MenuScreenOEntry.pc,
          [] {
            MenuCursorTable[0] = 0;
            MenuCursorTable[1] = 0;
          },
          [] { LayoutWorkAreaSlot3(kLayoutOffset); });
    case kToSubmenu: return RunSubmenu();
    case kBackHandover: return BackHandover();
    case kFrameCounter: {
      const u32 frames = G2()->frame_count;
      if (frames <= kLastFrameCounted) G2()->frame_count = frames + 1;
      return kExit;
    }
    default: return block;
  }
}

bool KnownBlock(u32 word) {
  switch (word) {
    case kEntryCheck:
    case kEntryAndGroup14Check:
    case kGroup14Message:
    case kSlotCheck:
    case kEntryOrGroup1Check:
    case kRefusal:
    case kAcceptance:
    case kUpTest:
    case kUpTestLoaded:
    case kDownTest:
    case kNextEntryTest:
    case kPreviousEntryTest:
    case kCancelTest:
    case kCancelTestLoaded:
    case kConfirmCountdown:
    case kToGarage:
    case kToScreenN:
    case kToScreenD:
    case kToScreenO:
    case kToSubmenu:
    case kBackHandover:
    case kFrameCounter:
    case kExit: return true;
    default: return false;
  }
}

}  // namespace

// Each frame runs from the top until it ends early or reaches the end; in between, each block
// names the next. A table word that is no block of the routine leads out of it as a tail call,
// and one inside it that is not a known block stops the run.
void ScreenG2Logic::Body(i32 index) {
  if (!PrepareFrame()) return;
  u32 block = InputStart();
  while (block != kExit) {
    if (!KnownBlock(block)) return Self.JumpTo(block, index);
    block = RunBlock(block);
  }
}

}  // namespace lifted
