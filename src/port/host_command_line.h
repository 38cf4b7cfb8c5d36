// The host's command line: starts a run of the game, or one of the offline tools. Main thread.
#pragma once

#include <span>
#include <string>

#include "base/types.h"

namespace ps2host {

// The first argument is the program's name. Returns the process's exit code.
int ParseHostCommandLine(std::span<const std::string> arguments);

// The line that says how the host's command line goes, for `program`.
void LogHostUsage(const std::string& program);

// Logs the usage line after the mistake that `ParseHostOptions` or the port's options logged. A
// player who started the game from the desktop or a shortcut has no terminal where either shows:
// they are shown to them in a box as well.
void ReportUsageError(const std::string& program, const std::string& mistake);

// The processors that a value of PS2HOST_CORES stands for: a mask after "0x", else a count from 1
// to 63. 0 for anything else.
u64 CoreMaskOf(const std::string& text);

}  // namespace ps2host
