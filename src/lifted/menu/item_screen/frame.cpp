// The item screen's frame task: the staged build, the toggling of items within the slot's capacity,
// the moves of the selection with the rows that scroll and slide, the cancel, and twenty frames
// after it the hand-over to the screen that opened this one.
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_battle/routines.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

GLOBAL(0x4D8D94, ScreenNStatPanelX, F32);
GLOBAL(0x4D8D98, ScreenNBottomLabelY, F32);

namespace {

constexpr i32 kItemGroup = 14;
constexpr i32 kItemsPerGroup = 64;
constexpr i32 kLargeList = 411;
constexpr i32 kFirstNameWindow = 16;
constexpr i32 kFirstEntryLabel = 106;
constexpr i32 kFirstSlideWindow = 80;
constexpr i32 kFirstSlideLabel = 122;
constexpr u32 kStartFrame = 44;
constexpr u32 kFrameCap = 99999;
constexpr i32 kExitFrames = 20;
constexpr i32 kLeaving = 5;
constexpr u16 kSlideFrames = 7;
constexpr u32 kReturnSteps = 5;

constexpr u64 kTriangle = u64{0x1000} << 16;
constexpr u64 kConfirm = u64{0x2000} << 16;
constexpr u64 kCancel = u64{0x4000} << 16;
constexpr u64 kUpHeld = u64{0x10} << 32;
constexpr u64 kDownHeld = u64{0x40} << 32;

constexpr i32 kLoudest = 127;
constexpr i32 kClearedVolume = 80;

struct Rgb {
  i32 red, green, blue;
};
constexpr Rgb kSet = {255, 134, 45};
constexpr Rgb kPlainMark = {5, 125, 150};
constexpr Rgb kFreeCell = {2, 77, 99};

Ptr<ScreenNWorkRecord> Work() { return ScreenNWorkRecordPtr; }
i32 EntryCount() { return Work()->entry_count; }
i32 VisibleRows() { return Work()->visible_rows; }
u64 Buttons() { return MenuInputBlock[0]->all; }
bool Available(i32 item) { return ItemFlagTable1.Load()[kItemsPerGroup * kItemGroup + item] != 0; }
u32 Capacity() { return SharedScreenRecordPointer->item_capacity; }

// Bit i of the mask stands for items i and i + 32.
Ptr<i32> SlotItemMask() {
  const Ptr<SharedScreenRecord> record = SharedScreenRecordPointer;
  const i32 slot = record->class_file_row;
  return (record->class_file_rows + slot).As<i32>() + kItemGroup;
}

u32 SlotMask() { return static_cast<u32>((*SlotItemMask()).Load()); }

u32 ItemBit() { return u32{1} << (static_cast<u32>(SelectedItemIndex.Load()) & 31); }

void Paint(i32 first, i32 last, const Rgb& c) {
  SetWindowsColors(first, last, c.red, c.green, c.blue);
}

// A window block past the table's 75 was never filled, and is not created.
void CreateWindow(i32 block) {
  if (block < 0 || block >= ScreenNWorkRecord::kWindows) return;
  CreateMenuWindow(Work()->window_params + block);
}

void CreateEntryLabel(i32 block) { CreateMenuLabelC(Work()->label_params + block); }

// ---- The build: row r is due at frame 5 + 3r.

void CreateCapacityCells() {
  const i32 n = EntryCount();
  for (u32 j = 0; j < Capacity(); ++j) {
    LoopHead();
    CreateWindow(2 * n + 7 + static_cast<i32>(j));
  }
  const i32 total = ItemCostTotal;
  if (total != 0) Paint(2 * n + 22, 2 * n + 21 + total, kSet);
}

void BuildSharedObjects() {
  const i32 n = EntryCount();
  if (n >= 2) {
    CreateWindow(n + 3);
    CreateEntryLabel(4);
  }
  CreateWindow(2 * n + 3);
  CreateWindow(2 * n + 4);
  CreateWindow(2 * n + 5);
  CreateMenuTextView(104, 0, 308.0f, 280.0f);
  CreateStatPanel(kItemGroup, 105, 0, ScreenNStatPanelX, 280.0f);
  OpenCaptionLine(kItemGroup, 103, 308.0f, 90.0f);
  CreateMenuModelView(kItemGroup, 2, 0, EntryCount() - 1, 145, Work()->return_screen, 432.0f,
                      95.0f);
  CreateWindow(2 * EntryCount() + 6);
  CreateMenuLabel(Work()->label_params + 1);
  CreateMenuLabel(Work()->label_params + 2);
  CreateCapacityCells();
}

// The game picks a row's step, and the way back, through jump tables whose steps stand in the order
// of the rows and of the openers' arguments; both are switches on the index here.

// Row 1 opens the first entry and the heading; row 2 the panels and the shared objects; rows 3..12
// one entry each; row 10 also the scroll sprites and cursors when the list scrolls.
void RunRowStep(i32 r) {
  const i32 n = EntryCount();
  if (r == 1) {
    if (n > 0) {
      CreateWindow(n + 2);
      CreateEntryLabel(3);
    }
    CreateWindow(2 * n + 2);
    CreateMenuLabel(Work()->label_params);
  } else if (r == 2) {
    BuildSharedObjects();
  } else if (r >= 3) {
    if (n >= r) {
      CreateWindow(n + 1 + r);
      CreateEntryLabel(2 + r);
    }
  }
  if (r == 10 && EntryCount() >= 13) {
    CreateMenuSprite(Work()->scroll_sprite_params);
    CreateMenuSprite(Work()->scroll_sprite_params + 1);
    CreateMenuCursor(Work()->scroll_cursor_params);
    CreateMenuCursor(Work()->scroll_cursor_params + 1);
  }
}

// The lists, and a mark on every row whose item the slot has set.
void FinishBuild() {
  SetWindowsHighlightFollow(kFirstNameWindow, VisibleRows() + 15);
  CreateMenuList(Work()->list_params);
  CreateMenuListLarge(Work()->large_list_params);
  Work()->list_built = 1;
  i32 row = 0;
  for (i32 i = 0; i < 32; ++i) {
    LoopHead();
    if ((SlotMask() >> i) & 1) {
      ToggleMenuListLargeMark(kLargeList, row);
      const i32 mark = EntryCount() + 17 + row;
      Paint(mark, mark, kSet);
      ++row;
    } else if (Available(i)) {
      ++row;
    }
  }
}

void Build() {
  for (i32 r = 0; r < VisibleRows() + 2; ++r) {
    LoopHead();
    if (Work()->frame_count != static_cast<u32>(5 + 3 * r)) continue;
    const bool last = r == VisibleRows() + 1;
    CreateWindow(r < 13 ? r : EntryCount() + 1);
    if (last) CreateGarageTextWidget(kItemGroup, 146, EntryCount());
    if (r < 13) RunRowStep(r);
    if (last) FinishBuild();
  }
}

// ---- The input.

void RecolourCells() {
  const i32 n = EntryCount();
  const i32 t = ItemCostTotal;
  const i32 k = static_cast<i32>(Capacity());
  if (t > 0) Paint(2 * n + 22, 2 * n + 21 + t, kSet);
  if (t != k) Paint(2 * n + 22 + t, 2 * n + 21 + k, kFreeCell);
}

void Toggle() {
  const bool was_set = (SlotMask() & ItemBit()) != 0;
  const i32 cost = StagedTextRecord()->stat128;
  const i32 before = ItemCostTotal;
  ItemCostTotal = static_cast<i16>(was_set ? before - cost : before + cost);
  if (!was_set && static_cast<i32>(Capacity()) < ItemCostTotal) {
    PlaySoundEffect(kMenuWarningSound, kLoudest);
    ItemCostTotal = static_cast<i16>(ItemCostTotal - cost);
    OpenChoiceDialog(Work()->capacity_dialog_params.As<ChoiceDialogArgs>());
    MenuDialogRoutine = nullptr;
    RecolourCells();
    return;
  }
  PlaySoundEffect(kMenuApplySound, was_set ? kClearedVolume : kLoudest);
  const i32 mark = EntryCount() + 17 + MenuCursorTable[0];
  Paint(mark, mark, was_set ? kPlainMark : kSet);
  *SlotItemMask() = static_cast<i32>(SlotMask() ^ ItemBit());
  ToggleMenuListLargeMark(kLargeList, MenuCursorTable[0]);
  RecolourCells();
}

// The next item on offer in one direction, round the 64; the 64th candidate is the start itself.
i32 NextAvailable(i32 from, i32 step) {
  i32 x = (from + step + kItemsPerGroup) % kItemsPerGroup;
  for (i32 tried = 1; !Available(x) && tried < kItemsPerGroup; ++tried) {
    LoopHead();
    x = (x + step + kItemsPerGroup) % kItemsPerGroup;
  }
  return x;
}

void StartMove(i32 step) {
  SelectedItemIndex = NextAvailable(SelectedItemIndex, step);
  PlaySoundEffect(kMenuCursorSound, kLoudest);
  MenuScreenStep = 0;
}

void ScrollUp();
void ScrollDown();

void MoveUp() {
  StartMove(-1);
  const i32 n = EntryCount();
  i32 selected = Work()->selected_entry - 1;
  if (selected < 0) selected = n - 1;
  Work()->selected_entry = static_cast<i16>(selected);
  MenuCursorTable[0] = Work()->selected_entry.Load();
  MenuCursorTable[1] = MenuCursorTable[1] - 1;
  if (MenuCursorTable[1] < 0) {
    if (n < 13) {
      MenuCursorTable[1] = n - 1;
    } else {
      MenuCursorTable[1] = 0;
      ScrollUp();
    }
  }
  MenuInputPhase = kMenuInputOff;
  Work()->selection_moved = 1;
}

void MoveDown() {
  StartMove(1);
  const i32 n = EntryCount();
  i32 selected = Work()->selected_entry + 1;
  if (selected > n - 1) selected = 0;
  Work()->selected_entry = static_cast<i16>(selected);
  MenuCursorTable[0] = Work()->selected_entry.Load();
  MenuCursorTable[1] = MenuCursorTable[1] + 1;
  if (MenuCursorTable[1] > VisibleRows() - 1) {
    if (n < 13) {
      MenuCursorTable[1] = 0;
    } else {
      MenuCursorTable[1] = VisibleRows() - 1;
      ScrollDown();
    }
  }
  MenuInputPhase = kMenuInputOff;
  Work()->selection_moved = 1;
}

// At most one action a frame. With no item on offer there is nothing to select or set, and the
// selection stays where it is.
void TakeInput() {
  const u64 buttons = Buttons();
  if (EntryCount() <= 0) return;
  if ((buttons & kConfirm) && MenuDialogOpen == 0) {
    Toggle();
    return;
  }
  const bool free = (buttons & (kTriangle | kCancel)) == 0 && MenuDialogOpen == 0;
  if ((buttons & kUpHeld) && free && BrowseLock == 0) {
    MoveUp();
    return;
  }
  if ((Buttons() & kDownHeld) && free && BrowseLock == 0) MoveDown();
}

void TakeCancel() {
  const u64 buttons = Buttons();
  if ((buttons & (kCancel | kConfirm)) != kCancel || MenuDialogOpen != 0) return;
  if (MenuInputPhase == kMenuInputOff) return;
  PlaySoundEffect(kMenuCancelSound, kLoudest);
  MenuInputPhase = kMenuInputOff;
  Work()->exit_requested = 1;
  MenuLeaveRequest = kLeaving;
}

// ---- The scroll: the entering entry is made at the free edge row, the leaving one is copied into
// a closing stand-in and destroyed, and the others slide a row pitch over seven frames.

// The first slide slot whose byte is clear and whose stand-ins are gone, or -1.
i32 FreeSlideWindowSlot() {
  for (i32 k = 0; k < ScreenNWorkRecord::kSlideWindowSlots; ++k) {
    LoopHead();
    if (*Work()->SlideWindowSlotBusy(k) != 0) continue;
    if (AnyWindowInRange(kFirstSlideWindow + k, kFirstSlideWindow + k) == 0) return k;
  }
  return -1;
}

i32 FreeSlideLabelSlot() {
  for (i32 s = 0; s < ScreenNWorkRecord::kSlideLabelSlots; ++s) {
    LoopHead();
    if (*Work()->SlideLabelSlotBusy(s) != 0) continue;
    if (AnyMenuLabelInRange(kFirstSlideLabel + s, kFirstSlideLabel + s) == 0) return s;
  }
  return -1;
}

// Where the entering entry stands: the first visible row or the twelfth.
struct Edge {
  F32 top, bottom;
  F32 list_top, list_bottom;
  bool at_top;
};

void PlaceWindow(i32 block, const Edge& edge) {
  const Ptr<MenuWindowParams> window = Work()->window_params + block;
  window->top = edge.top;
  window->bottom = edge.bottom;
}

// Both scrolls run the same steps; they differ only in the edge row the entering entry takes and
// in the rows' slide direction. With every slide slot still taken the leaving entry's widgets go
// without their closing copies.
void Scroll(i32 entering, i32 leaving, const Edge& edge, i32 k, i32 s) {
  const i32 n = EntryCount();
  PlaceWindow(entering + 1, edge);
  CreateWindow(entering + 1);
  SetWindowsHighlightFollow(entering + kFirstNameWindow, entering + kFirstNameWindow);

  if (k >= 0) DuplicateMenuWindow(leaving + kFirstNameWindow, kFirstSlideWindow + k);
  if (k >= 0) *Work()->SlideWindowSlotBusy(k) = 0;
  DestroyWindows(leaving + kFirstNameWindow, leaving + kFirstNameWindow);
  if (k >= 0) RequestWindowsClose(kFirstSlideWindow + k, kFirstSlideWindow + k, 1);

  PlaceWindow(n + 2 + entering, edge);
  CreateWindow(n + 2 + entering);
  const i32 mark = n + 17 + leaving;
  if (k >= 0) DuplicateMenuWindow(mark, kFirstSlideWindow + 1 + k);
  if (k >= 0 && k + 1 < ScreenNWorkRecord::kSlideWindowSlots) {
    *Work()->SlideWindowSlotBusy(k + 1) = 0;
  }
  DestroyWindows(mark, mark);
  if (k >= 0) RequestWindowsClose(kFirstSlideWindow + 1 + k, kFirstSlideWindow + 1 + k, 1);

  if (SlotMask() & ItemBit()) {
    const i32 selected = EntryCount() + 17 + MenuCursorTable[0];
    Paint(selected, selected, kSet);
  }
  SetMenuListLargeEntryY(kLargeList, Work()->selected_entry, edge.list_top, edge.list_bottom);

  (Work()->label_params + (3 + entering))->y =
      edge.at_top ? F32(57.0f) : ScreenNBottomLabelY.Load();
  CreateEntryLabel(3 + entering);
  if (s >= 0) CreateMenuLabelB(kFirstEntryLabel + leaving, kFirstSlideLabel + s);
  if (s >= 0) *Work()->SlideLabelSlotBusy(s) = 0;
  DestroyMenuLabel(kFirstEntryLabel + leaving);
  if (s >= 0) CloseMenuLabel(kFirstSlideLabel + s);
}

// Reserves the two slots for the length of one scroll and sets the rows' slide.
void ReserveSlots(i32& k, i32& s, i8 direction) {
  k = FreeSlideWindowSlot();
  if (k >= 0) *Work()->SlideWindowSlotBusy(k) = 1;
  s = FreeSlideLabelSlot();
  if (s >= 0) *Work()->SlideLabelSlotBusy(s) = 1;
  BrowseLock = direction;
}

void ScrollUp() {
  i32 k = 0;
  i32 s = 0;
  ReserveSlots(k, s, 1);
  const i32 leaving = Work()->bottom_entry;
  Work()->top_entry = Work()->selected_entry.Load();
  Work()->bottom_entry = static_cast<i16>(leaving - 1 < 0 ? EntryCount() - 1 : leaving - 1);
  Scroll(Work()->top_entry, leaving, {52.0f, 76.0f, 20.0f, 52.0f, true}, k, s);
}

void ScrollDown() {
  i32 k = 0;
  i32 s = 0;
  ReserveSlots(k, s, 2);
  const i32 leaving = Work()->top_entry;
  Work()->bottom_entry = Work()->selected_entry.Load();
  Work()->top_entry = static_cast<i16>(leaving + 1 > EntryCount() - 1 ? 0 : leaving + 1);
  Scroll(Work()->bottom_entry, leaving, {360.0f, 384.0f, 384.0f, 416.0f, false}, k, s);
}

// Eleven entries after the leaving one, round the list, move 4.0 a frame; the two directions
// differ only in the first entry moved and the sign of the shift.
void Slide() {
  const i8 d = BrowseLock;
  if (d == 0) return;
  if (d == 1 || d == 2) {
    const i32 n = EntryCount();
    const i32 direction = d == 1 ? 2 : 1;
    i32 p = Work()->top_entry + (d == 1 ? 2 : 1);
    for (i32 i = 0; i < 11; ++i) {
      LoopHead();
      if (p > n) p = 1;
      ShiftMenuWindow(15 + p, direction, 4.0f);
      ShiftMenuWindow(n + 16 + p, direction, 4.0f);
      ShiftMenuLabel(105 + p, direction, 4.0f);
      ++p;
    }
    ScrollMenuListLarge(kLargeList, direction, 4.0f);
  }
  Work()->slide_frame = static_cast<u16>(Work()->slide_frame + 1);
  if (Work()->slide_frame == kSlideFrames) {
    BrowseLock = 0;
    Work()->slide_frame = 0;
  }
}

// ---- The hand-over.

enum ReturnStep : u32 { kToScreenD, kToScreenG, kToScreenH, kToScreenI, kToScreenGSecond };

void ReturnToOpener() {
  MenuUnk4685CC = 0;
  MenuLeaveRequest = 0;
  MenuFrameReport = 1;
  MenuUnk4685C4 = 1;
  Work()->close_requested = 1;
  const i32 k = FindFreeDeferredCall();
  const u32 screen = static_cast<u32>(Work()->return_screen.Load());
  const i32 argument = MenuScreenStates->unk18[0];
  if (screen < kReturnSteps) {
    switch (screen) {
      case kToScreenD:
        LayoutWorkAreaSlot1();
        QueueDeferredCallAt(k, MenuScreenD2Entry.pc, argument);
        break;
      case kToScreenG:
        LayoutWorkAreaSlot14();
        QueueLateCallAt(k, MenuScreenG2Entry.pc, argument, 0);
        break;
      case kToScreenH:
        LayoutWorkAreaSlot12();
        QueueDeferredCallAt(k, MenuScreenH2Entry.pc, argument);
        break;
      case kToScreenI:
        LayoutWorkAreaSlot17B();
        QueueDeferredCallAt(k, F_002390E8.pc, argument);
        break;
      case kToScreenGSecond:
        LayoutWorkAreaSlot14();
        QueueLateCallAt(k, MenuScreenG2Entry.pc, argument, 1);
        break;
    }
  }
  if (k >= 0 && k < kDeferredCalls) MenuCallArguments->deferred[k] = argument;
}

}  // namespace

void ScreenNFrame::Body(i32) {
  if (Work()->exit_requested == 0) {
    if (MenuScreenStep == 0) {
      ScreenNLoadStep();
      return;
    }
    Build();
  }
  if (Work()->list_built != 0 && Work()->frame_count >= kStartFrame) {
    MenuInputPhase = kMenuInputOpen;
    Work()->list_built = 0;
  }
  if (MenuInputPhase == kMenuInputOpen) TakeInput();
  TakeCancel();
  Slide();
  if (ModelSetUpStage == 1) {
    ModelSetUpStage = 2;
  } else if (ModelSetUpStage == 2) {
    ModelSetUpStage = 0;
  }
  if (MenuLeaveRequest == kLeaving) {
    Work()->exit_delay = Work()->exit_delay + 1;
    if (Work()->exit_delay == kExitFrames) ReturnToOpener();
  }
  const u32 count = Work()->frame_count;
  if (count <= kFrameCap) Work()->frame_count = count + 1;
}

}  // namespace lifted
