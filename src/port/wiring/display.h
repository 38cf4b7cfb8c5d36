// The game window's part in the host run. EE thread.
#pragma once

#include "base/game_identity.h"
#include "port/host_options.h"

namespace ps2host {

// Connects scripted input and, with --window, opens the window and connects it to the frame end
// and the pads. False when the window could not be opened.
bool StartWindow(const HostOptions& options);

// Runs the launcher and hands its window on to the game. False when the run ends here.
bool RunLauncherInWindow(GameIdentity& identity);

// For a run that ends before the game starts: success if the player wished it, else the window's
// failure, which is logged.
int ExitCodeBeforeTheGame();

}  // namespace ps2host
