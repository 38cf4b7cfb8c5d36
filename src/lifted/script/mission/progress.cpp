// The mission's timer, its exit toward another mission, and the items that a mission awards.
#include "lifted/flow/boot/main_data.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/profile.h"
#include "lifted/script/mission/routines.h"

namespace lifted {

namespace {

constexpr i32 kTimerElement = 7;
constexpr i32 kHideTimer = 2, kWaitForTimer = 1;

}  // namespace

// In the waiting mode the command counts its own copy of the time down; the timer itself runs on.
void ScriptCmdSetMissionTimer::Body(Ptr<ScriptCommandSlot> slot) {
  if (slot->state[0] == 0) {
    HudSetElementEnable(kTimerElement, slot->Int(1) == kHideTimer ? 0 : 1);
    BattleTimer = slot->Int(0);
    slot->state[0] = u32(slot->Int(0));
  }
  if (slot->Int(1) == kWaitForTimer) {
    if (slot->CountDown(0)) slot->Finish();
    return;
  }
  slot->Finish();
}

// A mission exit once asked for stays.
void ScriptCmdExitToMission::Body(Ptr<ScriptCommandSlot> slot) {
  if (GameModeFlags->result_code == 0) {
    Match->mission = slot->Int(0);
    GameModeFlags->result_code = 1;
  }
  slot->Finish();
}

// The game reads the word before the table for a negative group and jumps there; such a group, like
// one of 15 or more, only counts.
void ScriptCmdUpdateItemFlags::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 group = slot->Int(0);
  if (u32(group) < u32(kItemGroups)) {
    const u32 target = ItemGroupTable[group];
    switch (target) {
      case kMarkItem:
      case kMarkItemAgain:
        UpdateItemFlags(slot->Int(2) != 0 ? 1 : 0, i8(group), i8(u8(slot->Int(1)) - 1));
        break;
      case kCountOnly: break;
      default: return Self.JumpTo(target, slot);
    }
  }
  PlayerProfiles[0]->unk40 += 1;
  slot->Finish();
}

}  // namespace lifted
