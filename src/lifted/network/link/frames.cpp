// The link library's frame ring: the index helpers and the rendezvous signal that both backends
// share.
#include "lifted/network/link/routines.h"

namespace lifted {

i32 LinkGetNodeId::Body() { return NodeNumber; }

// The frame's position in the ring window.
i32 LinkFrameSlot::Body(i32 frame) { return frame - CommSessionBlock->base_index; }

// The rendezvous: raising the own signal forgets a peer's signal seen before it.
i32 LinkRaiseSignal::Body() {
  if (SignalRaised == 0) {
    PeerSignalSeen = 0;
    SignalRaised = 1;
  }
  return 1;
}

i32 LinkPollSignal::Body() {
  if (SignalRaised == 1 && PeerSignalSeen == 1) {
    SignalRaised = 0;
    PeerSignalSeen = 0;
    return 1;
  }
  return 0;
}

}  // namespace lifted
