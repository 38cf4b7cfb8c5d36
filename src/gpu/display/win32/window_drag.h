// Moves and resizes the window without Windows' own modal loop, which would stop the game for as
// long as the button is held. For the window's thread.
#pragma once

#include "gpu/display/win32/windows_api.h"

namespace ps2gpu {

// Installs SDL's message hook for this window.
void TakeOverDragging(HWND window);

// Where a window that began at `start` is, once the part under this hit-test code (HTCAPTION, or
// HTLEFT to HTBOTTOMRIGHT) has been dragged by `offset`.
RECT DraggedRect(const RECT& start, WPARAM part, POINT offset);

}  // namespace ps2gpu
