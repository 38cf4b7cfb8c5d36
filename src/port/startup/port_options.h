// The few options that a player, or an outside launcher, starts the game with.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace ps2host {

struct PortOptions {
  std::string game;  // a disc image
  std::string data;  // the data directory
  bool launcher = false;
  bool no_launcher = false;
  bool any_seen = false;
  // The first option, as it was typed, that gave an empty path or none ("--game=", or "--game"
  // last); empty when every one gave a path.
  std::string game_without_image;
  std::string data_without_directory;
  std::vector<std::string> pass_through;  // every other argument, for the host

  bool NamesAnEmptyPath() const {
    return !game_without_image.empty() || !data_without_directory.empty();
  }
  // The command line is the host's alone: no log file, crash report or update check.
  bool IsDeveloperMode() const { return !any_seen && !pass_through.empty(); }
  bool TakesLauncherPath() const;
};

// Takes the arguments after the program's name.
PortOptions ParsePortOptions(std::span<const std::string> arguments);

}  // namespace ps2host
