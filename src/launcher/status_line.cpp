// The status line: a message of the moment, else what the page in view has to say.
#include "launcher/launcher.h"

namespace gv2::launcher {

// Picks the one line of text to show and tells whether it is an error. A timed message set by
// SetStatus or SetError goes first, then the prompt for an open picker, then the text of the page
// in view. The choice is made afresh on every call from the launcher's state, so nothing has to be
// reset when a check or an install ends.
void LattorinLauncher::DiscStatusText(std::string& text, bool& is_error) const {
  is_error = false;
  switch (disc.state) {
    case None: text = "Choose your disc image in ASSEMBLY to get started."; return;
    case Checking: text = "Checking your disc image..."; return;
    case Verified: text = "Ready for sortie. Your disc image is verified."; return;
    // Any state but the three above is a failure; the check's own message is preferred, and the
    // fixed sentence covers an empty one.
    default:
      is_error = true;
      text = disc.message.empty() ? "The disc image can't be used. Choose it again in ASSEMBLY."
                                  : disc.message;
  }
}

void LattorinLauncher::StatusText(std::string& text, bool& is_error) const {
  // Both outputs are reset first, because several branches below set only the text or return
  // without touching either.
  is_error = false;
  text.clear();
  // The last frame counts too: a message with status_until at 1300 still shows in frame 1300 and
  // gives way in 1301.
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
    // The order of these tests matters: a running install or check hides the result of an earlier
    // check, which stays in update_result meanwhile.
    case 4: {
      const std::string& version = update_result.release.version;
      if (managed) {
        text = "Pelorin keeps this up to date.";
      } else if (installing) {
        // The install worker replaces progress through OnUpdateProgress, so its text is copied
        // under the same mutex.
        std::lock_guard lock(mutex);
        text = progress.text.empty() ? "Installing update..." : progress.text;
      } else if (update_checking) {
        text = "Checking GitHub for newer releases...";
      } else if (update_checked && !update_result.ok) {
        text = update_result.message.empty() ? "Could not check GitHub for updates."
                                             : update_result.message;
        is_error = true;
      } else if (update_checked && update_result.update_available) {
        // Both the name and the download address of a package are needed; with either one empty
        // the player is sent to the releases page instead.
        if (update_result.release.asset_name.empty() ||
            update_result.release.asset_download_url.empty()) {
          text = "v" + version +
                 " is available on GitHub (no automatic package for this platform). Use OPEN "
                 "RELEASES.";
        } else if (can_self_update) {
          text =
              "v" + version + " is ready to install. Updating keeps your disc, saves and settings.";
        } else {
          // A package exists but cannot be installed here, so the line turns into an error and
          // gives the specific blocker if one is known.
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
    // Other pages have nothing to say and leave the text empty.
    default: return;
  }
}

}  // namespace gv2::launcher
