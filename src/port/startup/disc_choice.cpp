/*
 * Finds an image of the game's disc, by scanning directories or by asking the player. Both ways
 * accept an image only through ValidateDiscImage, which reads the registered game identity, so
 * that must be set up first. The prompts come in as functions, which keeps the asking loop apart
 * from the platform's dialogs.
 */
#include "port/startup/disc_choice.h"

#include <algorithm>

#include "base/game_identity.h"
#include "base/path.h"
#include "base/text.h"
#include "platform/dialogs/dialogs.h"
#include "platform/file.h"
#include "port/app_info.h"
#include "runtime/services/disc/boot_check.h"

namespace ps2host {
namespace {

namespace fs = std::filesystem;

// Spares the scan from opening unrelated files. The extension is compared in lower case and with
// its dot, so "GAME.ISO" passes.
bool HasImageExtension(const fs::path& path) {
  constexpr std::string_view kExtensions[] = {".iso", ".chd", ".bin", ".cue"};
  return std::ranges::count(kExtensions, ToLower(FromPath(path.extension()))) != 0;
}

std::string RefusalText(const std::string& path, const std::string& reason) {
  return Format("This disc image cannot be used for %s (%s)%s%s\n\n%s", kGameDisplayName,
                GetGameIdentity().boot_executable.c_str(), reason.empty() ? "" : ":\n",
                reason.c_str(), path.c_str());
}

}  // namespace

bool ValidateDiscImage(const std::string& path, std::string* reason) {
  DiscImage image;
  std::string error;
  if (!image.Open(path, &error)) {
    if (reason) *reason = "cannot be read as a disc image (" + error + ")";
    return false;
  }
  const GameIdentity& game = GetGameIdentity();
  return CheckBootDisc(image, game.boot_executable, game.expected_sha256, reason);
}

std::string ScanDirectoryForDisc(const std::string& directory) {
  std::error_code error;
  // With the error code overloads, a directory that is missing or cannot be listed ends the loop
  // and gives an empty result instead of an exception.
  for (fs::directory_iterator entry(ToPath(directory), error), end; !error && entry != end;
       entry.increment(error)) {
    // Absolute, because the path is remembered, and a relative setting counts from the executable.
    const std::string path = FromPath(fs::absolute(entry->path(), error));
    if (HasImageExtension(entry->path()) && ValidateDiscImage(path)) return path;
  }
  return "";
}

std::string FindDiscImage(const std::string& data_dir, const std::string& exe_dir) {
  const std::string found = ScanDirectoryForDisc(data_dir);
  // The data directory wins. The executable's directory is skipped when it is the same path, which
  // would only repeat the scan.
  const bool look_further =
      found.empty() && !exe_dir.empty() && ToPath(exe_dir) != ToPath(data_dir);
  return look_further ? ScanDirectoryForDisc(exe_dir) : found;
}

DiscPrompts SystemDiscPrompts() {
  return {
      .warn =
          [](const std::string& text) {
            platform::ShowMessageDialog(
                {platform::MessageDialog::kWarning, kGameDisplayName, text});
          },
      .choose_file =
          [] {
            // The second filter lets the player pick a file with another extension; validation
            // looks at the content, not the name.
            return platform::ChooseFile(
                Format("Choose your %s disc image", kGameDisplayName),
                {{"Disc images (*.iso; *.chd; *.cue; *.bin)", {"iso", "chd", "cue", "bin"}},
                 {"All files (*.*)", {"*"}}});
          },
  };
}

std::optional<std::string> AskUntilValid(std::string candidate, const DiscPrompts& prompts) {
  // The reason is cleared after each round, so that a warning cannot show the text of the previous
  // candidate.
  for (std::string reason; !ValidateDiscImage(candidate, &reason); reason.clear()) {
    // A path that leads nowhere brings up the file chooser without a warning; only something that
    // exists is refused with a reason.
    if (PathExists(candidate)) prompts.warn(RefusalText(candidate, reason));
    const std::optional<std::string> chosen = prompts.choose_file();
    if (!chosen) return std::nullopt;
    candidate = *chosen;
  }
  return candidate;
}

bool PathExists(const std::string& path) {
  switch (platform::KindOfPath(path)) {
    case platform::PathKind::kMissing:
    case platform::PathKind::kUnknown: return false;
    default: return true;
  }
}

}  // namespace ps2host
