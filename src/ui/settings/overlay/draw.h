// Paints the settings overlay, as the launcher's SYSTEM page or as the side panel over the game.
// For the thread that draws text.
#pragma once

#include <string>

#include "ui/canvas/canvas.h"
#include "ui/settings/overlay/state.h"

namespace gv2::ui {

struct SettingsOverlayLayout;

// Draws over the caller's background, scaled to the canvas. First brings the state's tab, row and
// scroll into range, with the selected row in view.
void DrawSettingsOverlay(UiCanvas& canvas, SettingsOverlayState& state, bool launcher,
                         SettingsOverlayLayout* layout_out = nullptr);

// The footer's line on the settings file: where the changes are saved, or that the last one was
// not.
std::string SettingsFileFooterText();

}  // namespace gv2::ui
