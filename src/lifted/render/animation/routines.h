// Animation of models: the sets and their tracks, playback, blends and the node tree's matrices.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/model.h"
#include "lifted/render/animation/records.h"

namespace lifted {

#include "lifted/render/animation/routines.def"

}  // namespace lifted
