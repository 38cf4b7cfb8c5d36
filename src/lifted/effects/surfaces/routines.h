// Surface effects: the glows that sit on marked items of the collision meshes.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/object.h"

namespace lifted {

struct MeshItem;
struct SurfaceEffect;

#include "lifted/effects/surfaces/routines.def"

}  // namespace lifted
