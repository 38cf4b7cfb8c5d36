// The kernel's place in the host run: its devices, with the VIFs, VU1 and the GS behind them, and
// the frame end. EE thread.
#pragma once

#include "port/host_options.h"

namespace ps2host {

// Comes before the GS threads start.
void StartKernel(const HostOptions& options);

}  // namespace ps2host
