// Surface effects: the glows that sit on marked items of the collision meshes.
#pragma once

#include "lifted/effects/surfaces/records.h"
#include "lifted/kit/kit.h"
#include "lifted/records/object.h"
#include "lifted/render/primitives/records.h"

namespace lifted {

#include "lifted/effects/surfaces/routines.def"

}  // namespace lifted
