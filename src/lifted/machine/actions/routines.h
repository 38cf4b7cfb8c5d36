// What a machine does beyond moving: its actions, hits and damage, and its sounds.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct GroundTypeEntry;
struct MachineRecord;

#include "lifted/machine/actions/routines.def"

}  // namespace lifted
