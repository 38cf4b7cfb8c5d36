// The host report: why a run ended and what the game was doing, on standard output.
// For the EE thread, once the run and the GS threads have stopped.
#pragma once

#include <string>

#include "platform/printf.h"
#include "port/host_options.h"

namespace ps2host {

void PrintHostReport(const std::string& stop_reason, const HostOptions& options);

// For the sections that the wiring files print. Adds no line break.
void PrintToReport(const char* format, ...) GV2_PRINTF(1, 2);

// Writes all of RDRAM to a file. Any thread.
bool DumpEeRam(const std::string& path, std::string& error);

}  // namespace ps2host
