// The start-up update's small always-on-top window: one or two centred lines, and a close box that
// asks the download to stop. It has no message loop: its messages are handled only when its text
// changes. The thread that made it uses it alone. Where the system has no such window, the texts go
// nowhere and nothing asks to stop.
#pragma once

#include <string>

namespace gv2::updater {

class ProgressWindow {
 public:
  explicit ProgressWindow(const std::string& title);
  ~ProgressWindow();
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  void SetText(const std::string& text);

  // The player closed the window since it was made.
  static bool StopRequested();

 private:
  [[maybe_unused]] void* window_ = nullptr;
  [[maybe_unused]] void* text_ = nullptr;
};

}  // namespace gv2::updater
