// One frame of the 2D element screens that run their own frame loops.
#pragma once

namespace lifted {

// The menu's callback passes, the sound, the display step, and the 2D elements drawn in two
// halves between the VIF1 kicks, each behind a wait for the GS paths. Both screens' loops run
// the same nineteen calls in the same order.
void RunMenu2DScreenFrame();

}  // namespace lifted
