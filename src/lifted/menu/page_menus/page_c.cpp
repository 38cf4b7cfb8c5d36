// Screen T1's third page: a column of seven entries. Cross keeps the entry under the cursor as the
// choice and leaves the page open; circle closes it and goes back to the first page.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/page_menus/pages.h"
#include "lifted/menu/widgets/routines.h"

namespace lifted {
namespace {

using namespace screen_t;

constexpr i32 kEntries = 7;
constexpr i32 kFirstPage = 1;

// The widget of block 0 comes with slot 0 on page frame 5, that of block 1 with slot 7 on frame
// 26, of the 32 slots at frames 5 + 3 * slot.
constexpr i32 kSlots = 32;
constexpr i32 kBlockOfSlot[kSlots] = {0,  -1, -1, -1, -1, -1, -1, 1,  -1, -1, -1,
                                      -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                      -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

Ptr<SubmenuWindow> EntryWindow(i32 i) { return T1()->list_windows + i; }

void LayOutWidgets() {
  const Ptr<ModalSubmenuRecord> blocks = ModalSubmenuPtrA;
  blocks->windows[0]->SetSubmenuBar(164.0f, 24.0f, 464.0f, 40.0f, kFirstWidget);
  blocks->windows[1]->SetSubmenuBar(16.0f, 408.0f, 624.0f, 424.0f, kLastWidget);
}

// n is the cursor's entry from 1: up goes to the one before, down to the one after, round the ends.
void MoveCursor(i32 step) {
  PlaySoundEffect(kMenuCursorSound, kSoundVolume);
  const i16 cursor = T1()->list_cursor;
  const i16 index = i16((cursor + step) % kEntries);
  T1()->list_cursor_index = index;
  T1()->list_cursor = i16(index + 1);
}

i32 UpdateClosing() {
  if (T1()->close_count != kCloseCountLimit) T1()->close_count = u8(T1()->close_count + 1);
  i32 closed = 0;
  for (i32 i = 0; i < kEntries; ++i) {
    SubmenuUpdateWindow(EntryWindow(i));
    if (FullyClosed(EntryWindow(i))) ++closed;
  }
  if (closed == kEntries && T1()->close_count > kClosingLongEnough) {
    LayOutWidgets();
    return kFirstPage;
  }
  return T1()->current_page;
}

i32 UpdateLive() {
  if (T1()->list_not_ready == 0) {
    if (Event(kUpEvent)) MoveCursor(kEntries - 2);
    if (Event(kDownEvent)) MoveCursor(0);
    if (Event(kConfirmEvent)) {
      PlaySoundEffect(kMenuConfirmSound, kSoundVolume);
      MenuT1OptionRecordPtr->list_choice = u8(u8(T1()->list_cursor) - 1);
    }
  }
  // Circle is taken while the entries still open, but not in the page's first sixteen updates.
  if (u32(T1()->update_count) > kCancelAfterUpdates && Event(kCancelEvent)) {
    PlaySoundEffect(kMenuCancelSound, kSoundVolume);
    for (i32 i = 0; i < kEntries; ++i) {
      EntryWindow(i)->hold = 0;
      EntryWindow(i)->state = kClosing;
    }
    RequestWindowsClose(kFirstWidget, kLastWidget, kWidgetsClosing);
    T1()->close_count = 1;
    return T1()->current_page;
  }
  for (i32 j = 1; j <= kEntries; ++j) {
    const Ptr<SubmenuWindow> window = EntryWindow(j - 1);
    if (j == T1()->list_cursor) {
      if (window->glow_phase == 0) window->glow_phase = 1;
    } else {
      window->glow_phase = 0;
    }
  }
  i32 open = 0;
  for (i32 i = 0; i < kEntries; ++i) {
    if (FullyOpen(EntryWindow(i))) ++open;
    SubmenuUpdateWindow(EntryWindow(i));
  }
  T1()->list_not_ready = open != kEntries ? 1 : 0;
  T1()->list_open = 0;
  if (open == kEntries) T1()->list_open = 1;
  MenuT1AnimateTitleWindow();
  return T1()->current_page;
}

}  // namespace

i32 MenuT1PageCInit::Body() {
  LayOutWidgets();
  F32 y = 56.0f;
  for (i32 i = 0; i < kEntries; ++i) {
    SubmenuInitWindow(EntryWindow(i), 5, 125, 150, 255, 134, 45, u32(3 + 3 * i), 16.0f, y, 180.0f,
                      24.0f, 4.0f);
    y = y + 30.0f;
  }
  T1()->chosen_page = 0;
  T1()->list_open = 0;
  T1()->list_not_ready = 1;
  MenuResetInput(0);
  return 1;
}

void MenuT1PageCWindows::Body() {
  if (T1()->close_count != 0) return;
  for (i32 slot = 0; slot < kSlots; ++slot) {
    if (T1()->page_frame == 5 + 3 * slot && kBlockOfSlot[slot] >= 0) {
      CreateMenuWindow(ModalSubmenuPtrA.Load()->windows[kBlockOfSlot[slot]]);
    }
  }
}

i32 MenuT1PageCUpdate::Body() { return T1()->close_count != 0 ? UpdateClosing() : UpdateLive(); }

void MenuT1PageCDraw::Body() {
  Local<u32[4]> colour;
  for (i32 n = 0; n < 3; ++n) colour[n] = u32(TextBoxCaptionColour[n]);
  const F32 advance = MenuT1ListAdvance;
  for (i32 i = 0; i < kEntries; ++i) {
    DrawLabelledWindow(EntryWindow(i), MenuT1PageCLabels[i], colour.As<u32>(), advance);
  }
}

void MenuT1PageCOrnaments::Body() {
  for (i32 i = 0; i < kEntries; ++i) SubmenuDrawWindowCorners(EntryWindow(i));
}

}  // namespace lifted
