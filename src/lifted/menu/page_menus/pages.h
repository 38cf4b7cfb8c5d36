// What the pages of screen T1 share: their events, sounds and window tests, and the way they
// draw a labelled item window.
#pragma once

#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"

namespace lifted::screen_t {

inline constexpr u64 kUpEvent = 0x10, kDownEvent = 0x40, kConfirmEvent = 0x20000000,
                     kCancelEvent = 0x40000000;
inline constexpr i32 kSoundVolume = 127;
inline constexpr u32 kCancelAfterUpdates = 15;  // Circle counts from the sixteenth update on.
inline constexpr u8 kCloseCountLimit = 255;
inline constexpr u8 kClosingLongEnough = 15;
inline constexpr i32 kFirstWidget = 10, kLastWidget = 11, kWidgetsClosing = 1;
inline constexpr u8 kOpen = 1, kClosing = 2;

inline Ptr<MenuT1Record> T1() { return MenuT1RecordPtr; }

// Each test reads the event word afresh.
inline bool Event(u64 mask) { return (MenuInputBlock[0]->all & mask) != 0; }

inline bool FullyOpen(Ptr<SubmenuWindow> window) {
  return window->state == kOpen && window->settled != 0;
}
inline bool FullyClosed(Ptr<SubmenuWindow> window) {
  return window->state == kClosing && window->settled != 0;
}

// The window, then its label with a shadow one pixel to the right and below. The labels stand where
// the windows are going, not where they are in their animation.
inline void DrawLabelledWindow(Ptr<SubmenuWindow> window, Ptr<char> label, Ptr<u32> colour,
                               F32 advance) {
  SubmenuDrawWindow(window);
  colour[3] = u32(window->alpha);
  const F32 x = window->target_x + 8.0f;
  const F32 y = window->target_y + 5.0f;
  SubmenuDrawStringAlt(label, 255, 1, colour.As<void>(), x + 1.0f, y + 1.0f, advance);
  SubmenuDrawStringAlt(label, 255, 0, colour.As<void>(), x, y, advance);
}

}  // namespace lifted::screen_t
