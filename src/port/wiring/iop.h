// Connects the IOP to the EE kernel and to the disc. EE thread.
#pragma once

#include "port/host_options.h"

namespace ps2host {

void StartIop(const HostOptions& options);

}  // namespace ps2host
