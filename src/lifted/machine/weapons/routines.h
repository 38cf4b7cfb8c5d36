// A machine's weapon slots and the effects mounted on its parts.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct MachineRecord;
struct MountedEffectPair;
struct SingleMountedEffect;

#include "lifted/machine/weapons/routines.def"

}  // namespace lifted
