// What the screens do to their windows by id: close, light, hide, recolour, move and size them, and
// drop them at once. A range of ids is a range of menu slots, taken in ascending order, each id's
// first live window in pool order receiving the change.
#include "lifted/menu/widgets/windows.h"

namespace lifted {

using namespace menu_widgets;

namespace {

constexpr i32 kShiftUp = 1;
constexpr i32 kShiftDown = 2;

template <class Change>
void ForWindowsIn(i32 first, i32 last, Change change) {
  for (i32 id = first; id <= last; ++id) {
    LoopHead();
    if (const Ptr<MenuWindowRecord> window = FindWindow(id)) change(window);
  }
}

template <class Change>
void ForWindow(i32 id, Change change) {
  if (const Ptr<MenuWindowRecord> window = FindWindow(id)) change(window);
}

i32 AnyWindowIn(i32 first, i32 last) {
  for (i32 id = first; id <= last; ++id) {
    LoopHead();
    if (FindWindow(id)) return 1;
  }
  return 0;
}

}  // namespace

// The game leaves f0 as it was when no window has the id.
i32 GetMenuWindowTop::Body(i32 id) {
  const Ptr<MenuWindowRecord> window = FindWindow(id);
  if (!window) return 0;
  RunningContext().fpr[0] = window->target_top.Load().bits;  // the top in f0 beside the flag
  return 1;
}

void RequestWindowsClose::Body(i32 first, i32 last, i32 close_mode) {
  ForWindowsIn(first, last, [&](Ptr<MenuWindowRecord> window) {
    window->close_requested = 1;
    window->close_mode = static_cast<i8>(close_mode);
  });
}

void DestroyWindows::Body(i32 first, i32 last) {
  ForWindowsIn(first, last, [](Ptr<MenuWindowRecord> window) { ReleaseWindow(window); });
}

void SetWindowsHighlightFollow::Body(i32 first, i32 last) {
  ForWindowsIn(first, last, [](Ptr<MenuWindowRecord> window) { window->follows_cursor = 1; });
}

void ClearWindowsHighlight::Body(i32 first, i32 last) {
  ForWindowsIn(first, last, [](Ptr<MenuWindowRecord> window) {
    window->follows_cursor = 0;
    window->highlight_group = kNoHighlight;
  });
}

i32 AnyWindowInRange::Body(i32 first, i32 last) { return AnyWindowIn(first, last); }

i32 AnyWindowInRangeB::Body(i32 first, i32 last) { return AnyWindowIn(first, last); }

// The base colour stays, so a window whose highlight ramps moves away from these again.
void SetWindowsColors::Body(i32 first, i32 last, i32 red, i32 green, i32 blue) {
  const F32 r = ToFloat(red), g = ToFloat(green), b = ToFloat(blue);
  ForWindowsIn(first, last, [&](Ptr<MenuWindowRecord> window) {
    window->middle->red = r;
    window->middle->green = g;
    window->middle->blue = b;
    window->right_cap->red = r;
    window->left_cap->red = r;
    window->right_cap->green = g;
    window->left_cap->green = g;
    window->right_cap->blue = b;
    window->left_cap->blue = b;
  });
}

// Only the targets move; the update brings the drawn piece after them.
void ShiftMenuWindow::Body(i32 id, i32 direction, F32 distance) {
  ForWindow(id, [&](Ptr<MenuWindowRecord> window) {
    if (direction == kShiftUp) {
      window->target_top = window->target_top - distance;
      window->target_bottom = window->target_bottom - distance;
    } else if (direction == kShiftDown) {
      window->target_top = window->target_top + distance;
      window->target_bottom = window->target_bottom + distance;
    }
  });
}

void SetMenuWindowTargetY::Body(i32 id, F32 top, F32 bottom) {
  ForWindow(id, [&](Ptr<MenuWindowRecord> window) {
    window->target_bottom = bottom;
    window->target_top = top;
  });
}

void SetWindowVisible::Body(i32 id, i32 value) {
  ForWindow(id, [&](Ptr<MenuWindowRecord> window) { window->visible = static_cast<u8>(value); });
}

// The width is taken at once: the targets and the drawn piece together.
void SetMenuWindowExtentX::Body(i32 id, F32 left, F32 right) {
  ForWindow(id, [&](Ptr<MenuWindowRecord> window) {
    window->target_right = right;
    window->target_left = left;
    window->middle->x0 = left;
    window->middle->x1 = right;
  });
}

void SetMenuWindowExtentY::Body(i32 id, F32 top, F32 bottom) {
  ForWindow(id, [&](Ptr<MenuWindowRecord> window) {
    window->target_bottom = bottom;
    window->target_top = top;
    window->middle->y0 = top;
    window->middle->y1 = bottom;
  });
}

void HideMenuWindow::Body(i32 id) {
  ForWindow(id, [](Ptr<MenuWindowRecord> window) { window->hidden = 1; });
}

void RevealMenuWindow::Body(i32 id) {
  ForWindow(id, [](Ptr<MenuWindowRecord> window) { window->hidden = 0; });
}

}  // namespace lifted
