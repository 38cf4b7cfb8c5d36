// The host options of the GS model, and its lines in the host report. EE thread, while no GS thread
// runs.
#pragma once

#include <string>

#include "port/host_options.h"

namespace ps2host {

void ConfigureGs(const HostOptions& options);

std::string GsReport();

}  // namespace ps2host
