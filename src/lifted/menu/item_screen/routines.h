// Menu screen N, the item screen: its entry and frame, and the model view, text view and stat panel
// beside its list.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/kit/vector.h"

namespace lifted {

struct MenuModelViewRecord;
struct MenuTextViewRecord;
struct StatPanelRecord;

#include "lifted/menu/item_screen/routines.def"

// Jump tables of the game's data that this module's routines dispatch through.
GLOBAL(0x4CF7D0, StatListJumpTable, u32[15]);

}  // namespace lifted
