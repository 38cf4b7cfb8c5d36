// The host options of the guest execution core and of the guest's time. EE thread.
#pragma once

#include "port/host_options.h"

namespace ps2host {

// The clock, the crash handler, and what is traced, watched and counted.
void StartCore(const HostOptions& options);

// Chooses the thread to sample. Comes before the other threads start.
void StartSampling(const HostOptions& options);

}  // namespace ps2host
