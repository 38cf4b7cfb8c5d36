// The menus' last frames: they run until the menus say they are done, then the choices are
// committed, the sound is shut down and a link mode runs its finish with the peer.
#include "lifted/flow/boot/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/modes/frame_steps.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

// The frames at whose end the menus are done, counted whenever they happen, before the loop ends.
constexpr i32 kLastCountedFrame = 100;

constexpr u8 kViewLoaded = 2;

constexpr i32 kLinkModeA = 6, kLinkModeB = 11, kLinkModeC = 12;
constexpr i32 kLeftResult = 3, kSubmenuResult = 8, kUnk13Result = 13;
constexpr i32 kLinkFrames = 300;
constexpr i32 kLinkSetUpFirst = 0, kLinkSetUpAgain = 2;

constexpr i32 kMissionBase = 170;
constexpr i32 kShortBattle = 7200, kLongBattle = 18000, kUnlimitedBattle = 0;

struct ViewState {
  i32 half_line;  // Of the last full frame; 0 before the first.
};

// Both passes of the machine view, one after each chain kick, each between two path syncs.
void DrawMachineView(i32 pass, i32 half_line, u32 first_sync, u32 draw, u32 second_sync) {
  sceGsSyncPath.From(first_sync, 0, 0);
  MachineViewDraw.From(draw, pass, half_line);
  sceGsSyncPath.From(second_sync, 0, 0);
}

// One frame of the loop; a frame of mode 4 only polls and kicks.
void RunExitFrame(ViewState& view) {
  MenuFrameCounter = MenuFrameCounter + 1;
  ResetTickCounter.From(0x2003F4);
  PollDiscLoad.From(0x2003FC);
  if (MenuMode != kMenuEnding) {
    SoundTick.From(0x200410);
    MenuFrameStart.From(0x200418);
    EmptyFunctionAt20DDC8.From(0x200420);
    MenuReadInput.From(0x200428);
    if (MenuMachineViewState != 0) {
      MachineViewLoadStep.From(0x20043C);
      MenuMachineViewState = kViewLoaded;
    }
    SetupMenuViewMatrix.From(0x20044C);
    RunMenuPasses({0x200454, 0x20045C, 0x200464, 0x20046C, 0x200474, 0x20047C, 0x200484});
    if (MenuMachineViewState == kViewLoaded) {
      SoundTick.From(0x20049C);
      CheckStreamFinished.From(0x2004A4);
    }
    sceGsSyncPath.From(0x2004B0, 0, 0);
    view.half_line = HalfLineOf(GsWaitVerticalBlank.From(0x2004B8, 0));
    SwapMenuBuffers(view.half_line, {.offset = 0x2004E8, .flush = 0x2004F0, .swap = 0x2004FC});
    ResetTickCounter.From(0x200504);
    ReadTickCounter.From(0x20050C);
    TurnMenuDisplayIndex();
  }
  MenuVif1Kick1.From(0x200520);
  if (MenuMachineViewState == kViewLoaded) {
    DrawMachineView(0, view.half_line, 0x200538, 0x200544, 0x200550);
  }
  MenuVif1Kick2.From(0x200558);
  if (MenuMachineViewState == kViewLoaded) {
    DrawMachineView(1, view.half_line, 0x200570, 0x20057C, 0x200588);
  }
}

bool MenusDone() { return MenuInputLock != 0 || MenuMode == kMenuEnding; }

// A frame while the link is set up: no input, sound, disc poll or view, and the slots' finals
// before the screens' post-tasks.
void RunLinkFrame() {
  MenuFrameStart.From(0x2006D0);
  EmptyFunctionAt20DDC8.From(0x2006D8);
  SetupMenuViewMatrix.From(0x2006E0);
  RunMenuScreenTasks.From(0x2006E8);
  RunMenuSlotUpdates.From(0x2006F0);
  RunMenuSlotDraws.From(0x2006F8);
  RunMenuSlotFinals.From(0x200700);
  RunMenuScreenPostTasks.From(0x200708);
  RunDeferredCalls.From(0x200710);
  RunLateDeferredCalls.From(0x200718);
  sceGsSyncPath.From(0x200724, 0, 0);
  const i32 field = GsWaitVerticalBlank.From(0x20072C, 0);
  SwapMenuBuffers(HalfLineOf(field), {.offset = 0x200750, .flush = 0x200758, .swap = 0x200764});
  TurnMenuDisplayIndex();
  MenuVif1Kick1.From(0x200774);
  MenuVif1Kick2.From(0x20077C);
}

// What the versus match takes from player 1's assembly; a battle time the menus do not offer
// leaves the last choice.
void HandOverAssembly() {
  const Ptr<AssemblyRecord> first = Assemblies[0];
  MenuLinkUnk468634 = static_cast<u16>(static_cast<u16>(first->unk22.Load()) - kMissionBase);
  MenuLinkUnk468639 = first->unk70;
  MenuInputLock = 1;
  switch (first->battle_timer.Load()) {
    case kShortBattle: MenuLinkBattleTime = 0; break;
    case kLongBattle: MenuLinkBattleTime = 1; break;
    case kUnlimitedBattle: MenuLinkBattleTime = 2; break;
    default: break;
  }
}

void FinishLink() {
  const i32 mode = MenuMode;
  if (mode != kLinkModeA && mode != kLinkModeB && mode != kLinkModeC) return;
  if (mode != kLinkModeA) LoopHead();
  const i32 result = MenuResult;
  if (result == kLeftResult || result == kSubmenuResult || result == kUnk13Result) return;

  const i32 again = MenuMode;
  MenuInputLock = 0;
  i32 set_up;
  if (again == kLinkModeA) {
    set_up = RunCommSessionSetup.From(0x20064C, kLinkSetUpFirst);
  } else {
    if (RunCommSessionCheck.From(0x20063C, 0, 0) != 0) return;
    LoopHead();
    set_up = RunCommSessionSetup.From(0x20064C, kLinkSetUpAgain);
  }
  HandOverAssembly();
  if (set_up == 0) return;
  for (i32 frame = 0; frame < kLinkFrames; ++frame) {
    LoopHead();
    RunLinkFrame();
  }
  MenuResult = kLeftResult;
  LoopHead();
}

}  // namespace

i32 MenuModeExitLoop::Body() {
  ViewState view{.half_line = 0};
  for (i32 counted = 0;;) {
    LoopHead();
    RunExitFrame(view);
    if (!MenusDone()) continue;
    if (counted == kLastCountedFrame) break;
    ++counted;
  }

  CommitMenuSelections.From(0x2005B8);
  ReleaseMusicSequence.From(0x2005C0);
  ReleaseMenuSoundData.From(0x2005C8);
  if (MenuLinkCheckPending != 0) RunCommSessionCheck.From(0x2005DC, 1, 0);
  FinishLink();

  MenuPack3000 = nullptr;
  const i32 result = MenuResult;
  MenuDataPack = nullptr;
  MenuHeapData3105 = nullptr;
  if (result == kLeftResult) MenuInitialised = 0;
  return result;
}

}  // namespace lifted
