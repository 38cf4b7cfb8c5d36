// Checking a loaded save's part numbers before any of it is taken over.
#pragma once

#include "lifted/menu/option_pages/routines.h"

namespace lifted {

// A machine block's words in this game's numbering, as ConvertMachinePartIndices leaves them in
// `words`, which holds the source's words on entry. False when a category's case is unknown.
bool ConvertPartWords(const i32 (&source)[kPartCategories], i32 (&words)[kPartCategories]);

// Whether every word names no part or a part within its category's 64.
bool PartWordsFit(const i32 (&words)[kPartCategories]);

}  // namespace lifted
