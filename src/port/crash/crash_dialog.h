// What the player is told after a crash, a run that stopped, or a freeze. Any thread; a dialog
// blocks its caller. `archive` is the crash report's path, or empty when none could be written.
#pragma once

#include <string>

#include "platform/dialogs/dialogs.h"
#include "port/app_info.h"

namespace ps2host {

enum CrashDialogButton : int { kOpenFolder, kReportIssue, kDismiss, kCloseGame };

// Whether the run's log could be made in its folder, and written; a dialog points to it only then.
struct RunLog {
  std::string folder;
  bool written = true;
  std::string failure;  // why writes into it failed after it was made; empty when none did
  // The log's name without ".log": the running executable's stem, which differs from the
  // application record's for the sibling build. Empty for the application record's.
  std::string stem;
};

platform::MessageDialog CrashDialog(const std::string& archive, const AppInfo& app, bool crashed,
                                    const RunLog& log = {});
platform::MessageDialog FreezeDialog(const std::string& archive, const AppInfo& app, double seconds,
                                     const RunLog& log = {});

// After a run that its disc image could not give what the game read, whether the run stopped at
// that read (`at_the_read`) or later: the image is damaged or incomplete, which is no fault to
// report. `reason` says which read.
platform::MessageDialog DamagedDiscDialog(const AppInfo& app, const std::string& reason,
                                          bool at_the_read);

// Shows nothing under PS2HOST_TEST_CRASH.
void ShowCrashDialog(const std::string& archive, const AppInfo& app, bool crashed,
                     const RunLog& log);

void ShowDamagedDiscDialog(const AppInfo& app, const std::string& reason, bool at_the_read);

// True when the player chose to close the game. Shows nothing under PS2HOST_TEST_HANG.
bool ShowFreezeDialog(const std::string& archive, const AppInfo& app, double seconds,
                      const RunLog& log);

}  // namespace ps2host
