// The controllers: polling, their modes and their motors.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/system/pads/routines.def"

}  // namespace lifted
