// The link library's frame ring: the index helpers that both backends share.
#include "lifted/network/link/routines.h"

namespace lifted {

i32 LinkGetNodeId::Body() { return NodeNumber; }

// The frame's position in the ring window.
i32 LinkFrameSlot::Body(i32 frame) { return frame - CommSessionBlock->base_index; }

}  // namespace lifted
