#include "port/startup/start_paths.h"

#include "base/files.h"
#include "base/game_identity.h"
#include "base/log.h"
#include "base/path.h"
#include "base/settings.h"
#include "base/text.h"
#include "platform/file.h"
#include "port/app_info.h"
#include "port/boot.h"
#include "port/host_files.h"

namespace ps2host {
namespace {

constexpr char kDiscSetting[] = "disc";
constexpr char kOneYearInSeconds[] = "31536000";

void LoadSettings(const Directories& directories) {
  Settings::Load(JoinPath(directories.data_dir, kSettingsFileName));
  RegisterGameIdentity(directories.data_dir, directories.exe_dir);
}

// A relative path counts from the executable, so that the game's folder can be moved as a whole. A
// device's own name (NUL, CON) stands for the device wherever it is joined to.
std::string NamedDisc(const Directories& directories, const std::string& game) {
  const std::string named = game.empty() ? Settings::Get(kDiscSetting, "") : game;
  if (named.empty() || IsAbsolutePath(named) || platform::NamesADevice(named)) return named;
  return FromPath((ToPath(directories.exe_dir) / ToPath(named)).lexically_normal());
}

void OpenLog(const Directories& directories) {
  OpenLogFile(JoinPath(directories.data_dir, directories.LogName()));
  LogSettingsProblem();
  if (const GameIdentity& identity = GetGameIdentity(); identity.expected_sha256.empty()) {
    Log("[port] this build has no checksum of %s: a disc image is checked by that name alone",
        identity.boot_executable.c_str());
  }
}

void AppendPlayOptions(const Directories& directories, std::vector<std::string>& options) {
  options.insert(options.end(), {"--memcard", JoinPath(directories.data_dir, kMemcardFolderName),
                                 "--window", "--gpu", "--audio", "--timeout", kOneYearInSeconds});
}

std::string CannotBeUsed(const std::string& disc, const std::string& reason) {
  return Format("%s cannot be used for %s (%s): %s", disc.c_str(), kGameDisplayName,
                GetGameIdentity().boot_executable.c_str(), reason.c_str());
}

// Every image accepted here has just passed ValidateDiscImage.
Start Accept(const Directories& directories, const std::string& disc, bool log_open = false) {
  NoteDiscCheckedAtStart(disc);
  // First, so that a settings file that cannot be written is logged.
  if (!log_open) OpenLog(directories);
  if (Settings::Get(kDiscSetting, "") != disc) Settings::Set(kDiscSetting, disc);
  Log("[port] disc %s", disc.c_str());
  Start start = {{"--disc", disc}};
  AppendPlayOptions(directories, start.host_options);
  return start;
}

Start Refuse(const Directories& directories, const std::string& disc, std::string reason) {
  OpenLog(directories);
  const bool exists = PathExists(disc);
  if (reason.empty()) reason = exists ? "invalid disc image" : "file not found";
  // No dialog: the player who named the image on a command line reads the terminal, if any.
  LogForPlayer("[port] " + CannotBeUsed(disc, reason));
  return {.exit_code = exists ? kExitWrongDisc : kExitNoSuchDisc};
}

}  // namespace

// No image is read here: the launcher window looks through the folders itself once it is open, so
// that an image whose read hangs cannot keep the window from opening.
Start StartWithLauncher(const Directories& directories, const std::string& game) {
  LoadSettings(directories);
  const std::string disc = NamedDisc(directories, game);
  OpenLog(directories);

  Start start = {{"--launcher"}};
  AppendPlayOptions(directories, start.host_options);
  if (!disc.empty()) {
    Log("[port] disc candidate %s", disc.c_str());
    start.host_options.insert(start.host_options.end(), {"--disc", disc});
  }
  return start;
}

Start StartDirect(const Directories& directories, const std::string& game,
                  const DiscPrompts& prompts) {
  LoadSettings(directories);
  const std::string named = NamedDisc(directories, game);
  std::string reason;
  if (ValidateDiscImage(named, &reason)) return Accept(directories, named);
  if (!game.empty()) return Refuse(directories, named, reason);

  // The log says why the image that the settings remember was passed over, before another is
  // looked for or the player is asked for one.
  const bool log_open = !named.empty();
  if (log_open) {
    OpenLog(directories);
    Log("[port] the settings' disc image %s", CannotBeUsed(named, reason).c_str());
  }
  const std::string found = FindDiscImage(directories.data_dir, directories.exe_dir);
  const std::optional<std::string> disc = found.empty() ? AskUntilValid(named, prompts) : found;
  return disc ? Accept(directories, *disc, log_open) : Start{};
}

}  // namespace ps2host
