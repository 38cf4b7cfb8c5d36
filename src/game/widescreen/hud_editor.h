// The HUD editor: F10 over the running game, in a picture wider than 4:3, lists the HUD elements
// drawn in the last half second; PgUp and PgDn choose one, which then blinks, and Home, Insert, End
// and Delete anchor it to the left edge, the centre or the right edge, or let it stretch. A choice
// is stored at once under the element's anchor key and shows from the next frame. The editor
// writes its lines in the window's status overlay and its place in the window title.
//
// EE thread: the update runs from the per-frame widescreen sync, the marking inside HUD drawing.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"
#include "game/widescreen/draw_scope.h"

namespace gv2 {

// Once a game frame.
void HudEditorUpdate();
// Shows the editor's lines and title, or takes them down while it is closed.
void HudEditorRedraw();
// What the open editor shows: the overlay's lines, and the title's suffix "HUD EDIT n/N".
std::vector<std::string> HudEditorLines();
std::string HudEditorTitleSuffix();
// "top left", "middle centre", ... for an anchor code, into the editor's position text.
const char* HudEditorPositionText(const char anchor[3]);

// Back to a closed editor at program start; for tests.
void ResetHudEditorForTest();

}  // namespace gv2
