// The settings overlay over the running game: a side panel that F9, or L3 and R3 together, opens
// and closes while the game goes on underneath. For the EE thread, which runs the window's
// per-frame work.
#pragma once

#include "base/types.h"
#include "ui/settings/overlay/state.h"

namespace gv2::ui {

// Once a guest frame, open or not.
void SettingsOverlayTick();

// Also while the buttons that closed it are still down, so that the game never sees them.
bool IsSettingsOverlayOpen();

void OpenSettingsOverlay();

// Draws the panel and puts it over the game's picture, unless it would look as it did.
void RenderSettingsPanel(bool force);

struct PanelSize {
  i32 width = 0;
  i32 height = 0;
};

// For a window of this size.
PanelSize SettingsPanelSize(i32 window_width, i32 window_height);

SettingsOverlayState& GameOverlayState();

}  // namespace gv2::ui
