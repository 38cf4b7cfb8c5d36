// Screen M's first page: five rows (the way to the text page, three on/off options and the item
// selector), built a group every three frames, then taking the pad until a page hands over.
#include "lifted/library/strings/routines.h"
#include "lifted/menu/profile_editor/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

// The build cases the page offers; the table on the disc picks one for each group.
constexpr u32 kBuildTitle = 0x2461E0;
constexpr u32 kBuildTextRow = 0x246200;
constexpr u32 kBuildFirstOption = 0x246220;
constexpr u32 kBuildSecondOption = 0x246278;
constexpr u32 kBuildThirdOption = 0x2462BC;
constexpr u32 kBuildItemRow = 0x24630C;
constexpr u32 kBuildSelector = 0x24635C;
constexpr u32 kBuildHelp = 0x246388;
constexpr u32 kBuildNothing = 0x2463B0;

constexpr i32 kGroups = 11;  // the last makes no group
constexpr i32 kCaseGroups = 10;
constexpr i32 kFirstGroupStep = 5;
constexpr i32 kGroupSteps = 3;
constexpr i32 kListStep = 35;

// The page's words among the screens' selections.
constexpr i32 kRow = 0;

constexpr i32 kTextRow = 0;
constexpr i32 kShortTextRow = 3;
constexpr i32 kItemRow = 4;
constexpr i32 kRows = 5;
constexpr i32 kHelpBoxSlots = 230;  // + the row
constexpr i32 kCursorDelay = 7;

constexpr i32 kTextPage = 1;
constexpr i32 kShortTextPage = 2;
constexpr i32 kLeaveScreen = -1;
constexpr i32 kHandOver = 5;

constexpr i32 kSoundLevel = 127;

// The option rows' lists: blocks 1 to 3 of the screen's lists, ids 419 to 421.
constexpr i32 kFirstOptionList = 1;
constexpr i32 kOptionListIds = 419;  // + the row - 1

Ptr<ScreenMWork> Work() { return ScreenMWorkPointer; }

// Labels counted from the one before the set-up's first.
void Label(i32 k) { CreateMenuLabel(Work()->labels + (k - 1)); }
void Window(i32 k) { CreateMenuWindow(Work()->windows + k); }

// False where the group's table word leads out of the page: the page goes on there as its tail
// call, and the rest of its frame does not run.
bool BuildGroup(i32 group) {
  const u32 entry = ScreenMBuildCaseTable[group];
  switch (entry) {
    case kBuildTitle:
      Work()->windows[0]->right = 464.0f;
      Window(0);
      break;
    case kBuildTextRow:
      Window(1);
      Window(6);
      break;
    case kBuildFirstOption:
      Window(2);
      Window(7);
      Window(8);
      StringCopy(Work()->header_text, Work()->texts[Work()->page2_saved_cursor]);
      Label(7);
      break;
    case kBuildSecondOption:
      Window(3);
      Window(9);
      Window(10);
      Label(8);
      Label(9);
      break;
    case kBuildThirdOption:
      Window(4);
      Window(11);
      Window(12);
      Window(13);
      Label(10);
      Label(11);
      break;
    case kBuildItemRow:
      if (Work()->offered_items != 0) {
        Window(5);
        Window(14);
      }
      Label(12);
      Label(13);
      Label(14);
      break;
    case kBuildSelector:
      if (Work()->offered_items != 0) {
        CreateMenuSelector(Work()->selector);
        Label(6);
      }
      break;
    case kBuildHelp:
      Window(15);
      CreateMenuTextBox(Work()->text_boxes + MenuCursorTable[kRow]);
      break;
    case kBuildNothing: break;
    default: ScreenMPage1.JumpTo(entry); return false;
  }
  if (group >= 2 && group <= 5) Label(group);
  return true;
}

// CROSS on the text row, or on the short text's row while its option is off, asks for that page;
// CIRCLE asks to leave. Answers whether either was pressed, which holds the directions this frame.
bool ConfirmOrCancel() {
  const u64 input = MenuInputBlock[0]->all;
  if ((input & (MenuNewPress(kMenuCross) | MenuNewPress(kMenuCircle))) == 0) return false;
  if (static_cast<i8>(MenuDialogOpen.Load()) != 0) return false;
  if (input & MenuNewPress(kMenuCross)) {
    if (MenuCursorTable[kRow] == kTextRow) {
      PlaySoundEffect(kMenuConfirmSound, kSoundLevel);
      Work()->outcome = kTextPage;
    } else if (MenuCursorTable[kRow] == kShortTextRow && MenuCursorTable[kShortTextRow] == 0) {
      PlaySoundEffect(kMenuConfirmSound, kSoundLevel);
      Work()->outcome = kShortTextPage;
    }
  } else {
    PlaySoundEffect(kMenuCancelSound, kSoundLevel);
    Work()->outcome = kLeaveScreen;
  }
  const Ptr<ScreenMWork> work = Work();
  if (work->outcome == 0 || work->handed_over != 0) return true;
  MenuInputPhase = kMenuInputOff;
  work->handed_over = 1;
  MenuLeaveRequest = kHandOver;
  for (i32 k = 0; k < 4; ++k) Work()->page1_saved[k] = MenuCursorTable[k];
  return true;
}

// UP and DOWN wait for the cursor delay; the item row is skipped while nothing is offered.
bool MoveCursor() {
  const u64 input = MenuInputBlock[0]->all;
  const bool free = static_cast<i8>(MenuDialogOpen.Load()) == 0 && Work()->cursor_delay == 0;
  if (!free || (input & (kMenuUp | kMenuDown)) == 0) return false;
  PlaySoundEffect(kMenuCursorSound, kSoundLevel);
  CloseMenuTextBox(kHelpBoxSlots + MenuCursorTable[kRow]);
  if (input & kMenuUp) {
    i32 row = MenuCursorTable[kRow] - 1;
    if (row < 0) row = kItemRow;
    if (Work()->offered_items == 0 && row == kItemRow) row = kItemRow - 1;
    MenuCursorTable[kRow] = row;
  } else {
    const i32 old = MenuCursorTable[kRow];
    i32 row = old + 1;
    if (Work()->offered_items == 0 && old + 1 == kItemRow) row = old + 2;
    if (row >= kRows) row = 0;
    MenuCursorTable[kRow] = row;
  }
  CreateMenuTextBox(Work()->text_boxes + MenuCursorTable[kRow]);
  Work()->cursor_delay = kCursorDelay;
  return true;
}

// LEFT and RIGHT act only while nothing else is held.
void ChangeValue() {
  const u16 held = MenuInputBlock[0]->held;
  const bool free =
      static_cast<i8>(MenuDialogOpen.Load()) == 0 && (held == kMenuRight || held == kMenuLeft);
  const i32 row = MenuCursorTable[kRow];
  if (row >= 1 && row <= 3) {
    if (free && (MenuInputBlock[0]->all & (kMenuLeft | kMenuRight)) != 0) {
      PlaySoundEffect(kMenuCursorSound, kSoundLevel);
      MenuCursorTable[row] = 1 - MenuCursorTable[row];
    }
    return;
  }
  if (row != kItemRow || !free) return;
  const u64 input = MenuInputBlock[0]->all;
  const Ptr<ScreenMWork> work = Work();
  if (input & kMenuRight) {
    PlaySoundEffect(kMenuCursorSound, kSoundLevel);
    work->cursor = work->cursor + 1;
    if (work->cursor >= work->offered_items) work->cursor = 0;
    StepMenuSelector(1);
  } else if (input & kMenuLeft) {
    PlaySoundEffect(kMenuCursorSound, kSoundLevel);
    work->cursor = work->cursor - 1;
    if (work->cursor < 0) work->cursor = work->offered_items - 1;
    StepMenuSelector(-1);
  }
}

void FillOptionList(i32 option_row) {
  constexpr F32 kTops[] = {84.0f, 120.0f, 156.0f};
  constexpr F32 kBottoms[] = {112.0f, 148.0f, 184.0f};
  const i32 n = option_row - 1;
  const Ptr<ScreenMList> list = Work()->lists + (kFirstOptionList + n);
  list->left = 220.0f;
  list->top = kTops[n];
  list->right = ScreenMOptionListRights[n];
  list->bottom = kBottoms[n];
  list->step = 95.0f;
  list->first_gap = -1.0f;
  list->second_gap = -1.0f;
  list->count = 2;
  list->first_gap_index = -1;
  list->second_gap_index = -1;
  list->slot_request = kOptionListIds + n;
  list->group = static_cast<u8>(option_row);  // shows the row's option word
  list->layout = 0;
}

// An option row shows its two values in a list while the cursor is on it.
void FollowOptionRows() {
  Ptr<ScreenMWork> work = Work();
  for (i32 n = 0; n < 3; ++n) work->page1_row_flags[2 * n] = MenuCursorTable[kRow] == n + 1 ? 1 : 0;
  for (i32 n = 0; n < 3; ++n) {
    const i32 id = kOptionListIds + n;
    work = Work();
    const u64 flags = work->page1_row_flags.As<u64>()[n];
    if (flags == 1) {
      FillOptionList(n + 1);
      if (FindMenuList(id) > 0) DestroyMenuList(id);
      CreateMenuList(Work()->lists + (kFirstOptionList + n));
    } else if (flags == u64{1} << 32) {
      CloseMenuList(id);
    }
  }
  work = Work();
  for (i32 n = 0; n < 3; ++n) work->page1_row_flags[2 * n + 1] = work->page1_row_flags[2 * n];
}

}  // namespace

// Group k is built on build step 5 + 3k, the list on step 35, which opens the page to input.
void ScreenMPage1::Body() {
  for (i32 group = 0; group < kGroups; ++group) {
    LoopHead();
    if (Work()->build_step != kFirstGroupStep + kGroupSteps * group) continue;
    if (group < kCaseGroups && !BuildGroup(group)) return;
  }
  if (Work()->build_step == kListStep) {
    MenuInputPhase = kMenuInputOpen;
    CreateMenuList(Work()->lists);
  }
  if (MenuInputPhase == kMenuInputOpen) {
    if (!ConfirmOrCancel()) {
      if (!MoveCursor()) ChangeValue();
    }
    FollowOptionRows();
  }
  const Ptr<ScreenMWork> work = Work();
  const i32 delay = work->cursor_delay;
  if (delay > 0) work->cursor_delay = delay - 1;
}

}  // namespace lifted
