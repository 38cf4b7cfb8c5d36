// The two frame loops of screen M, and the page dispatch that runs inside the first: whole menu
// frames, run from inside the calling screen's own code, until the screen or its sub-screen ends.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/profile_editor/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

// The pages' cursor moves repeat while held: up, down, left, right.
constexpr u32 kPageRepeatedButtons[] = {0x10, 0x40, 0x80, 0x20};
constexpr u32 kRepeatDelay = 20;
constexpr u32 kRepeatInterval = 10;

constexpr i32 kDrawCentre = 2048;
constexpr i32 kWriteBackAll = 0;

// Shows the buffer drawn this frame after the vertical blank; answers whether the next frame is
// drawn half a line down (an interlaced frame that starts on the even field).
i32 FlipMenuBuffers() {
  sceGsSyncPath(0, 0);
  const i32 field = GsWaitVerticalBlank(0);
  const i32 half_line = field == 0 ? 1 : 0;
  const Ptr<DrawEnvBlock> draw = MenuDisplayIndex == 1 ? MenuDisplayBuffers->packets[1]->draw
                                                       : MenuDisplayBuffers->packets[0]->draw;
  GsSetDrawOffset(draw, kDrawCentre, kDrawCentre, half_line);
  FlushCache(kWriteBackAll);
  GsSwapDoubleBuffer(MenuDisplayBuffers, MenuDisplayIndex);
  MenuDisplayIndex = 1 - MenuDisplayIndex;
  return half_line;
}

// The callback passes of one menu frame, in their order.
void RunMenuPasses() {
  RunMenuScreenTasks();
  RunMenuSlotUpdates();
  RunMenuSlotDraws();
  RunDeferredCalls();
  RunLateDeferredCalls();
  RunMenuSlotFinals();
  RunMenuScreenPostTasks();
  SoundTick();
}

}  // namespace

// The screen's end is seen after the input and the page of the frame after the one in which its
// task set the end byte; that last frame runs no pass and shows nothing.
void ScreenMFrameLoop::Body(Ptr<PlayerProfileRecord> profile, u32 options) {
  const Ptr<ScreenMWork> work = MenuWorkAreaTable[kScreenMWorkArea].Load().As<ScreenMWork>();
  work->profile = profile;
  work->options = options;
  ScreenMWorkPointer = work;
  MenuScreenMSetup();
  while (true) {
    LoopHead();
    MenuReadInput();
    SetupMenuViewMatrix();
    ScreenMPageDispatch();
    if (ScreenMWorkPointer.Load()->ended != 0) return;
    RunMenuPasses();
    FlipMenuBuffers();
    MenuVif1Kick1();
    sceGsSyncPath(0, 0);
    sceGsSyncPath(0, 0);
    MenuVif1Kick2();
    sceGsSyncPath(0, 0);
    sceGsSyncPath(0, 0);
    MenuFrameStart();
  }
}

// On the first frame of a page the cursor moves repeat again and the page's state is loaded;
// then the page runs. A page number outside 0 to 2 runs nothing.
void ScreenMPageDispatch::Body() {
  if (ScreenMWorkPointer.Load()->page_changed != 0) {
    for (const u32 buttons : kPageRepeatedButtons)
      PadSetRepeat(0, 0, buttons, kRepeatDelay, kRepeatInterval);
    const Ptr<ScreenMWork> work = ScreenMWorkPointer;
    const i32 page = work->page;
    work->page_changed = 0;
    work->cursor_delay = 0;
    if (page == 0) {
      for (i32 k = 0; k < 4; ++k) MenuCursorTable[k] = work->page1_saved[k];
      for (i32 k = 0; k < 6; ++k) work->page1_row_flags[k] = 0;
    } else if (page == 1) {
      MenuCursorTable[0] = work->page2_saved_cursor;
      MenuCursorTable[1] = -1;
    } else if (page == 2) {
      MenuCursorTable[0] = 0;
    }
  }
  switch (ScreenMWorkPointer.Load()->page) {
    case 0: return ScreenMPage1();
    case 1: return ScreenMPage2();
    case 2: return ScreenMPage3();
    default: return;
  }
}

// The machine view's frames: its load step instead of a page, and its two draws between the
// chain kicks. The end is seen after the load step of the frame after the post task let go of the
// work record.
i32 ScreenMViewFrameLoop::Body() {
  while (true) {
    LoopHead();
    MenuReadInput();
    SetupMenuViewMatrix();
    MachineViewLoadStep();
    if (!MenuWindowParamArea.Load()) return 0;
    RunMenuPasses();
    CheckStreamFinished();
    const i32 half_line = FlipMenuBuffers();
    MenuVif1Kick1();
    sceGsSyncPath(0, 0);
    MachineViewDraw(0, half_line);
    sceGsSyncPath(0, 0);
    MenuVif1Kick2();
    sceGsSyncPath(0, 0);
    MachineViewDraw(1, half_line);
    sceGsSyncPath(0, 0);
    MenuFrameStart();
  }
}

}  // namespace lifted
