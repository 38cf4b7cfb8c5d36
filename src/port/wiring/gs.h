// The host options of the GS model, its lines in the host report, and the replay tool's way to the
// GPU. Main thread, while no GS thread runs.
#pragma once

#include <string>

#include "port/host_options.h"

namespace ps2host {

void ConfigureGs(const HostOptions& options);

// Lets the --gs-replay tool draw through the GPU front end (PS2HOST_REPLAY_GPU).
void ConnectReplayToGpu();

std::string GsReport();

}  // namespace ps2host
