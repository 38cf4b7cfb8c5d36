// Screen T1's first page: two items to choose between. Cross opens the page of the item under the
// cursor; circle closes the page and the title window and leaves the screen.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/page_menus/pages.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/work_buffers.h"

namespace lifted {
namespace {

using namespace screen_t;

constexpr u32 kSecondImageSet = 0x10420;

// The item windows' delays and places.
constexpr u32 kItemDelays[2] = {3, 6};
constexpr F32 kItemTops[2] = {56.0f, 86.0f};

// The widget of parameter block k is created on the page frame of its slot, 5 + 3 * slot.
constexpr i32 kWidgetFrames[2] = {5, 11};

// The cursor goes to the other item.
void MoveCursor() {
  PlaySoundEffect(kMenuCursorSound, kSoundVolume);
  const i16 cursor = T1()->cursor;
  const i16 index = i16(cursor % 2);
  T1()->cursor_index = index;
  T1()->cursor = i16(index + 1);
}

i32 BeginClosing() {
  for (i32 k = 0; k < 2; ++k) {
    T1()->item_windows[k]->state = kClosing;
    T1()->item_windows[k]->hold = 0;
  }
  RequestWindowsClose(kFirstWidget, kLastWidget, kWidgetsClosing);
  T1()->close_count = 1;
  return T1()->current_page;
}

i32 UpdateClosing() {
  if (T1()->close_count != kCloseCountLimit) T1()->close_count = u8(T1()->close_count + 1);
  i32 closed = 0;
  for (i32 k = 0; k < 2; ++k) {
    SubmenuUpdateWindow(T1()->item_windows[k]);
    if (FullyClosed(T1()->item_windows[k])) ++closed;
  }
  SubmenuUpdateWindow(T1()->title_window);
  if (FullyClosed(T1()->title_window)) ++closed;
  if (T1()->close_count > kClosingLongEnough) {
    // A confirm waits for the two items, a cancel for the title window as well.
    if (T1()->chosen_page != 0 && closed == 2) return T1()->chosen_page;
    if (T1()->chosen_page == 0 && closed == 3) T1()->leave_request = 1;
  }
  return T1()->current_page;
}

i32 UpdateLive() {
  if (T1()->items_not_ready == 0) {
    if (Event(kUpEvent)) MoveCursor();
    // Up and down in one frame move the cursor there and back.
    if (Event(kDownEvent)) MoveCursor();
    if (Event(kConfirmEvent)) {
      PlaySoundEffect(kMenuConfirmSound, kSoundVolume);
      if (T1()->cursor == 1) {
        T1()->chosen_page = 2;
      } else if (T1()->cursor == 2) {
        T1()->chosen_page = 3;
      }
      return BeginClosing();
    }
  }
  // Circle is taken while the items still open, but not in the page's first sixteen updates.
  if (u32(T1()->update_count) > kCancelAfterUpdates && Event(kCancelEvent)) {
    PlaySoundEffect(kMenuCancelSound, kSoundVolume);
    T1()->title_window->state = kClosing;
    T1()->title_window->hold = 0;
    return BeginClosing();
  }
  for (i32 k = 0; k < 2; ++k) {
    const Ptr<SubmenuWindow> window = T1()->item_windows + k;
    if (T1()->cursor == k + 1) {
      if (window->glow_phase == 0) window->glow_phase = 1;
    } else {
      window->glow_phase = 0;
    }
  }
  i32 open = 0;
  for (i32 k = 0; k < 2; ++k) {
    if (FullyOpen(T1()->item_windows[k])) ++open;
    SubmenuUpdateWindow(T1()->item_windows[k]);
  }
  T1()->items_not_ready = open != 2 ? 1 : 0;
  T1()->items_open = 0;
  if (open == 2) T1()->items_open = 1;
  MenuT1AnimateTitleWindow();
  return T1()->current_page;
}

}  // namespace

i32 MenuT1PageAInit::Body() {
  // The screen's images go up on the page's first start in a visit.
  if (T1()->needs_load != 0) {
    T1()->needs_load = 0;
    UploadSubmenuImages(LoadBuffer.Load().As<TextureImage>());
    UploadSubmenuImages(LoadBuffer.Load().As<TextureImage>(kSecondImageSet));
  }
  for (i32 k = 0; k < 2; ++k) {
    SubmenuInitWindow(T1()->item_windows[k], 5, 125, 150, 255, 134, 45, kItemDelays[k], 16.0f,
                      kItemTops[k], 180.0f, 24.0f, 4.0f);
  }
  T1()->chosen_page = 0;
  T1()->items_open = 0;
  T1()->items_not_ready = 1;
  // The other pages start again from their first entry; this page's cursor stays where it was.
  T1()->list_cursor = 1;
  T1()->option_cursor_index = 0;
  T1()->option_cursor = 1;
  T1()->list_cursor_index = 0;
  MenuResetInput(0);
  return 1;
}

void MenuT1PageAWindows::Body() {
  if (T1()->close_count != 0) return;
  for (i32 k = 0; k < 2; ++k) {
    if (T1()->page_frame == kWidgetFrames[k]) CreateMenuWindow(ModalSubmenuPtrA.Load()->windows[k]);
  }
}

i32 MenuT1PageAUpdate::Body() { return T1()->close_count != 0 ? UpdateClosing() : UpdateLive(); }

void MenuT1PageADraw::Body() {
  const F32 advance = MenuT1LabelAdvance;
  Local<u32[4]> colour;
  for (i32 n = 0; n < 3; ++n) colour[n] = u32(TextBoxCaptionColour[n]);
  for (i32 k = 0; k < 2; ++k) {
    const Ptr<SubmenuWindow> window = T1()->item_windows + k;
    DrawLabelledWindow(window, MenuT1PageALabels[k], colour.As<u32>(), advance);
  }
}

void MenuT1PageAOrnaments::Body() {
  SubmenuDrawWindowCorners(T1()->item_windows[0]);
  SubmenuDrawWindowCorners(T1()->item_windows[1]);
}

}  // namespace lifted
