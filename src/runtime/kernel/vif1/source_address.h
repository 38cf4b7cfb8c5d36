// The guest address of the word that a VIF stream or the scratchpad DMA is handing on, from which
// the GS trace tells where its data came from. Any thread: VIF0 and VIF1 run side by side.
#pragma once

#include <atomic>

#include "base/types.h"

namespace ps2host {

inline std::atomic<u32> g_vifSourceAddress{0};

}  // namespace ps2host
