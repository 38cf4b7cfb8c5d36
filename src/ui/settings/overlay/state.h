// What the player has selected in the settings overlay, and what the overlay is busy with. The
// launcher keeps one for its SYSTEM page and the game another.
#pragma once

#include <string>

#include "base/types.h"

namespace gv2::ui {

struct SettingsOverlayState {
  static constexpr i32 kNoRow = -1;

  i32 tab = 0;
  i32 row = 0;     // One past the tab's last setting is the RESET TAB button.
  i32 scroll = 0;  // The first visible row.

  i32 capture_row = kNoRow;    // The row that waits for its key.
  bool capture_armed = false;  // Every key has been up since the capture began.
  u64 capture_deadline = 0;

  u64 frame_counter = 0;  // The owner advances it; captures and notices are timed by it.

  bool drag_active = false;  // A slider follows the pointer.
  i32 drag_row = kNoRow;

  std::string notice;
  bool notice_is_warning = false;
  u64 notice_until = 0;

  std::string render_key;  // A summary of the picture that the game's panel last painted.

  bool NoticeShown() const { return !notice.empty() && frame_counter <= notice_until; }

  void EndCaptureAndDrag() {
    capture_row = kNoRow;
    drag_active = false;
    drag_row = kNoRow;
  }
};

}  // namespace gv2::ui
