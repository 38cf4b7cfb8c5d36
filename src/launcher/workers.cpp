// The launcher's life, its status line, and the hand-over of what its workers found.
#include "base/log.h"
#include "base/settings.h"
#include "launcher/launcher.h"
#include "ui/sound/ui_sound.h"

namespace gv2::launcher {

using ps2host::Settings;

// Ties the launcher's workers to its state: TakeWorkerResults collects what the disc, picker,
// update and install threads have left and applies it on the calling thread. Each result sits
// behind a mutex with a ready flag, which is cleared on taking so that it is applied once.
// Messages set along the way are timed by the frame counter. On destruction, threads that may hang
// are let go and the others are told to stop and joined.
LattorinLauncher::LattorinLauncher(LauncherConfig* config) : config(config) {}

LattorinLauncher::~LattorinLauncher() {
  // Both flags go up before any join: the texture scan polls closing, and the install was handed
  // cancel_install.
  closing.exchange(true);
  cancel_install.exchange(true);
  // An open dialog, a slow answer from the network or a disc read that hangs must not hold the
  // window up.
  LetGoOfDiscWorker();
  // A missing slot counts as finished. Taking a result clears ready, so a thread whose result was
  // already taken is detached below as well, which does no harm.
  const auto finished = [](auto& slot) {
    if (!slot) return true;
    std::lock_guard lock(slot->mutex);
    return slot->ready;
  };
  // Detaching is possible because these two workers hold their slot through a shared pointer and
  // write there, not into the launcher.
  if (picker_thread.joinable() && !finished(picker_result)) picker_thread.detach();
  if (update_thread.joinable() && !finished(pending_update)) update_thread.detach();
  // Whatever is still joinable must be joined, since destroying a joinable std::thread ends the
  // program. The scan and install workers also use the launcher's own members until they return.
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
  // Set in frame 1000, the message lasts through frame 1300.
  status_until = frame + 300;
}

void LattorinLauncher::SetError(const std::string& text, u64 frames) {
  status_text = text;
  status_is_error = true;
  status_until = frame + frames;
}

void LattorinLauncher::TakeWorkerResults() {
  bool disc_ready = false, disc_from_player = false, picked = false, checked = false,
       installed = false;
  DiscCheckResult disc_result;
  std::string picked_path;
  gv2::updater::CheckResult check;
  gv2::updater::InstallResult install;
  {
    // Results are moved into locals under their locks and acted on after all locks are released,
    // so the slow or locking work below never holds up a worker.
    std::lock_guard lock(mutex);
    if (install_done) {
      install_done = false;
      installed = true;
      install = std::move(install_result);
    }
  }

  if (pending_disc) {
    std::lock_guard lock(pending_disc->mutex);
    if (pending_disc->ready) {
      pending_disc->ready = false;
      disc_ready = true;
      disc_from_player = pending_disc->from_player;
      disc_result = std::move(pending_disc->result);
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
    // The image that the launcher was started with, and cannot use, is named in the log as well.
    if (!verified && !disc_from_player && !disc.path.empty()) {
      ps2host::Log("[launcher] %s cannot be used: %s", disc.path.c_str(), disc.message.c_str());
    }
    // A verified image is stored when the player chose it or when it differs from the stored one;
    // a failed one never replaces the setting.
    if (verified && (disc_from_player || Settings::Get("disc", "") != disc.path)) {
      Settings::Set("disc", disc.path);
    }
    // Until the player has moved the focus, it follows the disc: from entry 1 to 0 once verified,
    // from 0 to 1 when it is not.
    if (page == 0 && !main_focus_moved) {
      if (verified && main_focus == 1) main_focus = 0;
      if (!verified && main_focus == 0) main_focus = 1;
    }
  }
  if (picked) {
    // The kind is copied first because the reset below clears it, and the branches still need it.
    const i32 kind = picker_kind;
    picker_open = false;
    picker_kind = 0;
    if (kind == 2 && !picked_path.empty()) {
      std::string folder;
      // The resolved folder is stored if there is one, else the path as picked, so the setting
      // changes even when no saves are found there.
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
      // An older message would hide the progress of the check, as StatusText shows a timed message
      // before the page's own text.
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
      // Index 2 is the third button, which UpdateButtonCount grants only under these same
      // conditions; otherwise the focus goes to the second.
      updates_focus =
          !release.asset_name.empty() && !release.asset_download_url.empty() && can_self_update ? 2
                                                                                                : 1;
    }
  }
  if (installed) {
    installing = false;
    if (install.installed && install.restarted) {
      // The update has already restarted the program, so this one leaves without starting the
      // game.
      leave = true;
      start_game = false;
    } else if (install.installed) {
      SetStatus(install.message.empty() ? "Update installed. Restart the launcher."
                                        : install.message);
    } else if (install.cancelled) {
      SetStatus("Update download cancelled.");
    } else {
      // A failed install stays on the line for 480 frames, longer than the 300 of a plain status.
      SetError(install.message.empty() ? "Update failed." : install.message, 480);
    }
  }
}

}  // namespace gv2::launcher
