// The mission's cameras.
#pragma once

#include "lifted/camera/views/records.h"
#include "lifted/kit/kit.h"
#include "lifted/records/camera.h"

namespace lifted {

#include "lifted/camera/views/routines.def"

}  // namespace lifted
