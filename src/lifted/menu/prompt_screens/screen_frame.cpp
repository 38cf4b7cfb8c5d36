/*
 * Runs input and callbacks before any drawing, so a looping caller can test for exit after a fully
 * drawn frame.
 */
#include "lifted/menu/prompt_screens/screen_frame.h"

#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/image_editor/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

void RunMenu2DScreenFrame() {
  Menu2DReadInput();
  SetupMenuViewMatrix();
  RunMenuScreenTasks();
  RunMenuSlotUpdates();
  RunMenuSlotDraws();
  RunDeferredCalls();
  RunLateDeferredCalls();
  RunMenuSlotFinals();
  RunMenuScreenPostTasks();
  SoundTick();
  FlipMenu2DDisplayBuffers();
  MenuVif1Kick1();
  // Mode 0 blocks until the paths are idle, not merely polls them.
  sceGsSyncPath(0, 0);
  DrawMenu2DFrame(0);
  sceGsSyncPath(0, 0);
  MenuVif1Kick2();
  sceGsSyncPath(0, 0);
  DrawMenu2DFrame(1);
  // Leaves no transfer in flight when the caller starts another frame or exits.
  sceGsSyncPath(0, 0);
}

}  // namespace lifted
