// The collision pass of each frame, the collision lists built at set-up and the inner tests of
// segments, spheres and cylinders that the pass and the collision queries run.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/collision.h"
#include "lifted/records/object.h"

namespace lifted {

#include "lifted/collision/pass/routines.def"

}  // namespace lifted
