// What the console's firmware would do: finds the boot executable, loads it and starts it.
// EE thread.
#pragma once

#include "port/host_options.h"

namespace ps2host {

// `disc` may be empty when the options name an executable. Only an exception ends this.
[[noreturn]] void BootGame(const HostOptions& options, const std::string& disc);

}  // namespace ps2host
