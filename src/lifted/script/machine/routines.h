// The script's commands on the machine of the player that the scripts address.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/script/interpreter/routines.h"

namespace lifted {

struct MachineRecord;

// The machine placed at an object: the height of its collision test, and its yaw's wrap.
GLOBAL(0x4D87C8, PlacementProbeHeight, F32);
GLOBAL(0x4D87CC, PlacementYawUpperBound, F32);
GLOBAL(0x4D87D0, PlacementYawOverflowTurn, F32);
GLOBAL(0x4D87D4, PlacementYawLowerBound, F32);
GLOBAL(0x4D87D8, PlacementYawUnderflowTurn, F32);

#include "lifted/script/machine/routines.def"

}  // namespace lifted
