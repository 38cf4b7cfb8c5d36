// The program's main function: decides how this process runs, prepares what the host run needs,
// runs it and ends the process.
#pragma once

#include <span>
#include <string>

#include "runtime/core/function_entry.h"

namespace ps2host {

// The game itself. It is handed in so that a test program can start a small guest the same way.
struct GameCode {
  std::span<const FunctionEntry> functions;
  void (*install)() = nullptr;  // registers the overrides and the launcher
};

// No static destructor runs: other threads are still using the process-wide objects.
[[noreturn]] void PortMain(std::span<const std::string> arguments, const GameCode& game);

}  // namespace ps2host
