// The garage's task: three states that prepare its data, then the running screen, which builds its
// widgets on a schedule of frames, answers the buttons and, 20 frames after the player leaves,
// hands the menu back to the screen that opened the garage.
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/garage/task_steps.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/two_player_battle/routines.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using namespace garage;

constexpr i32 kFilledSlots = 8;                  // The slot fill looks at slots 0 to 7.
constexpr i32 kSlot4TypeA = 3, kSlot4TypeB = 4;  // Record 3's types that leave slot 4 empty.
constexpr i32 kNoPartFile = 3790;

constexpr i32 kSoundParameter = 127;

constexpr i32 kFrameCap = 999999;  // The frame counter stops one above.
constexpr u32 kNoticeTimerCap = 99999;
constexpr u32 kNoticeFrames = 360;  // How long a notice of kind 0 stays.
constexpr i32 kExitFrames = 20;

bool BlocksSlot4(u8 type) { return type == kSlot4TypeA || type == kSlot4TypeB; }

void WriteSlotAll(i32 slot, i32 part) {
  PartSlotTables[3][slot] = part;
  PartSlotTables[2][slot] = part;
  PartSlotTables[1][slot] = part;
  PartSlotTables[0][slot] = part;
}

// ---- State 0: puts the first owned part into each empty slot of 0 to 7, one slot a frame.

// The slot just filled with `part` goes into all four tables; a part in slot 3 may close slot 12.
void CompleteFilledSlot(i32 slot, i32 part) {
  WriteSlotAll(slot, part);
  if (slot != 3) return;
  Ptr<GarageWork> work = GarageWorkPointer;
  if (part >= 24 && PartSlotTables[0][4] != kEmptySlot) work->notice_flags |= kNoticeSlot4Blocked;
  if ((part == 25 || part == 26) && PartSlotTables[0][12] == 22) {
    PartSlotTables[0][12] = kEmptySlot;
    work->notice_flags |= kNoticeSlot12Emptied;
    return;
  }
  if (part == 26 && PartSlotTables[0][12] == 16) {
    PartSlotTables[0][12] = kEmptySlot;
    work->notice_flags |= kNoticeSlot12Emptied;
  }
}

void FillEmptySlots(Ptr<GarageWork> work) {
  if (MenuScreenStep >= kFilledSlots) {
    work->state = 1;
    return;
  }
  while (true) {
    LoopHead();
    const i32 slot = MenuScreenStep;
    const bool occupied = PartSlotTables[0][slot] != kEmptySlot;
    if (occupied) SlotFilledFlags[slot] = 1;
    const bool unavailable = !occupied && slot == 4 && PartSlotTables[0][3] != kEmptySlot &&
                             BlocksSlot4(SharedScreenRecordPointer.Load()->fitted_slot3_type);
    if (!occupied && !unavailable) {
      SlotFilledFlags[slot] = 0;
      const i32 part = FindFlaggedItemA(slot, 0);
      if (part == -1) {
        MenuScreenStep = static_cast<i8>(MenuScreenStep + 1);
        return;
      }
      GarageWorkPointer.Load()->notice_flags |= kNoticeSlotFilled;
      GarageNoticeByte = 1;
      const i32 alt = GarageWorkPointer.Load()->alt_text_set;
      const i32 built = LoadMenuTextRecordsGarage(slot, part, GarageTextRecordFile.Load().As<u8>(),
                                                  static_cast<u32>(alt));
      if (built <= 0) return;
      CompleteFilledSlot(MenuScreenStep - 1, part);
      return;
    }
    MenuScreenStep = static_cast<i8>(slot + 1);
    if (MenuScreenStep == kFilledSlots) return;
  }
}

// ---- State 1: the part file of slot 0, in the background.

void StartPartFileLoad(Ptr<GarageWork> work) {
  const i32 part = PartSlotTables[0][0];
  if (part == kEmptySlot) {
    LoadDiscFile(kNoPartFile, GaragePreviewFiles->pack, 0, 0);
  } else {
    LoadDiscFile(FileNumberBases[0] + part, GaragePreviewFiles->pack, 0, 0);
  }
  work = GarageWorkPointer;
  work->state = 2;
  MenuScreenStep = 1;
  GaragePreviewFiles->next_buffer = GaragePreviewFiles->next_buffer == 0 ? 1 : 0;
}

// ---- State 2: once the file is in, the part records and the first selection.

void CopyPartRecords() {
  u32 offset = 0;
  for (i32 k = 0; k < kPartSlots; ++k) {
    const u32 bytes = kPartRecordBytes[k];
    const Ptr<u8> garage = GaragePartRecords + offset;
    const Ptr<u8> lower = Ptr<u8>(kPartRecordPairs + 2 * offset);
    const Ptr<u8> upper = Ptr<u8>(kPartRecordPairs + 2 * offset + bytes);
    MoveBlock(garage, SharedScreenRecordPointer.Load()->fitted_part_records + offset, bytes);
    MoveBlock(upper, garage, bytes);
    MoveBlock(lower, upper, bytes);
    offset += bytes;
  }
}

void SetUpSelection(Ptr<GarageWork> work) {
  if (DiscLoader->finished_entry == 0) return;
  work->state = 3;
  if (BlocksSlot4(SharedScreenRecordPointer.Load()->fitted_slot3_type)) {
    PartSlotTables[0][4] = kEmptySlot;
    PartSlotTables[3][4] = kEmptySlot;
    PartSlotTables[2][4] = kEmptySlot;
    PartSlotTables[1][4] = kEmptySlot;
  }
  CopyPartRecords();
  const i32 machine_class = ComputeRecordClass(PartSlotTables[1]);
  SharedScreenRecordPointer.Load()->row_class = static_cast<u8>(machine_class);
  const Ptr<void> entry =
      PackEntryAddress(MenuPack3000, SharedScreenRecordPointer.Load()->row_class);
  GarageCursorSlot = 0;
  SharedScreenRecordPointer.Load()->unkA378 = entry.address;
  GarageWorkPointer.Load()->last_slot = 0;
  StepGaragePart(0, 0);
  const i32 slot = GarageCursorSlot;
  GarageCommittedIndex = GaragePartIndex;
  work = GarageWorkPointer;
  work->saved_slot_part = PartSlotTables[0][slot];
  work->saved_slot10_part = PartSlotTables[0][10];
  work->saved_list_position = GaragePartIndex;
  work->saved_slot11_part = PartSlotTables[0][11];
  UpdateGarageWarningSprites();
}

// ---- State 3, the screen's build: the widgets on their frames, the warnings, and the input level.

struct ScheduledWindow {
  i32 frame;
  i32 entry;
};
constexpr ScheduledWindow kScheduledWindows[] = {{5, 0}, {10, 1}, {15, 2}, {15, 3}, {20, 4}};
constexpr i32 kBelowLowerWindow = 25;  // Opens with window 3.
constexpr i32 kMarks = 0, kCursors = 14, kRuleWarning = 12;
constexpr i32 kRuleWarningFirst = 47, kRuleWarningLast = 48;

i32 Frame() { return GarageWorkPointer.Load()->frame_count; }

void KeepRuleWarning() {
  UpdateGarageWarningSprites();
  const bool fits =
      IsKindSelectionAllowed(GarageCursorSlot, GarageRecordPtrs, PartSlotTables[1]) != 0;
  if (!fits && GarageRuleWarningShown == 0) {
    CreateMenuSprite(GarageWorkPointer.Load()->sprites[kRuleWarning]);
    CreateMenuSprite(GarageWorkPointer.Load()->sprites[kRuleWarning + 1]);
    GarageRuleWarningShown = 1;
    return;
  }
  const i32 again = IsKindSelectionAllowed(GarageCursorSlot, GarageRecordPtrs, PartSlotTables[1]);
  if (again == 1 && GarageRuleWarningShown != 0) {
    CloseMenuSpriteRange(kRuleWarningFirst, kRuleWarningLast);
    GarageRuleWarningShown = 0;
  }
}

void BuildScreen() {
  for (const ScheduledWindow& window : kScheduledWindows) {
    if (Frame() != window.frame) continue;
    CreateMenuWindow(GarageWorkPointer.Load()->windows[window.entry]);
    if (window.entry == 3) CreateMenuWindow(GarageWorkPointer.Load()->windows[kBelowLowerWindow]);
    if (window.entry == 4) CreateGarageSelectionText();
  }
  if (Frame() == 0) CreateGaragePreview();
  if (Frame() == 12) GaragePanel4Create(GarageWorkPointer.Load()->slot_list);
  if (Frame() == 17) {
    GaragePanel5Create();
    CreateStatMarksWidget();
    if (Frame() == 17) {
      CreateGaragePartText();
      GaragePanel2Create();
    }
  }
  if (Frame() == 15) CreateGaragePartsPanel();
  if (Frame() == 17) {
    for (i32 j = kMarks; j < kMarks + 4; ++j)
      CreateMenuSprite(GarageWorkPointer.Load()->sprites[j]);
  }
  if (Frame() == 35) {
    for (i32 j = kCursors; j < kCursors + 4; ++j) {
      CreateMenuCursor(GarageWorkPointer.Load()->sprites[j]);
    }
  }
  if (MenuLeaveRequest == 0) KeepRuleWarning();
  if (Frame() == 20) {
    const u8 flags = GarageWorkPointer.Load()->notice_flags;
    if (flags != 0) {
      PlaySoundEffect(kMenuWarningSound, kSoundParameter);
      ShowGarageMessageDialog(static_cast<i8>(GarageWorkPointer.Load()->notice_flags));
      MenuDialogOpen = 1;
      GarageWorkPointer.Load()->notice_flags = 0;
    }
    MenuInputPhase = kMenuInputCrossOnly;
  } else if (Frame() == 40 && MenuLeaveRequest == 0) {
    MenuInputPhase = kMenuInputOpen;
  }
}

// ---- State 3, after the buttons: the countdown, the hand-over and the frame's counters.

// Where the hand-over table's words continue, one block for each mode.
constexpr u32 kHandOverToScreenD = 0x1D8F78;
constexpr u32 kHandOverToScreenG = 0x1D8FAC;
constexpr u32 kHandOverToScreenH = 0x1D8FF8;
constexpr u32 kHandOverToScreenI = 0x1D9020;
constexpr u32 kHandOverToScreenGSecond = 0x1D9060;
constexpr u32 kHandOverModes = 5;

// The screen G hand-overs return through a late call at the deferred queue's free index.
void QueueLateReturn(i32 index, i32 second) {
  QueueLateCallAt(index, MenuScreenG2Entry.pc, MenuScreenStates->unk18[0], second);
}

// Returns false when the table led out of the task, which has then ended.
bool HandOver(i32 index, i32 entry) {
  const u32 mode = static_cast<u32>(GarageWorkPointer.Load()->mode);
  if (mode < kHandOverModes) {
    const u32 block = GarageHandOverBlocks[mode];
    switch (block) {
      case kHandOverToScreenD:
        FreeMenuSpriteRecords(0, 13);
        LayoutWorkAreaSlot1();
        MenuSlotTables->deferred[index] = MenuScreenD2Entry;
        break;
      case kHandOverToScreenG:
        LayoutWorkAreaSlot14();
        QueueLateReturn(index, 0);
        break;
      case kHandOverToScreenH:
        LayoutWorkAreaSlot12();
        MenuSlotTables->deferred[index] = MenuScreenH2Entry;
        break;
      case kHandOverToScreenI:
        LayoutWorkAreaSlot17B();
        MenuSlotTables->deferred[index] = F_002390E8;
        break;
      case kHandOverToScreenGSecond:
        LayoutWorkAreaSlot14();
        QueueLateReturn(index, 1);
        break;
      default: GarageScreenTask::Self.JumpTo(block, entry); return false;
    }
  }
  MenuCallArguments->deferred[index] = MenuScreenStates->unk18[0];
  return true;
}

// Returns false when the hand-over left the task.
bool CountDownExit(i32 entry) {
  if (MenuLeaveRequest != kLeaving) return true;
  Ptr<GarageWork> work = GarageWorkPointer;
  work->exit_frame_count = work->exit_frame_count + 1;
  if (work->exit_frame_count != kExitFrames) return true;
  MenuUnk4685CC = 0;
  MenuLeaveRequest = 0;
  MenuFrameReport = 1;
  MenuUnk4685C4 = 1;
  GarageWorkPointer.Load()->close_request = 1;
  const i32 index = FindFreeDeferredCall();
  return HandOver(index, entry);
}

void EndFrame() {
  if (MenuDialogOpen != 0) {
    const u32 timer = DialogUnk48F134;
    if (timer <= kNoticeTimerCap) DialogUnk48F134 = timer + 1;
    if (DialogStyle == 0 && DialogUnk48F134 == kNoticeFrames) {
      MenuDialogOpen = 0;
      GarageNoticeByte = 0;
    }
  }
  Ptr<GarageWork> work = GarageWorkPointer;
  const i32 frame = work->frame_count;
  if (static_cast<u32>(frame) <= kFrameCap) work->frame_count = frame + 1;
}

void RunScreen(Ptr<GarageWork> work, i32 entry) {
  if (work->skip_opening == 0) BuildScreen();
  if (MenuInputPhase == kMenuInputOpen) RunButtonChain();
  RunLeaveRequest();
  // The junction: a refresh waits while a notice is up; a finished one is cleared a frame later.
  const u8 phase = GarageEditPhase;
  if (phase == 1 && MenuDialogOpen == 0) {
    RefreshPreview();
  } else if (phase == 2) {
    GarageEditPhase = 0;
  }
  if (!CountDownExit(entry)) return;
  EndFrame();
}

}  // namespace

void GarageScreenTask::Body(i32 entry) {
  const Ptr<GarageWork> work = GarageWorkPointer;
  switch (work->state) {
    case 0: FillEmptySlots(work); return;
    case 2: SetUpSelection(work); return;
    case 1: StartPartFileLoad(work); return;
    default: RunScreen(work, entry);
  }
}

}  // namespace lifted
