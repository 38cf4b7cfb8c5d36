// The save import as the launcher sees it: through the hooks that the game's save import fills,
// or, without them, the chosen folder alone.
#include <filesystem>
#include <system_error>

#include "base/path.h"
#include "base/settings.h"
#include "launcher/launcher.h"

namespace gv2::launcher {

using ps2host::Settings;

// Answers the launcher's questions about save data, asking a hook first and falling back to a
// plain answer when that hook is not set. The hooks live in one static object handed out by
// reference, so whatever fills them changes what later calls here do. Without the discover hook no
// entries are listed, and the configured folder alone is reported.
SaveImportHooks& GetSaveImportHooks() {
  static SaveImportHooks hooks;
  return hooks;
}

Gv2SaveDiscovery DiscoverSaves(const std::string& data_dir, const std::string& install_dir) {
  if (GetSaveImportHooks().discover)
    return GetSaveImportHooks().discover(data_dir, install_dir, "");
  Gv2SaveDiscovery none;
  none.configured_folder = Settings::Get("gv2_save_dir", "");
  if (!none.configured_folder.empty()) none.source = SaveSource::Custom;
  return none;
}

// Without a hook, folder is written only on success, so the caller can store the raw choice when
// this returns false.
bool ResolveSaveFolderChoice(const std::string& chosen, std::string& folder) {
  if (GetSaveImportHooks().resolve_folder) {
    return GetSaveImportHooks().resolve_folder(chosen, &folder, nullptr);
  }
  // "saves//" becomes "saves"; a choice made of separators alone ends up empty and is refused.
  std::string trimmed = chosen;
  while (!trimmed.empty() && (trimmed.back() == '/' || trimmed.back() == '\\')) trimmed.pop_back();
  // With an error code the directory test does not throw, and a path that cannot be examined
  // counts as no folder.
  std::error_code error;
  if (trimmed.empty() || !std::filesystem::is_directory(ps2host::ToPath(trimmed), error)) {
    return false;
  }
  folder = trimmed;
  return true;
}

std::string SaveSummaryText(const Gv2SaveDiscovery& discovery) {
  if (GetSaveImportHooks().summary) return GetSaveImportHooks().summary(discovery);
  if (discovery.entries.empty()) {
    return discovery.source == SaveSource::Custom
               ? "No GV2 saves (BASLUS-27731) found in the selected folder."
               : "No Gorvath 2 (Velmora) save data found.";
  }
  const size_t count = discovery.entries.size();
  return std::to_string(count) + (count == 1 ? " save" : " saves");
}

void LattorinLauncher::RefreshSaves() {
  saves = DiscoverSaves(config->data_dir, config->install_dir);
}

}  // namespace gv2::launcher
