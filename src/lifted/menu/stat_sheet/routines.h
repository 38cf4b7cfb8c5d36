// Menu screen O: the list screen and the stat sheet.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/stat_sheet/routines.def"

// Jump tables of the game's data that this module's routines dispatch through.
GLOBAL(0x4CF810, StatSheetBuildTable, u32[5]);

}  // namespace lifted
