// The item page's frame task: the loading phases, then in every frame of the main phase the
// build steps, the input gate and the buttons (questions, view switch, cursor and page moves), the
// panel group's slide, the leave press, the rows that enter in a page scroll, the scroll
// animation and the frame's tail with the hand-over.
#include <array>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/menu/item_groups/pages.h"
#include "lifted/menu/item_groups/routines.h"
#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using namespace screen_q;

inline constexpr i8 kStartPhase = 0, kItemFilePhase = 1, kGroupDataPhase = 2, kMainPhase = 30;
inline constexpr i32 kNoGroupData = 14;
inline constexpr i32 kLeaving = 5;
inline constexpr i32 kLeaveFrames = 20;
inline constexpr i32 kHandOverSignal = 7;
inline constexpr u32 kInputFrame = 44;
inline constexpr i32 kGroupItems = 64;
inline constexpr i16 kScrollingRows = 13;  // A list of fewer rows keeps no arrows.
inline constexpr i32 kPanelViewWindows = 20;

// What the item page's buttons are in the menu's event word: pressed buttons in bits 16 to 31.
inline constexpr u64 kCircleEvent = 0x20000000;
inline constexpr u64 kCrossEvent = 0x40000000;
inline constexpr u64 kUpHeld = 0x1000000000, kDownHeld = 0x4000000000;  // Held, bits 32 to 47.
inline constexpr u64 kR1Held = 0x80000000000, kL1Held = 0x40000000000;

// The widget ids: a row's window and label follow from its row, the rest are fixed.
inline constexpr i32 kFirstRowWindow = 0x10, kFirstRowLabel = 0x82;
inline constexpr i32 kTitleText = 0xD2, kList = 0xD0;
inline constexpr i32 kListArrows = 0xC8, kPanelArrows = 0xCA;  // Two sprites each.
inline constexpr i32 kListCursors = 0xCC, kPanelCursors = 0xCE;
inline constexpr i32 kModelView = 0xD1, kValueReadout = 0xD3, kCaptionLine = 0xD4;
inline constexpr i32 kTextView = 0xD5, kStatPanel = 0xD6, kCompareMarks = 0xDE;
inline constexpr i32 kItemPanel = 0xDC, kGroupPanel = 0xDD;
inline constexpr i32 kRetireMode = 1;  // A window in this mode goes away by itself.

// The copies of rows that leave in a one-row scroll take spare ids; a spare's reservation byte
// lies in window block 70 + k and label block 50 + j.
inline constexpr i32 kSpareWindows = 30, kFirstSpareWindow = 0x73, kSpareWindowBlock = 70;
inline constexpr i32 kSpareLabels = 15, kFirstSpareLabel = 0xB4, kSpareLabelBlock = 50;
inline constexpr i32 kNoSpare = -1;

// The list's motion: the rows move down, move up, or only the cursor moved.
inline constexpr i8 kRowsMoveDown = 1, kRowsMoveUp = 2, kCursorMoved = 3;
inline constexpr F32 kOneRowStep = 2.0f;  // 14 passes make one line of 28 pixels.
inline constexpr i16 kScrollPasses = 14;  // Two in each frame.
inline constexpr i32 kShiftUp = 1, kShiftDown = 2;
inline constexpr i32 kMovedRows = 11;  // The row made on its line stays.

// The questions' texts: the record with key 1 of table 3302 and the two after it.
inline constexpr i32 kQuestionKey = 1;
inline constexpr i32 kPurchaseText = 0, kSaleText = 1, kNoticeText = 2;

Ptr<ScreenQItemWork> Work() { return ScreenQItemWorkPtr; }
i32 Rows() { return Work()->item_count; }
i32 Lines() { return Work()->visible_count; }
Ptr<MenuWindowParams> Window(i32 block) { return Work()->windows + block; }
Ptr<MenuLabelParams> Label(i32 block) { return Work()->labels + block; }
bool Event(u64 mask, u64 value) { return (MenuInputBlock[0]->all & mask) == value; }

// ---- The loading phases.

// True once the page is in its main phase. The dispatch is signed: a negative phase is the main
// phase too.
bool MainPhase() {
  const i8 phase = MenuScreenStep;
  if (phase == kItemFilePhase) {
    if (DiscLoader->finished_entry == 0) return false;
    ApplyItemFile();
    MenuScreenStep = kGroupDataPhase;
    return false;
  }
  if (phase < kGroupDataPhase) {
    if (phase < kStartPhase) return true;
    StartItemFileLoad();
    return false;
  }
  if (phase != kGroupDataPhase) return true;
  if (DiscLoader->finished_entry == 0) return false;
  if (Work()->category == kNoGroupData) {
    Work()->load_group = static_cast<u8>(Work()->load_group + 1);
    Work()->load_step = static_cast<u8>(Work()->load_step + 1);
    MenuScreenStep = kMainPhase;
  } else {
    GroupDataLoadStep(ScreenQWorkEnd);
  }
  return false;
}

// ---- The build steps: step s acts in frame 5 + 3s, for s up to the window's lines + 1.

// The first row, the four frame windows, the two frame labels and the six panels.
void BuildFirstRowAndFrame() {
  CreateMenuWindow(Window(1));
  for (i32 k = 2; k <= 5; ++k) CreateMenuWindow(Window(Rows() + k));
  CreateMenuLabel(Label(0));
  CreateMenuLabel(Label(Rows()));
  const i32 group = Work()->category;
  const F32 left = ScreenQPanelLeftX;
  OpenCaptionLine(static_cast<i16>(group), kCaptionLine, 296.0f, 90.0f);
  OpenCaptionValueReadout(static_cast<i16>(group), kValueReadout, left, 90.0f);
  CreateMenuLabel(Label(Rows() + 3));
  CreateMenuModelView(static_cast<i8>(Work()->category.Load()), 0, 0, Rows() - 1, kModelView, 0,
                      420.0f, 95.0f);
  CreateMenuTextView(kTextView, 1, 296.0f, 280.0f);
  CreateStatPanel(static_cast<i8>(Work()->category.Load()), kStatPanel, 1, left, 280.0f);
  OpenStatCompareMarks(kCompareMarks, static_cast<i8>(Work()->category.Load()));
}

// Step 0 the base window, step 1 the first row with the frame, step k the row k - 1; the last
// step (lines + 1) the group's window and title first. The step table's cases are known, so the
// switch is on the step.
void RunBuildStep(i32 s) {
  if (s == Lines() + 1) {
    CreateMenuWindow(Window(Rows() + 1));
    CreateGarageTextWidget(static_cast<i16>(Work()->category.Load()), kTitleText,
                           static_cast<u32>(Rows()));
    Work()->build_done = 1;
  }
  if (s == 0) {
    CreateMenuWindow(Window(0));
  } else if (s == 1) {
    if (Rows() > 0) BuildFirstRowAndFrame();
  } else if (s <= 12) {
    if (Rows() >= s) {
      CreateMenuWindow(Window(s));
      CreateMenuLabel(Label(s - 1));
    }
  }
}

// After the last row the list; with the last step the rows follow the cursor's highlight and the
// arrows come, those of the panel view hidden and those of the list gone when nothing scrolls.
void FinishBuildStep(i32 s) {
  if (s == Lines()) CreateMenuList(&Work()->list);
  if (s != Lines() + 1) return;
  SetWindowsHighlightFollow(kFirstRowWindow, Lines() + kFirstRowWindow - 1);
  CreateMenuSprite(Work()->sprites + 0);
  CreateMenuSprite(Work()->sprites + 1);
  CreateMenuCursor(Work()->cursors + 0);
  CreateMenuCursor(Work()->cursors + 1);
  CreateMenuSprite(Work()->sprites + 2);
  CreateMenuSprite(Work()->sprites + 3);
  CreateMenuCursor(Work()->cursors + 2);
  CreateMenuCursor(Work()->cursors + 3);
  HideMenuSpriteB(kPanelArrows);
  HideMenuSpriteB(kPanelArrows + 1);
  HideMenuCursor(kPanelCursors);
  HideMenuCursor(kPanelCursors + 1);
  if (Rows() < kScrollingRows) {
    HideMenuSprite(kListArrows);
    HideMenuSprite(kListArrows + 1);
    CloseMenuCursor(kListCursors);
    CloseMenuCursor(kListCursors + 1);
  }
}

void RunBuildSteps() {
  for (i32 s = 0; s < Lines() + 2; ++s) {
    LoopHead();
    if (Work()->frames != static_cast<u32>(5 + 3 * s)) continue;
    RunBuildStep(s);
    FinishBuildStep(s);
  }
}

// ---- The input gate and the buttons.

void OpenInputGate() {
  if (Work()->build_done != 0 && Work()->frames >= kInputFrame) {
    MenuInputPhase = kMenuInputOpen;
    Work()->build_done = 0;
  }
}

Ptr<u8> ItemByte(Ptr<u8> table, i32 group, i32 item) {
  return table + (kGroupItems * group + item);
}

// A question or notice with text n after the key's record, centred on the screen.
void OpenQuestion(Ptr<ChoiceDialogLayout> dialog, i32 n) {
  const i32 k = FindTable3302Record(kQuestionKey);
  const Ptr<char> text = MenuTexts3302[k + n]->text.As<char>();
  Local<F32> x;
  CenteredTextX(text, x);
  dialog->text = text;
  dialog->text_x = *x;
  OpenChoiceDialog(dialog.As<ChoiceDialogArgs>());
}

// On the buy list a purchase is asked when the money reaches the price and the shop has the
// item, else the notice says it cannot be bought; on the sell list a sale is asked for an item
// in hand. The circle is taken, and ends the buttons, even when nothing opens.
bool TakeCircle() {
  if (!Event(kCircleEvent, kCircleEvent) || MenuDialogOpen != 0) return false;
  PlaySoundEffect(kMenuWarningSound, kSoundParameter);
  const i32 group = Work()->category;
  const i32 item = SelectedItemIndex;
  if (Work()->filter == 0) {
    const i32 price = NextCaptionTable[group].Load()->value;
    if (PlayerProfiles[0]->credits < price || *ItemByte(ItemFlagTable0, group, item) == 0) {
      MenuDialogRoutine = nullptr;
      OpenQuestion(&Work()->message_dialog, kNoticeText);
    } else {
      OpenQuestion(&Work()->question_dialog, kPurchaseText);
      MenuDialogRoutine = Fn<void()>(ApplyItemPurchase.pc);
    }
  } else if (*ItemByte(ItemFlagTable1, group, item) != 0 ||
             *ItemByte(ItemFlagTable2, group, item) != 0) {
    OpenQuestion(&Work()->question_dialog, kSaleText);
    MenuDialogRoutine = Fn<void()>(ApplyItemSale.pc);
  }
  return true;
}

// Each row that the list window shows, from its top line down: the window holds a circular list,
// so the rows after the last start again from the first. `visit` gets the row + 1.
template <class Visit>
void ForShownRows(Visit visit) {
  for (i32 r = Work()->top_row + 1; r < Lines() + Work()->top_row + 1; ++r) {
    LoopHead();
    visit(Rows() < r ? r - Rows() : r);
  }
}

// The twenty windows and two panels of the panel view come; the list, its rows and its arrows
// make way for the panel view's arrows.
void OpenPanelView() {
  for (i32 i = 0; i < kPanelViewWindows; ++i) CreateMenuWindow(Window(Rows() + 7 + i));
  GaragePanel1CreateAlt(kItemPanel);
  GaragePanel3CreateAlt(kGroupPanel, Work()->category);
  ForShownRows([](i32 e) {
    HideMenuWindow(e + kFirstRowWindow - 1);
    HideMenuLabel(e + kFirstRowLabel - 1);
  });
  HideMenuList(kList);
  for (i32 i = 0; i < 2; ++i) {
    if (IsMenuSlotActive(kListArrows + i) != 0) HideMenuSpriteB(kListArrows + i);
    ShowMenuSpriteB(kPanelArrows + i);
  }
  for (i32 i = 0; i < 2; ++i) {
    if (IsMenuSlotActive(kListCursors + i) != 0) HideMenuCursor(kListCursors + i);
    ShowMenuCursor(kPanelCursors + i);
  }
}

// The mirror of the opening: the panel view's windows retire, and what the opening hid is shown.
void ClosePanelView() {
  RequestWindowsClose(Rows() + 0x16, Rows() + 0x29, kRetireMode);
  ForShownRows([](i32 e) {
    RevealMenuWindow(e + kFirstRowWindow - 1);
    ShowMenuLabel(e + kFirstRowLabel - 1);
  });
  ShowMenuList(kList);
  for (i32 i = 0; i < 2; ++i) {
    if (IsMenuSlotActive(kListArrows + i) != 0) ShowMenuSpriteB(kListArrows + i);
    HideMenuSpriteB(kPanelArrows + i);
  }
  for (i32 i = 0; i < 2; ++i) {
    if (IsMenuSlotActive(kListCursors + i) != 0) ShowMenuCursor(kListCursors + i);
    HideMenuCursor(kPanelCursors + i);
  }
}

// Triangle without cross switches the view; the input waits until the panel group has moved.
bool TakeTriangle() {
  if (!Event(MenuNewPress(kMenuTriangle) | kCrossEvent, MenuNewPress(kMenuTriangle)) ||
      MenuDialogOpen != 0)
    return false;
  PlaySoundEffect(kMenuPanelOpenSound, kSoundParameter);
  MenuInputPhase = kMenuInputOff;
  Work()->panel_moving = 1;
  Work()->panel_view_shown = static_cast<i8>((Work()->panel_view_shown + 1) & 1);
  if (Work()->panel_view_shown == 0) {
    ClosePanelView();
  } else {
    OpenPanelView();
  }
  return true;
}

// ---- The cursor: up and down over the shown items, scrolling by one row past the window.

bool Shown(i32 item) {
  const i32 group = Work()->category;
  if (Work()->filter == 0) return *ItemByte(ItemFlagTable0, group, item) != 0;
  return *ItemByte(ItemFlagTable1, group, item) != 0 || *ItemByte(ItemFlagTable2, group, item) != 0;
}

// The next shown item in `step`'s direction, wrapping over the group's 64 items, the old item
// tested last. With none shown the game's search ended one past the item, outside the group;
// here the cursor stays.
i32 NextShownItem(i32 from, i32 step) {
  i32 c = from;
  for (i32 n = 0; n < kGroupItems; ++n) {
    LoopHead();
    c = c + step;
    if (c < 0) c = kGroupItems - 1;
    if (c >= kGroupItems) c = 0;
    if (Shown(c)) return c;
  }
  return from;
}

bool CursorMayMove(u64 held) {
  return Event(held | kCrossEvent, held) && BrowseLock == 0 && MenuDialogOpen == 0;
}

void MoveCursorTo(i32 item) {
  SelectedItemIndex = item;
  Work()->scroll_step = kOneRowStep;
  PlaySoundEffect(kMenuCursorSound, kSoundParameter);
  BrowseLock = kCursorMoved;
  MenuInputPhase = kMenuInputOff;
}

// The first spare whose byte is clear and whose id no live widget holds, reserved; kNoSpare when
// every one is held, where the game took an id and a byte outside the pools.
i32 TakeSpareWindow() {
  for (i32 k = 0; k < kSpareWindows; ++k) {
    LoopHead();
    if (Window(kSpareWindowBlock + k)->in_use != 0) continue;
    if (AnyWindowInRange(kFirstSpareWindow + k, kFirstSpareWindow + k) != 0) continue;
    Window(kSpareWindowBlock + k)->in_use = 1;
    return k;
  }
  return kNoSpare;
}

i32 TakeSpareLabel() {
  for (i32 j = 0; j < kSpareLabels; ++j) {
    LoopHead();
    if (Label(kSpareLabelBlock + j)->in_use != 0) continue;
    if (AnyMenuLabelInRange(kFirstSpareLabel + j, kFirstSpareLabel + j) != 0) continue;
    Label(kSpareLabelBlock + j)->in_use = 1;
    return j;
  }
  return kNoSpare;
}

// A leaving row's window and label go at once, which frees the row's ids, while copies under
// spare ids close by themselves; with no spare left the row goes without a copy.
void RetireRowWindow(i32 row, i32 spare) {
  const i32 id = kFirstRowWindow + row;
  if (spare != kNoSpare) {
    DuplicateMenuWindow(id, kFirstSpareWindow + spare);
    Window(kSpareWindowBlock + spare)->in_use = 0;
  }
  DestroyWindows(id, id);
  if (spare != kNoSpare) {
    RequestWindowsClose(kFirstSpareWindow + spare, kFirstSpareWindow + spare, kRetireMode);
  }
}

void RetireRowLabel(i32 row, i32 spare) {
  const i32 id = kFirstRowLabel + row;
  if (spare != kNoSpare) {
    CreateMenuLabelB(id, kFirstSpareLabel + spare);
    Label(kSpareLabelBlock + spare)->in_use = 0;
  }
  DestroyMenuLabel(id);
  if (spare != kNoSpare) CloseMenuLabel(kFirstSpareLabel + spare);
}

// Where an entering row is made: its window's edges and its label's height.
struct RowPlace {
  F32 top, bottom, label_y;
};
inline constexpr RowPlace kFirstLine = {52.0f, 76.0f, 57.0f};
inline constexpr RowPlace kLastLine = {360.0f, 384.0f, 366.0f};

// The entering row is made on its line, following the cursor's highlight, hidden while the panel
// view is open; the leaving row goes. The up and the down scroll run these steps alike.
void BringRowIn(i32 entering, i32 leaving, const RowPlace& place, i32 spare_window,
                i32 spare_label) {
  const Ptr<MenuWindowParams> window = Window(entering + 1);
  window->top = place.top;
  window->bottom = place.bottom;
  CreateMenuWindow(window);
  SetWindowsHighlightFollow(kFirstRowWindow + entering, kFirstRowWindow + entering);
  RetireRowWindow(leaving, spare_window);
  if (Work()->panel_view_shown != 0) HideMenuWindow(kFirstRowWindow + entering);
  Label(entering)->y = place.label_y;
  CreateMenuLabelC(Label(entering));
  RetireRowLabel(leaving, spare_label);
  if (Work()->panel_view_shown != 0) HideMenuLabel(kFirstRowLabel + entering);
}

// The cursor's row becomes the first, the last row leaves and the others move down a line.
void ScrollOneRowDown() {
  const i32 spare_window = TakeSpareWindow();
  const i32 spare_label = TakeSpareLabel();
  BrowseLock = kRowsMoveDown;
  Work()->top_row = Work()->cursor_row.Load();
  const i32 entering = Work()->top_row;
  const i32 leaving = Work()->bottom_row;
  i8 bottom = static_cast<i8>(Work()->bottom_row - 1);
  if (bottom < 0) bottom = static_cast<i8>(static_cast<u8>(Rows()) - 1);
  Work()->bottom_row = bottom;
  BringRowIn(entering, leaving, kFirstLine, spare_window, spare_label);
}

// The cursor's row becomes the last, the first row leaves and the others move up a line.
void ScrollOneRowUp() {
  const i32 spare_window = TakeSpareWindow();
  const i32 spare_label = TakeSpareLabel();
  BrowseLock = kRowsMoveUp;
  Work()->bottom_row = Work()->cursor_row.Load();
  const i32 entering = Work()->bottom_row;
  const i32 leaving = Work()->top_row;
  i8 top = static_cast<i8>(leaving + 1);
  if (Rows() - 1 < top) top = 0;
  Work()->top_row = top;
  BringRowIn(entering, leaving, kLastLine, spare_window, spare_label);
}

// Up: the previous shown item; past the first line a list of 13 rows or more scrolls, a shorter
// one wraps to its last row.
bool TakeUp() {
  if (!CursorMayMove(kUpHeld)) return false;
  MoveCursorTo(NextShownItem(SelectedItemIndex, -1));
  i8 row = static_cast<i8>(Work()->cursor_row - 1);
  if (row < 0) row = static_cast<i8>(static_cast<u8>(Rows()) - 1);
  Work()->cursor_row = row;
  MenuCursorTable[0] = Work()->cursor_row;
  MenuCursorTable[1] = MenuCursorTable[1] - 1;
  if (MenuCursorTable[1] >= 0) return true;
  if (Rows() < kScrollingRows) {
    MenuCursorTable[1] = Rows() - 1;
    return true;
  }
  MenuCursorTable[1] = 0;
  ScrollOneRowDown();
  return true;
}

// Down: the twin of up, past the last line.
bool TakeDown() {
  if (!CursorMayMove(kDownHeld)) return false;
  MoveCursorTo(NextShownItem(SelectedItemIndex, 1));
  i8 row = static_cast<i8>(Work()->cursor_row + 1);
  if (Rows() - 1 < row) row = 0;
  Work()->cursor_row = row;
  MenuCursorTable[0] = Work()->cursor_row;
  MenuCursorTable[1] = MenuCursorTable[1] + 1;
  if (MenuCursorTable[1] <= Lines() - 1) return true;
  if (Rows() < kScrollingRows) {
    MenuCursorTable[1] = 0;
    return true;
  }
  MenuCursorTable[1] = Lines() - 1;
  ScrollOneRowUp();
  return true;
}

// ---- The page moves: R1 and L1 jump a section, and a row off the window scrolls the list by as
// many rows as it takes, the rows that enter made by the entering passes below.

inline constexpr i32 kWindowLines = 12;
inline constexpr i32 kNextSection = 1, kPreviousSection = -1;
inline constexpr F32 kLineHeight = 28.0f;

// The items of the list page's buy list are those in the shop; the sell list's those in hand.
i32 ListMode() { return Work()->filter == 0 ? 0 : 2; }

// The line of the window on which the cursor's row stands, or -1 when the window does not show
// it.
i32 CursorLineInWindow() {
  i32 row = Work()->top_row;
  for (i32 line = 0; line < Lines(); ++line) {
    LoopHead();
    if (row > Rows() - 1) row = row - Rows();
    if (row == Work()->cursor_row) return line;
    row = row + 1;
  }
  return -1;
}

bool PageMayMove(u64 held) {
  return Event(held | MenuNewPress(kMenuTriangle) | kCrossEvent, held) && BrowseLock == 0 &&
         MenuDialogOpen == 0 && Work()->rows_entering == 0;
}

// The cursor jumps a section and takes its item's row; the answer is the row it left.
i32 JumpSection(i32 direction) {
  SelectedItemIndex = MoveGroupCursor(SelectedItemIndex, Work()->category, direction, ListMode());
  PlaySoundEffect(kMenuCursorSound, kSoundParameter);
  BrowseLock = kCursorMoved;
  MenuInputPhase = kMenuInputOff;
  const i32 previous = Work()->cursor_row;
  Work()->cursor_row =
      static_cast<i8>(CountGroupItemsBefore(SelectedItemIndex, Work()->category, ListMode()));
  MenuCursorTable[0] = Work()->cursor_row;
  return previous;
}

// The rows between two rows, counted forward across the list's end. The game added the row count
// until it passed the first row, which with no rows never ended.
i32 RowsForward(i32 from, i32 to) {
  i32 unwrapped = to;
  while (unwrapped < from && Rows() > 0) {
    LoopHead();
    unwrapped = unwrapped + Rows();
  }
  return unwrapped - from;
}

void MarkRowsToEnter() {
  if (CursorLineInWindow() >= 0) return;
  Work()->rows_entering = 1;
  Work()->rows_entered = 0;
}

Ptr<EnteringRowPlace> EnteringPlace(i32 i) { return Work()->entering_places + i; }

void SetEnteringPlace(i32 i, F32 top, F32 bottom, F32 label_y) {
  EnteringPlace(i)->top = top;
  EnteringPlace(i)->bottom = bottom;
  EnteringPlace(i)->top_again = top;
  EnteringPlace(i)->bottom_again = bottom;
  EnteringPlace(i)->label_y = label_y;
}

// The rows after the old last one enter from below, each a line further down; the cursor's row,
// the last of them, is made on the last line at once.
void SetUpPageDownScroll() {
  const i32 bottom = Work()->bottom_row;
  const i32 cursor = MenuCursorTable[0];
  const i32 first = bottom + 1;
  const i32 line = first < kWindowLines ? first + Rows() : first;
  i32 last = cursor - first;
  if (last < 0) last = last + Rows();
  const i32 scrolled = cursor >= bottom ? cursor - bottom : cursor + Rows() - bottom;
  Work()->scroll_step = ToFloat(scrolled) + ToFloat(scrolled);
  BrowseLock = kRowsMoveUp;
  Work()->bottom_row = Work()->cursor_row.Load();
  i8 top = static_cast<i8>(Work()->bottom_row - (kWindowLines - 1));
  if (top < 0) top = static_cast<i8>(top + static_cast<u8>(Rows()));
  Work()->top_row = top;
  Work()->first_entering_line = line;
  Work()->last_entering_index = last;
  Work()->first_entering_row = first;
  i32 row = first;
  for (i32 i = 0; i <= last; ++i) {
    LoopHead();
    if (row > Rows() - 1) row = 0;
    if (row == cursor) {
      SetEnteringPlace(i, kLastLine.top, kLastLine.bottom, kLastLine.label_y);
    } else {
      const F32 below = ToFloat(i + 1) * kLineHeight;
      SetEnteringPlace(i, kLastLine.top + below, kLastLine.bottom + below,
                       kLastLine.label_y + below);
    }
    ++row;
  }
}

// The rows before the old first one enter from above, each a line further up; the cursor's row,
// the last of them, is made on the first line at once.
void SetUpPageUpScroll() {
  const i32 old_top = Work()->top_row;
  const i32 cursor = MenuCursorTable[0];
  const i32 first = old_top - 1;
  i32 last = first - cursor;
  if (last < 0) last = last + Rows();
  const i32 unwrapped = old_top < cursor ? cursor - Rows() : cursor;
  const i32 scrolled = old_top - unwrapped;
  Work()->scroll_step = ToFloat(scrolled) + ToFloat(scrolled);
  BrowseLock = kRowsMoveDown;
  Work()->top_row = Work()->cursor_row.Load();
  i8 bottom = static_cast<i8>(Work()->top_row + (kWindowLines - 1));
  if (bottom > Rows() - 1) bottom = static_cast<i8>(bottom - static_cast<u8>(Rows()));
  Work()->bottom_row = bottom;
  Work()->first_entering_line = first;
  Work()->last_entering_index = last;
  Work()->first_entering_row = first;
  i32 row = first;
  for (i32 i = 0; i <= last; ++i) {
    LoopHead();
    if (row < 0) row = Rows() - 1;
    if (row == cursor) {
      SetEnteringPlace(i, kFirstLine.top, kFirstLine.bottom, kFirstLine.label_y);
    } else {
      const F32 above = ToFloat(i + 1) * kLineHeight;
      SetEnteringPlace(i, kFirstLine.top - above, kFirstLine.bottom - above,
                       kFirstLine.label_y - above);
    }
    --row;
  }
}

// R1: the next section. Off the window's bottom a long list puts the cursor's row on the last
// line and scrolls up to it.
bool TakePageDown() {
  if (!PageMayMove(kR1Held)) return false;
  const i32 previous = JumpSection(kNextSection);
  const i32 moved = RowsForward(previous, MenuCursorTable[0]);
  const i32 line = CursorLineInWindow();
  MenuCursorTable[1] = line >= 0 ? line : MenuCursorTable[1] + moved;
  if (MenuCursorTable[1] >= Lines()) {
    MenuCursorTable[1] = Rows() < kScrollingRows ? 0 : Lines() - 1;
  }
  MarkRowsToEnter();
  if (Work()->rows_entering != 0) SetUpPageDownScroll();
  return true;
}

// L1: the section before. Off the window's top a long list puts the cursor's row on the first
// line and scrolls down to it; a short one shows it on its own line.
bool TakePageUp() {
  if (!PageMayMove(kL1Held)) return false;
  const i32 previous = JumpSection(kPreviousSection);
  const i32 moved = RowsForward(MenuCursorTable[0], previous);
  const i32 line = CursorLineInWindow();
  MenuCursorTable[1] = line >= 0 ? line : MenuCursorTable[1] - moved;
  if (MenuCursorTable[1] < 0) {
    if (Rows() < kScrollingRows) {
      MenuCursorTable[1] = CountGroupItemsBefore(SelectedItemIndex, Work()->category, ListMode());
    } else {
      MenuCursorTable[1] = 0;
    }
  }
  MarkRowsToEnter();
  if (Work()->rows_entering != 0) SetUpPageUpScroll();
  return true;
}

// The first handler that acts ends the buttons.
void TakeButtons() {
  if (TakeCircle() || TakeTriangle() || TakeUp() || TakeDown() || TakePageDown()) return;
  TakePageUp();
}

// ---- The entering passes: the rows of a page scroll are made in order, as many in a frame as
// have their ids free, each removing at once the row twelve places away that leaves.

// Row `row` comes in at its entering place; the rows of `leaving` go.
void MakeEnteringRow(i32 n, i32 row, i32 leaving_window, i32 leaving_label) {
  Work()->rows_entered = Work()->rows_entered + 1;
  if (Work()->last_entering_index < Work()->rows_entered) {
    Work()->rows_entering = 0;
    Work()->rows_entered = 0;
  }
  Window(row + 1)->top = EnteringPlace(n)->top;
  Window(row + 1)->bottom = EnteringPlace(n)->bottom;
  Label(row)->y = EnteringPlace(n)->label_y;
  CreateMenuWindow(Window(row + 1));
  SetWindowsHighlightFollow(kFirstRowWindow + row, kFirstRowWindow + row);
  DestroyWindows(leaving_window, leaving_window);
  if (Work()->panel_view_shown != 0) HideMenuWindow(kFirstRowWindow + row);
  CreateMenuLabelC(Label(row));
  DestroyMenuLabel(leaving_label);
  if (Work()->panel_view_shown != 0) HideMenuLabel(kFirstRowLabel + row);
}

// Whether the row's ids are free; a row still held ends this frame's pass.
bool RowIdsFree(i32 row) {
  const i32 window = kFirstRowWindow + row, label = kFirstRowLabel + row;
  if (AnyWindowInRange(window, window) != 0) return false;
  return AnyMenuLabelInRange(label, label) == 0;
}

// Rows entering from below: the row runs up and wraps to 0, the running line keeps the leaving
// row twelve above it.
void MakeRowsFromBelow(i32 last, i32 row, i32 line) {
  for (i32 n = 0; n <= last; ++n) {
    LoopHead();
    if (row > Rows() - 1) row = 0;
    if (line >= Rows() + kWindowLines) line = row;
    if (n == Work()->rows_entered) {
      if (!RowIdsFree(row)) return;
      MakeEnteringRow(n, row, line + kFirstRowWindow - kWindowLines,
                      line + kFirstRowLabel - kWindowLines);
    }
    ++row;
    ++line;
  }
}

// Rows entering from above: the row runs down and wraps to the last, the line keeps the leaving
// row twelve below it.
void MakeRowsFromAbove(i32 last, i32 row, i32 line) {
  for (i32 n = 0; n <= last; ++n) {
    LoopHead();
    if (row < 0) row = Rows() - 1;
    if (line < -kWindowLines) {
      line = Rows() - 13;
    } else if (line > Rows() - 13) {
      line = line - Rows();
    }
    if (n == Work()->rows_entered) {
      if (!RowIdsFree(row)) return;
      MakeEnteringRow(n, row, line + kFirstRowWindow + kWindowLines,
                      line + kFirstRowLabel + kWindowLines);
    }
    --row;
    --line;
  }
}

void MakeEnteringRows() {
  if (Work()->rows_entering == 0) return;
  const i32 last = Work()->last_entering_index;
  const i32 row = Work()->first_entering_row;
  const i32 line = Work()->first_entering_line;
  if (BrowseLock == kRowsMoveUp) {
    MakeRowsFromBelow(last, row, line);
  } else if (BrowseLock == kRowsMoveDown) {
    MakeRowsFromAbove(last, row, line);
  }
}

// ---- The sliding panel group: ten places that move 24 pixels a frame between the list view's
// places and the panel view's, each followed by the widgets it places.

enum class Follower { kHead, kBody, kLabel, kCaption, kReadout, kFixedLabel, kText, kStat, kMarks };

struct SlidePlace {
  i32 field;  // Of the page's places.
  Follower follower;
  F32 panel_view, list_view;
};

inline constexpr i32 kModelViewPlace = 8;  // Stepped last; it ends the slide in.
inline constexpr F32 kModelViewPanelX = 172.0f, kModelViewListX = 420.0f;
inline constexpr F32 kSlideStep = 24.0f;
inline constexpr i32 kFixedLabel = 0xDB;

// In the order in which the slides step them; the model view's place comes last.
std::array<SlidePlace, 9> SlidePlaces() {
  return {{{1, Follower::kHead, 32.0f, 280.0f},
           {0, Follower::kBody, 56.0f, 304.0f},
           {2, Follower::kLabel, 24.0f, 272.0f},
           {3, Follower::kCaption, 48.0f, 296.0f},
           {4, Follower::kReadout, ScreenQPanelViewReadoutX, ScreenQListViewReadoutX},
           {5, Follower::kFixedLabel, 284.0f, 532.0f},
           {6, Follower::kText, 48.0f, 296.0f},
           {7, Follower::kStat, ScreenQPanelViewStatX, ScreenQListViewStatX},
           {9, Follower::kMarks, 284.0f, 532.0f}}};
}

Ptr<F32> Place(i32 field) { return Work()->places + field; }

// The widgets that follow a place, set from the place as it now stands.
void ApplyPlace(const SlidePlace& place) {
  const Ptr<F32> x = Place(place.field);
  switch (place.follower) {
    case Follower::kHead: SetMenuWindowExtentX(Rows() + 0x11, *x, (180.0f + *x) - 32.0f); break;
    case Follower::kBody:
      for (i32 id = 0x12; id <= 0x14; ++id) {
        SetMenuWindowExtentX(Rows() + id, *x, (*x + 264.0f) - 32.0f);
      }
      break;
    case Follower::kLabel: SetMenuLabelX(Rows() + kFirstRowLabel, *x); break;
    case Follower::kCaption: SetCaptionLineX(*x); break;
    case Follower::kReadout: SetCaptionValueReadoutX(*x); break;
    case Follower::kFixedLabel: SetMenuLabelX(kFixedLabel, *x); break;
    case Follower::kText: SetMenuTextViewX(*x); break;
    case Follower::kStat: StatPanelSetRightX(*x); break;
    case Follower::kMarks: SetStatCompareMarksX(*x); break;
  }
}

// Each place 24 to the left, not past its panel-view place; the model view's arrival ends it.
void SlideIn() {
  for (const SlidePlace& place : SlidePlaces()) {
    const F32 value = *Place(place.field) - kSlideStep;
    *Place(place.field) = value > place.panel_view ? value : place.panel_view;
    ApplyPlace(place);
  }
  const F32 value = *Place(kModelViewPlace) - kSlideStep;
  if (value > kModelViewPanelX) {
    *Place(kModelViewPlace) = value;
  } else {
    *Place(kModelViewPlace) = kModelViewPanelX;
    Work()->panel_moving = 0;
    MenuInputPhase = kMenuInputOpen;
  }
}

// Each place 24 to the right, not past its list-view place; the slide ends once the first of the
// panel view's windows has let its slot go.
void SlideOut() {
  for (const SlidePlace& place : SlidePlaces()) {
    const F32 value = *Place(place.field) + kSlideStep;
    *Place(place.field) = value < place.list_view ? value : place.list_view;
    ApplyPlace(place);
  }
  const F32 value = *Place(kModelViewPlace) + kSlideStep;
  *Place(kModelViewPlace) = value < kModelViewListX ? value : kModelViewListX;
  if (IsMenuSlotActive(Rows() + 0x16) == 0) {
    Work()->panel_moving = 0;
    MenuInputPhase = kMenuInputOpen;
  }
}

void MovePanelGroup() {
  if (Work()->panel_moving == 0) return;
  if (Work()->panel_view_shown != 0) {
    SlideIn();
  } else {
    SlideOut();
  }
  SetMenuModelViewX(*Place(kModelViewPlace), *Place(0) - 16.0f);
}

// ---- The scroll animation: the rows slide by the scroll step in each pass, two passes a frame;
// after 14 the list is at rest. A cursor move without a scroll waits out the same passes.

// Each moved row in turn: from the row after the top one when the rows move down, from the top
// row when they move up. The rows wrap after the last one.
template <class Visit>
void ForMovedRows(i32 first_offset, Visit visit) {
  i32 row = Work()->top_row;
  for (i32 k = 0; k < first_offset; ++k) row = row + 1 > Rows() - 1 ? 0 : row + 1;
  for (i32 k = 0; k < kMovedRows; ++k) {
    LoopHead();
    visit(row);
    row = row + 1 > Rows() - 1 ? 0 : row + 1;
  }
}

void AnimateScroll() {
  if (BrowseLock == 0) return;
  for (i32 pass = 0; pass < 2; ++pass) {
    LoopHead();
    const i8 state = BrowseLock;
    if (state == kRowsMoveDown) {
      ForMovedRows(1, [](i32 row) {
        ShiftMenuWindow(kFirstRowWindow + row, kShiftDown, Work()->scroll_step);
        ShiftMenuLabel(kFirstRowLabel + row, kShiftDown, Work()->scroll_step);
      });
    } else if (state == kRowsMoveUp) {
      ForMovedRows(0, [](i32 row) {
        const i32 window = kFirstRowWindow + row, label = kFirstRowLabel + row;
        if (AnyWindowInRange(window, window) != 0) {
          ShiftMenuWindow(window, kShiftUp, Work()->scroll_step);
        }
        if (AnyMenuLabelInRange(label, label) != 0) {
          ShiftMenuLabel(label, kShiftUp, Work()->scroll_step);
        }
      });
    }
    Work()->scroll_passes = static_cast<u16>(Work()->scroll_passes + 1);
    if (static_cast<i16>(Work()->scroll_passes.Load()) >= kScrollPasses) {
      BrowseLock = 0;
      Work()->scroll_passes = 0;
    }
  }
}

// ---- Leaving and the frame's tail.

// Cross without circle, while the list takes input and no dialog is open.
void TakeLeavePress() {
  if (!Event(kCircleEvent | kCrossEvent, kCrossEvent)) return;
  if (MenuInputPhase == kMenuInputOff || MenuDialogOpen != 0) return;
  PlaySoundEffect(kMenuCancelSound, kSoundParameter);
  MenuInputPhase = kMenuInputOff;
  Work()->leave_requested = 1;
  MenuLeaveRequest = kLeaving;
}

// The close task ends the page in this frame, and the list page follows with the page's list.
void HandOver() {
  MenuLeaveRequest = 0;
  Work()->closing = 1;
  MenuFrameReport = 1;
  MenuUnk4685C4 = kHandOverSignal;
  MenuCursorTable[0] = Work()->list_selection[0];
  MenuCursorTable[1] = Work()->list_selection[1];
  const i32 k = FindFreeDeferredCall();
  QueueDeferredCallAt(k, MenuScreenQListEntry.pc, static_cast<i8>(Work()->filter.Load()));
}

// The widget signal lasts one frame at 2; the hand-over comes on the twentieth frame counted from
// the leave press; the frame count stops at 100000.
void FinishFrame() {
  if (ModelSetUpStage == 1) {
    ModelSetUpStage = 2;
  } else if (ModelSetUpStage == 2) {
    ModelSetUpStage = 0;
  }
  if (MenuLeaveRequest == kLeaving) {
    Work()->leave_frames = Work()->leave_frames + 1;
    if (Work()->leave_frames == kLeaveFrames) HandOver();
  }
  if (Work()->frames <= kLastFrame) Work()->frames = Work()->frames + 1;
}

}  // namespace

void ScreenQLogic::Body(i32) {
  if (MenuLeaveRequest == kLeaving) MenuInputPhase = kMenuInputOff;
  if (Work()->leave_requested == 0) {
    if (!MainPhase()) return;
    RunBuildSteps();
  }
  OpenInputGate();
  if (MenuInputPhase == kMenuInputOpen) TakeButtons();
  MovePanelGroup();
  TakeLeavePress();
  MakeEnteringRows();
  AnimateScroll();
  FinishFrame();
}

}  // namespace lifted
