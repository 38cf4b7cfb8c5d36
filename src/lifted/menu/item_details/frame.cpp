// Screen P's frame routine: the load phases until the screen's files are in, then the layout
// built a row every third frame, the input gate, one input action, the cancel, the list's scroll
// and slide, the leave countdown and the frame counter.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/item_details/entries.h"
#include "lifted/menu/item_details/frame_steps.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/stat_sheet/records.h"
#include "lifted/menu/stat_sheet/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

using screen_p::Work;

namespace {

enum LoadPhase : i8 { kLoadEntry = 0, kPrepareEntry = 1, kLoadCurrent = 2 };

// Where the case of each row of the layout build begins: rows 0, 1, then 2 to 12.
constexpr u32 kRowCases[13] = {0x25A948, 0x25A964, 0x25AAF8, 0x25AB50, 0x25ABA8, 0x25AC00, 0x25AC58,
                               0x25ACB0, 0x25AD08, 0x25AD60, 0x25ADB8, 0x25AE10, 0x25AE74};
constexpr u32 kRowTableWords = 14;

constexpr u64 kTriangle = u64{1} << 28;
constexpr u64 kConfirm = u64{1} << 29;
constexpr u64 kCancel = u64{1} << 30;
constexpr u64 kUpHeld = u64{1} << 36;
constexpr u64 kDownHeld = u64{1} << 38;
constexpr u64 kL1Held = u64{1} << 42;
constexpr u64 kR1Held = u64{1} << 43;

constexpr i32 kFirstWindowId = 15;
constexpr i32 kMarkWindowIds = 0x11;
constexpr i32 kTextWidgetId = 0xD7, kCaptionId = 0xD8, kTextPanelId = 0xD9;
constexpr i32 kStatListId = 0xDA, kInfoId = 0xDB, kPreviewId = 0xD6;
constexpr i32 kLongList = 13;
constexpr u32 kGateFrame = 44;
constexpr u32 kFrameCap = 99999;
constexpr i32 kLeaving = 5;
constexpr i32 kLeaveFrames = 20;
constexpr i32 kEndMode = 7;
constexpr i32 kTwinList = 10;
constexpr i32 kUseRecords = 3;
constexpr i32 kUnitsPerPress = 2;

bool LoaderDone() { return DiscLoader->finished_entry != 0; }

// ---- The layout build.

void CreateWindowBlock(i32 k) { CreateMenuWindow(Work()->window_blocks + k); }
void CreateLabelBlock(i32 j) { CreateMenuLabel(Work()->label_blocks + j); }

// Row 1 opens the panel on the right with its caption, and the screen's five single widgets.
void BuildFirstRow() {
  const i32 n = Work()->entry_count;
  for (const i32 k : {1, n + 2, 2 * n + 2, 2 * n + 3, 2 * n + 4, 2 * n + 5}) CreateWindowBlock(k);
  CreateLabelBlock(0);
  CreateLabelBlock(Work()->entry_count);
  OpenCaptionLine(static_cast<i16>(Work()->list_index.Load()), kCaptionId, 296.0f, 90.0f);
  CreateMenuTextView(kTextPanelId, 1, 296.0f, 280.0f);
  CreateStatPanel(static_cast<i8>(Work()->list_index.Load()), kStatListId, 1, ScreenPStatListX,
                  280.0f);
  OpenStatCompareMarks(kInfoId, static_cast<i8>(Work()->list_index.Load()));
  CreateMenuModelView(static_cast<i8>(Work()->list_index.Load()), 1, 0, Work()->entry_count - 1,
                      kPreviewId, ExitSelector, 420.0f, 95.0f);
}

// Returns false when the row's word led out of the routine, which has then ended.
bool RunRowCase(u32 word, i32 task) {
  i32 row = -1;
  for (i32 r = 0; r < 13; ++r) {
    if (kRowCases[r] == word) row = r;
  }
  if (row < 0) {
    ScreenPFrame::Self.JumpTo(word, task);
    return false;
  }
  if (row == 0) {
    CreateWindowBlock(0);
  } else if (Work()->entry_count >= row) {
    if (row == 1) {
      BuildFirstRow();
    } else {
      CreateWindowBlock(row);
      CreateWindowBlock(Work()->entry_count + row + 1);
      CreateLabelBlock(row - 1);
    }
  }
  return true;
}

// Every entry of the list that table B holds is marked in the large list and its mark window.
void MarkEntries() {
  i32 e = 0;
  for (i32 i = 0; i < kScreenPPositions; ++i, ++e) {
    LoopHead();
    if (EntryByte(EntryTableB(), Work()->list_index, i) != 0) {
      ToggleMenuListLargeMark(screen_p::kLargeListId, e);
      const i32 id = Work()->entry_count + kMarkWindowIds + e;
      SetWindowsColors(id, id, 0xFF, 0x86, 0x2D);
    } else if (EntryByte(EntryTableA(), Work()->list_index, i) == 0) {
      --e;
    }
  }
}

// Row r comes in the frame whose count is 3r + 5; the lists come with the last row of entries,
// and the row after it ends the build.
bool BuildLayout(i32 task) {
  for (i32 r = 0; r < Work()->visible_rows + 2; ++r) {
    LoopHead();
    if (Work()->frame_count != static_cast<u32>(3 * r + 5)) continue;
    if (r == Work()->visible_rows + 1) {
      CreateWindowBlock(Work()->entry_count + 1);
      CreateGarageTextWidget(static_cast<i16>(Work()->list_index.Load()), kTextWidgetId,
                             static_cast<u32>(Work()->entry_count.Load()));
      Work()->build_done = 1;
    }
    if (static_cast<u32>(r) < kRowTableWords && !RunRowCase(ScreenPRowTable[r], task)) {
      return false;
    }
    if (r == Work()->visible_rows) {
      CreateMenuList(Work()->list_block);
      CreateMenuListLarge(Work()->large_list_block.As<MenuListLargeParams>());
    }
    if (r == Work()->visible_rows + 1) {
      SetWindowsHighlightFollow(0x10, Work()->visible_rows + kFirstWindowId);
      if (Work()->entry_count >= kLongList) {
        CreateMenuSprite(Work()->sprite_blocks);
        CreateMenuSprite(Work()->sprite_blocks + 1);
        CreateMenuCursor(Work()->cursor_blocks);
        CreateMenuCursor(Work()->cursor_blocks + 1);
      }
      MarkEntries();
    }
  }
  return true;
}

// ---- The confirm: the entry's units go from one table to the other, list 11's with list 10's.

void MoveUnit(Ptr<u8> from, Ptr<u8> to, i32 list, i32 p) {
  const Ptr<u8> source = from + (kScreenPPositions * list + p);
  const Ptr<u8> target = to + (kScreenPPositions * list + p);
  source[0] = static_cast<u8>(source[0] - 1);
  target[0] = static_cast<u8>(target[0] + 1);
}

void MoveUnits(Ptr<u8> from, Ptr<u8> to, i32 list, i32 p) {
  for (i32 pass = 0; pass < kUnitsPerPress; ++pass) {
    if (EntryByte(from, list, p) == 0) continue;
    MoveUnit(from, to, list, p);
    if (list == kTwinList) MoveUnit(from, to, kTwinList + 1, p);
  }
}

bool InUse(i32 list, i32 p) {
  bool used = false;
  for (i32 r = 0; r < kUseRecords; ++r) {
    const Ptr<SharedScreenRecord> data = SharedScreenRecordPointer;
    if (list == kTwinList) {
      if (data->class_file_rows[r][kTwinList] == p ||
          data->class_file_rows[r][kTwinList + 1] == p) {
        used = true;
      }
    } else if (data->class_file_rows[r][list] == p) {
      used = true;
    }
  }
  return used;
}

void ColourMarkWindow(i32 red, i32 green, i32 blue) {
  const i32 id = Work()->entry_count + kMarkWindowIds + MenuCursorTable[0];
  SetWindowsColors(id, id, red, green, blue);
}

void ToggleEntry() {
  const i32 p = SelectedItemIndex;
  const i32 list = Work()->list_index;
  if (EntryByte(EntryTableA(), list, p) != 0) {
    PlaySoundEffect(kMenuConfirmSound, screen_p::kLoudest);
    MoveUnits(EntryTableA(), EntryTableB(), list, p);
    ColourMarkWindow(0xFF, 0x86, 0x2D);
    ToggleMenuListLargeMark(screen_p::kLargeListId, MenuCursorTable[0]);
    return;
  }
  if (InUse(list, p)) {
    PlaySoundEffect(kMenuWarningSound, screen_p::kLoudest);
    MenuDialogRoutine = nullptr;
    OpenLongChoiceDialog(Work()->choice_dialog_block);
    return;
  }
  MoveUnits(EntryTableB(), EntryTableA(), list, p);
  ColourMarkWindow(5, 0x7D, 0x96);
  PlaySoundEffect(kMenuConfirmSound, screen_p::kLoudest);
  ToggleMenuListLargeMark(screen_p::kLargeListId, MenuCursorTable[0]);
}

// ---- The input step: the first test that holds acts. A new triangle or cancel press holds back
// the moves. The game ran them on a list without entries, where the selected position is 64: the
// confirm then changed the next list's tables and the page jump searched for ever; such a list
// takes no action.

bool Only(u64 word, u64 bit) { return (word & (kTriangle | kCancel | bit)) == bit; }

bool ListFree() { return BrowseLock == 0 && MenuDialogOpen == 0; }

void TakeInput() {
  const u64 word = MenuInputBlock[0]->all;
  const bool entries = Work()->entry_count > 0;
  if ((word & kConfirm) != 0 && MenuDialogOpen == 0) {
    if (entries) ToggleEntry();
    return;
  }
  if (Only(word, kUpHeld) && ListFree()) {
    if (entries) screen_p::StepCursor(-1);
    return;
  }
  if (Only(word, kDownHeld) && ListFree()) {
    if (entries) screen_p::StepCursor(1);
    return;
  }
  if (Only(word, kR1Held) && ListFree() && Work()->scroll_active == 0) {
    if (entries) screen_p::JumpPage(true);
    return;
  }
  if (Only(word, kL1Held) && ListFree() && Work()->scroll_active == 0) {
    if (entries) screen_p::JumpPage(false);
  }
}

void TakeCancel() {
  if ((MenuInputBlock[0]->all & (kConfirm | kCancel)) != kCancel) return;
  if (MenuInputPhase == kMenuInputOff || MenuDialogOpen != 0) return;
  PlaySoundEffect(kMenuCancelSound, screen_p::kLoudest);
  MenuInputPhase = kMenuInputOff;
  Work()->leaving = 1;
  MenuLeaveRequest = kLeaving;
}

// ---- The end.

void StepHandshake() {
  const i8 stage = ModelSetUpStage;
  if (stage == 1) {
    ModelSetUpStage = 2;
  } else if (stage == 2) {
    ModelSetUpStage = 0;
  }
}

// Twenty frames after the cancel the screen hands back to screen O. The game took whatever entry
// the search answered, 0 when the late queue was full, and wrote over the call queued there; the
// hand-over now waits a frame for a free entry. The search reads only the queue, so it may come
// before the words that the end writes.
void CountDownLeave() {
  if (MenuLeaveRequest != kLeaving) return;
  const i32 frames = Work()->leave_frames + 1;
  Work()->leave_frames = frames;
  if (frames != kLeaveFrames) return;
  const i32 i = FindFreeLateCall();
  if (MenuSlotTables->late[i].Load()) {
    Work()->leave_frames = kLeaveFrames - 1;
    return;
  }
  MenuLeaveRequest = 0;
  MenuUnk4685C4 = kEndMode;
  MenuFrameReport = 1;
  Work()->finished = 1;
  MenuCursorTable[0] = Work()->saved_list_cursor.Load();
  MenuCursorTable[1] = Work()->saved_list_cursor_row.Load();
  QueueLateCallAt(i, MenuScreenOEntry.pc, Work()->return_argument, ExitSelector);
}

}  // namespace

void ScreenPFrame::Body(i32 task) {
  if (Work()->leaving == 0) {
    switch (MenuScreenStep) {
      case kLoadEntry: ScreenPLoadEntryPackage(); return;
      case kPrepareEntry:
        if (!LoaderDone()) return;
        ScreenPPrepareEntryPackage();
        MenuScreenStep = kLoadCurrent;
        return;
      case kLoadCurrent: ScreenPLoadCurrentPackages(); return;
      default: break;
    }
    if (!BuildLayout(task)) return;
  }
  if (Work()->build_done != 0 && Work()->frame_count >= kGateFrame) {
    MenuInputPhase = kMenuInputOpen;
    Work()->build_done = 0;
  }
  if (MenuInputPhase == kMenuInputOpen) TakeInput();
  TakeCancel();
  screen_p::StepRowScroll();
  screen_p::SlideRows();
  StepHandshake();
  CountDownLeave();
  const u32 count = Work()->frame_count;
  if (count <= kFrameCap) Work()->frame_count = count + 1;
}

}  // namespace lifted
