// The list screen's task: it builds the title, rows, bar, sprites and cursors on a schedule of
// frames, opens the input, takes the confirm, the cursor moves with their sliding rows and the
// cancel, and twenty frames after a leave request hands over to the detail screen or back.
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/shared_dialogs/choice_layout.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/stat_sheet/records.h"
#include "lifted/menu/stat_sheet/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_battle/routines.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

// The block of each build group inside the task, and of each way back.
GLOBAL(0x4D9A68, ScreenOAnswer, i32);  // The empty group's dialog answers here; nobody reads it.

namespace {

constexpr u32 kBuildBlocks[] = {0x257CB8, 0x257CC8, 0x257D74, 0x257E24, 0x257ED4,
                                0x257F84, 0x258034, 0x2580E4, 0x258194, 0x258244,
                                0x2582F4, 0x2583E0, 0x258490, 0x25854C};
constexpr i32 kBuildGroups = 14;
constexpr i32 kTitleGroup = 0;
constexpr i32 kSpritesGroup = 10;
constexpr i32 kBarGroup = 13;

enum : u32 {
  kBackToScreenD = 0x258F34,
  kBackToScreenG = 0x258F5C,
  kBackToScreenH = 0x258FA8,
  kBackToScreenI = 0x258FD0,
  kBackToScreenGSecond = 0x258FF8,
};
constexpr u32 kWaysBack = 5;

constexpr i32 kLoudest = 127;
constexpr i32 kEmptyGroupText = 3;  // Of table 3302.
constexpr i32 kOpenDetail = 1;
constexpr i32 kLeaveBack = 5;
constexpr i32 kLeaveFrames = 20;
constexpr u32 kFrameCap = 99999;
constexpr i32 kFlagsPerGroup = 64;
constexpr i32 kLastEntry = 12;
constexpr i32 kLastRow = 11;
constexpr i32 kFirstWindowId = 16;
constexpr i32 kFirstLabelId = 145;
constexpr i16 kSlideSteps = 14;
constexpr i32 kOpeningMode = 7;
constexpr i32 kLeavingMode = 1;

enum ScrollState : u8 { kIdle = 0, kRowsDown = 1, kRowsUp = 2, kCursorOnly = 3 };

Ptr<MenuScreenOWork> Work() { return MenuScreenOWorkPointer; }
Ptr<MenuWindowParams> SlotWindow(i32 j) { return Work()->title_window + j; }
Ptr<MenuLabelParams> SlotLabel(i32 j) { return Work()->row_labels + (j - 1); }

// Row group j builds slot j + R, moved up by R rows first so that it stands in row j.
void BuildRow(i32 j, F32 shift) {
  const i32 r = ListTopRow;
  if (r == 0) {
    CreateMenuWindow(SlotWindow(j));
    CreateMenuLabel(SlotLabel(j));
    return;
  }
  const Ptr<MenuWindowParams> window = Work()->title_window + (ListTopRow + j);
  window->top = window->top - shift;
  const Ptr<MenuWindowParams> again = Work()->title_window + (ListTopRow + j);
  again->bottom = again->bottom - shift;
  const Ptr<MenuLabelParams> label = SlotLabel(ListTopRow + j);
  label->y = label->y - shift;
  CreateMenuWindow(SlotWindow(ListTopRow + j));
  CreateMenuLabel(SlotLabel(ListTopRow + j));
}

void BuildSpritesAndCursors() {
  CreateMenuSprite(Work()->sprites);
  CreateMenuSprite(Work()->sprites + 1);
  CreateMenuCursor(Work()->cursors);
  CreateMenuCursor(Work()->cursors + 1);
}

// The bar under the list, then the highlighting of the rows shown.
void BuildBar() {
  CreateMenuWindow(Work()->bar_window);
  const i32 top = ListTopRow;
  const i32 bottom = ListBottomRow;
  if (top == 0) {
    SetWindowsHighlightFollow(kFirstWindowId, kFirstWindowId + kLastRow);
  } else {
    SetWindowsHighlightFollow(top + kFirstWindowId, bottom + kFirstWindowId);
  }
}

// Returns false when the table led out of the task, which has then ended.
bool RunBuildGroup(u32 block, F32 shift) {
  i32 group = -1;
  for (i32 g = 0; g < kBuildGroups; ++g) {
    if (kBuildBlocks[g] == block) group = g;
  }
  if (group < 0) {
    MenuScreenOTask::Self.JumpTo(block, static_cast<i32>(block));
    return false;
  }
  if (group == kTitleGroup) {
    CreateMenuWindow(Work()->title_window);
  } else if (group == kBarGroup) {
    BuildBar();
  } else {
    BuildRow(group, shift);
    if (group == kSpritesGroup) BuildSpritesAndCursors();
  }
  return true;
}

// Group k comes in the call whose count is 3k + 5, at most one a call.
bool Build() {
  for (i32 k = 0; k < kBuildGroups; ++k) {
    if (Work()->frame_count != static_cast<u32>(3 * k + 5)) continue;
    const i32 top = ListTopRow;
    const F32 shift = ToFloat(top) * 28.0f;
    if (!RunBuildGroup(MenuScreenOBuildTable[k], shift)) return false;
  }
  return true;
}

// The input opens a little at 20 and for good at 45, with the list; before 45 it stays shut.
void IntroTiming() {
  const u32 count = Work()->frame_count;
  if (count == 20) {
    MenuInputPhase = kMenuInputCrossOnly;
  } else if (count == 45 && MenuLeaveRequest == 0) {
    CreateMenuList(Work()->list);
    MenuInputPhase = kMenuInputOpen;
  } else if (Work()->frame_count < 45) {
    MenuInputPhase = kMenuInputOff;
  }
}

// Items of the cursor's group flagged in either table; group 11 is never chosen.
i32 FlaggedItems() {
  const i32 cursor = MenuCursorTable[0];
  const i32 group = cursor < 11 ? cursor : cursor + 1;
  const Ptr<u8> first = ItemFlagTable2.Load() + kFlagsPerGroup * group;
  const Ptr<u8> second = ItemFlagTable1.Load() + kFlagsPerGroup * group;
  i32 n = 0;
  for (i32 i = 0; i < kFlagsPerGroup; ++i) {
    LoopHead();
    if (static_cast<i8>(first[i].Load()) != 0 || static_cast<i8>(second[i].Load()) != 0) ++n;
  }
  return n;
}

void ShowEmptyGroupDialog() {
  const i32 index = FindTable3302Record(kEmptyGroupText);
  const Ptr<char> text = MenuTexts3302[index]->text;
  Local<F32> x;
  CenteredTextX(text, x);
  PlaySoundEffect(kMenuWarningSound, kLoudest);
  constexpr ChoiceDialogPlaces kPlaces = {.outer = {100.0f, 180.0f, 540.0f, 268.0f},
                                          .inner = {108.0f, 188.0f, 532.0f, 260.0f},
                                          .title = {116.0f, 192.0f},
                                          .text_y = 220.0f,
                                          .choices = {220.0f, 244.0f, 340.0f, 244.0f}};
  Local<ChoiceDialogLayout> layout;
  FillChoiceDialogLayout(layout, kPlaces, *x, (&ScreenOAnswer).As<void>(), text);
  MenuDialogRoutine = nullptr;                      // Nothing follows the dialog.
  OpenChoiceDialog(layout.As<ChoiceDialogArgs>());  // The dialog reads the layout as its arguments.
}

// Returns true when the confirm was acted on, which passes over the cursor moves.
bool TakeConfirm() {
  if ((MenuInputBlock[0]->all & MenuNewPress(kMenuCross)) == 0) return false;
  if (MenuDialogOpen != 0) return false;
  if (FlaggedItems() != 0) {
    MenuInputPhase = kMenuInputOff;
    MenuLeaveRequest = kOpenDetail;
    PlaySoundEffect(kMenuConfirmSound, kLoudest);
    BeginScreenTask(0);
  } else {
    ShowEmptyGroupDialog();
  }
  return true;
}

// The entering entry's window and label, at the top or bottom row.
void PlaceEntering(i32 e, bool at_top) {
  const Ptr<MenuWindowParams> window = Work()->row_windows + e;
  window->top = at_top ? F32(56.0f) : F32(364.0f);
  window->bottom = at_top ? F32(80.0f) : F32(388.0f);
  (Work()->row_labels + e)->y = at_top ? F32(61.0f) : F32(370.0f);
}

// The entering entry comes in at one edge of the view and the leaving one goes at the other.
void ShiftView(i32 entering, i32 leaving, bool at_top) {
  Work()->scroll_state = at_top ? kRowsDown : kRowsUp;
  PlaceEntering(entering, at_top);
  CreateMenuWindow(Work()->row_windows + entering);
  SetWindowsHighlightFollow(entering + kFirstWindowId, entering + kFirstWindowId);
  DestroyWindows(leaving + kFirstWindowId, leaving + kFirstWindowId);
  CreateMenuLabelC(Work()->row_labels + entering);
  CloseMenuLabel(leaving + kFirstLabelId);
}

// The cursor went round: the far entry enters at the edge it wrapped to.
void Wrap(i32 entering, i32 leaving, bool at_top) {
  Work()->scroll_state = at_top ? kRowsDown : kRowsUp;
  PlaceEntering(entering, at_top);
  DestroyWindows(leaving + kFirstWindowId, leaving + kFirstWindowId);
  CloseMenuLabel(leaving + kFirstLabelId);
  CreateMenuWindow(Work()->row_windows + entering);
  CreateMenuLabelC(Work()->row_labels + entering);
  SetWindowsHighlightFollow(entering + kFirstWindowId, entering + kFirstWindowId);
}

void StartMove() {
  PlaySoundEffect(kMenuCursorSound, kLoudest);
  Work()->scroll_state = kCursorOnly;
  MenuInputPhase = kMenuInputOff;
}

void MoveUp() {
  StartMove();
  Work()->list_cursor = static_cast<i8>(Work()->list_cursor - 1);
  if (Work()->list_cursor < 0) Work()->list_cursor = kLastEntry;
  const i32 cursor = Work()->list_cursor;
  MenuCursorTable[0] = cursor;
  MenuCursorTable[1] = MenuCursorTable[1] - 1;
  if (Work()->list_cursor == kLastEntry) MenuCursorTable[1] = kLastRow;
  if (MenuCursorTable[1] < 0) MenuCursorTable[1] = 0;
  if (Work()->list_cursor < ListTopRow) {
    const i32 old_bottom = ListBottomRow;
    ListTopRow = Work()->list_cursor.Load();
    ListBottomRow = static_cast<i8>(old_bottom - 1);
    ShiftView(Work()->list_cursor, old_bottom, true);
  }
  if (Work()->list_cursor == kLastEntry) {
    ListTopRow = 1;
    ListBottomRow = kLastEntry;
    Wrap(kLastEntry, 0, false);
  }
}

void MoveDown() {
  StartMove();
  Work()->list_cursor = static_cast<i8>(Work()->list_cursor + 1);
  if (Work()->list_cursor >= kLastEntry + 1) Work()->list_cursor = 0;
  const i32 cursor = Work()->list_cursor;
  MenuCursorTable[0] = cursor;
  MenuCursorTable[1] = MenuCursorTable[1] + 1;
  if (Work()->list_cursor == kLastEntry) {
    MenuCursorTable[1] = kLastRow;
  } else if (Work()->list_cursor == 0) {
    MenuCursorTable[1] = 0;
  }
  if (ListBottomRow < Work()->list_cursor) {
    const i32 old_top = ListTopRow;
    ListTopRow = static_cast<i8>(old_top + 1);
    ListBottomRow = Work()->list_cursor.Load();
    ShiftView(Work()->list_cursor, old_top, false);
  }
  if (Work()->list_cursor == 0) {
    ListTopRow = 0;
    ListBottomRow = kLastRow;
    Wrap(0, kLastEntry, true);
  }
}

// One direction a call, up first; a new cancel press stops both.
void TakeCursorMove() {
  const bool free = Work()->scroll_state == 0;
  if ((MenuInputBlock[0]->all & (MenuNewPress(kMenuCircle) | kMenuUp)) == kMenuUp && free &&
      MenuDialogOpen == 0) {
    MoveUp();
    return;
  }
  if ((MenuInputBlock[0]->all & (MenuNewPress(kMenuCircle) | kMenuDown)) == kMenuDown &&
      Work()->scroll_state == 0 && MenuDialogOpen == 0) {
    MoveDown();
  }
}

void TakeCancel() {
  if ((MenuInputBlock[0]->all & (MenuNewPress(kMenuCircle) | MenuNewPress(kMenuCross))) !=
      MenuNewPress(kMenuCircle))
    return;
  if (MenuInputPhase == kMenuInputOff || MenuDialogOpen != 0) return;
  PlaySoundEffect(kMenuCancelSound, kLoudest);
  MenuInputPhase = kMenuInputOff;
  Work()->closing = 1;
  MenuLeaveRequest = kLeaveBack;
}

// The rows that stay slide two steps of 2.0 a call, fourteen steps in all; then the input reopens.
void Scroll() {
  if (Work()->scroll_state == kIdle) return;
  for (i32 pass = 0; pass < 2; ++pass) {
    const u8 state = Work()->scroll_state;
    if (state == kRowsDown || state == kRowsUp) {
      const i32 from = state == kRowsDown ? 2 : 1;
      const i32 direction = state == kRowsDown ? 2 : 1;
      for (i32 i = ListTopRow + from; i < ListTopRow + from + 11; ++i) {
        LoopHead();
        ShiftMenuWindow(i + 15, direction, 2.0f);
        ShiftMenuLabel(i + 144, direction, 2.0f);
      }
    }
    const u16 steps = static_cast<u16>(Work()->slide_step_count + 1);
    Work()->slide_step_count = steps;
    if (static_cast<i16>(steps) >= kSlideSteps) {
      Work()->scroll_state = kIdle;
      MenuInputPhase = kMenuInputOpen;
      Work()->slide_step_count = 0;
    }
  }
}

// The game takes the deferred queue's free index for the late queue; the shared guard keeps an
// index past the late queue's five entries, or one in use, from writing over the screens' words.
void QueueScreenG(i32 deferred_index, i32 second) {
  QueueLateCallAt(deferred_index, MenuScreenG2Entry.pc, MenuScreenStates->unk18[0], second);
}

// Returns false when the table led out of the task, which has then ended.
bool HandBack(i32 d) {
  const i32 selector = ExitSelector;
  if (static_cast<u32>(selector) < kWaysBack) {
    const u32 block = ScreenOExitTable[selector];
    switch (block) {
      case kBackToScreenD:
        LayoutWorkAreaSlot1();
        MenuSlotTables->deferred[d] = MenuScreenD2Entry;
        break;
      case kBackToScreenG:
        LayoutWorkAreaSlot14();
        QueueScreenG(d, 0);
        break;
      case kBackToScreenH:
        LayoutWorkAreaSlot12();
        MenuSlotTables->deferred[d] = MenuScreenH2Entry;
        break;
      case kBackToScreenI:
        LayoutWorkAreaSlot17B();
        MenuSlotTables->deferred[d] = F_002390E8;
        break;
      case kBackToScreenGSecond:
        LayoutWorkAreaSlot14();
        QueueScreenG(d, 1);
        break;
      default: MenuScreenOTask::Self.JumpTo(block, static_cast<i32>(block)); return false;
    }
  }
  MenuCallArguments->deferred[d] = MenuScreenStates->unk18[0];
  return true;
}

// Twenty calls after a request it is carried out: on to the detail screen, or back.
bool CarryOutLeave() {
  if (MenuLeaveRequest == kOpenDetail) {
    const i32 count = Work()->leave_count + 1;
    Work()->leave_count = count;
    if (count == kLeaveFrames) {
      MenuLeaveRequest = 0;
      MenuScreenStates->unk18[2] = MenuCursorTable[0].Load();
      Work()->leave_kind = kOpenDetail;
      Work()->leave_now = 1;
      QueueLateCallAt(FindFreeLateCall(), ScreenPEntry.pc, MenuScreenStates->unk18[2],
                      ListTopRow.Load());
      MenuUnk4685C4 = kOpeningMode;
      MenuFrameReport = 1;
    }
  }
  if (MenuLeaveRequest != kLeaveBack) return true;
  const i32 count = Work()->leave_count + 1;
  Work()->leave_count = count;
  if (count != kLeaveFrames) return true;
  MenuLeaveRequest = 0;
  MenuUnk4685C4 = kLeavingMode;
  MenuFrameReport = 1;
  Work()->leave_kind = kLeaveBack;
  Work()->leave_now = 1;
  return HandBack(FindFreeDeferredCall());
}

}  // namespace

void MenuScreenOTask::Body(i32) {
  if (Work()->closing == 0) {
    if (!Build()) return;
    IntroTiming();
  }
  if (MenuInputPhase == kMenuInputOpen && !TakeConfirm()) TakeCursorMove();
  TakeCancel();
  Scroll();
  if (!CarryOutLeave()) return;
  const u32 count = Work()->frame_count;
  if (count <= kFrameCap) Work()->frame_count = count + 1;
}

}  // namespace lifted
