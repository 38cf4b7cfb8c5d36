// A whole menu frame that reads no pad, for code that waits on something outside the menu and has
// to keep the screen alive meanwhile.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

void MenuFrameNoInput::Body() {
  if (MenuMode == kMenuEnding) return;
  SoundTick();
  MenuFrameStart();
  SetupMenuViewMatrix();
  // The slot finals come before the screen post-tasks here, unlike in the menu's own frame.
  RunMenuScreenTasks();
  RunMenuSlotUpdates();
  RunMenuSlotDraws();
  RunMenuSlotFinals();
  RunMenuScreenPostTasks();
  RunDeferredCalls();
  RunLateDeferredCalls();
  sceGsSyncPath(0, 0);
  const i32 field = GsWaitVerticalBlank(0);
  const i32 half_line = field == 0 ? 1 : 0;
  const i32 index = MenuDisplayIndex;
  GsSetDrawOffset(MenuDisplayBuffers->packets[index == 1 ? 1 : 0]->draw, 2048, 2048, half_line);
  FlushCache(0);
  GsSwapDoubleBuffer(MenuDisplayBuffers, MenuDisplayIndex);
  MenuDisplayIndex = 1 - MenuDisplayIndex;
  MenuVif1Kick1();
  MenuVif1Kick2();  // through the dispatcher, where the port's override waits for it
}

}  // namespace lifted
