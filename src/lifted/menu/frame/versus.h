// What the versus sequences share.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// The copies of the match settings that the link's set-up trades; the peer's replace them on
// player 1's machine.
struct MatchSettings : Record {
  SIZE(16);
  FIELD(0x0, battle_timer, i32);
  FIELD(0x4, unk22, i16);
  FIELD(0x6, unk70, u8);
};
GLOBAL(0x496A80, ScreenMatchSettings, MatchSettings);

// What a check text's receive buffer holds before the peer's text replaces it.
GLOBAL(0x4CE7F0, VersusCheckReceiveText, char[]);

// A failure's line stays in the status window this many frames.
inline constexpr i32 kVersusLineFrames = 240;
// The longest that a wait for the peer goes on: the check's own limit, 2 minutes of frames.
inline constexpr i32 kVersusPeerWaitFrames = 7200;

// The cancel button of pad 0, read with all buttons taken for that one read.
bool VersusCancelPressed();

// The status line, shown for kVersusLineFrames menu frames.
void ShowVersusLine(i32 line);

}  // namespace lifted
