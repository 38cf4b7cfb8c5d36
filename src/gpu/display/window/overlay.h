// What lies over the game's picture: a few lines of text with the FPS counter, or in their place a
// settings menu's panel. For the window's thread.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"

namespace ps2host {

// Replaces the message lines. A line that begins with '>' or with the byte 1, which is not drawn,
// is highlighted.
void SetOverlayLines(std::vector<std::string> lines);

// Draws the text again if it has changed, or in any case with `force`.
void RefreshOverlay(bool force);

enum class PanelPlacement : i32 { kCentre, kLeftEdge, kRightEdge };

// Without pixels: removes the panel and brings the text back.
void ShowOverlayPanel(std::vector<u32> pixels, u32 width, u32 height, PanelPlacement placement);

}  // namespace ps2host
