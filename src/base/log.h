// Diagnostics: single lines on standard error that begin with a bracketed tag. Any thread.
#pragma once

#include <functional>
#include <string>

#include "platform/printf.h"

namespace ps2host {

// Adds the line break and writes the line in one piece, so lines of two threads never mix.
void Log(const char* format, ...) GV2_PRINTF(1, 2);

// Diagnostics that concern no player (notes on how the game is run), as a line without its break.
// While they are held, they wait in order for the place where the output goes to be settled (the
// log file opened); lines for the player, such as usage and the reason a start fails, meanwhile go
// to the terminal at once. They are not held unless HoldDiagnostics was called.
void LogDiagnostic(const std::string& line);
void HoldDiagnostics();
// Writes the held lines, in order, where the output goes now, and ends the holding.
void ReleaseDiagnostics();

// For the file that the streams were sent into: the first time a line cannot be written (a full
// disk), `on_failure` gets the system's reason and the line, on the thread that wrote it. Later
// failures call nothing. Set it on the main thread before other threads log.
using LogFailureHandler = std::function<void(const std::string& reason, const std::string& line)>;
void WhenLogWritesFail(LogFailureHandler on_failure);

// The reason of that first failure; empty while there has been none.
std::string LogWriteFailure();

}  // namespace ps2host
