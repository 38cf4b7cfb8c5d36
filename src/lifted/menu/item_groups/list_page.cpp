// Screen Q's list page: 14 item groups in 12 rows that scroll. The player moves the selection,
// confirms a group that holds items or cancels back to the choice page; the page then closes in
// 20 frames and queues the next page.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/item_groups/pages.h"
#include "lifted/menu/item_groups/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/shared_dialogs/choice_layout.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using namespace screen_q;

inline constexpr i32 kForward = 1, kBack = 5;
inline constexpr u32 kHandOverFrames = 20;
inline constexpr i32 kRowTexts = 20, kCornerTexts = 19, kDialogTexts = 1;
inline constexpr i32 kFirstRowWindow = 16, kFirstRowLabel = 130;
inline constexpr i32 kGroups = 16, kGroupItems = 64;
inline constexpr F32 kRowPitch = 28.0f;
inline constexpr i32 kAnimationSteps = 14;
inline constexpr i32 kCancelMode = 7, kForwardMode = 2;

// The row animations: none; the selection passing the first or the last row, which slides the
// rows by one row down or up; a move inside the rows; and a wrap to the first or the last item,
// which slides them by two rows down or up.
inline constexpr i8 kNoAnimation = 0, kScrollUp = 1, kScrollDown = 2, kInPlace = 3;
inline constexpr i8 kWrapToFirst = 4, kWrapToLast = 5;
inline constexpr i32 kShiftUp = 1, kShiftDown = 2;

// Where the opening step table leads: the header, the twelve rows, and the bottom window.
inline constexpr u32 kHeaderStep = 0x25ECB0, kLastStep = 0x25F544;
inline constexpr u32 kRowSteps[12] = {0x25ECC0, 0x25ED6C, 0x25EE1C, 0x25EECC, 0x25EF7C, 0x25F02C,
                                      0x25F0DC, 0x25F18C, 0x25F23C, 0x25F2EC, 0x25F3D8, 0x25F488};
inline constexpr i32 kSpriteRow = 10;  // Its step also makes the sprites and the cursors.

Ptr<ScreenQListWork> Work() { return ScreenQListWorkPtr.Load().As<ScreenQListWork>(); }
void FillBlocks() {
  FillWindowBlock(&Work()->header,
                  {116.0f, 24.0f, 460.0f, 40.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, 15, -1, 0});
  F32 y = 56.0f;
  for (i32 i = 0; i < kScreenQItems; ++i) {
    LoopHead();
    FillWindowBlock(Work()->rows + i, {16.0f, y, 196.0f, y + 24.0f, kWindowTeal, 0.0f, 0.0f, i, 0,
                                       kFirstRowWindow + i, 0, 1});
    y = y + kRowPitch;
  }
  FillWindowBlock(&Work()->bottom_window,
                  {16.0f, 408.0f, 464.0f, 424.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, 30, -1, 0});
  FillWindowBlock(&Work()->corner_window,
                  {472.0f, 400.0f, 624.0f, 424.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, 31, -1, 1});
  const Ptr<MenuListParams> list = &Work()->list;
  list->left = 12.0f;
  list->top = 52.0f;
  list->right = 200.0f;
  list->bottom = 84.0f;
  list->step = kRowPitch;
  list->first_gap = -1.0f;
  list->second_gap = -1.0f;
  list->count = 12;
  list->first_gap_index = -1;
  list->second_gap_index = -1;
  list->slot_request = 32;
  list->group = 1;
  list->layout = 1;
  constexpr BlockColour kArrow{255.0f, 134.0f, 45.0f}, kCursor{255.0f, 160.0f, 128.0f};
  FillSpriteBlock(Work()->sprites + 0,
                  {200.0f, 64.0f, 216.0f, 80.0f, kArrow, 0x44, 0, 144, 16, 160, 1, 200});
  FillSpriteBlock(Work()->sprites + 1,
                  {200.0f, 364.0f, 216.0f, 380.0f, kArrow, 0x44, 16, 144, 32, 160, 1, 201});
  FillSpriteBlock(Work()->cursors + 0,
                  {196.0f, 60.0f, 220.0f, 84.0f, kCursor, 0x48, 0, 176, 24, 200, 3, 202});
  (Work()->cursors + 0)->cursor_kind = 0;
  FillSpriteBlock(Work()->cursors + 1,
                  {196.0f, 360.0f, 220.0f, 384.0f, kCursor, 0x48, 24, 176, 48, 200, 3, 203});
  (Work()->cursors + 1)->cursor_kind = 1;
  const i32 rows = FindTable3300Record(kRowTexts);
  F32 label_y = 61.0f;
  for (i32 k = 0; k < kScreenQItems; ++k) {
    LoopHead();
    FillLabel(Work()->labels + k, 24.0f, label_y, kFirstRowLabel + k, Text3300(rows + k), 1);
    label_y = label_y + kRowPitch;
  }
  const i32 corner = FindTable3300Record(kCornerTexts);
  FillLabel(Work()->corner_labels + 0, 476.0f, ScreenQCornerLabelY, 144, Text3300(corner + 2), 1);
  FillLabel(Work()->corner_labels + 1, 604.0f, 410.0f, 145, Text3300(corner + 3), 0);
}

i32 First() { return static_cast<i8>(ScreenQListFirstVisible.Load()); }
i32 Last() { return static_cast<i8>(ScreenQListLastVisible.Load()); }

// Row step k shows item s + k - 1 in row k - 1; with the list scrolled by s its blocks move up
// by s rows first, and keep the moved places.
void OpenRow(i32 k, i32 s, F32 d) {
  Ptr<MenuWindowParams> window = Work()->rows + (k - 1);
  Ptr<MenuLabelParams> label = Work()->labels + (k - 1);
  if (s != 0) {
    window = Work()->rows + (s + k - 1);
    label = Work()->labels + (s + k - 1);
    window->top = window->top - d;
    window->bottom = window->bottom - d;
    label->y = label->y - d;
  }
  CreateMenuWindow(window);
  CreateMenuLabel(label);
  if (k == kSpriteRow) {
    CreateMenuSprite(Work()->sprites + 0);
    CreateMenuSprite(Work()->sprites + 1);
    CreateMenuCursor(Work()->cursors + 0);
    CreateMenuCursor(Work()->cursors + 1);
  }
}

// False where the step's word leads out of the page: the page goes on there as its tail call, and
// the rest of its frame does not run.
bool RunOpenStep(u32 word, i32 s, F32 d) {
  if (word == kHeaderStep) {
    CreateMenuWindow(&Work()->header);
    return true;
  }
  if (word == kLastStep) {
    CreateMenuWindow(&Work()->bottom_window);
    if (s == 0) {
      SetWindowsHighlightFollow(kFirstRowWindow, kFirstRowWindow + 11);
    } else {
      SetWindowsHighlightFollow(s + kFirstRowWindow, Last() + kFirstRowWindow);
    }
    return true;
  }
  for (i32 k = 1; k <= 12; ++k) {
    if (word == kRowSteps[k - 1]) {
      OpenRow(k, s, d);
      return true;
    }
  }
  MenuScreenQListLogic.JumpTo(word, 0);
  return false;
}

// One opening step on frames 5, 8, ..., 44, chosen by the game's step table; the input state
// on frames 20 and 45, when the list takes input. False where the step left the page.
bool Open() {
  for (i32 i = 0; i < 14; ++i) {
    LoopHead();
    if (Work()->frames != static_cast<u32>(5 + 3 * i)) continue;
    const i32 s = First();
    const F32 d = kRowPitch * ToFloat(s);
    if (!RunOpenStep(ScreenQOpenStepTable[i], s, d)) return false;
  }
  const u32 frame = Work()->frames;
  if (frame == 20) {
    MenuInputPhase = kMenuInputCrossOnly;
  } else if (frame == 45 && MenuLeaveRequest == 0) {
    CreateMenuList(&Work()->list);
    MenuInputPhase = kMenuInputOpen;
  } else if (frame < 45) {
    MenuInputPhase = kMenuInputOff;
  }
  return true;
}

i32 CountItems(Ptr<u8> table, Ptr<u8> second, i32 group) {
  i32 count = 0;
  for (i32 i = 0; i < kGroupItems; ++i) {
    LoopHead();
    if (static_cast<i8>(table[kGroupItems * group + i].Load()) != 0) {
      ++count;
    } else if (second.address != 0 &&
               static_cast<i8>(second[kGroupItems * group + i].Load()) != 0) {
      ++count;
    }
  }
  return count;
}

void OpenDialog(Ptr<char> text, const ChoiceDialogPlaces& places) {
  Local<F32> x;
  CenteredTextX(text, x);
  Local<ChoiceDialogLayout> layout;
  FillChoiceDialogLayout(layout, places, *x, (&ScreenQDialogStyle).As<void>(), text);
  MenuDialogRoutine = nullptr;
  OpenChoiceDialog(layout.As<ChoiceDialogArgs>());  // The dialog reads the layout as its arguments.
}

constexpr ChoiceDialogPlaces kMessagePlaces = {.outer = {100.0f, 180.0f, 540.0f, 268.0f},
                                               .inner = {108.0f, 188.0f, 532.0f, 260.0f},
                                               .title = {116.0f, 192.0f},
                                               .text_y = 220.0f,
                                               .choices = {0.0f, 0.0f, 0.0f, 0.0f}};
constexpr ChoiceDialogPlaces kEmptyPlaces = {.outer = {100.0f, 180.0f, 540.0f, 268.0f},
                                             .inner = {108.0f, 188.0f, 532.0f, 260.0f},
                                             .title = {116.0f, 192.0f},
                                             .text_y = 220.0f,
                                             .choices = {220.0f, 244.0f, 340.0f, 244.0f}};

// In mode 1, while the first profile's word is negative, a group of one item is refused.
bool RefusesSingleItem() {
  if (Work()->mode != 1 || *PlayerProfiles[0].As<i32>() >= 0) return false;
  const i32 row = Work()->selected;
  return row >= 0 && row <= 7 && CountGroupItems(row) == 1;
}

// Rows 0 to 10 name groups 0 to 10 and rows 11 to 13 groups 12 to 14: group 11 has no row.
void Confirm() {
  if (RefusesSingleItem()) {
    PlaySoundEffect(kMenuWarningSound, kSoundParameter);
    const i32 first = FindTable3302Record(kDialogTexts);
    OpenDialog(MenuTexts3302[first + 5]->text, kMessagePlaces);
    return;
  }
  i32 group = MenuCursorTable[0];
  if (group >= 11) group = group + 1;
  const i32 count = Work()->mode == 0 ? CountItems(ItemFlagTable0, Ptr<u8>(), group)
                                      : CountItems(ItemFlagTable1, ItemFlagTable2, group);
  if (count != 0) {
    PlaySoundEffect(kMenuConfirmSound, kSoundParameter);
    MenuInputPhase = kMenuInputOff;
    MenuLeaveRequest = kForward;
    return;
  }
  PlaySoundEffect(kMenuWarningSound, kSoundParameter);
  const i32 first = FindTable3302Record(kDialogTexts);
  OpenDialog(MenuTexts3302[first + (Work()->mode == 0 ? 3 : 4)]->text, kEmptyPlaces);
}

// The item that scrolls in gets its window and label at the edge; the one that scrolls out
// loses its window at once and its label fades.
void ScrollUpSetUp(i32 n) {
  Work()->animation = kScrollUp;
  ScreenQListLastVisible = static_cast<u8>(Last() - 1);
  ScreenQListFirstVisible = static_cast<u8>(n);
  Work()->rows[n]->top = 56.0f;
  Work()->rows[n]->bottom = 80.0f;
  CreateMenuWindow(Work()->rows + n);
  SetWindowsHighlightFollow(n + kFirstRowWindow, n + kFirstRowWindow);
  DestroyWindows(Last() + kFirstRowWindow + 1, Last() + kFirstRowWindow + 1);
  Work()->labels[n]->y = 61.0f;
  CreateMenuLabelC(Work()->labels + n);
  CloseMenuLabel(Last() + kFirstRowLabel + 1);
}

void ScrollDownSetUp(i32 n) {
  Work()->animation = kScrollDown;
  ScreenQListFirstVisible = static_cast<u8>(First() + 1);
  ScreenQListLastVisible = static_cast<u8>(n);
  Work()->rows[n]->top = 364.0f;
  Work()->rows[n]->bottom = 388.0f;
  CreateMenuWindow(Work()->rows + n);
  SetWindowsHighlightFollow(n + kFirstRowWindow, n + kFirstRowWindow);
  DestroyWindows(First() + kFirstRowWindow - 1, First() + kFirstRowWindow - 1);
  Work()->labels[n]->y = 370.0f;
  CreateMenuLabelC(Work()->labels + n);
  CloseMenuLabel(First() + kFirstRowLabel - 1);
}

// Item 13 comes into the last row; item 12 one row below it slides in with the rest.
void WrapToLastSetUp() {
  Work()->animation = kWrapToLast;
  ScreenQListFirstVisible = 2;
  ScreenQListLastVisible = 13;
  Work()->labels[13]->y = 370.0f;
  Work()->rows[12]->top = 392.0f;
  Work()->rows[12]->bottom = 416.0f;
  Work()->rows[13]->top = 364.0f;
  Work()->rows[13]->bottom = 388.0f;
  Work()->labels[12]->y = 398.0f;
  DestroyWindows(kFirstRowWindow, kFirstRowWindow + 1);
  CloseMenuLabel(kFirstRowLabel);
  CloseMenuLabel(kFirstRowLabel + 1);
  CreateMenuWindow(Work()->rows + 12);
  CreateMenuWindow(Work()->rows + 13);
  CreateMenuLabelC(Work()->labels + 12);
  CreateMenuLabelC(Work()->labels + 13);
  SetWindowsHighlightFollow(kFirstRowWindow + 12, kFirstRowWindow + 13);
}

// Item 0 comes into the first row; item 1 one row above it slides in with the rest.
void WrapToFirstSetUp() {
  Work()->animation = kWrapToFirst;
  ScreenQListLastVisible = 11;
  ScreenQListFirstVisible = 0;
  Work()->labels[1]->y = 33.0f;
  Work()->rows[0]->top = 56.0f;
  Work()->rows[0]->bottom = 80.0f;
  Work()->rows[1]->top = 28.0f;
  Work()->rows[1]->bottom = 52.0f;
  Work()->labels[0]->y = 61.0f;
  DestroyWindows(kFirstRowWindow + 12, kFirstRowWindow + 13);
  CloseMenuLabel(kFirstRowLabel + 12);
  CloseMenuLabel(kFirstRowLabel + 13);
  CreateMenuWindow(Work()->rows + 0);
  CreateMenuWindow(Work()->rows + 1);
  CreateMenuLabelC(Work()->labels + 0);
  CreateMenuLabelC(Work()->labels + 1);
  SetWindowsHighlightFollow(kFirstRowWindow, kFirstRowWindow + 1);
}

void MoveUp() {
  PlaySoundEffect(kMenuCursorSound, kSoundParameter);
  Work()->animation = kInPlace;
  MenuInputPhase = kMenuInputOff;
  i8 selected = static_cast<i8>(Work()->selected - 1);
  if (selected < 0) selected = kScreenQItems - 1;
  Work()->selected = selected;
  MenuCursorTable[0] = Work()->selected;
  i32 row = MenuCursorTable[1] - 1;
  if (row < 0) row = 0;
  MenuCursorTable[1] = row;
  if (Work()->selected == kScreenQItems - 1) MenuCursorTable[1] = 11;
  if (Work()->selected < First()) ScrollUpSetUp(Work()->selected);
  if (Work()->selected == kScreenQItems - 1) WrapToLastSetUp();
}

void MoveDown() {
  PlaySoundEffect(kMenuCursorSound, kSoundParameter);
  MenuInputPhase = kMenuInputOff;
  Work()->animation = kInPlace;
  i8 selected = static_cast<i8>(Work()->selected + 1);
  if (selected >= kScreenQItems) selected = 0;
  Work()->selected = selected;
  MenuCursorTable[0] = Work()->selected;
  i32 row = MenuCursorTable[1] + 1;
  if (row >= 12) row = 11;
  MenuCursorTable[1] = row;
  if (Work()->selected == 0) MenuCursorTable[1] = 0;
  if (Last() < Work()->selected) ScrollDownSetUp(Work()->selected);
  if (Work()->selected == 0) WrapToFirstSetUp();
}

void TakeInput() {
  if (MenuInputPhase != kMenuInputOpen) return;
  const u64 input = MenuInputBlock[0]->all;
  if ((input & kConfirmEvent) != 0 && MenuDialogOpen == 0) return Confirm();
  if ((MenuInputBlock[0]->all & (kCancelEvent | kUpEvent)) == kUpEvent && Work()->animation == 0 &&
      MenuDialogOpen == 0) {
    return MoveUp();
  }
  if ((MenuInputBlock[0]->all & (kCancelEvent | kDownEvent)) == kDownEvent &&
      Work()->animation == 0 && MenuDialogOpen == 0) {
    MoveDown();
  }
}

void TakeCancel() {
  const u64 input = MenuInputBlock[0]->all;
  if ((input & (kConfirmEvent | kCancelEvent)) != kCancelEvent) return;
  if (MenuInputPhase == kMenuInputOff || MenuDialogOpen != 0) return;
  PlaySoundEffect(kMenuCancelSound, kSoundParameter);
  MenuInputPhase = kMenuInputOff;
  Work()->closing = 1;
  MenuUnk4685C4 = kCancelMode;
  MenuLeaveRequest = kBack;
  MenuFrameReport = 1;
}

// Two steps a frame; the rows that were already shown slide toward their new places, and after
// 14 steps the list takes input again.
void Animate() {
  if (Work()->animation == kNoAnimation) return;
  for (i32 pass = 0; pass < 2; ++pass) {
    const i8 kind = Work()->animation;
    i32 from = 0, to = 0, direction = kShiftDown;
    F32 amount = 2.0f;
    if (kind == kScrollUp || kind == kWrapToFirst) {
      from = 2, to = 13, direction = kShiftDown;
    } else if (kind == kScrollDown || kind == kWrapToLast) {
      from = 1, to = 12, direction = kShiftUp;
    }
    if (kind == kWrapToFirst || kind == kWrapToLast) amount = 4.0f;
    if (from != 0) {
      for (i32 s = First() + from; s < First() + to; ++s) {
        LoopHead();
        ShiftMenuWindow(s + kFirstRowWindow - 1, direction, amount);
        ShiftMenuLabel(s + kFirstRowLabel - 1, direction, amount);
      }
    }
    const u16 steps = static_cast<u16>(Work()->animation_steps + 1);
    Work()->animation_steps = steps;
    if (static_cast<i16>(steps) >= kAnimationSteps) {
      Work()->animation = kNoAnimation;
      MenuInputPhase = kMenuInputOpen;
      Work()->animation_steps = 0;
    }
  }
}

bool CountDown() {
  const u32 count = Work()->countdown + 1;
  Work()->countdown = count;
  return count == kHandOverFrames;
}

// A choice above 1 queues no item page; the page ends all the same.
void HandOver() {
  if (MenuLeaveRequest == kForward && CountDown()) {
    MenuLeaveRequest = 0;
    *HandedItem() = MenuCursorTable[0];
    *HandedRow() = MenuCursorTable[1];
    Work()->ended = 1;
    const i32 index = FindFreeLateCall();
    const i32 choice = *HandedChoice();
    if (choice >= 0 && choice <= 1) {
      QueueLateCallAt(index, MenuScreenQItemEntry.pc, *HandedItem(), Work()->mode);
      MenuUnk4685C4 = kForwardMode;
      MenuFrameReport = 1;
    }
  }
  if (MenuLeaveRequest == kBack && CountDown()) {
    MenuLeaveRequest = 0;
    Work()->ended = 1;
    const i32 index = FindFreeLateCall();
    QueueLateCallAt(index, MenuScreenQChoiceEntry.pc, *HandedChoice(), 1);
  }
}

}  // namespace

void MenuScreenQListEntry::Body(i32 choice) {
  const i32 task = FindFreeScreenTask();
  // With every entry taken the game stored in front of both tables; here the page is not opened.
  if (!RegisterScreenTasks(task, MenuScreenQListLogic.pc, MenuScreenQListPost.pc)) return;
  Work()->mode = static_cast<i8>(choice);
  Work()->task = task;
  Work()->frames = 0;
  Work()->animation = 0;
  Work()->countdown = 0;
  Work()->animation_steps = 0;
  Work()->selected = static_cast<i8>(*MenuCursorTable.As<u8>());
  Work()->closing = 0;
  Work()->ended = 0;
  MenuUnk4685CC = 0;
  FillBlocks();
  PadSetRepeat(0, 0, kMenuUp, kRepeatDelay, kRepeatInterval);
  PadSetRepeat(0, 0, kMenuDown, kRepeatDelay, kRepeatInterval);
  *FirstVisitByte() = 1;
}

void MenuScreenQListLogic::Body(i32) {
  if (Work()->closing == 0 && !Open()) return;
  TakeInput();
  TakeCancel();
  Animate();
  HandOver();
  const u32 frames = Work()->frames;
  if (frames <= kLastFrame) Work()->frames = frames + 1;
}

void MenuScreenQListPost::Body(i32) {
  if (Work()->ended == 0) return;
  PadClearRepeat(0, 0, kMenuUp);
  PadClearRepeat(0, 0, kMenuDown);
  RemoveScreenTasks(Work()->task);
}

// The game reads outside the tables for a group outside them; such a group holds no item.
i32 CountGroupItems::Body(i32 group) {
  if (group < 0 || group >= kGroups) return 0;
  return CountItems(ItemFlagTable1, ItemFlagTable2, group);
}

}  // namespace lifted
