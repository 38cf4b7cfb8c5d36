// Finding an image of the game's disc without the launcher. Main thread. Paths are UTF-8.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace ps2host {

// Whether the image boots the executable that the game's identity names.
bool ValidateDiscImage(const std::string& path, std::string* reason = nullptr);

// The first valid image, in the order of the file system's listing; empty when there is none.
std::string ScanDirectoryForDisc(const std::string& directory);
std::string FindDiscImage(const std::string& data_dir, const std::string& exe_dir);

struct DiscPrompts {
  std::function<void(const std::string& text)> warn;
  std::function<std::optional<std::string>()> choose_file;  // nothing: cancelled
};

DiscPrompts SystemDiscPrompts();

// Returns `candidate` when it is valid; otherwise asks the player until an image is, or the player
// cancels.
std::optional<std::string> AskUntilValid(std::string candidate, const DiscPrompts& prompts);

// True for a file, a directory, a pipe or a device, and for a link that leads to one or round in a
// loop; false for a link that leads nowhere, and where the system will not say.
bool PathExists(const std::string& path);

}  // namespace ps2host
