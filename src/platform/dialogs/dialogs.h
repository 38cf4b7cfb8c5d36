// The system's own dialogs, and its web browser and file manager. A dialog has no parent window
// and blocks the calling thread until the player answers. Texts and paths are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct DialogButton {
  int id;
  const char* text;
  bool on_return = false;
  bool on_escape = false;
};

struct MessageDialog {
  enum Kind { kInformation, kWarning, kError };

  Kind kind;
  std::string title;
  std::string text;
  std::vector<DialogButton> buttons = {{0, "OK", true, true}};  // From left to right.
};

// The id of the chosen button; nothing when the box was closed or could not be shown. Any thread.
std::optional<int> ShowMessageDialog(const MessageDialog& dialog);

// Call just before showing a box with this title, which a full-screen game would otherwise hide.
// Returns at once.
void BringWindowToFront(const std::string& title);

struct FileFilter {
  std::string description;
  std::vector<std::string> extensions;  // Without the dot; "*" for all files.
};

// An existing file; nothing when the player cancelled or there is no dialog. Main thread only.
std::optional<std::string> ChooseFile(const std::string& title,
                                      const std::vector<FileFilter>& filters);

// An existing folder; nothing when the player cancelled or there is no dialog. Any thread.
std::optional<std::string> ChooseFolder(const std::string& title);

void OpenWebPage(const std::string& address);
void ShowInFolder(const std::string& file);

}  // namespace platform
