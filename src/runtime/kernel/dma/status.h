// D_STAT, and the end of a transfer. For the EE thread.
#pragma once

#include "base/types.h"

namespace ps2host {

// Sets the channel's bit in D_STAT and raises its interrupt. CHCR is the caller's business.
void CompleteDmaChannel(u32 channel);

// Installs D_STAT on the bus.
void InstallDmaStatus();

}  // namespace ps2host
