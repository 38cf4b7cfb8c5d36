// The keyboard, mouse and controllers as the game's features read them: from the run's script when
// it has one, else from the window. For the window's thread.
#pragma once

#include <vector>

#include "base/types.h"
#include "gpu/display/input_records.h"

namespace ps2host {

// By Windows virtual-key code. Shift, Ctrl and Alt are known only by their left and right codes.
bool KeyDown(u32 virtual_key);

// Whether the keyboard is the game's, also in the GDI window.
bool GameWindowFocused();

// Both answer false when there is neither a script nor a display.
bool ReadGameMouse(ps2gpu::MouseInput& mouse);
bool ReadMouseLook(ps2gpu::MouseLook& look);

std::vector<ps2gpu::ControllerInfo> ListControllerNames();

}  // namespace ps2host
