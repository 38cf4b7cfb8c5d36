// The sets of HUD elements that a battle starts with: fixed lists, and options that the player
// chose in the profile.
#include <initializer_list>

#include "lifted/hud/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"

namespace lifted {

namespace {

// Bits of a profile's option word, by the elements that they add.
enum HudOption : u32 {
  kArenaBarOption = 1 << 0,
  kOverboostOption = 1 << 1,
  kStatusOption = 1 << 2,
  kArenaBarOption2 = 1 << 3,
  kHeatNumOption = 1 << 4,
  kSpeedOption = 1 << 5,
  kAltitudeOption = 1 << 6,
  kTargetApOption = 1 << 7,
  kVersusSharesOption = 1 << 8,
  kBlOption = 1 << 9,
  kPitchOption = 1 << 10,
};

void Enable(std::initializer_list<i32> elements) {
  for (const i32 element : elements) HudSetElementEnable(element, 1);
}

// Each test reads the option word afresh.
bool Chosen(Ptr<PlayerProfileRecord> profile, u32 option) {
  return (profile->unlocked_flags & option) != 0;
}

// The order of the two longer sets; the default set clears the same words in another order.
void ClearWorkWords() {
  AreaWarnBeepFrames[0] = 0;
  AreaWarnBeepFrames[1] = 0;
  AlertCounters[0] = 0;
  AlertCounters[1] = 0;
  EnergyAlarmLevels[0] = 0;
  EnergyAlarmLevels[1] = 0;
}

}  // namespace

void HudSetupElementsDefault::Body() {
  Enable({0, 1, 3, 4, 5, 6, 21, 22, 20, 8});
  const Ptr<PlayerProfileRecord> profile = PlayerProfiles[0];
  const u32 options = profile->unlocked_flags;
  AreaWarnBeepFrames[0] = 0;
  AreaWarnBeepFrames[1] = 0;
  EnergyAlarmLevels[0] = 0;
  EnergyAlarmLevels[1] = 0;
  AlertCounters[0] = 0;
  AlertCounters[1] = 0;
  if ((options & kHeatNumOption) != 0) Enable({14});
  if (Chosen(profile, kSpeedOption)) Enable({15});
  if (Chosen(profile, kAltitudeOption)) Enable({16});
  if (Chosen(profile, kBlOption)) Enable({18, 19});
  if (Chosen(profile, kPitchOption)) Enable({33});
}

void HudSetupElementsByPlayer::Body() {
  Enable({0, 1, 2, 3, 4, 5, 6, 21, 22, 20, 8});
  const GameMode mode = GameModeFlags->mode;
  ClearWorkWords();
  // A linked game shows the local player; in network play both words are read.
  i32 player = 0;
  if (mode != GameMode::kLinkVersus) player = CurrentPlayer;
  if (mode == GameMode::kLinkVersus || mode == GameMode::kNetworkVersus) {
    player = GameModeFlags->local_player;
  }
  const Ptr<PlayerProfileRecord> profile = PlayerProfiles[player];
  if (Chosen(profile, kArenaBarOption | kArenaBarOption2)) Enable({10});
  if (Chosen(profile, kStatusOption)) Enable({11});
  if (Chosen(profile, kOverboostOption)) Enable({9});
  if (Chosen(profile, kSpeedOption)) Enable({15});
  if (Chosen(profile, kAltitudeOption)) Enable({16});
  if (Chosen(profile, kBlOption)) Enable({18, 19});
  if (Chosen(profile, kPitchOption)) Enable({33});
  if (Chosen(profile, kTargetApOption)) Enable({17});
  if (Chosen(profile, kVersusSharesOption)) Enable({13, 12});
}

void HudSetupElementsFixed::Body() {
  Enable({0, 1, 3, 4, 11, 10, 5, 6, 21, 22, 20, 19, 7, 8});
  ClearWorkWords();
}

}  // namespace lifted
