// Which game this is, where its files are, and what its install asks of the host run.
// Written on the main thread during start-up; any thread may read afterwards. Paths are UTF-8.
#pragma once

#include <string>

namespace ps2host {

struct GameIdentity {
  std::string data_dir;
  std::string exe_dir;
  std::string disc;
  bool disc_verified = false;  // the launcher's check has found `disc` valid
  std::string title;
  std::string version;
  std::string boot_executable;  // as SYSTEM.CNF names it
  std::string expected_sha256;  // of the boot executable; when empty, only its name is checked
};

const GameIdentity& GetGameIdentity();

// An empty directory leaves the stored one as it is.
void SetGameIdentity(const std::string& title, const std::string& version,
                     const std::string& boot_executable, const std::string& expected_sha256,
                     const std::string& data_dir, const std::string& exe_dir);

// Runs the launcher window to its end. True starts the game with the image left in `disc`; false
// means that the player quit. Null while no launcher is installed.
inline bool (*LauncherHook)(GameIdentity& identity) = nullptr;

// The default of the setting "fast_loading".
inline bool FastLoadingDefault = false;
// Whether the setting "vu_fast" counts; otherwise only --vu-fast turns VU1's fast mode on.
inline bool VuFastFromSettings = false;

// Where the memory cards are; empty for none.
const std::string& MemcardFolder();
void SetMemcardFolder(std::string folder);

// Whether an outside launcher started this process. It then sees to updates and crash reports.
bool StartedByOutsideLauncher();

}  // namespace ps2host
