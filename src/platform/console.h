// The process's arguments and standard streams. For the main thread, before any other starts.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The program's name and arguments in UTF-8, which main's own are not on Windows.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// A windowed program that was started from a terminal has no standard output until it asks.
void AttachParentConsole();

// Sends standard output and standard error, unbuffered, into a new text file that other programs
// may read meanwhile. When it cannot be made, the output is discarded.
void RedirectOutput(const std::string& path);

}  // namespace platform
