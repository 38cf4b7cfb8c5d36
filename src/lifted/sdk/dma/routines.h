// The DMA library, and the resets of the vector units and their interfaces.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

namespace hw {
struct DmaChannel;
}

inline constexpr i32 kVif1ChannelNumber = 1, kGifChannelNumber = 2;

#include "lifted/sdk/dma/routines.def"

}  // namespace lifted
