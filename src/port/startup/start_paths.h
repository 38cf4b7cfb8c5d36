// The two ways in which a player's start reaches the host run. Each loads the settings, settles on
// a disc image as far as it can, opens the log and lists the host's options. Main thread.
#pragma once

#include <string>
#include <vector>

#include "port/exit_codes.h"
#include "port/startup/directories.h"
#include "port/startup/disc_choice.h"

namespace ps2host {

struct Start {
  std::vector<std::string> host_options;  // empty: there is to be no run
  ExitCode exit_code = kExitSuccess;      // then, why
};

// `game` is the value of --game, or empty. The disc image that it or the setting "disc" names is
// handed on unchecked; the launcher checks it, or looks for one, itself.
Start StartWithLauncher(const Directories& directories, const std::string& game);

// An image that `game` names is taken or refused without a dialog. The image that is taken is
// remembered in the setting "disc".
Start StartDirect(const Directories& directories, const std::string& game,
                  const DiscPrompts& prompts);

}  // namespace ps2host
