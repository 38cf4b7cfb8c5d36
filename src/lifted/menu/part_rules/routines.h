// The rules for fitting parts: the checks of a machine's fitted parts, the totals over its
// chosen parts, the copies between part choices and records, and the stored assembly's limits.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/text/part_records.h"

namespace lifted {

#include "lifted/menu/part_rules/routines.def"

// Jump tables of the game's data that this module's routines dispatch through.
GLOBAL(0x4CEFD0, KindRecordCopies, u32[kMenuDataClasses]);

}  // namespace lifted
