// The machine specification, built from the assembly and the profile.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/machine/stats/records.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"

namespace lifted {

#include "lifted/machine/stats/routines.def"

}  // namespace lifted
