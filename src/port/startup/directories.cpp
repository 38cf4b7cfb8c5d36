#include "port/startup/directories.h"

#include <cstdio>

#include "base/files.h"
#include "base/log.h"
#include "base/path.h"
#include "base/switches.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/process.h"

namespace ps2host {

std::string Directories::LogName() const { return FromPath(ToPath(executable).stem()) + ".log"; }

Directories ResolveDataDirectory(const std::string& data_option) {
  const std::string executable = platform::ExecutablePath();
  const std::string exe_dir = ParentDirectory(executable);
  const std::string chosen =
      data_option.empty() ? SwitchText("PELORIN_DATA").value_or("") : data_option;
  if (chosen.empty()) return {executable, exe_dir, exe_dir};
  MakeDirectories(chosen);  // after a failure, each write into it reports itself
  return {executable, exe_dir, chosen};
}

namespace {
bool log_written = true;
}

bool OpenLogFile(const std::string& path) {
  // Fails when there is no earlier log, or when another program holds it; it is then overwritten.
  static_cast<void>(platform::RenameOver(path, PreviousLogPath(path)));
  std::string error;
  log_written = platform::RedirectOutput(path, error);
  const std::string folder = ParentDirectory(path);
  if (!log_written) {
    Log("[port] no log can be written in %s (%s): messages go to the console only", folder.c_str(),
        error.c_str());
    ReleaseDiagnostics();
    return false;
  }
  // A full disk takes the file but none of its lines.
  WhenLogWritesFail([folder](const std::string& reason, const std::string& line) {
    platform::ReturnOutputToConsole();
    Log("[port] the log in %s cannot be written (%s): messages go to the console only",
        folder.c_str(), reason.c_str());
    std::fputs(line.c_str(), stderr);
  });
  ReleaseDiagnostics();  // the notes written before, at the head of the log
  return true;
}

bool LogFileIsWritten() { return log_written; }

void LogForPlayer(const std::string& line) {
  Log("%s", line.c_str());
  // Else the output went to the console already: the log could not be made, or has just failed.
  if (log_written && LogWriteFailure().empty()) platform::WriteToConsole(line + '\n');
}

std::string PreviousLogPath(const std::string& log_path) {
  return FromPath(ToPath(log_path).replace_extension(".prev.log"));
}

}  // namespace ps2host
