// Screen T2's page: a browser over the tree of its list file. It builds the top list, makes its
// two window widgets, moves the selection, enters lists and text views and goes back, shows the
// scroll marks with their pulse, and leaves once back is taken on the top list.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/page_menus/pages.h"
#include "lifted/menu/page_menus/tree_menu.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

using namespace screen_t;

namespace {

constexpr i32 kListState = 7;
constexpr i32 kWindowWords = 40;
constexpr i32 kWidgetBlocks = 2;
constexpr i32 kWidgetFrameSlots = 11;
constexpr i32 kFirstWidgetFrame = 5;
constexpr i32 kWidgetFramePitch = 6;
constexpr u8 kRebuildFrame = 14;
constexpr u8 kRebuildHeld = 15;
constexpr u8 kLeaveAfterFrames = 16;
constexpr u8 kBackAfterFrames = 21;
constexpr u32 kBackAfterUpdates = 16;
constexpr u8 kCounterLimit = 255;
constexpr u8 kMoveUp = 1, kMoveDown = 2;
constexpr u8 kPulseRestart = 0, kPulseRising = 1, kPulseFalling = 2;
constexpr F32 kPulseHigh = 128.0f;
constexpr F32 kPulseLow = 28.0f;
constexpr F32 kMarkX = 404.0f;
constexpr F32 kUpMarkY = 60.0f;
constexpr F32 kDownMarkY = 368.0f;

Ptr<MenuT2Record> T2() { return MenuT2RecordPtr; }

// The header window: a submenu bar, wider while a text view is open.
void WriteHeaderBlock(Ptr<MenuWindowParams> block) {
  constexpr i32 kHeaderSlot = 10;
  const F32 right = T2()->text_view != 0 ? F32(488.0f) : F32(464.0f);
  block->SetSubmenuBar(164.0f, 24.0f, right, 40.0f, kHeaderSlot);
}

// Every row of both lists that a slot entry holds has closed.
bool ListsClosed() {
  for (i32 list = 0; list < 2; ++list) {
    for (i32 k = 0; k < kTreeMenuRows; ++k) {
      LoopHead();
      if (TreeMenuEntry(list, k + 1)->used == 0) continue;
      if (!FullyClosed(TreeMenuWindow(list, k))) return false;
    }
  }
  return true;
}

i32 UpdateLeaving() {
  if (T2()->close_count != kCounterLimit) T2()->close_count += 1;
  TreeMenuUpdateRows(0);
  const bool closed = ListsClosed();
  if (T2()->close_count >= kLeaveAfterFrames && closed) T2()->leave_request = 1;
  return T2()->current_page;
}

// Up and down wrap only in a list that fits the rows shown; the move sound plays either way.
void MoveCursor(i32 list) {
  const Ptr<TreeMenuSlotTable> slots = &T2()->slots[list];
  if (Event(kUpEvent)) {
    PlaySoundEffect(kMenuCursorSound, kSoundVolume);
    const i32 cursor = T2()->cursor;
    if (slots->entries[cursor - 1]->used != 0) {
      T2()->cursor = static_cast<i16>(cursor - 1);
      if (T2()->row > 0) T2()->row -= 1;
      T2()->pulse_state = kPulseRestart;
      T2()->last_move = kMoveUp;
    } else if (TreeMenuRowCount <= kTreeMenuShownRows) {
      T2()->cursor = static_cast<i16>(TreeMenuRowCount.Load());
      T2()->row = static_cast<i16>(TreeMenuRowCount - 1);
    }
    T2()->selected = slots->entries[T2()->cursor]->node;
  }
  if (Event(kDownEvent)) {
    PlaySoundEffect(kMenuCursorSound, kSoundVolume);
    const i32 cursor = T2()->cursor;
    if (slots->entries[cursor + 1]->used != 0) {
      T2()->cursor = static_cast<i16>(cursor + 1);
      if (T2()->row <= kTreeMenuShownRows - 2) T2()->row += 1;
      T2()->pulse_state = kPulseRestart;
      T2()->last_move = kMoveDown;
    } else if (TreeMenuRowCount <= kTreeMenuShownRows) {
      T2()->row = 0;
      T2()->cursor = 1;
    }
    T2()->selected = slots->entries[T2()->cursor]->node;
  }
}

// The text view's box: idle unless it is opening; once it is fully open its text runs, and the
// text closed with cross goes back as circle would.
bool TextBoxIdle() {
  const Ptr<SubmenuTextBox> box = &T2()->text_box;
  if (box->state != kOpen) return true;
  if (box->settled == 0) return false;
  SubmenuUpdateMessage(&T2()->text, box);
  if (T2()->text->acknowledged != 0) {
    PlaySoundEffect(kMenuConfirmSound, kSoundVolume);
    TreeMenuBack();
  }
  return true;
}

// The slot entries 0 to 31 are visited: entry 0 is never used, and a 32nd row (entry 32) keeps
// whatever highlight it had.
void HighlightSelection(i32 list) {
  if (T2()->text_view != 0 && T2()->text_box->state != kClosing) return;
  for (i32 k = 0; k < kTreeMenuRows; ++k) {
    LoopHead();
    const Ptr<TreeMenuSlot> entry = TreeMenuEntry(list, k);
    if (entry->used == 0 || !entry->window) continue;
    const Ptr<SubmenuWindow> window = entry->window;
    if (k == T2()->cursor) {
      if (window->glow_phase == 0) window->glow_phase = 1;
    } else {
      window->glow_phase = 0;
    }
  }
}

void ShowMarks(i32 list) {
  if (T2()->list_ready == 0) {
    T2()->mark_up = 0;
    T2()->mark_down = 0;
    return;
  }
  const i32 top = T2()->cursor - T2()->row;
  T2()->mark_up = TreeMenuEntry(list, top - 1)->used != 0 ? 1 : 0;
  T2()->mark_down = TreeMenuEntry(list, top + kTreeMenuShownRows)->used != 0 ? 1 : 0;
}

void PulseMarks() {
  if (T2()->marks == 0) return;
  switch (T2()->pulse_state) {
    case kPulseRestart:
      T2()->pulse_state = kPulseFalling;
      T2()->pulse = kPulseHigh;
      break;
    case kPulseRising: {
      const F32 x = T2()->pulse + TreeMenuPulseRise;
      if (x < kPulseHigh) {
        T2()->pulse = x;
      } else {
        T2()->pulse = kPulseHigh;
        T2()->pulse_state = kPulseFalling;
      }
      break;
    }
    case kPulseFalling: {
      const F32 x = T2()->pulse - TreeMenuPulseFall;
      if (x > kPulseLow) {
        T2()->pulse = x;
      } else {
        T2()->pulse_state = kPulseRising;
        T2()->pulse = kPulseLow;
        T2()->last_move = 0;
      }
      break;
    }
    default: break;
  }
}

i32 UpdateActive() {
  const i32 list = T2()->list;
  if (T2()->list_busy == 0 && T2()->text_view == 0) {
    MoveCursor(list);
    if (Event(kConfirmEvent)) {
      PlaySoundEffect(kMenuConfirmSound, kSoundVolume);
      T2()->cursor = 1;
      T2()->action_frames = 0;
      T2()->row = 0;
      TreeMenuEnter();
    }
  }
  if (T2()->action_frames >= kBackAfterFrames &&
      static_cast<u32>(T2()->update_count.Load()) >= kBackAfterUpdates && Event(kCancelEvent)) {
    PlaySoundEffect(kMenuCancelSound, kSoundVolume);
    if (TreeMenuBack() == -1) {
      RequestWindowsClose(kFirstWidget, kLastWidget, kWidgetsClosing);
      T2()->close_count = 1;
      return T2()->current_page;
    }
    T2()->action_frames = 0;
  }
  SubmenuUpdateTextBox(&T2()->text_box);
  const bool idle = TextBoxIdle();
  HighlightSelection(T2()->list);
  const i32 rows_settled = TreeMenuUpdateRows(0);
  const u8 ready = (idle ? 1 : 0) & rows_settled;
  T2()->list_busy = ready ^ 1;
  T2()->list_ready = ready;
  ShowMarks(T2()->list);
  PulseMarks();
  return T2()->current_page;
}

}  // namespace

i32 MenuT2PageInit::Body() {
  T2()->nodes = MenuT2ListData.Load().As<u8>();
  MenuUnk4685C4 = kListState;
  MenuFrameReport = 1;
  for (i32 list = 0; list < 2; ++list) {
    for (i32 row = 0; row < kTreeMenuRows; ++row) {
      LoopHead();
      MenuClearWords(TreeMenuWindow(list, row).As<u32>(), kWindowWords);
    }
    for (i32 k = 0; k < kTreeMenuSlots; ++k) {
      LoopHead();
      TreeMenuEntry(list, k)->used = 0;
      TreeMenuEntry(list, k)->index = static_cast<u8>(k);
    }
  }
  T2()->text_box->state = kClosing;
  T2()->text_view = 0;
  T2()->list_busy = 1;
  T2()->header_rebuild = 0;
  T2()->list = 0;
  T2()->mark_up = 0;
  T2()->mark_down = 0;
  T2()->pulse_state = 0;
  T2()->last_move = 0;
  T2()->action_frames = 0;
  T2()->pulse = F32::FromBits(0);
  MenuResetInput(0);
  T2()->selected = T2()->nodes.Load().As<TreeMenuNode>(kTreeMenuFirstNode);
  TreeMenuBuildRows(T2()->selected);
  return 1;
}

// The header window comes on page frame 5 and the second on frame 11; a rebuild of the header
// counts from 1 and makes it anew at 14.
void MenuT2PageWindows::Body() {
  for (i32 i = 0; i < kWidgetFrameSlots; ++i) {
    LoopHead();
    if (T2()->page_frame == kFirstWidgetFrame + kWidgetFramePitch * i && i < kWidgetBlocks) {
      CreateMenuWindow(ModalSubmenuPtrB.Load()->windows[i]);
    }
  }
  const u8 count = T2()->header_rebuild;
  if (count == 0) return;
  if (count == kRebuildFrame) {
    WriteHeaderBlock(ModalSubmenuPtrB.Load()->windows[0]);
    CreateMenuWindow(ModalSubmenuPtrB.Load()->windows[0]);
    T2()->header_rebuild = 0;
  } else if (count < kRebuildHeld) {
    T2()->header_rebuild = static_cast<u8>(count + 1);
  }
}

i32 MenuT2PageUpdate::Body() {
  if (T2()->action_frames != kCounterLimit) T2()->action_frames += 1;
  return T2()->close_count != 0 ? UpdateLeaving() : UpdateActive();
}

// A row's label stays on its window's middle line while the height animates.
void MenuT2PageDraw::Body() {
  Local<u32[4]> colour;
  colour[0] = u32(SubmenuMessageColours[0]->r);
  colour[1] = u32(SubmenuMessageColours[0]->g);
  colour[2] = u32(SubmenuMessageColours[0]->b);
  for (i32 list = 0; list < 2; ++list) {
    for (i32 row = 0; row < kTreeMenuRows; ++row) {
      LoopHead();
      const Ptr<SubmenuWindow> window = TreeMenuWindow(list, row);
      if (window->unk34 == 0) continue;
      SubmenuDrawWindow(window);
      colour[3] = u32(window->alpha);
      const Ptr<TreeMenuNode> node = TreeMenuEntry(list, row + 1)->node;
      const F32 x = window->target_x + 8.0f;
      const F32 y = ((window->y + window->height * 0.5f) - window->target_height * 0.5f) + 4.0f;
      SubmenuDrawText(node->label, 255, 0, colour.As<void>(), x, y, TreeMenuLabelDepth);
    }
  }
  const Ptr<SubmenuTextBox> box = &T2()->text_box;
  SubmenuDrawTextBox(box);
  const F32 x = box->target_x + 8.0f;
  const F32 y = (box->target_y + box->header_height) + 4.0f;
  SubmenuDrawMessageText(&T2()->text, x, y, ToFloat(box->alpha));
  if (T2()->mark_up != 0) SubmenuDrawIcon(0, kMarkX, kUpMarkY, TreeMenuMarkDepths[0]);
  if (T2()->mark_down != 0) SubmenuDrawIcon(1, kMarkX, kDownMarkY, TreeMenuMarkDepths[1]);
}

// After a move only the mark of its direction pulses; the other stays dim until the pulse's low
// end clears the move.
void MenuT2PageOrnaments::Body() {
  for (i32 list = 0; list < 2; ++list) {
    for (i32 row = 0; row < kTreeMenuRows; ++row) {
      LoopHead();
      const Ptr<SubmenuWindow> window = TreeMenuWindow(list, row);
      if (window->unk34 != 0) SubmenuDrawWindowCorners(window);
    }
  }
  SubmenuDrawTextBoxMarks(&T2()->text_box, &T2()->text);
  const u8 move = T2()->last_move;
  if (T2()->mark_up != 0) {
    const F32 alpha = move < kMoveDown ? T2()->pulse.Load() : kPulseLow;
    SubmenuDrawIconAnchored(0, kMarkX, kUpMarkY, TreeMenuAnchoredMarkDepths[0], alpha);
  }
  if (T2()->mark_down != 0) {
    const F32 alpha = move == 0 || move == kMoveDown ? T2()->pulse.Load() : kPulseLow;
    SubmenuDrawIconAnchored(1, kMarkX, kDownMarkY, TreeMenuAnchoredMarkDepths[1], alpha);
  }
}

}  // namespace lifted
