// The data directory, which holds everything that the port writes, and the log file in it.
// Main thread, during start-up. Paths are UTF-8.
#pragma once

#include <string>

namespace ps2host {

struct Directories {
  std::string executable;
  std::string exe_dir;
  std::string data_dir;

  // "gv2bh.log": named after the executable.
  std::string LogName() const;
};

// The data directory is `data_option`, else PELORIN_DATA, else the executable's directory. It is
// created when it is missing.
Directories ResolveDataDirectory(const std::string& data_option);

// Keeps the last run's log under PreviousLogPath, and sends all output into a new one. When that
// cannot be made, says so on the console and leaves the output there; false then. When its writes
// fail later (a full disk), says so once on the console and sends the output back there. The held
// diagnostics follow, wherever the output then goes.
bool OpenLogFile(const std::string& path);
// Whether the last OpenLogFile made its file; true before the first.
bool LogFileIsWritten();
// A line for the player, such as why the start is refused: into the log, and onto the terminal, the
// console or the redirected stream that the process was started with as well, where there is one.
void LogForPlayer(const std::string& line);
std::string PreviousLogPath(const std::string& log_path);

}  // namespace ps2host
