// How screen L ends: the end steps that the other console's end message runs, which apply the
// agreed settings and write the menu's outcome, and the exit that removes the screen's tasks.
#include "lifted/library/format/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/link_check/records.h"
#include "lifted/menu/link_check/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/network/comm/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"

namespace lifted {

namespace {

inline constexpr i32 kStages = 21;
inline constexpr i16 kFirstStage = 170;
inline constexpr u8 kRandomStage = 1;

Ptr<ScreenLWork> Work() { return ScreenLWorkPointer; }

// The settings go back into the menu's state; unless the cursor's word is set they also go to the
// match: the time, and the stage, drawn when row 6 asks for it.
void ApplySettings(i32 outcome, bool copy_random_flag) {
  NetDrainReceive();
  Work()->ending = kEnding;
  const u8 time = u8(MenuCursorTable[2]);
  const u16 stage = u16(MenuCursorTable[3]);
  const i32 keep = MenuCursorTable[0];
  const u8 random = u8(MenuCursorTable[1]);
  MenuLinkUnk468639 = random;
  MenuResult = outcome;
  MenuLinkUnk468634 = stage;
  MenuLinkBattleTime = time;
  if (keep != 0) return;
  switch (time) {
    case 0: Assemblies[0]->battle_timer = 7200; break;
    case 1: Assemblies[0]->battle_timer = 18000; break;
    case 2: Assemblies[0]->battle_timer = 0; break;
    default: break;  // the time stays as it was
  }
  if (i8(MenuLinkUnk468639.Load()) == kRandomStage) {
    RandomSeed(u32(MenuFrameCounter.Load()));
    const i32 drawn = Rem(RandomNext(), kStages);
    MenuLinkUnk468634 = u16(drawn);
    Assemblies[0]->unk22 = i16(drawn + kFirstStage);
  } else {
    Assemblies[0]->unk22 = i16(i16(MenuLinkUnk468634.Load()) + kFirstStage);
  }
  if (copy_random_flag) Assemblies[0]->unk70 = MenuLinkUnk468639;
}

}  // namespace

void EndScreenLApplySettings11::Body() { ApplySettings(11, true); }

void EndScreenLApplySettings12::Body() { ApplySettings(12, false); }

void EndScreenLCode13::Body() {
  NetDrainReceive();
  Work()->ending = kEnding;
  MenuResult = 13;
}

void EndScreenLCloseLink::Body() {
  NetDrainReceive();
  Work()->ending = kEnding;
  MenuResult = 3;
  CommFlushPending();
  CommClockStop();
  CommClose(0);
}

// Once the leave has run its frames: the pad's auto-repeat off, the link closed where a dialog
// asked for it, and both of the screen's tasks gone. The index is the record's; one outside the
// tables removes nothing.
void MenuScreenLExit::Body(i32) {
  if (i8(Work()->left.Load()) == 0) return;
  PadClearRepeat(0, 0, 0x10);
  PadClearRepeat(0, 0, 0x40);
  PadClearRepeat(0, 0, 0x20);
  PadClearRepeat(0, 0, 0x80);
  if (i8(Work()->close_link.Load()) != 0) {
    CommFlushPending();
    CommClockStop();
    CommClose(0);
  }
  const i32 task = Work()->task;
  if (task >= 0 && task < kScreenTasks) RemoveScreenTasks(task);
}

}  // namespace lifted
