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

}  // namespace lifted
