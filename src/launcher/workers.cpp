#include <filesystem>
#include <system_error>

#include "base/clock.h"
#include "base/path.h"
#include "base/settings.h"
#include "launcher/launcher.h"
#include "platform/dialogs/dialogs.h"
#include "ui/settings/catalogue.h"
#include "ui/settings/values.h"
#include "ui/sound/ui_sound.h"
#include "updater/install.h"
#include "updater/releases.h"

namespace gv2::launcher {
namespace {

using ps2host::Settings;

bool IsAbsoluteWindowsPath(const std::string& value) {
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  if (value.size() >= 3 && std::isalpha(static_cast<unsigned char>(value[0])) && value[1] == ':' &&
      separator(value[2])) {
    return true;
  }
  if (value.size() >= 3 && separator(value[0]) && separator(value[1])) return true;
  return std::filesystem::path(value).is_absolute();
}

i64 NowNs() { return static_cast<i64>(ps2host::MonotonicNanoseconds()); }

constexpr const char* kThreadFailed = "The launcher could not start a worker. Try again.";

struct TexturePackScanJob {
  LattorinLauncher* launcher;
  std::string folder;
};

void TexturePackScanWorker(TexturePackScanJob job) {
  LattorinLauncher& self = *job.launcher;
  std::error_code error;
  const std::filesystem::path root = ps2host::ToPath(job.folder);
  const bool exists = std::filesystem::is_directory(root, error) && !error;
  i32 count = 0;
  if (exists) {
    std::filesystem::recursive_directory_iterator it(
        root, std::filesystem::directory_options::skip_permission_denied, error);
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (self.closing.load() || count >= 100000) break;
      std::error_code status_error;
      if (!it->is_regular_file(status_error) || status_error) continue;
      std::string extension = ps2host::FromPath(it->path().extension());
      for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (extension == ".png" || extension == ".dds") ++count;
    }
  }
  std::lock_guard done(self.mutex);
  self.pack_folder_exists = exists;
  self.pack_file_count = count;
  self.pack_scan_end = NowNs();
  self.pack_scan_running = false;
}

struct UpdateCheckJob {
  std::shared_ptr<HandOver<gv2::updater::CheckResult>> slot;
  gv2::updater::Config config;
};

void UpdateCheckWorker(UpdateCheckJob job) {
  gv2::updater::CheckResult result = gv2::updater::CheckForUpdates(job.config);
  std::lock_guard lock(job.slot->mutex);
  job.slot->value = std::move(result);
  job.slot->ready = true;
}

struct PickerJob {
  std::shared_ptr<HandOver<std::string>> slot;
  std::string title;
};

// The system's open-file dialog, in its wide form so that any path comes back whole as UTF-8.
std::string ShowDiscImageDialog(const std::string& title) {
  return platform::ChooseFile(
             title.empty() ? "Choose your disc image" : title,
             {{"Disc images (*.iso; *.chd; *.cue; *.bin)", {"iso", "chd", "cue", "bin"}},
              {"All files (*.*)", {"*"}}})
      .value_or("");
}

void HandOverPath(const PickerJob& job, std::string path) {
  std::lock_guard lock(job.slot->mutex);
  job.slot->value = std::move(path);
  job.slot->ready = true;
}

void DiscPickerWorker(PickerJob job) { HandOverPath(job, ShowDiscImageDialog(job.title)); }

void SaveFolderPickerWorker(PickerJob job) {
  const auto pick = GetSaveImportHooks().pick_folder;
  HandOverPath(job, pick ? pick(job.title) : platform::ChooseFolder(job.title).value_or(""));
}

}  // namespace

std::string ResolveBelow(const std::string& folder, const std::string& value) {
  if (IsAbsoluteWindowsPath(value)) return value;
  return ps2host::FromPath((ps2host::ToPath(folder) / ps2host::ToPath(value)).lexically_normal());
}

std::string TexturePackFolder(const LauncherConfig& config) {
  const std::string value = Settings::Get("texture_pack_dir", "");
  if (!value.empty()) return ResolveBelow(config.install_dir, value);
  return ResolveBelow(config.data_dir, "texture pack");
}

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

bool ResolveSaveFolderChoice(const std::string& chosen, std::string& folder) {
  if (GetSaveImportHooks().resolve_folder) {
    return GetSaveImportHooks().resolve_folder(chosen, &folder, nullptr);
  }
  std::string trimmed = chosen;
  while (!trimmed.empty() && (trimmed.back() == '/' || trimmed.back() == '\\')) trimmed.pop_back();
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

LattorinLauncher::LattorinLauncher(LauncherConfig* config) : config(config) { pending_disc = disc; }

LattorinLauncher::~LattorinLauncher() {
  closing.exchange(true);
  cancel_install.exchange(true);
  // An open dialog or a slow answer from the network must not hold the window up.
  const auto finished = [](auto& slot) {
    if (!slot) return true;
    std::lock_guard lock(slot->mutex);
    return slot->ready;
  };
  if (picker_thread.joinable() && !finished(picker_result)) picker_thread.detach();
  if (update_thread.joinable() && !finished(pending_update)) update_thread.detach();
  for (std::thread* thread :
       {&disc_thread, &picker_thread, &pack_scan_thread, &update_thread, &install_thread}) {
    if (thread->joinable()) thread->join();
  }
}

void LattorinLauncher::Play(Sound sound) const {
  if (sounds_on) ui::PlayUiSound(static_cast<ui::UiSound>(sound));
}

void LattorinLauncher::SetStatus(const std::string& text) {
  status_text = text;
  status_is_error = false;
  status_until = frame + 300;
}

void LattorinLauncher::SetError(const std::string& text, u64 frames) {
  status_text = text;
  status_is_error = true;
  status_until = frame + frames;
}

// --- Texture pack scan ---

void LattorinLauncher::StartTexturePackScan(bool force) {
  const std::string folder = TexturePackFolder(*config);
  const i64 now = NowNs();
  std::lock_guard lock(mutex);
  if (pack_scan_running) return;
  if (!force && folder == pack_scan_folder && now - pack_scan_end < 5'000'000'000) return;
  pack_scan_running = true;
  pack_scan_folder = folder;
  if (pack_scan_thread.joinable()) pack_scan_thread.join();
  try {
    pack_scan_thread = std::thread(TexturePackScanWorker, TexturePackScanJob{this, folder});
  } catch (const std::system_error&) {
    pack_scan_running = false;  // The next frame may try again.
  }
}

// --- Saves and the update check ---

void LattorinLauncher::RefreshSaves() {
  saves = DiscoverSaves(config->data_dir, config->install_dir);
}

void LattorinLauncher::StartUpdateCheck() {
  if (managed) {
    SetStatus("Pelorin keeps this up to date.");
    return;
  }
  if (update_checking || installing) return;
  if (update_thread.joinable()) update_thread.join();
  update_checking = true;
  pending_update = std::make_shared<HandOver<gv2::updater::CheckResult>>();
  try {
    update_thread = std::thread(UpdateCheckWorker, UpdateCheckJob{pending_update, updater_config});
  } catch (const std::system_error&) {
    update_checking = false;
    SetError(kThreadFailed);
  }
}

// --- Install ---

bool LattorinLauncher::UpdateInstallable() const {
  const gv2::updater::ReleaseInfo& release = update_result.release;
  return !update_checking && update_checked && update_result.update_available &&
         !release.asset_name.empty() && !release.asset_download_url.empty() && can_self_update;
}

i32 LattorinLauncher::UpdateButtonCount() const {
  if (managed || installing) return 1;
  return UpdateInstallable() ? 3 : 2;
}

void LattorinLauncher::StartUpdateInstall() {
  if (install_thread.joinable()) install_thread.join();
  installing = true;
  cancel_install = false;
  {
    std::lock_guard lock(mutex);
    install_done = false;
    progress = {1, 0, update_result.release.size, "Starting download..."};
  }
  try {
    install_thread = std::thread(&LattorinLauncher::UpdateInstallWorker, this,
                                 UpdateInstallJob{updater_config, update_result.release});
  } catch (const std::system_error&) {
    installing = false;
    SetError(kThreadFailed);
  }
}

void LattorinLauncher::UpdateInstallWorker(UpdateInstallJob job) {
  gv2::updater::InstallResult result = gv2::updater::DownloadAndInstall(
      job.config, job.release, cancel_install,
      [this](const gv2::updater::Progress& report) { OnUpdateProgress(report); });
  std::lock_guard lock(mutex);
  install_result = std::move(result);
  install_done = true;
}

void LattorinLauncher::OnUpdateProgress(const gv2::updater::Progress& report) {
  std::lock_guard lock(mutex);
  progress = report;
}

std::string LattorinLauncher::ReleasesPageUrl() const {
  if (update_checked && !update_result.release.html_url.empty()) {
    return update_result.release.html_url;
  }
  if (updater_config.repository.empty()) return {};
  return Settings::Get("release_pages", "https://github.com/") + updater_config.repository +
         "/releases";
}

// --- Pickers ---

void LattorinLauncher::OpenPicker(i32 kind) {
  Play(Sound::Open);
  if (picker_open) return;
  if (picker_thread.joinable()) picker_thread.join();
  picker_open = true;
  picker_kind = kind;
  picker_result = std::make_shared<HandOver<std::string>>();
  const std::string title = kind == 1 ? "Choose your " + config->title + " disc image"
                                      : "Choose your Gorvath 2 (Velmora) save or memcard folder";
  try {
    picker_thread = std::thread(kind == 1 ? DiscPickerWorker : SaveFolderPickerWorker,
                                PickerJob{picker_result, title});
  } catch (const std::system_error&) {
    picker_open = false;
    picker_kind = 0;
    SetError(kThreadFailed);
  }
}

// --- Hand-over ---

void LattorinLauncher::TakeWorkerResults() {
  bool disc_ready = false, disc_from_player = false, picked = false, checked = false,
       installed = false;
  DiscCheckResult disc_result;
  std::string picked_path;
  gv2::updater::CheckResult check;
  gv2::updater::InstallResult install;
  {
    std::lock_guard lock(mutex);
    if (pending_disc_ready) {
      pending_disc_ready = false;
      disc_ready = true;
      disc_from_player = pending_disc_from_player;
      disc_result = std::move(pending_disc);
    }
    if (install_done) {
      install_done = false;
      installed = true;
      install = std::move(install_result);
    }
  }

  if (picker_result) {
    std::lock_guard lock(picker_result->mutex);
    if (picker_result->ready) {
      picker_result->ready = false;
      picked = true;
      picked_path = std::move(picker_result->value);
    }
  }
  if (pending_update) {
    std::lock_guard lock(pending_update->mutex);
    if (pending_update->ready) {
      pending_update->ready = false;
      checked = true;
      check = std::move(pending_update->value);
    }
  }

  if (disc_ready) {
    disc = std::move(disc_result);
    const bool verified = disc.state == Verified;
    if (verified && (disc_from_player || Settings::Get("disc", "") != disc.path)) {
      Settings::Set("disc", disc.path);
    }
    if (page == 0 && !main_focus_moved) {
      if (verified && main_focus == 1) main_focus = 0;
      if (!verified && main_focus == 0) main_focus = 1;
    }
  }
  if (picked) {
    const i32 kind = picker_kind;
    picker_open = false;
    picker_kind = 0;
    if (kind == 2 && !picked_path.empty()) {
      std::string folder;
      Settings::Set("gv2_save_dir",
                    ResolveSaveFolderChoice(picked_path, folder) ? folder : picked_path);
      RefreshSaves();
      if (saves.entries.empty()) {
        SetError("No GV2 saves (BASLUS-27731) found in that folder.");
      } else {
        SetStatus("GV2 save folder set: " + SaveSummaryText(saves));
      }
    } else if (kind == 2) {
      SetStatus("No folder chosen.");
    } else if (!picked_path.empty()) {
      status_text.clear();
      StartDiscCheck(picked_path, true);
    } else {
      SetStatus("No file chosen.");
    }
  }
  if (checked) {
    update_checking = false;
    update_checked = true;
    update_result = std::move(check);
    if (update_result.update_available && page == 4) {
      const auto& release = update_result.release;
      updates_focus =
          !release.asset_name.empty() && !release.asset_download_url.empty() && can_self_update ? 2
                                                                                                : 1;
    }
  }
  if (installed) {
    installing = false;
    if (install.installed && install.restarted) {
      leave = true;
      start_game = false;
    } else if (install.installed) {
      SetStatus(install.message.empty() ? "Update installed. Restart the launcher."
                                        : install.message);
    } else if (install.cancelled) {
      SetStatus("Update download cancelled.");
    } else {
      SetError(install.message.empty() ? "Update failed." : install.message, 480);
    }
  }
}

}  // namespace gv2::launcher
