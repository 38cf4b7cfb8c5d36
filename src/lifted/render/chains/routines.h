// The VIF1 chains that set the GS up for the frame, and their kick: the DMA lists that carry data
// and microprograms to VU1 and start it.
#pragma once

#include "lifted/kit/hardware.h"
#include "lifted/kit/kit.h"
#include "lifted/records/model.h"
#include "lifted/render/chains/records.h"

namespace lifted {

// Fixed chains of the game's data, sent as a whole at mode changes.
GLOBAL(0x4C68F0, Vif1ChainA, Quadword);
GLOBAL(0x4C63F0, Vif1ChainB, Quadword);
GLOBAL(0x4C73A0, Vif1ChainC, Quadword);
GLOBAL(0x4C7F20, Vif1ChainD, Quadword);
GLOBAL(0x4C85A0, Vif1ChainE, Quadword);

#include "lifted/render/chains/routines.def"

}  // namespace lifted
