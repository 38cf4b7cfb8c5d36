// The two modal submenus through which the garage menu runs the sub-screens of its options
// screen: each takes the work area's ninth piece, puts a task and an end task into the screen task
// tables and runs whole menu frames of its own until its end task has let it go, twenty frames
// after the sub-screen asked to close.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

constexpr i32 kSubmenuPiece = 9;
constexpr i32 kClosingLeave = 1, kClosingReturn = 5;
constexpr i32 kClosingFrames = 20;
constexpr u32 kMostFrames = 99999;
constexpr u16 kRepeatingButtons[] = {0x10, 0x40, 0x80, 0x20, 0x400, 0x800};
constexpr i32 kDrawCentre = 2048;

// The two submenus are one code over these: the only words and routines in which they differ.
struct Twin {
  Ptr<Ptr<ModalSubmenuRecord>> pointer;
  Ptr<i32> ready;
  Ptr<Ptr<MenuPageRecord>> state;
  Fn<i32()> step;
  Fn<void(i32, i32)> draw;  // What it answers is not looked at.
  MenuSlotRoutine task, end_task;
};

Twin TwinA() {
  return {&ModalSubmenuPtrA,   &MenuT1Initialised, (&MenuT1RecordPtr).As<Ptr<MenuPageRecord>>(),
          MenuT1Logic,         MenuT1Draw,         ModalSubmenuTaskA,
          ModalSubmenuEndTaskA};
}
Twin TwinB() {
  return {&ModalSubmenuPtrB,
          &MenuT2Initialised,
          (&MenuT2RecordPtr).As<Ptr<MenuPageRecord>>(),
          MenuT2Logic,
          MenuT2Draw.As<void(i32, i32)>(),
          ModalSubmenuTaskB,
          ModalSubmenuEndTaskB};
}

Ptr<ModalSubmenuRecord> Submenu(const Twin& twin) { return *twin.pointer; }
Ptr<MenuPageRecord> State(const Twin& twin) { return *twin.state; }

// No free task would leave the frame loop without its way out: the submenu is then not opened,
// and its loop returns after one frame.
i32 SetUp(const Twin& twin) {
  const i32 task = FindFreeScreenTask();
  if (task < 0) {
    *twin.pointer = nullptr;
    return 0;
  }
  MenuSlotTables->screen_tasks[task] = twin.task;
  MenuSlotTables->screen_post_tasks[task] = twin.end_task;
  Ptr<ModalSubmenuRecord> submenu = Submenu(twin);
  submenu->unkB2 = 2;
  submenu->task = task;
  submenu->close_started = 0;
  submenu->frames = 0;
  submenu->closing_frames = 0;
  submenu->ended = 0;
  MenuCursorTable[0] = 0;
  MenuUnk4685CC = 0;
  submenu = Submenu(twin);
  submenu->windows[0]->SetSubmenuBar(164.0f, 24.0f, 464.0f, 40.0f, 10);
  submenu->windows[1]->SetSubmenuBar(16.0f, 408.0f, 624.0f, 424.0f, 11);
  *twin.ready = 0;
  return 0;
}

void Run(const Twin& twin) {
  while (true) {
    LoopHead();
    MenuPollInput();
    SetupMenuViewMatrix();
    twin.step();
    if (!Submenu(twin)) return;
    RunMenuScreenTasks();
    RunMenuSlotUpdates();
    RunMenuSlotDraws();
    RunDeferredCalls();
    RunLateDeferredCalls();
    RunMenuSlotFinals();
    RunMenuScreenPostTasks();
    SoundTick();
    sceGsSyncPath(0, 0);
    const i32 half_pixel = GsWaitVerticalBlank(0) == 0 ? 1 : 0;
    const i32 half = MenuDisplayIndex;
    GsSetDrawOffset(MenuDisplayBuffers->packets[half == 1 ? 1 : 0]->draw, kDrawCentre, kDrawCentre,
                    half_pixel);
    FlushCache(0);
    GsSwapDoubleBuffer(MenuDisplayBuffers, MenuDisplayIndex);
    MenuDisplayIndex = 1 - MenuDisplayIndex;
    MenuVif1Kick1();
    sceGsSyncPath(0, 0);
    twin.draw(0, half_pixel);
    sceGsSyncPath(0, 0);
    MenuVif1Kick2();
    sceGsSyncPath(0, 0);
    twin.draw(1, half_pixel);
    sceGsSyncPath(0, 0);
    MenuFrameStart();
  }
}

// A close asked for by the sub-screen, or a leave set elsewhere, counts twenty frames from the
// frame it is seen in.
void Task(const Twin& twin) {
  Ptr<ModalSubmenuRecord> submenu = Submenu(twin);
  if (submenu->close_started == 0 && *twin.ready != 0 && State(twin)->leave_request != 0) {
    MenuInputPhase = kMenuInputOff;
    Submenu(twin)->close_started = 1;
    MenuLeaveRequest = kClosingReturn;
    MenuFrameReport = 1;
    MenuUnk4685C4 = 0;
  }
  submenu = Submenu(twin);
  if (MenuLeaveRequest == kClosingLeave) {
    submenu->closing_frames = submenu->closing_frames + 1;
    if (submenu->closing_frames == kClosingFrames) submenu->ended = 1;
  } else if (MenuLeaveRequest == kClosingReturn) {
    submenu->closing_frames = submenu->closing_frames + 1;
    if (submenu->closing_frames == kClosingFrames) {
      MenuLeaveRequest = 0;
      submenu->ended = 1;
    }
  }
  const u32 frames = submenu->frames;
  if (frames <= kMostFrames) submenu->frames = frames + 1;
}

void EndTask(const Twin& twin) {
  if (Submenu(twin)->ended == 0) return;
  for (const u16 buttons : kRepeatingButtons) PadClearRepeat(0, 0, buttons);
  const i32 task = Submenu(twin)->task;
  *twin.pointer = nullptr;
  MenuSlotTables->screen_tasks[task] = nullptr;
  MenuSlotTables->screen_post_tasks[task] = nullptr;
}

}  // namespace

void OpenModalSubmenuA::Body() {
  ModalSubmenuPtrA = MenuWorkAreaTable[kSubmenuPiece].Load().As<ModalSubmenuRecord>();
  SetUpModalSubmenuA(0);
}
i32 SetUpModalSubmenuA::Body(i32) { return SetUp(TwinA()); }
void RunModalSubmenuA::Body() { Run(TwinA()); }
void ModalSubmenuTaskA::Body(i32) { Task(TwinA()); }
void ModalSubmenuEndTaskA::Body(i32) { EndTask(TwinA()); }

void OpenModalSubmenuB::Body() {
  ModalSubmenuPtrB = MenuWorkAreaTable[kSubmenuPiece].Load().As<ModalSubmenuRecord>();
  SetUpModalSubmenuB(0);
}
i32 SetUpModalSubmenuB::Body(i32) { return SetUp(TwinB()); }
void RunModalSubmenuB::Body() { Run(TwinB()); }
void ModalSubmenuTaskB::Body(i32) { Task(TwinB()); }
void ModalSubmenuEndTaskB::Body(i32) { EndTask(TwinB()); }

}  // namespace lifted
