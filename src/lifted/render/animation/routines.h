// Models' animation: their tracks, poses and the matrices of their part trees.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/model.h"

namespace lifted {

#include "lifted/render/animation/routines.def"

}  // namespace lifted
