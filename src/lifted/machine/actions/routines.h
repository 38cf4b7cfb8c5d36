// What a machine does besides moving: how hits damage and shove it, how its controls are chosen
// and locked, its set-up for a match, its charged action and the actions of its action part, its
// scripts, sounds and the aiming of model nodes.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/machine/actions/records.h"
#include "lifted/records/machine.h"
#include "lifted/records/model.h"
#include "lifted/records/task.h"
#include "lifted/render/primitives/records.h"

namespace lifted {

#include "lifted/machine/actions/routines.def"

// Where `IsModePlayerMachine` goes on for each game mode from 0 to 5: to one of its endings (yes,
// no, or whether the machine is the viewed player's), as the game's data chooses.
GLOBAL(0x4C9E50, ModePlayerMachineCases, u32[6]);

}  // namespace lifted
