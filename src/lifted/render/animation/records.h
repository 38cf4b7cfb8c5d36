// Animation sets as they come from the disc, and the state that a model keeps of its animation.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct AnimationHeader;
struct AnimationSet;
struct AnimationTrack;

}  // namespace lifted
