// The start-up update: before the game window opens, look for a newer release for at most four
// seconds, ask the player, and install it. Main thread; the check runs on a detached thread of its
// own.
#pragma once

#include <filesystem>
#include <string>

#include "updater/records.h"

namespace gv2::updater {

// `install_folder` holds the running executable: the leftovers are looked for there, the update is
// installed there and the new executable is started from there. True when the new version was
// installed and started: the caller then ends without starting the game.
bool CheckForUpdate(const std::filesystem::path& install_folder, const UpdateGame& game);

// Downloads, checks and installs `release`, then starts it. False with one text in `error`.
bool Update(const std::filesystem::path& install_folder, const UpdateGame& game,
            const Release& release, std::string& error);

// The offer's text: what is new (up to six "### " headings of the notes) and what updating keeps.
std::string OfferText(const UpdateGame& game, const Release& release, const std::string& running);

// Opens an https address in the browser; anything else is refused.
void OpenReleasePage(const std::string& address);

}  // namespace gv2::updater
