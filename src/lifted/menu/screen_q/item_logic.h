// The item page's frame logic as far as it is written: its loading phases, the build of its
// widgets over the first frames, the input gate, the buy and sell questions, the switch between
// the list view and the panel view with the panel group's slide, the cursor's row moves with
// their one-row scroll and its animation, the leave press and the frame's tail with the
// hand-over. The page moves with the rows that enter in them are still to come, and until they
// are the frame task stays unwritten. Runs on the game's thread.
#pragma once

namespace lifted::screen_q {

void RunItemPageLogic();

}  // namespace lifted::screen_q
