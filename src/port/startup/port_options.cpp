#include "port/startup/port_options.h"

#include "base/game_identity.h"
#include "base/switches.h"

namespace ps2host {

bool PortOptions::TakesLauncherPath() const {
  if (launcher) return true;
  return game.empty() && !no_launcher && !SwitchOn("PS2HOST_NO_LAUNCHER") && LauncherHook;
}

PortOptions ParsePortOptions(std::span<const std::string> arguments) {
  PortOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // "--name=value" or "--name value". Last, with nothing after it, the option has no value at
    // all: the player's mistake, as an empty value is.
    const auto take_value = [&](const std::string& name, std::string& value, std::string& empty) {
      if (argument.starts_with(name + '=')) {
        value = argument.substr(name.size() + 1);
      } else if (argument == name) {
        value = i + 1 < arguments.size() ? arguments[++i] : "";
      } else {
        return false;
      }
      // An empty path is a mistake wherever it stands, not only when no later one follows.
      if (value.empty() && empty.empty()) empty = name + (argument == name ? "" : "=");
      return true;
    };
    if (argument == "--launcher") {
      options.launcher = true;
    } else if (argument == "--no-launcher") {
      options.no_launcher = true;
    } else if (!take_value("--game", options.game, options.game_without_image) &&
               !take_value("--data", options.data, options.data_without_directory)) {
      options.pass_through.push_back(argument);
    }
  }
  options.any_seen = options.pass_through.size() < arguments.size();
  return options;
}

}  // namespace ps2host
