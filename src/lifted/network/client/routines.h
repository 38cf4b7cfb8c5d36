// The network client: the calls to the game's own IOP network module, server 0x1030, all through
// one client record and one shared request buffer.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/sdk/sif/routines.h"

namespace lifted {

GLOBAL(0x4C4E70, NetClientRecord, SifRpcClient);

#include "lifted/network/client/routines.def"

}  // namespace lifted
