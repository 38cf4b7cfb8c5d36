// Diagnostics: single lines on standard error that begin with a bracketed tag. Any thread.
#pragma once

#include <functional>
#include <string>

#include "platform/printf.h"

namespace ps2host {

// Adds the line break and writes the line in one piece, so lines of two threads never mix.
void Log(const char* format, ...) GV2_PRINTF(1, 2);

// For the file that the streams were sent into: the first time a line cannot be written (a full
// disk), `on_failure` gets the system's reason and the line, on the thread that wrote it. Later
// failures call nothing. Set it on the main thread before other threads log.
using LogFailureHandler = std::function<void(const std::string& reason, const std::string& line)>;
void WhenLogWritesFail(LogFailureHandler on_failure);

// The reason of that first failure; empty while there has been none.
std::string LogWriteFailure();

}  // namespace ps2host
