// What the card list page and the card grid page share: the set-up after their windows are laid
// out, which empties the slot table, opens the first card message and starts the save task.
#pragma once

#include "lifted/menu/card_pages/pages.h"

namespace lifted::screen_r {

void StartCardSlotPage();

// The overlay of both pages, whose two routines are the same code: the shown rows' corners, the
// chosen port's panel, then the message windows' overlays.
void DrawCardSlotOverlay();

}  // namespace lifted::screen_r
