/*
 * Settles the directories of a run from its options. LoadHostSettings picks the settings file's
 * place and then lays the command line's values over what was read, so that order has to stay.
 * ChooseMemcardFolder and IdentityForLauncher make their own choices from the same options, with
 * --memcard and --data as the main guides.
 */
#include "port/host_files.h"

#include <mutex>

#include "base/files.h"
#include "base/log.h"
#include "base/path.h"
#include "base/settings.h"
#include "platform/process.h"

namespace ps2host {
namespace {

// Made absolute first, because a bare name such as "saves" has no parent of its own; it gives the
// current directory.
std::string DirectoryAround(const std::string& path) {
  std::error_code error;
  return FromPath(std::filesystem::absolute(ToPath(path), error).parent_path());
}

std::optional<std::string> SettingsDirectory(const HostOptions& options) {
  if (!options.data.empty()) return options.data;
  if (!options.memcard.empty()) return DirectoryAround(options.memcard);
  // A run that changes to real time at some frame still reads the file beside the program.
  if (options.virtual_time && options.real_time_from == 0) return std::nullopt;
  return ParentDirectory(platform::ExecutablePath());
}

std::string FallbackDataDirectory(const HostOptions& options) {
  if (!options.memcard.empty()) return DirectoryAround(options.memcard);
  const std::string settings_file = Settings::FilePath();
  // With no settings file known, the bare file name leads to the current directory.
  return DirectoryAround(settings_file.empty() ? kSettingsFileName : settings_file);
}

}  // namespace

void LoadHostSettings(const HostOptions& options) {
  if (const auto directory = SettingsDirectory(options)) {
    Settings::Load(JoinPath(*directory, kSettingsFileName));
    LogSettingsProblem();
  }
  // The command line has the last word, also over a value that the game port forces.
  for (const std::string& entry : options.settings) {
    const size_t equals = entry.find('=');
    // Only the first '=' cuts, so "a=b=c" sets a to "b=c".
    if (equals == entry.npos) continue;
    const std::string key = entry.substr(0, equals);
    const std::string value = entry.substr(equals + 1);
    if (Settings::IsOverridden(key)) {
      Settings::Override(key, value);
    } else {
      Settings::SetUnsaved(key, value);
    }
  }
  for (const auto& [key, value, frame] : options.scheduled_settings) {
    Settings::ScheduleAt(key, value, frame);
  }
}

void LogSettingsProblem() {
  // Only the last problem is remembered: the same one twice running is logged once, but it is
  // logged again after a different one. The lock guards that text.
  static std::mutex lock;
  static std::string logged;
  const std::string problem = Settings::Store().LoadProblem();
  const std::lock_guard held(lock);
  if (problem.empty() || problem == logged) return;
  logged = problem;
  Log("[settings] %s", problem.c_str());
}

// --memcard is used as it stands, while --data gets a subfolder. With neither, the folder is left
// as it was.
void ChooseMemcardFolder(const HostOptions& options) {
  if (!options.memcard.empty()) {
    SetMemcardFolder(options.memcard);
  } else if (!options.data.empty()) {
    SetMemcardFolder(JoinPath(options.data, kMemcardFolderName));
  }
}

GameIdentity IdentityForLauncher(const HostOptions& options) {
  GameIdentity identity = GetGameIdentity();
  if (identity.data_dir.empty()) identity.data_dir = FallbackDataDirectory(options);
  // Falls back on the data directory, which therefore has to be filled in first.
  if (identity.exe_dir.empty()) identity.exe_dir = identity.data_dir;
  identity.disc = options.disc;
  return identity;
}

}  // namespace ps2host
