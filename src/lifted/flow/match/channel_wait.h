// The wait for a DMA channel that the match's screens make before they hand the GS over.
#pragma once

#include "lifted/kit/hardware.h"
#include "lifted/kit/kit.h"

namespace lifted {

// Polls until the channel stops, at least once; `loop_head` names the game's polling loop, which
// each caller has at its own address.
inline void WaitForChannel(Ptr<hw::DmaChannel> channel, u32 loop_head) {
  do {
    LoopHead(loop_head);
  } while (channel->Busy());
}

}  // namespace lifted
