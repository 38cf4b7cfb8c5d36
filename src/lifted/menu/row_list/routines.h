// Menu screen J, opened from menu screen I: a list of eight rows, the view of a chosen row with
// three entries, and the machine view screen behind two of them.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/row_list/records.h"

namespace lifted {

#include "lifted/menu/row_list/routines.def"

}  // namespace lifted
