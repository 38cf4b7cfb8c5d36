/*
 * Moves, resizes and snaps a window from the messages that SDL's hook shows before they are
 * dispatched. A press on the caption or an edge records the cursor and the window's rectangle and
 * captures the mouse; each later move works out the rectangle from that start, so clamping never
 * adds up. Releasing the button ends the drag, with a snap for the caption, Escape puts the window
 * back, and losing the capture drops the drag where it is. All positions are screen coordinates,
 * and the single drag object belongs to the window's thread.
 */
#include "gpu/display/win32/window_drag.h"

#include <SDL3/SDL_system.h>

#include <algorithm>
#include <optional>

namespace ps2gpu {
namespace {

constexpr LONG kLeastWidth = 320;
constexpr LONG kLeastHeight = 240;
constexpr LONG kSnapPixels = 2;

// The eight hit-test codes for edges and corners are consecutive, from HTLEFT to HTBOTTOMRIGHT.
bool IsEdge(WPARAM part) { return part >= HTLEFT && part <= HTBOTTOMRIGHT; }

LPCWSTR CursorShape(WPARAM part) {
  switch (part) {
    case HTLEFT:
    case HTRIGHT: return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return IDC_SIZENESW;
    default: return IDC_ARROW;
  }
}

class WindowDrag {
 public:
  explicit WindowDrag(HWND window) : window_(window) {}

  // Answers whether the message is consumed.
  bool Handle(const MSG& message) {
    if (message.hwnd != window_) return false;
    // Another window may take the capture in the middle of a drag, and the release then never
    // arrives here. Without this test the window would go on following the cursor.
    if (drag_ && GetCapture() != window_) drag_.reset();
    if (!drag_) return message.message == WM_NCLBUTTONDOWN && Begin(message.wParam, Cursor());

    switch (message.message) {
      case WM_MOUSEMOVE:
      case WM_NCMOUSEMOVE: Follow(Cursor()); return true;
      case WM_LBUTTONUP:
      case WM_NCLBUTTONUP:
        // The last move comes before the snap, since the other order would undo the snapped place.
        Follow(Cursor());
        if (drag_->part == HTCAPTION) Snap(Cursor());
        End();
        return true;
      case WM_KEYDOWN:
        if (message.wParam != VK_ESCAPE) return false;
        // For a window dragged out of its maximised state this is the restored rectangle, as
        // start_rect is taken after restoring.
        MoveTo(drag_->start_rect);
        End();
        return true;
      case WM_NCLBUTTONDOWN: return true;
      // Other client-area button messages are swallowed during a drag, so that the game sees no
      // clicks; anything else goes on to SDL.
      default: return message.message >= WM_LBUTTONDOWN && message.message <= WM_MBUTTONDBLCLK;
    }
  }

 private:
  struct Drag {
    WPARAM part;
    POINT start_cursor;
    RECT start_rect;
  };

  // Asked of the system because client mouse messages carry positions relative to the window,
  // which is itself moving.
  static POINT Cursor() {
    POINT cursor{};
    GetCursorPos(&cursor);
    return cursor;
  }

  RECT CurrentRect() const {
    RECT rect{};
    GetWindowRect(window_, &rect);
    return rect;
  }

  void MoveTo(const RECT& rect, UINT flags = 0) const {
    SetWindowPos(window_, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE | flags);
  }

  bool Begin(WPARAM part, POINT cursor) {
    const bool maximised = IsZoomed(window_);
    // False leaves the press to Windows, as for the caption's buttons. A maximised window can be
    // dragged by its caption but not resized.
    if (part != HTCAPTION && (!IsEdge(part) || maximised)) return false;
    // Restoring comes before CurrentRect below, or the drag would start from the maximised
    // rectangle.
    if (maximised) RestoreUnder(cursor);
    drag_ = {part, cursor, CurrentRect()};
    SetForegroundWindow(window_);
    // With the capture, moves and the release still arrive when the cursor is outside the window.
    SetCapture(window_);
    SetCursor(LoadCursorW(nullptr, CursorShape(part)));
    return true;
  }

  // The cursor keeps its relative place along the caption.
  void RestoreUnder(POINT cursor) const {
    const RECT large = CurrentRect();
    ShowWindow(window_, SW_RESTORE);
    const RECT restored = CurrentRect();
    const LONG large_width = large.right - large.left;
    const LONG width = restored.right - restored.left;
    // A window 1920 wide at x = 0, gripped at 960 and restored to a width of 800, gets a grip of
    // 400 and so its left edge at 560.
    const LONG grip =
        large_width > 0 ? MulDiv(cursor.x - large.left, width, large_width) : width / 2;
    MoveTo({cursor.x - grip, large.top}, SWP_NOSIZE);
  }

  void Follow(POINT cursor) const {
    const POINT offset{cursor.x - drag_->start_cursor.x, cursor.y - drag_->start_cursor.y};
    MoveTo(DraggedRect(drag_->start_rect, drag_->part, offset),
           drag_->part == HTCAPTION ? SWP_NOSIZE : 0);
    SetCursor(LoadCursorW(nullptr, CursorShape(drag_->part)));
  }

  void Snap(POINT cursor) const {
    MONITORINFO monitor{.cbSize = sizeof monitor};
    if (!GetMonitorInfoW(MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    const RECT& screen = monitor.rcMonitor;
    const RECT& work = monitor.rcWork;
    const LONG middle = work.left + (work.right - work.left) / 2;
    // The top is tested first, so a corner maximises. The cursor is compared with the whole
    // screen, but the halves fill the work area and leave the taskbar visible.
    if (cursor.y <= screen.top + kSnapPixels) {
      ShowWindow(window_, SW_MAXIMIZE);
    } else if (cursor.x <= screen.left + kSnapPixels) {
      MoveTo({work.left, work.top, middle, work.bottom});
    } else if (cursor.x >= screen.right - 1 - kSnapPixels) {
      MoveTo({middle, work.top, work.right, work.bottom});
    }
  }

  void End() {
    drag_.reset();
    ReleaseCapture();
  }

  HWND window_;
  std::optional<Drag> drag_;
};

}  // namespace

RECT DraggedRect(const RECT& start, WPARAM part, POINT offset) {
  RECT rect = start;
  if (part == HTCAPTION) OffsetRect(&rect, offset.x, offset.y);
  // A corner passes one horizontal and one vertical test. The opposite edge stays put: with left
  // 100 and right 500, an offset of 150 gives min(250, 180) = 180, which keeps the width at 320.
  if (part == HTLEFT || part == HTTOPLEFT || part == HTBOTTOMLEFT) {
    rect.left = std::min(start.left + offset.x, start.right - kLeastWidth);
  }
  if (part == HTRIGHT || part == HTTOPRIGHT || part == HTBOTTOMRIGHT) {
    rect.right = std::max(start.right + offset.x, start.left + kLeastWidth);
  }
  if (part == HTTOP || part == HTTOPLEFT || part == HTTOPRIGHT) {
    rect.top = std::min(start.top + offset.y, start.bottom - kLeastHeight);
  }
  if (part == HTBOTTOM || part == HTBOTTOMLEFT || part == HTBOTTOMRIGHT) {
    rect.bottom = std::max(start.bottom + offset.y, start.top + kLeastHeight);
  }
  return rect;
}

void TakeOverDragging(HWND window) {
  static WindowDrag drag(nullptr);  // The hook stays installed after its window has gone.
  drag = WindowDrag(window);
  // SDL drops a message when the hook returns false, hence the negation.
  SDL_SetWindowsMessageHook([](void*, MSG* message) { return !drag.Handle(*message); }, nullptr);
}

}  // namespace ps2gpu
