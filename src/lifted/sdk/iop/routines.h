// The IOP's heap, its module loader, and its reboot. An IOP address is a plain word: the EE cannot
// follow it. An allocation that fails gives 0, and a load that fails a negative value.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/sdk/iop/routines.def"

}  // namespace lifted
