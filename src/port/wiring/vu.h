// The vector units' place in the host run: their hooks and options, their lines in the host report,
// and --vu-bench. EE thread. (kernel.h connects them to the DMA channels and the GS.)
#pragma once

#include "port/host_options.h"

namespace ps2host {

// Before the VIF1 worker starts.
void StartVectorUnits(const HostOptions& options);

// Waits for the VIF1 worker, so that the report may read what it owns. Throws its failure.
void FinishVectorUnits();

std::string Vif1Report();
// Logs the profiles that were switched on.
void ReportVectorUnitProfiles();

// Returns the exit code.
int RunVuBench(const HostOptions& options);

}  // namespace ps2host
