// A run of the game: brings the services up, loads the boot executable and hands the calling
// thread, which becomes the EE thread, to the guest's scheduler. There is no host main loop; the
// run ends when one of the exceptions of runtime/core/exceptions.h leaves the scheduler.
#pragma once

#include <optional>
#include <string>

#include "port/host_options.h"

namespace ps2host {

// Once for each process. Prints the host report and returns the exit code.
int RunHost(const HostOptions& options);

// True once a run has ended at its time limit (--timeout) and for no other reason: the run stopped,
// but nothing failed.
bool RunEndedAtTimeLimit();

// The reason when the run stopped before the game because its window could not be opened (no
// display): no crash, and nothing that the host report would explain.
std::optional<std::string> RunOpenedNoWindow();

}  // namespace ps2host
