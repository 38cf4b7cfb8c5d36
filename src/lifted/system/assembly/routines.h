// The checks of a player's machine assembly: its normal form, the slots that must be filled and
// the loads that three of its parts carry.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/profile.h"

namespace lifted {

enum AssemblyCheckFailure : u32 {
  kMissingRequiredSlot = 1 << 0,
  kSlot6Overloaded = 1 << 1,
  kSlot1Overloaded = 1 << 2,
  kSlot3Overloaded = 1 << 3,
};

#include "lifted/system/assembly/routines.def"

}  // namespace lifted
