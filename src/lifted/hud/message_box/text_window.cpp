// The text window's panel and text.
#include "lifted/hud/message_box/routines.h"

namespace lifted {

// The game has this routine twice, one after the other.
void ResetTextWindow::Body() {
  TextWindow->state = 0;
  TextWindow->text_fade_state = 0;
  TextWindow->element_count = 0;
  TextWindow->hold_timer = 0;
  TextWindow->wait_frames = 0;
  TextWindow->panel_height = 0;
  TextWindow->text_fade_level = 0;
}

}  // namespace lifted
