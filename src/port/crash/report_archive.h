// The crash report: one ZIP archive, in the data directory's folder "crash reports", that a player
// can attach to a report of a problem. Any thread. Paths are UTF-8.
#pragma once

#include <string>

#include "port/app_info.h"

namespace ps2host {

// Packs a short description, this run's log and the one before, the settings and a recent frame
// capture. Returns the archive's path; empty, after a line in the log, when it cannot be written.
std::string WriteCrashReport(const std::string& data_dir, const std::string& log_path,
                             const AppInfo& app, const std::string& what_happened);

// Of a file over 48 MiB only the start and the end are read.
bool ReadFileForReport(const std::string& path, std::string& data);

// Takes the user's home folder, and with it the user's name, out of a text.
std::string HideUserProfile(const std::string& text, std::string profile);

}  // namespace ps2host
