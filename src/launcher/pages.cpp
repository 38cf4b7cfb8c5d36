// Page dispatch, navigation, the page actions and the status line.
#include <algorithm>
#include <filesystem>

#include "base/path.h"
#include "ui/text/text.h"

#include "base/settings.h"
#include "launcher/launcher.h"
#include "platform/dialogs/dialogs.h"
#include "ui/prompts/selection.h"
#include "ui/settings/catalogue.h"
#include "ui/settings/overlay/draw.h"
#include "ui/settings/values.h"
#include "ui/widgets/backdrop.h"
#include "ui/widgets/hints.h"
#include "ui/widgets/page.h"

namespace gv2::launcher {
namespace {

using ps2host::Settings;
using ui::UiRect;

enum Button : u32 { kMenu, kUp, kDown, kLeft, kRight, kConfirm, kBack, kReset, kPrevTab, kNextTab };
constexpr bool Has(u32 mask, Button button) { return (mask >> button & 1) != 0; }

bool OpenInBrowser(const std::string& address) {
  if (address.size() <= 8 || !address.starts_with("https://")) return false;
  if (address.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) return false;
  platform::OpenWebPage(address);
  return true;
}

bool OpenFolderInShell(const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code error;
  std::filesystem::create_directories(ps2host::ToPath(folder), error);
  if (!std::filesystem::is_directory(ps2host::ToPath(folder), error)) return false;
  platform::OpenWebPage(folder);
  return true;
}

bool SwitchOn(const ui::SettingItem* item) {
  return item && ui::ParseBoolText(ui::SettingValueText(*item, true));
}

// Moves a focus over n items; returns whether it changed.
bool Step(i32& focus, i32 n, i32 by) {
  const i32 before = focus;
  focus = (focus + by + n) % n;
  return focus != before;
}

}  // namespace

UiRect FooterBackHintRect() {
  static constexpr ui::ButtonHint kHints[] = {{ui::HintButton::Confirm, "SELECT"},
                                              {ui::HintButton::Back, "BACK"}};
  const std::vector<UiRect> rects =
      ui::LayoutButtonHints(ui::kFooterArea, ui::CurrentPromptFamily(), kHints, 1.0f);
  return rects.size() == 2 ? rects[1] : UiRect{};
}

void LattorinLauncher::DiscStatusText(std::string& text, bool& is_error) const {
  is_error = false;
  switch (disc.state) {
    case None: text = "Choose your disc image in ASSEMBLY to get started."; return;
    case Checking: text = "Checking your disc image..."; return;
    case Verified: text = "Ready for sortie. Your disc image is verified."; return;
    default:
      is_error = true;
      text = disc.message.empty() ? "The disc image can't be used. Choose it again in ASSEMBLY."
                                  : disc.message;
  }
}

void LattorinLauncher::StatusText(std::string& text, bool& is_error) const {
  is_error = false;
  text.clear();
  if (!status_text.empty() && frame <= status_until) {
    text = status_text;
    is_error = status_is_error;
    return;
  }
  if (picker_open) {
    text = picker_kind == 1 ? "Choose your disc image in the file picker..."
                            : "Choose your Gorvath 2 (Velmora) save or memcard folder...";
    return;
  }
  switch (page) {
    case 0: DiscStatusText(text, is_error); return;
    case 1:
      if (disc.state == None) {
        text = "Choose your disc image with BROWSE.";
      } else if (disc.state == Checking) {
        text = "Checking your disc image...";
      } else if (disc.state == Verified) {
        text = "The disc checks out. Press SORTIE to launch, or return to the main menu.";
      } else {
        text = disc.message;
        is_error = true;
      }
      return;
    case 2: text = "Texture pack changes apply when you sortie (Tab toggles live in-game)."; return;
    case 4: {
      const std::string& version = update_result.release.version;
      if (managed) {
        text = "Pelorin keeps this up to date.";
      } else if (installing) {
        std::lock_guard lock(mutex);
        text = progress.text.empty() ? "Installing update..." : progress.text;
      } else if (update_checking) {
        text = "Checking GitHub for newer releases...";
      } else if (update_checked && !update_result.ok) {
        text = update_result.message.empty() ? "Could not check GitHub for updates."
                                             : update_result.message;
        is_error = true;
      } else if (update_checked && update_result.update_available) {
        if (update_result.release.asset_name.empty() ||
            update_result.release.asset_download_url.empty()) {
          text = "v" + version +
                 " is available on GitHub (no automatic package for this platform). Use OPEN "
                 "RELEASES.";
        } else if (can_self_update) {
          text =
              "v" + version + " is ready to install. Updating keeps your disc, saves and settings.";
        } else {
          is_error = true;
          text = !self_update_blocker.empty()
                     ? self_update_blocker
                     : "v" + version + " is available, but this folder isn't writable.";
        }
      } else if (update_checked) {
        text = "You are running the latest version (v" + update_result.current_version + ").";
      } else {
        text = "Press CHECK NOW to check GitHub for updates.";
      }
      return;
    }
    default: return;
  }
}

void LattorinLauncher::TrySortie() {
  if (disc.state != Verified) {
    Play(Sound::Refused);
    DiscStatusText(status_text, status_is_error);
    status_until = frame + 300;
    return;
  }
  Play(Sound::Sortie);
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
      StartDiscCheck(disc.path, true);
      return;
    case 2: OpenPicker(2); return;
    case 3:
      Play(Sound::Open);
      if (!Settings::Get("gv2_save_dir", "").empty()) Settings::Set("gv2_save_dir", "");
      RefreshSaves();
      if (saves.entries.empty()) {
        SetStatus("Auto-detect refreshed. No Gorvath 2 (Velmora) saves found.");
      } else {
        SetStatus("GV2 saves detected: " + SaveSummaryText(saves));
      }
      return;
    case 4:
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
  static constexpr const char* kSwitches[] = {"hd_textures", nullptr, "hd_fonts", "texture_pack"};
  if (item == 0 || item == 2 || item == 3) {
    const ui::SettingItem* setting = ui::SettingLabel(kSwitches[item]);
    if (!setting) return;
    ui::ApplySetting(*setting, SwitchOn(setting) ? "off" : "on", true);
    Play(Sound::Switch);
  } else if (item == 1) {
    const ui::SettingItem* textures = ui::SettingLabel("hd_textures");
    const ui::SettingItem* scale = ui::SettingLabel("hd_texture_scale");
    if (!scale || (textures && !SwitchOn(textures))) {
      Play(Sound::Refused);
      return;
    }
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
  if (managed) {
    open_releases();
  } else if (installing) {
    Play(Sound::Back);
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

void LattorinLauncher::PageInput(u32 pressed, u32 fired, const Pointer& pointer) {
  const bool back_hint =
      pointer.present && pointer.left_click && FooterBackHintRect().Contains(pointer.x, pointer.y);
  const auto hover = [&](i32& focus, i32 item, const auto& activate) {
    if (pointer.left_click) {
      focus = item;
      activate(item);
    } else if (pointer.moved && focus != item) {
      focus = item;
      Play(Sound::Move);
    }
  };
  switch (page) {
    case 0: {
      if (Has(fired, kUp)) {
        main_focus = (main_focus + 5) % 6;
        main_focus_moved = true;
        Play(Sound::Move);
      }
      if (Has(fired, kDown)) {
        main_focus = (main_focus + 1) % 6;
        main_focus_moved = true;
        Play(Sound::Move);
      }
      if (Has(pressed, kConfirm)) OpenMenuItem(main_focus);
      if (!pointer.present || leave || page != 0) return;
      if (pointer.x < 52 || pointer.x >= 432) return;
      for (i32 i = 0; i < 6; ++i) {
        if (pointer.y < 144 + 68 * i || pointer.y >= 204 + 68 * i) continue;
        if (pointer.left_click) {
          main_focus = i;
          main_focus_moved = true;
          OpenMenuItem(i);
        } else if (pointer.moved && main_focus != i) {
          main_focus = i;
          main_focus_moved = true;
          Play(Sound::Move);
        }
      }
      return;
    }
    case 1: {
      const i32 n = disc.state == Verified ? 6 : 4;
      assembly_focus = std::clamp(assembly_focus, 0, n - 1);
      if (Has(pressed, kBack) || (pointer.present && pointer.right_click)) {
        Play(Sound::Back);
        ReturnToMainPage();
        return;
      }
      if ((Has(fired, kUp) || Has(fired, kLeft)) && Step(assembly_focus, n, -1)) Play(Sound::Move);
      if ((Has(fired, kDown) || Has(fired, kRight)) && Step(assembly_focus, n, 1)) {
        Play(Sound::Move);
      }
      if (Has(pressed, kConfirm)) OnAssemblyAction(assembly_focus);
      if (!pointer.present || page != 1) return;
      if (back_hint) {
        Play(Sound::Back);
        ReturnToMainPage();
        return;
      }
      static constexpr UiRect kItems[] = {{996, 138, 114, 38}, {1118, 138, 100, 38},
                                          {996, 392, 114, 38}, {1118, 392, 100, 38},
                                          {866, 544, 204, 42}, {1082, 544, 136, 42}};
      for (i32 i = 0; i < n; ++i) {
        if (!kItems[i].Contains(pointer.x, pointer.y)) continue;
        hover(assembly_focus, i, [this](i32 item) { OnAssemblyAction(item); });
        return;
      }
      return;
    }
    case 2: {
      if (Has(pressed, kBack) || (pointer.present && pointer.right_click)) {
        Play(Sound::Back);
        ReturnToMainPage();
        return;
      }
      if (Has(fired, kUp)) {
        parts_focus = (parts_focus + 4) % 5;
        Play(Sound::Move);
      }
      if (Has(fired, kDown)) {
        parts_focus = (parts_focus + 1) % 5;
        Play(Sound::Move);
      }
      if (Has(pressed, kConfirm)) {
        OnPartsAction(parts_focus);
      } else if ((Has(pressed, kLeft) || Has(pressed, kRight)) && parts_focus >= 0 &&
                 parts_focus <= 3) {
        OnPartsAction(parts_focus);
      }
      if (!pointer.present) return;
      if (back_hint) {
        Play(Sound::Back);
        ReturnToMainPage();
        return;
      }
      if (pointer.x >= 1218) return;
      static constexpr UiRect kRows[] = {{476, 140, 742, 56},
                                         {476, 198, 742, 44},
                                         {476, 244, 742, 56},
                                         {476, 336, 742, 56},
                                         {1018, 540, 200, 42}};
      for (i32 i = 0; i < 5; ++i) {
        if (!kRows[i].Contains(pointer.x, pointer.y)) continue;
        hover(parts_focus, i, [this](i32 item) { OnPartsAction(item); });
        return;
      }
      return;
    }
    case 4: {
      const i32 n = UpdateButtonCount();
      updates_focus = std::clamp(updates_focus, 0, n - 1);
      const auto back = [this] {
        Play(Sound::Back);
        if (installing) {
          cancel_install.exchange(true);
          SetStatus("Cancelling download...");
        } else {
          ReturnToMainPage();
        }
      };
      if (Has(pressed, kBack) || (pointer.present && pointer.right_click)) {
        back();
        return;
      }
      if (n >= 2) {
        if (Has(fired, kUp) || Has(fired, kLeft)) {
          Step(updates_focus, n, -1);
          Play(Sound::Move);
        }
        if (Has(fired, kDown) || Has(fired, kRight)) {
          Step(updates_focus, n, 1);
          Play(Sound::Move);
        }
      }
      if (Has(pressed, kConfirm)) OnUpdateAction(updates_focus);
      if (!pointer.present || page != 4) return;
      if (back_hint) {
        back();
        return;
      }
      static constexpr UiRect kOne[] = {{1014, 542, 204, 42}};
      static constexpr UiRect kTwo[] = {{824, 542, 178, 42}, {1014, 542, 204, 42}};
      static constexpr UiRect kThree[] = {
          {640, 542, 178, 42}, {830, 542, 194, 42}, {1036, 542, 182, 42}};
      const UiRect* rects = n == 1 ? kOne : n == 2 ? kTwo : kThree;
      for (i32 i = 0; i < n; ++i) {
        if (!rects[i].Contains(pointer.x, pointer.y)) continue;
        hover(updates_focus, i, [this](i32 item) { OnUpdateAction(item); });
        return;
      }
      return;
    }
    default: return;
  }
}

void LattorinLauncher::DrawPage(std::vector<u32>& frame_buffer, i32 width, i32 height, float pulse,
                                bool blink) {
  const ui::LauncherBackdrop& backdrop = ui::GetLauncherBackdrop(width, height);
  frame_buffer.assign(backdrop.pixels.begin(), backdrop.pixels.end());
  ui::UiCanvas canvas{width, height, frame_buffer};
  ui::DrawBackdropHexRings(canvas, pulse);
  const float s = ui::PageScale(width, height);
  switch (page) {
    case 0: DrawSortiePage(*this, canvas, s, blink); break;
    case 1: DrawAssemblyPage(*this, canvas, s); break;
    case 2: DrawPartsPage(*this, canvas, s); break;
    case 3: ui::DrawSettingsOverlay(canvas, settings_overlay, true); break;
    case 4: DrawUpdatesPage(*this, canvas, s); break;
    default: break;
  }
}

void DrawLauncherButton(ui::UiCanvas& canvas, const UiRect& design, bool focused, bool primary,
                        float s, std::string_view label, float size, float tracking) {
  const UiRect r = design.Scaled(s);
  const ui::Colour fill = primary ? 0xFF183BC4 : focused ? 0x91FFB43F : 0x4EC49F2C;
  const ui::Colour outline = focused ? 0xFF3AD2FF : primary ? 0xFF2F6AFF : 0xFFC49F2C;
  const float width = std::max(1.0f, (focused ? 2.0f : 1.1f) * s);
  canvas.DrawParallelogram(r.x, r.y, r.w, r.h, 10 * s, fill, outline, width,
                           primary ? std::optional<ui::Colour>(0xFF2F6AFF) : std::nullopt);
  ui::DrawTextCentered(canvas, ui::UiFont::OrbitronBold, ui::ScaledSize(size, s, 8), tracking * s,
                       label, r, focused || primary ? 0xFFFFFFFF : 0xFFF5ECD6);
}

}  // namespace gv2::launcher
