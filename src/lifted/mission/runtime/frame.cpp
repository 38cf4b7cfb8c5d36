// The mission's step of each frame, with the checks that end a battle, and the mission's drawing.
#include "lifted/effects/mini/routines.h"
#include "lifted/effects/surfaces/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/mission/runtime/tables.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"

namespace lifted {

namespace {

// Steps the mission each frame and ends the battle once its mode's conditions are met. The frame
// step runs the mission's own routine and the shared object and effect passes first, then, while
// match_state is zero, picks an end check by game mode. The mission checks work from
// mission_outcome, the versus check from result_side. Each ending stores a non-zero match_state,
// which keeps the checks from running again while it stands. Drawing goes through a second table
// under the same mission number, followed by the surface effect handlers.
enum EndState : i8 {
  kRunning = 0,
  kMissionEnded = 4,
  kVersusEnded = 5,
};

enum Outcome : i8 {
  kTargetsMet = 1,
  kFailed = 2,
  kAborted = 3,
  kFinishedA = 4,
  kFinishedB = 7,
};

enum Message : i32 {
  kMessageAborted = 2,
  kMessageWithdrawn = 3,
  kMessageDestroyed = 4,
  kMessageTargetsMet = 13,
  kMessageAbortedByMenu = 15,
  kMessageWithdrawnByMenu = 16,
};

// result_side holds the index of the losing machine, kDraw, or this value until the battle is
// decided.
inline constexpr u8 kUndecided = 0xFF;
inline constexpr u8 kDraw = 2;
inline constexpr i32 kTimeUpElement = 32;
inline constexpr u16 kDestroyed = 2;  // in the machine's halfword +0x14

// Out of the battle, by other means or destroyed; the byte is read first.
bool IsOut(Ptr<MachineRecord> machine) {
  if (machine->withdrawn != 0) return true;
  return machine->area_class == kDestroyed;
}

void EndBattle(EndState state) {
  GameModeFlags->match_state = state;
  GameModeFlags->fade_timer = 0;
}

// Holds a message back only while the flag is set and the word is zero; the withdrawal and
// destruction messages of CheckMissionEnd ask it.
bool MessageGuardPasses() { return UnkFadeFlag497DEB == 0 || UnkFadeWord31A704 != 0; }

// The player's own loss is tested before the outcome and returns at once, so a machine lost in the
// same frame as the targets are met still ends as kFailed.
void CheckMissionEnd() {
  const Ptr<GameStateBlock> flags = &GameModeFlags;
  const Ptr<MachineRecord> player = PlayerRecords[0];
  if (player->withdrawn != 0) {
    EndBattle(kMissionEnded);
    if (flags->chosen_by_menu_result_2 == 1) {
      MessageBoxOpen.From(0x166B0C, kMessageWithdrawnByMenu);
    } else if (MessageGuardPasses()) {
      MessageBoxOpen.From(0x166B84, kMessageWithdrawn);
    }
    flags->mission_outcome = kFailed;
    return;
  }
  // While input is locked a destroyed machine does not end the mission, and the outcome is still
  // looked at below; a withdrawal above ends it either way.
  if (flags->input_locked == 0 && player->area_class == kDestroyed) {
    EndBattle(kMissionEnded);
    // The same call as the message of a withdrawal.
    if (MessageGuardPasses()) MessageBoxOpen.From(0x166B84, kMessageDestroyed);
    flags->mission_outcome = kFailed;
    return;
  }
  const i8 outcome = flags->mission_outcome;
  if (outcome == kTargetsMet) {
    if (flags->unk428 == 0) MessageBoxOpen.From(0x166BB8, kMessageTargetsMet);
    EndBattle(kMissionEnded);
  } else if (outcome == kAborted) {
    if (flags->chosen_by_menu_result_2 == 1) {
      MessageBoxOpen.From(0x166BDC, kMessageAbortedByMenu);
      // Only an abort chosen from the menu is turned into a failure; otherwise the outcome stays
      // kAborted.
      flags->mission_outcome = kFailed;
    } else if (flags->unk428 == 0) {
      MessageBoxOpen.From(0x166BF8, kMessageAborted);
    }
    EndBattle(kMissionEnded);
  } else if (outcome == kFinishedB || outcome == kFinishedA) {
    // These two outcomes do not end the battle here: match_state stays zero and the check runs
    // again in the next frame.
    flags->result_code = outcome;
  }
}

void CheckTwoPlayerMissionEnd() {
  const Ptr<GameStateBlock> flags = &GameModeFlags;
  // One machine left is enough to go on. With both out the mission takes the targets-met path
  // below, but with both rewards switched off.
  if (IsOut(PlayerRecords[0]) && IsOut(PlayerRecords[1])) {
    flags->mission_outcome = kTargetsMet;
    flags->reward_enabled[1] = 0;
    flags->reward_enabled[0] = 0;
  }
  const i8 outcome = flags->mission_outcome;
  if (outcome == kTargetsMet) {
    EndBattle(kMissionEnded);
  } else if (outcome == kAborted) {
    if (flags->chosen_by_menu_result_2 == 1) flags->mission_outcome = kFailed;
    EndBattle(kMissionEnded);
  } else if (outcome == kFinishedB || outcome == kFinishedA) {
    flags->result_code = outcome;
  }
}

// The loser while the time runs: both out is a draw, else the last machine found out.
void DecideLoserInTime() {
  if (IsOut(PlayerRecords[0]) && IsOut(PlayerRecords[1])) {
    GameModeFlags->result_side = kDraw;
    return;
  }
  // With nobody out nothing is stored, so result_side stays kUndecided and CheckVersusEnd returns.
  for (i32 i = 0; i < MachineCount; ++i) {
    if (IsOut(PlayerRecords[i])) GameModeFlags->result_side = u8(i);
  }
}

// The machine with less ap loses: 300 against 450 stores 0, and equal values a draw. Some result
// is stored in each case, so a battle at time zero is decided on this call.
void DecideLoserAtTimeUp() {
  const i32 first = PlayerRecords[0]->ap;
  const i32 second = PlayerRecords[1]->ap;
  if (first < second) {
    GameModeFlags->result_side = 0;
  } else if (second < first) {
    GameModeFlags->result_side = 1;
  } else {
    GameModeFlags->result_side = kDraw;
  }
}

void EnableTimeUpElementAtTimeUp(u32 return_address) {
  if (BattleTimer == 0) HudEnableElement.From(return_address, kTimeUpElement);
}

void CheckVersusEnd(GameMode mode) {
  const Ptr<GameStateBlock> flags = &GameModeFlags;
  // A side that is already set is kept, and the battle ends with it without looking at the
  // machines or the timer.
  if (flags->result_side == kUndecided) {
    if (BattleTimer != 0) {
      DecideLoserInTime();
    } else {
      DecideLoserAtTimeUp();
    }
    if (flags->result_side == kUndecided) return;
  }
  switch (mode) {
    case GameMode::kComputerDuel:
      // This mode reports a loss of machine 1 through unk418 and leaves battle_outcome alone.
      if (flags->result_side == 1) flags->unk418 = 1;
      HudReset.From(0x166AB8, 0, 0);
      EnableTimeUpElementAtTimeUp(0x166ACC);
      break;
    case GameMode::kSplitVersus:
      HudReset.From(0x166D18, 0, 0);
      // In a replay battle_outcome keeps the value it had.
      if (flags->replay == 0) flags->battle_outcome = flags->result_side;
      EnableTimeUpElementAtTimeUp(0x166D40);
      break;
    default:  // the linked battles
      if (flags->replay == 0) flags->battle_outcome = flags->result_side;
      HudReset.From(0x166D18, 0, 0);
      EnableTimeUpElementAtTimeUp(0x166D40);
      break;
  }
  EndBattle(kVersusEnded);
}

void CheckBattleEnd() {
  const GameMode mode = GameModeFlags->mode;
  switch (mode) {
    case GameMode::kMission: CheckMissionEnd(); break;
    case GameMode::kSplitWithResults: CheckTwoPlayerMissionEnd(); break;
    case GameMode::kLinkVersus:
    case GameMode::kComputerDuel:
    case GameMode::kSplitVersus:
    case GameMode::kNetworkVersus: CheckVersusEnd(mode); break;
    default: break;
  }
}

}  // namespace

// Gives 1 only if no pool 2 object and no machine from PadPlayerCount up is unfinished; with none
// of either it also gives 1.
i32 AreAllTargetsDown::Body() {
  const i32 targets = CurrentMission->object_counts[2];
  const Ptr<ObjectRecord> pool = ObjectPools[2];
  for (i32 k = 0; k < targets; ++k) {
    if ((pool[k]->flags & ObjectRecord::kFinished) == 0) return 0;
  }
  const i32 machines = MachineCount;
  for (i32 j = PadPlayerCount; j < machines; ++j) {
    if ((MachineObjects[j]->flags & ObjectRecord::kFinished) == 0) return 0;
  }
  return 1;
}

void MissionFrameUpdate::Body() {
  CallMissionRoutine("MissionUpdateTable", MissionUpdateTable[MissionNumber], 0x166914);
  UpdateMissionObjectMatrices.From(0x16691C);
  UpdateObjectDestruction.From(0x166924);
  UpdateAttachedEmitters.From(0x16692C);
  TickSurfaceEffects.From(0x166934);
  // Taken after the mission's routine and the destruction pass, so it sees the flags as they leave
  // them in this frame.
  AllTargetsDownFlag = AreAllTargetsDown.From(0x16693C);
  UpdateMiniEffects.From(0x166944);
  if (GameModeFlags->match_state == kRunning) CheckBattleEnd();
  // Also after the end, in every frame of a mission.
  if (GameModeFlags->mode == GameMode::kMission) {
    const i8 outcome = GameModeFlags->mission_outcome;
    if (outcome == kFinishedB || outcome == kFinishedA) GameModeFlags->result_code = outcome;
  }
}

void MissionDrawDispatch::Body() {
  CallMissionRoutine("MissionDrawTable", MissionDrawTable[MissionNumber], 0x168388);
  RunSurfaceEffectHandlers();
}

}  // namespace lifted
