// The host options of the disc drive and of scripted input, and the host's RPC servers. EE thread.
#pragma once

#include "port/host_options.h"

namespace ps2host {

// An option that cannot be followed is logged, and the run goes on without it.
void StartIopServices(const HostOptions& options);

}  // namespace ps2host
