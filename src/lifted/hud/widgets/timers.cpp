// The HUD's memory between frames: resetting it, setting its timers, and turning the current
// player's indicator and alert bits into those timers and their warning sounds each frame.
#include "lifted/flow/memory/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

constexpr i32 kHudSoundLevel = 0x3C0050;  // priority 60, parameter 0x50
constexpr i32 kIndicatorSound = 27, kWarningSound = 22, kDangerSound = 23;
constexpr i32 kIndicatorPeriod = 120, kIndicatorBeepFrames = 60, kAlertBeepFrames = 30;
constexpr i32 kHeldAlert = 2;  // refreshed each frame while it holds
constexpr i32 kIndicatorSoundElement = 5;
constexpr u32 kPlayerTimerWords = 24 / 4;

// Handlers inside the timer updates, as their tables name them.
constexpr u32 kSoundingIndicator = 0x116E7C;
constexpr u32 kSilentIndicator = 0x116EFC, kSilentIndicatorCopy = 0x116F38;
constexpr u32 kAlert0 = 0x1170C0, kAlert1 = 0x1170F0, kAlert2 = 0x1170F8, kAlert3 = 0x1171A4;
constexpr u32 kAlert4 = 0x117228, kAlert5 = 0x11723C;

// The modes in which one player's HUD update also advances the other player's.
bool AdvancesBothPlayers() {
  const GameMode mode = GameModeFlags->mode;
  return mode == GameMode::kLinkVersus || mode == GameMode::kComputerDuel ||
         mode == GameMode::kNetworkVersus;
}

i32 OtherPlayer(i32 player) { return player == 0 ? 1 : 0; }

void CountDown(Ptr<HudPlayerTimers> timers, i32 count) {
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    const i16 value = timers->slots[i];
    if (value > 0) timers->slots[i] = static_cast<i16>(value - 1);
  }
}

// In the results mode a player's withdrawn byte silences and stops alerts 2 and 3.
bool AlertsHeldOff(i32 player) {
  return GameModeFlags->mode == GameMode::kSplitWithResults &&
         PlayerRecords[player]->withdrawn != 0;
}

bool OnAlertBeat() { return BattleFrameCounter % kAlertBeepFrames == 0; }

}  // namespace

// The callers' arguments are not read.
void HudReset::Body([[maybe_unused]] i32 player, [[maybe_unused]] i32 mode) {
  for (i32 i = 0; i < kHudElementCount; ++i) {
    LoopHead();
    HudElementTable[i]->enabled = 0;
  }
  ClearWords(IndicatorTimers, 4 * kPlayerTimerWords);  // all four players'
  ClearWords(AlertTimers, 4 * kPlayerTimerWords);
  AlertCounters[0] = 0;
  AlertCounters[1] = 0;
}

void HudClearPlayerTimers::Body(i32 player) {
  ClearWords(IndicatorTimers[player], kPlayerTimerWords);
  ClearWords(AlertTimers[player], kPlayerTimerWords);
}

void HudSetElementParam::Body(i32 element, i32 value) { HudElementTable[element]->param = value; }

void HudSetIndicatorTimer::Body(i32 slot, i32 value) {
  IndicatorTimers[CurrentPlayer]->slots[slot] = static_cast<i16>(value);
}

void HudSetAlertTimer::Body(i32 slot, i32 value) {
  AlertTimers[CurrentPlayer]->slots[slot] = static_cast<i16>(value);
}

// While an indicator holds, its timer runs from 119 to 0 and restarts; a sounding one beeps at 60
// and 0, heard only in the view of its player.
void HudUpdateIndicatorTimers::Body() {
  for (i32 n = 0; n < kIndicators; ++n) {
    LoopHead();
    const i32 player = CurrentPlayer;
    if ((PlayerRecords[player]->timer_events & 1 << n) == 0) continue;
    const u32 handler = IndicatorHandlers[n];
    switch (handler) {
      case kSoundingIndicator:
        if (GameModeFlags->view == player) {
          const i32 timer = IndicatorTimers[player]->slots[n];
          if (timer % kIndicatorBeepFrames == 0 &&
              HudElementTable[kIndicatorSoundElement]->enabled != 0) {
            PlaySoundEffect(kIndicatorSound, kHudSoundLevel);
          }
        }
        break;
      case kSilentIndicator:
      case kSilentIndicatorCopy: break;
      default: return Self.JumpTo(handler);
    }
    if (IndicatorTimers[player]->slots[n] == 0) {
      HudSetIndicatorTimerCopy(n, kIndicatorPeriod);
    }
  }
  const i32 player = CurrentPlayer;
  CountDown(IndicatorTimers[player], kIndicators);
  if (AdvancesBothPlayers()) CountDown(IndicatorTimers[OtherPlayer(player)], kIndicators);
}

void HudUpdateAlertTimers::Body() {
  for (i32 n = 0; n < kAlerts; ++n) {
    LoopHead();
    const i32 player = CurrentPlayer;
    if ((PlayerRecords[player]->status & 1 << n) == 0) continue;
    const u32 handler = AlertHandlers[n];
    switch (handler) {
      case kAlert0:
        HudSetAlertTimer(0, kIndicatorPeriod);
        AlertCounters[CurrentPlayer] += 1;
        break;
      case kAlert1: HudSetAlertTimer(1, kIndicatorPeriod); break;
      case kAlert2:
        if (GameModeFlags->view == player && !AlertsHeldOff(player) && OnAlertBeat()) {
          PlaySoundEffect(kWarningSound, kHudSoundLevel);
        }
        HudSetAlertTimer(2, kHeldAlert);
        break;
      case kAlert3:
        if (AlertsHeldOff(player)) break;
        if (GameModeFlags->view == player && OnAlertBeat()) {
          PlaySoundEffect(kDangerSound, kHudSoundLevel);
        }
        HudSetAlertTimer(3, kHeldAlert);
        break;
      case kAlert4: HudSetAlertTimer(4, kIndicatorPeriod); break;
      case kAlert5: HudSetAlertTimer(5, kIndicatorPeriod); break;
      default: return Self.JumpTo(handler);
    }
  }
  const i32 player = CurrentPlayer;
  CountDown(AlertTimers[player], kAlerts);
  if (AdvancesBothPlayers()) {
    const i32 other = OtherPlayer(player);
    if ((PlayerRecords[other]->status & 1) != 0) AlertCounters[other] += 1;
  }
}

void HudUpdateElementFlags::Body() {
  HudSetElementState(20, PlayerRecords[CurrentPlayer]->part_action[0] != 0 ? 1 : 0);
  HudSetElementState(21, PlayerRecords[CurrentPlayer]->unk14 != 0 ? 1 : 0);
}

}  // namespace lifted
