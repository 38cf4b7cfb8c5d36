// 2D lines, rectangles and sprites. Each call builds one GIF packet and sends it.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/render/primitives/records.h"

namespace lifted {

#include "lifted/render/primitives/routines.def"

inline Ptr<void> CurrentBuffer2d() { return Packet2dBuffers[Packet2dBufferIndex]; }

// Sends what was built from the current buffer's start to `end` and makes the other buffer
// current. Nothing is sent, and the buffer stays, when nothing was built. Gives the index.
i32 Send2d(Ptr<void> end);

}  // namespace lifted
