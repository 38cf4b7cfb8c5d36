// The frame buffer drawn back over itself as a grid of 16 x 14 sprites of 40 x 16 pixels, each
// taken from its own area shifted by a wave that runs along the diagonals and moves on with the
// clock, half transparent.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// `amplitude` holds the horizontal and the vertical shift, in pixels, of a full wave; it is read
// again for every sprite. The pixel test and the blend are set first and left in force.
void DrawShiftedFrameGrid(Ptr<F32> amplitude);

}  // namespace lifted
