// What the card list page and the card grid page share: the set-up after their windows are laid
// out, which empties the slot table, opens the first card message and starts the save task.
#pragma once

#include "lifted/menu/screen_r/pages.h"

namespace lifted::screen_r {

void StartCardSlotPage();

}  // namespace lifted::screen_r
