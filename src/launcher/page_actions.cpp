// What the items of the pages do when they are chosen.
#include <filesystem>
#include <system_error>

#include "base/path.h"
#include "base/settings.h"
#include "launcher/launcher.h"
#include "platform/dialogs/dialogs.h"
#include "ui/settings/catalogue.h"
#include "ui/settings/values.h"

namespace gv2::launcher {
namespace {

using ps2host::Settings;

// Accepts only https addresses with something after the scheme, and none that contain a line break
// or a zero byte. The explicit length 3 keeps the zero byte in the search set; a plain literal
// would end before it.
bool OpenInBrowser(const std::string& address) {
  if (address.size() <= 8 || !address.starts_with("https://")) return false;
  if (address.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) return false;
  platform::OpenWebPage(address);
  return true;
}

bool OpenFolderInShell(const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code error;
  // The error from creating is ignored, because the directory test that follows decides. Both
  // calls take an error code, so neither throws for a file system error.
  std::filesystem::create_directories(ps2host::ToPath(folder), error);
  if (!std::filesystem::is_directory(ps2host::ToPath(folder), error)) return false;
  platform::OpenWebPage(folder);
  return true;
}

// A setting that is missing counts as off.
bool SwitchOn(const ui::SettingItem* item) {
  return item && ui::ParseBoolText(ui::SettingValueText(*item, true));
}

}  // namespace

void LattorinLauncher::TrySortie() {
  if (disc.state != Verified) {
    Play(Sound::Refused);
    // Copies the disc's own status into the status line for 300 frames: refused at frame 1000, it
    // is due until frame 1300.
    DiscStatusText(status_text, status_is_error);
    status_until = frame + 300;
    return;
  }
  Play(Sound::Sortie);
  // Only flags are set here; LauncherMain acts on them at the start of its next pass.
  leave = true;
  start_game = true;
}

void LattorinLauncher::OpenMenuItem(i32 item) {
  switch (item) {
    case 0: TrySortie(); return;
    case 1:
      Play(Sound::Open);
      page = 1;
      status_text.clear();
      RefreshSaves();
      // With a verified disc the focus starts on item 4, which leads back to the main page,
      // otherwise on item 0, which opens the disc picker.
      assembly_focus = disc.state == Verified ? 4 : 0;
      return;
    case 2:
      Play(Sound::Open);
      page = 2;
      status_text.clear();
      parts_focus = 0;
      StartTexturePackScan(true);
      RefreshSaves();
      return;
    case 3:
      Play(Sound::Open);
      page = 3;
      status_text.clear();
      // Drops a key capture or drag left over from the last visit, so it cannot take the first
      // input.
      settings_overlay.EndCaptureAndDrag();
      settings_overlay.notice.clear();
      return;
    case 4: {
      Play(Sound::Open);
      page = 4;
      status_text.clear();
      bool may_check = true;
      if (installing) {
        updates_focus = 0;
        may_check = !update_checked;
      } else if (update_checked && UpdateInstallable()) {
        updates_focus = 2;
        may_check = false;
      } else {
        updates_focus = 0;
        may_check = !update_checked;
      }
      if (may_check && !update_checking && !updater_config.repository.empty() && !dump_requested) {
        StartUpdateCheck();
      }
      return;
    }
    case 5:
      Play(Sound::Back);
      leave = true;
      start_game = false;
      return;
    default: return;
  }
}

void LattorinLauncher::ReturnToMainPage() {
  page = 0;
  status_text.clear();
  // Follows the disc's state: once it is verified, the focus goes from item 1 to item 0, unless
  // the player moved it. Without a verified disc it may not rest on item 0, which would refuse.
  if (disc.state == Verified && main_focus == 1 && !main_focus_moved) main_focus = 0;
  if (disc.state != Verified && main_focus == 0) main_focus = 1;
}

void LattorinLauncher::OnAssemblyAction(i32 item) {
  switch (item) {
    case 0: OpenPicker(1); return;
    case 1:
      if (disc.path.empty()) {
        Play(Sound::Refused);
        SetError("Use BROWSE to choose your disc image.");
        return;
      }
      Play(Sound::Open);
      // Checks the same path again, for instance after the file has changed.
      StartDiscCheck(disc.path, true);
      return;
    case 2: OpenPicker(2); return;
    case 3:
      Play(Sound::Open);
      if (!Settings::Get("gv2_save_dir", "").empty()) Settings::Set("gv2_save_dir", "");
      RefreshSaves();
      // Reads `saves` straight after RefreshSaves, so the text tells what that call left there.
      if (saves.entries.empty()) {
        SetStatus("Auto-detect refreshed. No Gorvath 2 (Velmora) saves found.");
      } else {
        SetStatus("GV2 saves detected: " + SaveSummaryText(saves));
      }
      return;
    case 4:
      // PageInput offers items 4 and 5 only for a verified disc; the test here holds for other
      // callers too.
      if (disc.state != Verified) return;
      Play(Sound::Open);
      page = 0;
      main_focus = 0;
      main_focus_moved = false;
      status_text.clear();
      return;
    case 5:
      if (disc.state == Verified) TrySortie();
      return;
    default: return;
  }
}

void LattorinLauncher::OnPartsAction(i32 item) {
  // Indexed by item. Item 1 has no entry because it changes the scale, not a switch.
  static constexpr const char* kSwitches[] = {"hd_textures", nullptr, "hd_fonts", "texture_pack"};
  if (item == 0 || item == 2 || item == 3) {
    const ui::SettingItem* setting = ui::SettingLabel(kSwitches[item]);
    if (!setting) return;
    ui::ApplySetting(*setting, SwitchOn(setting) ? "off" : "on", true);
    Play(Sound::Switch);
  } else if (item == 1) {
    const ui::SettingItem* textures = ui::SettingLabel("hd_textures");
    const ui::SettingItem* scale = ui::SettingLabel("hd_texture_scale");
    // The scale can't be changed while HD textures are off. If the textures setting itself is
    // missing, that does not block it.
    if (!scale || (textures && !SwitchOn(textures))) {
      Play(Sound::Refused);
      return;
    }
    // Any value other than 4x goes to 4x.
    ui::ApplySetting(*scale, ui::SettingValueText(*scale, true) == "4x" ? "2x" : "4x", true);
    Play(Sound::Switch);
  } else if (item == 4) {
    const std::string folder = TexturePackFolder(*config);
    if (OpenFolderInShell(folder)) {
      Play(Sound::Open);
      SetStatus("Opened texture pack folder.");
    } else {
      Play(Sound::Refused);
      SetError("Could not open folder: " + folder);
    }
    StartTexturePackScan(true);
    RefreshSaves();
  }
}

void LattorinLauncher::OnUpdateAction(i32 item) {
  const auto open_releases = [this] {
    const std::string address = ReleasesPageUrl();
    if (!address.empty() && OpenInBrowser(address)) {
      Play(Sound::Open);
      SetStatus("Opened GitHub releases in your browser.");
    } else {
      Play(Sound::Refused);
      SetError("Could not open browser for " + address);
    }
  };
  // The order matters: a managed install sends every item to the releases page, and a running
  // install turns every item into cancel. Only after these does the item number count.
  if (managed) {
    open_releases();
  } else if (installing) {
    Play(Sound::Back);
    // This only asks for the cancel; `installing` stays set here, so the page keeps its installing
    // state for now.
    cancel_install.exchange(true);
    SetStatus("Cancelling download...");
  } else if (item == 2) {
    if (!UpdateInstallable()) return;
    Play(Sound::Open);
    StartUpdateInstall();
  } else if (item == 1) {
    open_releases();
  } else if (item == 0) {
    if (update_checking) {
      Play(Sound::Refused);
      return;
    }
    Play(Sound::Open);
    SetStatus("Checking GitHub for updates...");
    StartUpdateCheck();
  }
}

}  // namespace gv2::launcher
