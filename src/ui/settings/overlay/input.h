// One frame of the player's input to the settings overlay. For the window's thread.
#pragma once

#include "gpu/display/input_records.h"
#include "ui/settings/buttons.h"
#include "ui/settings/overlay/state.h"

namespace gv2::ui {

// The pointer is in the pixels of a canvas of this size. True when the player leaves the overlay.
// Only the launcher plays sounds.
bool HandleSettingsOverlayInput(SettingsOverlayState& state, bool launcher,
                                SettingsOverlayButtons went_down, SettingsOverlayButtons fired,
                                const ps2gpu::MouseInput& pointer, i32 canvas_width,
                                i32 canvas_height);

}  // namespace gv2::ui
