#include <cstdlib>

#include "base/game_identity.h"
#include "base/path.h"
#include "base/settings.h"
#include "launcher/launcher.h"
#include "updater/releases.h"

namespace gv2::launcher {
namespace {

bool EnvironmentOn(const char* name) {
  const char* value = std::getenv(name);
  return value && *value && std::string_view(value) != "0";
}

bool RunFromHost(ps2host::GameIdentity& identity) {
  LauncherConfig config{
      identity.data_dir,       identity.exe_dir.empty() ? identity.data_dir : identity.exe_dir,
      identity.disc,           identity.title,
      identity.version,        identity.boot_executable,
      identity.expected_sha256};
  const bool start = RunLauncher(&config);
  identity.disc = config.disc_path;
  identity.disc_verified = start;  // the launcher starts only with a verified image
  return start;
}

}  // namespace

// Ten minutes: the player should not miss that the settings file is left alone.
constexpr u64 kSettingsProblemFrames = 60 * 60 * 10;

void PrepareLauncher(LattorinLauncher& launcher) {
  LauncherConfig* const config = launcher.config;
  LoadLauncherImages();
  if (config->title.empty()) config->title = "Gorvath 2: Brineholt";
  if (config->version.empty()) config->version = "0.1.0-dev";
  if (config->boot_file.empty()) config->boot_file = "SLUS_299.06";

  gv2::updater::Config& updater = launcher.updater_config;
  updater.title = config->title;
  updater.version = config->version;
  updater.executable_name = "gv2bh";
  updater.repository = gv2::updater::DefaultRepository();
  updater.package_name = "GV2BH-PC";
  updater.install_dir = config->install_dir;

  launcher.managed = EnvironmentOn("PELORIN");
  launcher.package_kind = 0;
  launcher.can_self_update = gv2::updater::CanSelfUpdate(updater, &launcher.self_update_blocker);
  if (!launcher.managed) gv2::updater::RemoveUpdateLeftovers(updater);
  launcher.dump_requested = std::getenv("PS2HOST_LAUNCHER_DUMP") != nullptr;
  if (const std::string problem = ps2host::Settings::Store().LoadProblem(); !problem.empty()) {
    launcher.SetError(problem, kSettingsProblemFrames);
  }
  launcher.sounds_on = !launcher.dump_requested;

  // Every image is read on the disc worker, the folders' too: a read that hangs must not keep the
  // window from opening. The search's result comes back as a check's does, and one that finds
  // nothing turns the main menu to ASSEMBLY.
  std::string candidate = config->disc_path;
  if (candidate.empty()) {
    const std::string stored = ps2host::Settings::Get("disc", "");
    if (!stored.empty()) candidate = ResolveBelow(config->install_dir, stored);
  }
  if (candidate.empty()) {
    launcher.StartDiscSearch();
  } else {
    launcher.StartDiscCheck(candidate, false);
  }
  launcher.StartTexturePackScan(true);
  launcher.RefreshSaves();
  if (!launcher.managed && !launcher.dump_requested && !updater.repository.empty() &&
      ps2host::Settings::GetBool("update_check", true)) {
    launcher.StartUpdateCheck();
  }
}

bool RunLauncher(LauncherConfig* config) {
  if (!config) return true;
  LattorinLauncher launcher(config);
  PrepareLauncher(launcher);
  return LauncherMain(launcher);
}

void InstallLauncher() { ps2host::LauncherHook = RunFromHost; }

}  // namespace gv2::launcher
