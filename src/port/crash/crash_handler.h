// Turns a crash, a run that stopped with an error, and a freeze into one outcome: a report archive,
// and a dialog that points to it. A crashed process can be trusted with very little, so it only
// logs its stack; a second copy of the executable, the crash-report child, does the rest.
//
// For the main thread.
#pragma once

#include <span>
#include <string>

#include "port/app_info.h"
#include "port/crash/crash_dialog.h"

namespace ps2host {

// Never changes once it is installed, so any thread may read it.
struct CrashHandlerState {
  std::string data_dir;
  std::string log_path;
  AppInfo app;
  bool log_written = true;
};

// The log as the installed state knew it, and whether its writes have failed since.
RunLog RunLogOf(const CrashHandlerState& state);

// At most once. Also starts the freeze watchdog, unless the setting "freeze_report" is off, and the
// crash that PS2HOST_TEST_CRASH asks for.
void InstallCrashHandler(const std::string& data_dir, const std::string& log_name,
                         const AppInfo& app, bool log_written);

// The child's command line is: program --crash-report <process id> <log path> ["log" | "no log"],
// the last saying whether the log could be made (it was, when it is missing).
bool IsCrashReportChild(std::span<const std::string> arguments);
int RunCrashReportChild(std::span<const std::string> arguments, const AppInfo& app);

// Does nothing, and returns false, unless the crash handler is installed.
bool ReportStoppedRun(int exit_code);

}  // namespace ps2host
